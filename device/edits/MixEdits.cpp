#include "device/edits/MixEdits.h"

#include "device/model/MacModel.h"

#include <algorithm>

namespace MixEdits {

namespace {

using Lock = std::lock_guard<std::recursive_mutex>;

// Parameter-block byte of each source, by source id.
constexpr int kSourceByte[SourceCount] = {
    16, 17, 18, 19,             // high level 1..4
    28, 29, 30, 31,             // AUX 1..4
    26, 27,                     // Bluetooth L/R
    26, 27, 28, 29, 30, 31,     // high level 11..16 (shared)
    38, 39,                     // AUX L/R
    32, 33,                     // Bluetooth L/R, second block
    34, 35,                     // SPDIF L/R
    41, 42, 43, 44, 45, 46, 47, // surround decoder outputs
};

// Null for a position outside the parameter block; the caller holds macMutex.
quint8 *byteAt(int ch, int offset)
{
    if (offset < 0 || offset >= int(sizeof gMac.workSet.output[0].param) || ch < 0
        || ch >= OutputCount)
        return nullptr;
    return gMac.workSet.output[ch].param + offset;
}

quint8 *levelByte(int ch, int id) { return byteAt(ch, mixByteOffset(id)); }

} // namespace

int mixByteOffset(int id) { return id >= 0 && id < SourceCount ? kSourceByte[id] : -1; }

int levelAt(int ch, int offset)
{
    Lock lock(gMac.macMutex);
    const quint8 *b = byteAt(ch, offset);
    return b ? *b : 0;
}

int setLevelAt(int ch, int offset, int level)
{
    Lock lock(gMac.macMutex);
    quint8 *b = byteAt(ch, offset);
    if (!b)
        return 0;
    *b = quint8(std::clamp(level, 0, 255));
    return *b;
}

int stepLevelAt(int ch, int offset, bool up)
{
    Lock lock(gMac.macMutex);
    quint8 *b = byteAt(ch, offset);
    if (!b)
        return 0;
    // A byte above 100 (from a file) steps down from where it stands.
    const int v = up ? std::min(*b + 1, int(LevelMax)) : std::max(*b - 1, 0);
    *b = quint8(v);
    return v;
}

int mixLevel(int ch, int id) { return levelAt(ch, mixByteOffset(id)); }

int setMixLevel(int ch, int id, int level) { return setLevelAt(ch, mixByteOffset(id), level); }

int stepMixLevel(int ch, int id, bool up) { return stepLevelAt(ch, mixByteOffset(id), up); }

int toggleMixLevel(int ch, int id)
{
    Lock lock(gMac.macMutex);
    quint8 *b = levelByte(ch, id);
    if (!b)
        return 0;
    *b = *b > 0 ? 0 : quint8(LevelMax);
    return *b;
}

int commitMixText(int ch, int id, const QString &text)
{
    bool ok = false;
    const qlonglong typed = text.toLongLong(&ok, 10);
    Lock lock(gMac.macMutex);
    quint8 *b = levelByte(ch, id);
    if (!b)
        return 0;
    if (ok && typed >= 0)
        *b = quint8(std::min<qlonglong>(typed, LevelMax));
    return *b;
}

bool ocSelectOptical()
{
    Lock lock(gMac.macMutex);
    return gMac.workSet.mainVolumeRec[MainVol::Flag7] != 0;
}

bool toggleOcSelect()
{
    Lock lock(gMac.macMutex);
    quint8 &flag = gMac.workSet.mainVolumeRec[MainVol::Flag7];
    flag = flag == 0 ? 1 : 0;
    return flag != 0;
}

} // namespace MixEdits
