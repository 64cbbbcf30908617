/*
 * Reads and clamped edits of service settings held in the working set's system records and in the
 * parameters of outputs 0..2: sequence switches and step values, the noise gate, the shutdown
 * delay and the device-lock flag, and the sound-data and lock passwords. Each access holds
 * gMac.macMutex for its whole duration. The sound-password edits also copy the password words and
 * the marker into gMac.devImage. The compare pass then sees no difference there, so sending those
 * items is left to the caller.
 */
#include "device/edits/ServiceEdits.h"
#include "device/model/Limits.h"
#include "device/model/MacModel.h"
#include <QString>
#include <cstring>
#include <mutex>

namespace {
using Lock = std::lock_guard<std::recursive_mutex>;
constexpr int kSeqMax = 4;
constexpr int kGateMax = 125;
constexpr int kGateStepMax = 115;
constexpr quint8 kNotEncrypted = 0x20;

// Only indices 0..2 are valid; reads of other indices give 0 and writes to them are ignored.
bool validIndex(int index) { return index >= 0 && index < 3; }

// The password words (item 35 of outputs 0..2) and the encryption word (item
// 36 of output 0) reach the amplifier only through sendEncryptionWord, words
// before the marker. Taken into the device image with the working set, under
// the same lock, they never differ for the worker's compare pass, which would
// otherwise send them on its own, once more and with the marker between them.
void keepEncryptionItemsInImage()
{
    constexpr int kItem = 8;
    const MacData &w = gMac.workSet;
    MacData &d = gMac.devImage;
    for (int ch = 0; ch < 3; ++ch)
        std::memcpy(d.output[ch].param + OutParam::Word32, w.output[ch].param + OutParam::Word32,
                    kItem);
    std::memcpy(d.output[0].param + OutParam::EncMarker, w.output[0].param + OutParam::EncMarker,
                kItem);
}
} // namespace

quint8 seqSwitch(int index)
{
    Lock lock(gMac.macMutex);
    return validIndex(index) ? gMac.workSet.mainVolumeRec[MainVol::S1 + index] : 0;
}

void toggleSeqSwitch(int index)
{
    if (!validIndex(index))
        return;
    Lock lock(gMac.macMutex);
    quint8 &b = gMac.workSet.mainVolumeRec[MainVol::S1 + index];
    // Any nonzero byte counts as on and toggles to 0.
    b = b == 0 ? 1 : 0;
}

quint8 seqValue(int index)
{
    Lock lock(gMac.macMutex);
    return validIndex(index) ? gMac.workSet.auxRec[5 + index] : 0;
}

void setSeqValue(int index, int value)
{
    if (!validIndex(index))
        return;
    Lock lock(gMac.macMutex);
    gMac.workSet.auxRec[5 + index] = quint8(qBound(0, value, kSeqMax));
}

void stepSeqValue(int index, bool up)
{
    if (!validIndex(index))
        return;
    Lock lock(gMac.macMutex);
    quint8 &b = gMac.workSet.auxRec[5 + index];
    // Up stops at 4; down stops at 0 instead of wrapping the unsigned byte.
    if (up)
        b = quint8(qMin(int(b) + 1, kSeqMax));
    else if (b > 0)
        --b;
}

quint8 noiseGate()
{
    Lock lock(gMac.macMutex);
    return gMac.workSet.mainVolumeRec[MainVol::NoiseGate];
}

void setNoiseGate(int value)
{
    Lock lock(gMac.macMutex);
    gMac.workSet.mainVolumeRec[MainVol::NoiseGate] = quint8(qBound(0, value, kGateMax));
}

void stepNoiseGate(bool up)
{
    Lock lock(gMac.macMutex);
    quint8 &b = gMac.workSet.mainVolumeRec[MainVol::NoiseGate];
    // Up is capped at 115, though setNoiseGate accepts up to 125, so a stored 120 steps up to 115.
    if (up)
        b = quint8(qMin(int(b) + 1, kGateStepMax));
    else if (b > 0)
        --b;
}

bool noiseGateFromText(const QString &text, quint8 *byte)
{
    QString digits;
    // Keeps only minus signs and digits, so "-60 dB" reads as -60, while "1-2" fails to parse and
    // returns false. No model state is touched here; the caller stores the byte.
    for (const QChar c : text)
        if (c == QLatin1Char('-') || (c >= QLatin1Char('0') && c <= QLatin1Char('9')))
            digits.append(c);
    bool ok = false;
    const qlonglong v = digits.toLongLong(&ok, 10);
    if (!ok)
        return false;
    // The byte is the level plus 145: -60 dB gives 85, -29 and anything higher give 115, and
    // anything below -145 gives 0.
    if (v >= -29)
        *byte = 115;
    else if (v < -145)
        *byte = 0;
    else
        *byte = quint8(v + 145);
    return true;
}

