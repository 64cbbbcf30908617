#include "device/edits/MixSettingsEdits.h"

#include "device/edits/MixEdits.h"
#include "device/model/MacModel.h"

#include <algorithm>
#include <cstdlib>
#include <cerrno>

namespace MixSettingsEdits {

namespace {

using Lock = std::lock_guard<std::recursive_mutex>;

constexpr int kFirstByte = 16;

// Null outside the matrix; the caller holds macMutex.
quint8 *levelByte(int ch, int id)
{
    if (ch < 0 || ch >= OutputCount || id < 0 || id >= SourceCount)
        return nullptr;
    return gMac.workSet.output[ch].param + kFirstByte + id;
}

constexpr PresetCell kPreset[PresetCount] = {
    {0, 2}, {0, 4},                 // CH-1: Hi.Level 3, AUX-L
    {1, 3}, {1, 5},                 // CH-2: Hi.Level 4, AUX-R
    {2, 0}, {2, 4},                 // CH-3: Hi.Level 1, AUX-L
    {3, 1}, {3, 5},                 // CH-4: Hi.Level 2, AUX-R
    {4, 2}, {4, 3}, {4, 4}, {4, 5}, // CH-5: Hi.Level 3/4, AUX-L/R
    {5, 2}, {5, 3}, {5, 4}, {5, 5}, // CH-6: Hi.Level 3/4, AUX-L/R
};

} // namespace

int levelOffset(int id) { return id >= 0 && id < SourceCount ? kFirstByte + id : -1; }

// -1 outside the matrix, so the shared edits store nothing there.
int cellOffset(int ch, int id) { return ch >= 0 && ch < OutputCount ? levelOffset(id) : -1; }

int level(int ch, int id) { return MixEdits::levelAt(ch, cellOffset(ch, id)); }

int setLevel(int ch, int id, int value)
{
    return MixEdits::setLevelAt(ch, cellOffset(ch, id), value);
}

int stepLevel(int ch, int id, bool up) { return MixEdits::stepLevelAt(ch, cellOffset(ch, id), up); }

int commitText(int ch, int id, const char *text, bool *ok)
{
    bool good = false;
    long typed = 0;
    if (text && *text) {
        bool digits = true;
        for (const char *p = text; *p; ++p)
            digits = digits && *p >= '0' && *p <= '9';
        if (digits) {
            errno = 0;
            typed = std::strtol(text, nullptr, 10);
            good = errno == 0 || typed > 0; // an overflow is still "above 100"
        }
    }
    if (ok)
        *ok = good;
    Lock lock(gMac.macMutex);
    quint8 *b = levelByte(ch, id);
    if (!b)
        return 0;
    if (good)
        *b = quint8(std::min<long>(typed, LevelMax));
    return *b;
}

const PresetCell *presetCells() { return kPreset; }

void applyPreset(int value)
{
    const quint8 v = quint8(std::clamp(value, 0, int(LevelMax)));
    Lock lock(gMac.macMutex);
    for (const PresetCell &c : kPreset)
        *levelByte(c.ch, c.id) = v;
}

} // namespace MixSettingsEdits
