/*
 * Reads and edits the working set's system records and the subwoofer outputs under the recursive
 * gMac.macMutex, so callers may already hold it. The subwoofer functions find their outputs
 * through outSpeakerType over Limits::outputsInUse(). The group-name pair keeps a QString and its
 * 16 encoded bytes side by side.
 */
#include "device/edits/SystemRecordEdits.h"

#include "device/edits/SpeakerTypes.h"
#include "device/model/Limits.h"
#include "device/model/MacModel.h"

#include <QTextCodec>
#include <cstring>
#include <mutex>

namespace {

using Lock = std::lock_guard<std::recursive_mutex>;

constexpr int kNameBytes = 16;

quint16 volumeWord(const quint8 *rec)
{
    // The volume is a little-endian word, with the low byte at VolumeLo and the high byte right
    // after it.
    return quint16(rec[MainVol::VolumeLo] | (rec[MainVol::VolumeLo + 1] << 8));
}

} // namespace

int masterVolume()
{
    Lock lock(gMac.macMutex);
    return volumeWord(gMac.workSet.mainVolumeRec);
}

bool setMasterVolume(int value)
{
    const quint16 v = quint16(qBound(0, value, int(gMac.MainVolMax)));
    Lock lock(gMac.macMutex);
    quint8 *rec = gMac.workSet.mainVolumeRec;
    rec[MainVol::VolumeLo] = quint8(v & 0xff);
    rec[MainVol::VolumeLo + 1] = quint8(v >> 8);
    // The flag is set only when it was 0, so the return value tells the caller whether this call
    // changed it.
    if (rec[MainVol::MuteFlg] == 0) {
        rec[MainVol::MuteFlg] = 1;
        return true;
    }
    return false;
}

namespace {

int mainVolFlag(int at)
{
    Lock lock(gMac.macMutex);
    return gMac.workSet.mainVolumeRec[at];
}

int toggleMainVolFlag(int at)
{
    Lock lock(gMac.macMutex);
    quint8 &f = gMac.workSet.mainVolumeRec[at];
    // Any nonzero value counts as set and becomes 0; 0 becomes 1.
    f = f ? 0 : 1;
    return f;
}

} // namespace

int mainMuteFlag() { return mainVolFlag(MainVol::MuteFlg); }

int toggleMainMute() { return toggleMainVolFlag(MainVol::MuteFlg); }

int loudnessFlag() { return mainVolFlag(MainVol::Flag7); }

int toggleLoudness() { return toggleMainVolFlag(MainVol::Flag7); }

int mainSource()
{
    Lock lock(gMac.macMutex);
    return gMac.workSet.mainSourceRec[0];
}

void setMainSource(int source)
{
    Lock lock(gMac.macMutex);
    gMac.workSet.mainSourceRec[0] = quint8(source);
}

bool isSubwooferType(int type) { return type >= 27 && type <= 31; }

bool findSubwooferLevel()
{
    Lock lock(gMac.macMutex);
    // This starts at the largest quint16, so the first subwoofer output always lowers it; volumes
    // 580 and 600 leave 580.
    quint16 lowest = 65535;
    bool found = false;
    for (int n = 0; n < Limits::outputsInUse(); ++n) {
        if (!isSubwooferType(outSpeakerType(n)))
            continue;
        found = true;
        lowest = qMin(lowest, gMac.workSet.output[n].u16(OutParam::Volume));
    }
    if (found)
        gMac.subVolume = lowest;
    return found;
}

int setSubwooferVolume(int level)
{
    // The slider keeps the master range, so level * 10 may pass 600 (0 dB);
    // it is written as it comes, the amplifier takes up to +6 dB here.
    const quint16 v = quint16(qBound(0, level, 6553) * 10);
    Lock lock(gMac.macMutex);
    int written = 0;
    for (int n = 0; n < Limits::outputsInUse(); ++n) {
        if (!isSubwooferType(outSpeakerType(n)))
            continue;
        gMac.workSet.output[n].setU16(OutParam::Volume, v);
        ++written;
    }
    return written;
}

QByteArray groupNameBytes(const QString &name)
{
    QTextCodec *codec = QTextCodec::codecForName("GB2312");
    QByteArray out;
    // Character by character, so a double-byte character is never split.
    for (int i = 0; i < name.size();) {
        // A high surrogate is taken together with the unit after it, so a character outside the
        // BMP is encoded whole.
        const int len = name.at(i).isHighSurrogate() && i + 1 < name.size() ? 2 : 1;
        const QString ch = name.mid(i, len);
        const QByteArray b = codec ? codec->fromUnicode(ch) : ch.toUtf8();
        // The loop stops at the first character that would pass 16 bytes; shorter characters after
        // it are not tried.
        if (out.size() + b.size() > kNameBytes)
            break;
        out += b;
        i += len;
    }
    return out;
}

int setGroupName(int group, const QString &name)
{
    if (group < 1 || group > 20)
        return -1;
    QTextCodec *codec = QTextCodec::codecForName("GB2312");
    // The full encoding is measured on its own, so the caller can see the cut: ten two-byte
    // characters return 20, while only 16 bytes are stored.
    const int fullSize = codec ? codec->fromUnicode(name).size() : name.toUtf8().size();
    const QByteArray bytes = groupNameBytes(name);
    Lock lock(gMac.macMutex);
    gMac.workSet.groupName[group] = name;
    quint8 *raw = gMac.workSet.groupNameRaw[group];
    // The field is zeroed first, so a shorter name leaves no bytes of the previous one.
    std::memset(raw, 0, kNameBytes);
    std::memcpy(raw, bytes.constData(), size_t(bytes.size()));
    return fullSize;
}

QString groupName(int group)
{
    // Reads also accept group 0, while setGroupName only takes 1..20.
    if (group < 0 || group > 20)
        return QString();
    Lock lock(gMac.macMutex);
    return gMac.workSet.groupName[group];
}

int auxSource()
{
    Lock lock(gMac.macMutex);
    return gMac.workSet.auxRec[0];
}

int auxAttenuation()
{
    Lock lock(gMac.macMutex);
    return gMac.workSet.auxRec[1];
}

void setAux(int source, int attenuation)
{
    Lock lock(gMac.macMutex);
    // Only the low byte of each argument is kept.
    gMac.workSet.auxRec[0] = quint8(source & 0xff);
    gMac.workSet.auxRec[1] = quint8(attenuation & 0xff);
}