quint8 shutdownDelay()
{
    Lock lock(gMac.macMutex);
    return gMac.workSet.mainVolumeRec[MainVol::Flag7];
}

void setShutdownDelay(int seconds)
{
    Lock lock(gMac.macMutex);
    gMac.workSet.mainVolumeRec[MainVol::Flag7] = quint8(qBound(0, seconds, 255));
}

bool isValidPassword(const QString &text)
{
    // Exactly six UTF-16 units, each in 0x20..0x7E, so the later toLatin1 yields one byte per
    // character.
    if (text.size() != 6)
        return false;
    for (const QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() > 0x7E)
            return false;
    return true;
}

void setSoundPassword(const QString &text)
{
    if (!isValidPassword(text))
        return;
    const QByteArray b = text.toLatin1();
    Lock lock(gMac.macMutex);
    MacData &w = gMac.workSet;
    // Marker 0 reads as encrypted, because soundDataEncrypted only treats 0x20 as not encrypted.
    w.output[0].param[OutParam::EncMarker] = 0;
    // Two characters per output word, the first in the low byte: "abcdef" puts a and b into output
    // 0, c and d into output 1, and e and f into output 2.
    for (int k = 0; k < 3; ++k)
        w.output[k].setU16(OutParam::Release,
                           quint16(quint8(b[2 * k]) | (quint8(b[2 * k + 1]) << 8)));
    // Both the raw bytes and the text are kept; encryptionPasswordMatches compares against the
    // text.
    std::memcpy(w.encryptionPassword, b.constData(), 6);
    gMac.encryptionPasswordText = text;
    // Runs after the writes above, under the same lock, so the device image receives the new
    // values.
    keepEncryptionItemsInImage();
}

void clearSoundEncryption()
{
    Lock lock(gMac.macMutex);
    gMac.workSet.output[0].param[OutParam::EncMarker] = kNotEncrypted;
    keepEncryptionItemsInImage();
}

bool soundDataEncrypted()
{
    Lock lock(gMac.macMutex);
    return gMac.workSet.output[0].param[OutParam::EncMarker] != kNotEncrypted;
}

void restoreOutputsFromBackup()
{
    {
        Lock lock(gMac.macMutex);
        // Only outputs in use are copied back; higher outputs keep their current records.
        for (int ch = 0; ch < Limits::outputsInUse(); ++ch)
            gMac.workSet.output[ch] = gMac.backupSet.output[ch];
    }
    gMac.dataEncrypted = 0;
}

void setLockPassword(const QString &text)
{
    if (!isValidPassword(text))
        return;
    const QByteArray b = text.toLatin1();
    Lock lock(gMac.macMutex);
    std::memcpy(gMac.workSet.lockPassword, b.constData(), 6);
}

bool encryptionPasswordMatches(const QString &text)
{
    if (!isValidPassword(text))
        return false;
    // The receive path rewrites the text when output 2 is answered.
    Lock lock(gMac.macMutex);
    return text == gMac.encryptionPasswordText;
}

bool lockPasswordMatches(const QString &text)
{
    if (!isValidPassword(text))
        return false;
    const QByteArray b = text.toLatin1();
    Lock lock(gMac.macMutex);
    // Byte compare against the stored six bytes. A cleared password of six zero bytes never
    // matches, since valid text holds no zero byte.
    return std::memcmp(gMac.workSet.lockPassword, b.constData(), 6) == 0;
}

void clearLockPassword()
{
    Lock lock(gMac.macMutex);
    std::memset(gMac.workSet.lockPassword, 0, 6);
}

bool deviceLocked()
{
    Lock lock(gMac.macMutex);
    // Reads the same byte as shutdownDelay, so any nonzero delay also reads as locked, and
    // setDeviceLocked overwrites the delay.
    return gMac.workSet.mainVolumeRec[MainVol::Flag7] != 0;
}

void setDeviceLocked(bool locked)
{
    Lock lock(gMac.macMutex);
    gMac.workSet.mainVolumeRec[MainVol::Flag7] = locked ? 1 : 0;
}
