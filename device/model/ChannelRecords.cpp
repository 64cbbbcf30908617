/*
 * Builds the factory input and output records and moves records between the 136-byte input wire
 * form and the in-memory slots. It also stores records into the working set or the device image.
 * Every store takes gMac.macMutex, which is recursive, so applyRecord can call storeRecord and
 * loadFactoryDefaults can call applyRecord while each holds the lock. applyRecord adds what a
 * record means beyond its bytes: the encryption flag from output 0, the password from outputs
 * 0..2, and the system answers that have no stored slot.
 */
#include "device/model/ChannelRecords.h"
#include "device/model/Limits.h"
#include "device/model/MacModel.h"

#include <QDebug>
#include <QTextCodec>
#include <cstring>

namespace {

using Lock = std::lock_guard<std::recursive_mutex>;

// An input record's wire form is 15 bands of 8 bytes followed by two 8-byte blocks, 136 bytes in
// all. In the slot, block A sits at byte 248 and block B at byte 280, so the wire offsets and slot
// offsets differ from byte 120 on.
enum : int {
    InBandsBytes = 15 * 8,           // 120
    InBlockAWire = InBandsBytes,     // wire 120..127
    InBlockBWire = InBandsBytes + 8, // wire 128..135
    InBlockASlot = 248,
    InBlockBSlot = 280,
};

// Input and output channel indexes 0..15 are accepted; anything else makes a store return false.
bool channelOk(int ch) { return ch >= 0 && ch < 16; }

// Little-endian: 600 is stored as 0x58, 0x02.
void putU16(quint8 *p, quint16 v)
{
    p[0] = quint8(v & 0xff);
    p[1] = quint8(v >> 8);
}

// The 136-byte factory input record; inputs 8 and 9 start with other bands.
void factoryInputRecord(bool second, quint8 *rec)
{
    // Each band entry is frequency, 600, 14. In the second record, bands 0..4 take firstB instead,
    // so band 1 becomes 100 rather than 40.
    static const quint16 freqA[15] = {25,   40,   63,   100,  160,  250,   400,  630,
                                      1000, 1600, 2500, 4000, 6300, 10000, 16000};
    static const quint16 firstB[5] = {25, 100, 400, 1600, 6300};
    std::memset(rec, 0, InputChannel::WireSize);
    for (int b = 0; b < 15; ++b) {
        quint8 *e = rec + b * 8;
        putU16(e, (second && b < 5) ? firstB[b] : freqA[b]);
        putU16(e + 2, 600);
        putU16(e + 4, 14);
    }
    quint8 *a = rec + InBlockAWire;
    a[0] = 0;
    a[1] = 0;
    a[2] = 1; // the amplifier ships with this mode byte set
    a[3] = 1;
    putU16(a + 4, 0);
    putU16(a + 6, 50);
    // Block B is seven 0x20 bytes closed by a zero byte.
    std::memset(rec + InBlockBWire, 0x20, 7);
    rec[InBlockBWire + 7] = 0;
}

// The 296-byte factory output record n (0..15).
void factoryOutputRecord(int n, quint8 *rec)
{
    static const quint16 freq[31] = {20,   25,   32,   40,    50,    63,    80,   100,
                                     125,  160,  200,  250,   315,   400,   500,  630,
                                     800,  1000, 1250, 1600,  2000,  2500,  3150, 4000,
                                     5000, 6300, 8000, 10000, 12500, 16000, 20000};
    // Indexed by n - 8, for outputs 8..15 only; outputs 0..7 get 6.
    static const quint8 upperCarried7[8] = {21, 24, 7, 11, 11, 11, 11, 11};
    std::memset(rec, 0, sizeof(OutputChannel));
    for (int b = 0; b < 31; ++b) {
        quint8 *e = rec + b * 8;
        putU16(e, freq[b]);
        putU16(e + 2, 600);
        putU16(e + 4, 52);
    }
    // The 31 bands fill bytes 0..247, and the parameter block starts at byte 248.
    quint8 *p = rec + 31 * 8;
    const bool upper = n >= 8;
    p[OutParam::On] = 1;
    p[OutParam::Polarity] = 0;
    putU16(p + OutParam::Volume, 600);
    putU16(p + OutParam::Delay, 0);
    p[OutParam::EqMode] = 0;
    p[OutParam::Carried7] = upper ? upperCarried7[n - 8] : 6;
    putU16(p + OutParam::HpFreq, 20);
    p[OutParam::HpType] = upper ? 2 : 0;
    p[OutParam::HpSlope] = 1;
    putU16(p + OutParam::LpFreq, 20000);
    p[OutParam::LpType] = upper ? 2 : 0;
    p[OutParam::LpSlope] = 1;
    // Outputs 0..7 repeat in groups of four. For n = 5, k = 1, which sets p[17], p[27] and p[29]
    // to 100.
    if (!upper) {
        const int k = n % 4;
        p[16 + k] = 100;
        p[26 + (k % 2)] = 100;
        p[28 + k] = 100;
        putU16(p + OutParam::Word32, 20);
        putU16(p + OutParam::Attack, 1);
        putU16(p + OutParam::Release, 10);
        p[OutParam::Threshold] = 0;
        p[39] = 0;
        // Output 0's EncMarker of 0x20 is what applyRecord reads as "not encrypted".
        std::memset(p + OutParam::EncMarker, 0x20, 7);
        p[47] = 0;
    } else {
        // For n = 11, e = 1, which sets p[27], p[33], p[35] and p[39]. The upper outputs leave the
        // EncMarker bytes zero.
        const int e = n % 2;
        p[24 + (n - 8)] = 100;
        p[32 + e] = 100;
        p[34 + e] = 100;
        p[38 + e] = 100;
    }
}

// Text of a fixed-size byte field up to its first zero byte.
QString latinText(const quint8 *b, int max)
{
    int n = 0;
    while (n < max && b[n] != 0)
        ++n;
    return QString::fromLatin1(reinterpret_cast<const char *>(b), n);
}

// Copies 16 bytes but shows only the first 11 up to a zero. The variant is chosen by the first
// seven bytes; on no match, firmwareOk drops to 0 and deviceVariant keeps its old value.
void storeVersion(const quint8 *bytes)
{
    std::memcpy(gMac.workSet.mcuVersion, bytes, 16);
    gMac.mcuVersionText = latinText(gMac.workSet.mcuVersion, 11);
    QByteArray hex;
    for (int i = 0; i < 16; ++i)
        hex += QByteArray::number(bytes[i], 16).rightJustified(2, '0') + ' ';
    qDebug() << "读取->MCU版本号:" << gMac.mcuVersionText;
    qDebug() << "R MCU:" << hex.constData();
    qDebug() << "P MCU:"
             << "KEVU-EV1.00";
    if (std::memcmp(bytes, "KEVU-EV", 7) == 0) {
        gMac.deviceVariant = 0;
        gMac.firmwareOk = 1;
        qDebug() << "读取固件版本正确";
    } else if (std::memcmp(bytes, "KEVU-DV", 7) == 0) {
        gMac.deviceVariant = 1;
        gMac.firmwareOk = 1;
        qDebug() << "读取固件版本正确";
    } else {
        gMac.firmwareOk = 0;
        qDebug() << "读取固件版本不匹配";
    }
}

// Reached only for system records that storeRecord found no slot for.
void applySystem(int rec, const quint8 *bytes)
{
    MacData &w = gMac.workSet;
    switch (rec) {
    case USER_GROUP_NAME:
        // Needs the group and the length of the answer: storeGroupName.
        break;
    case EFF_GROUP_NAME: qDebug() << "请增加代码！EFF_GROUP_NAME"; break;
    case LED_DATA:
        // Byte 18 drives all eight output LEDs bit by bit. For example, 0x05 turns on outLed[0]
        // and outLed[2] only.
        gMac.polledSource = bytes[0];
        gMac.statusBits = bytes[18];
        gMac.voltage = bytes[19];
        for (int n = 0; n < 8; ++n)
            gMac.outLed[n] = (bytes[18] >> n) & 1;
        break;
    case SOFTWARE_VERSION: storeVersion(bytes); break;
    case SOFTWARE_PASSWORD:
        std::memcpy(w.softwarePassword, bytes, 8);
        gMac.softwarePasswordText = latinText(w.softwarePassword, 6);
        break;
    case SYSTEM_SUPER_PASSWORD:
        std::memcpy(w.lockPassword, bytes, 8);
        gMac.superPasswordText = latinText(w.lockPassword, 6);
        break;
    case CUR_PROGRAM_INFO:
        gMac.curGroup = bytes[0];
        qDebug() << "当前音效组:" << gMac.curGroup.load();
        break;
    case RESTORE_FACTORY_DEVICE: qDebug() << "请增加代码！RESTORE_FACTORY_DEVICE"; break;
    default: break;
    }
}

// The six password digits ride in the release word of outputs 0..2.
void assemblePassword()
{
    // Each release word gives two password bytes, low byte first: a release of 0x3231 in output 0
    // gives '1', '2'. Bytes 6 and 7 are zeroed, so the text never exceeds six characters.
    MacData &w = gMac.workSet;
    for (int i = 0; i < 3; ++i) {
        const quint16 v = w.output[i].u16(OutParam::Release);
        w.encryptionPassword[2 * i] = quint8(v & 0xff);
        w.encryptionPassword[2 * i + 1] = quint8(v >> 8);
    }
    w.encryptionPassword[6] = 0;
    w.encryptionPassword[7] = 0;
    gMac.encryptionPasswordText = latinText(w.encryptionPassword, 6);
}

} // namespace

QString groupNameText(const quint8 *raw16)
{
    int n = 0;
    while (n < 16 && raw16[n] != 0)
        ++n;
    const char *s = reinterpret_cast<const char *>(raw16);
    // Falls back to Latin-1 when no GBK codec is available.
    if (QTextCodec *gbk = QTextCodec::codecForName("GBK"))
        return gbk->toUnicode(s, n);
    return QString::fromLatin1(s, n);
}

void inputSlotToWire(const InputChannel &slot, quint8 *wire136)
{
    const quint8 *s = slot.bytes();
    std::memcpy(wire136, s, InBandsBytes);
    std::memcpy(wire136 + InBlockAWire, s + InBlockASlot, 8);
    std::memcpy(wire136 + InBlockBWire, s + InBlockBSlot, 8);
}

// Slot bytes outside 0..119, 248..255 and 280..287 keep their old values.
void wireToInputSlot(const quint8 *wire136, InputChannel &slot)
{
    quint8 *s = slot.bytes();
    std::memcpy(s, wire136, InBandsBytes);
    std::memcpy(s + InBlockASlot, wire136 + InBlockAWire, 8);
    std::memcpy(s + InBlockBSlot, wire136 + InBlockBWire, 8);
}

void loadFactoryDefaults()
{
    // The lock is held for the whole load, so no other thread sees a half-default set.
    Lock lock(gMac.macMutex);

    quint8 in[InputChannel::WireSize];
    factoryInputRecord(false, in);
    // Goes through applyRecord, in ascending order, so the encryption flag is recomputed and the
    // password is assembled once outputs 0..2 are in.
    for (int ch = 0; ch < 8; ++ch)
        applyRecord(INPUT_TYPE, ch, in);
    factoryInputRecord(true, in);
    for (int ch = 8; ch < 10; ++ch)
        applyRecord(INPUT_TYPE, ch, in);

    // Only the outputs in use are reset; higher outputs keep their contents.
    const int outs = Limits::outputsInUse();
    for (int ch = 0; ch < outs; ++ch) {
        quint8 out[sizeof(OutputChannel)];
        factoryOutputRecord(ch, out);
        applyRecord(OUTPUT_TYPE, ch, out);
    }

    MacData &w = gMac.workSet;
    static const quint8 rec2[8] = {1, 46, 0, 0, 0, 0, 0, 0};
    static const quint8 rec5[8] = {60, 0, 0, 0, 0, 50, 1, 0};
    static const quint8 rec8[8] = {0, 0, 60, 0, 0, 0, 0, 0};
    // System records are copied straight into the working set, bypassing applyRecord.
    std::memcpy(w.mainSourceRec, rec2, 8);
    std::memcpy(w.mainVolumeRec, rec5, 8);
    std::memset(w.speakerTypeRec1, 0, 8);
    std::memset(w.speakerTypeRec2, 0, 8);
    std::memcpy(w.auxRec, rec8, 8);
}

void storeGroupName(int group, const quint8 *bytes, int length)
{
    if (!bytes)
        return;
    Lock lock(gMac.macMutex);
    int n = length;
    // A length above 16 is logged and cut to 16. For a length of 5, bytes 5..15 of the stored name
    // are zero.
    if (n > 16) {
        qDebug() << group << "用户数据组名称 长度有误！" << n;
        n = 16;
    }
    qDebug() << group << "用户数据组名称 长度:" << n;
    // Groups outside 0..20 are only logged. Group 20 keeps its raw bytes but gets no text, and
    // groups 0..6 are also copied into the whole-device buffer.
    if (group < 0 || group > 20)
        return;
    // Only the bytes the reply really carried; the rest of the name stays zero.
    if (n < 0)
        n = 0;
    quint8 *raw = gMac.workSet.groupNameRaw[group];
    std::memset(raw, 0, 16);
    std::memcpy(raw, bytes, size_t(n));
    if (group < 20) {
        gMac.workSet.groupName[group] = groupNameText(raw);
        qDebug() << group << "-USER_GROUP_NAME" << gMac.workSet.groupName[group];
    }
    if (group <= 6)
        std::memcpy(gMac.wholeDeviceBuf.group[group].name, raw, 16);
}

bool storeRecord(MacData &set, int type, int channel, const quint8 *bytes)
{
    if (!bytes)
        return false;
    Lock lock(gMac.macMutex);
    switch (type) {
    case INPUT_TYPE:
        if (!channelOk(channel))
            return false;
        wireToInputSlot(bytes, set.input[channel]);
        return true;
    case OUTPUT_TYPE:
        if (!channelOk(channel))
            return false;
        std::memcpy(set.output[channel].bytes(), bytes, sizeof(OutputChannel));
        return true;
    case SYSTEM_TYPE:
        // systemRecord gives a slot only for the system records the set stores raw. A null result
        // falls through to false, which applyRecord uses to decide on applySystem.
        if (quint8 *rec = set.systemRecord(channel)) {
            std::memcpy(rec, bytes, 8);
            return true;
        }
        return false;
    default: return false;
    }
}

void applyRecord(int type, int channel, const quint8 *bytes)
{
    if (!bytes)
        return;
    Lock lock(gMac.macMutex);
    MacData &w = gMac.workSet;
    const bool stored = storeRecord(w, type, channel, bytes);
    // Only stored outputs 0 and 2 carry extra meaning. The password is read from outputs 0..2 as
    // they stand when output 2 arrives.
    if (type == OUTPUT_TYPE && stored) {
        if (channel == 0) {
            if (w.output[0].param[OutParam::EncMarker] == 0x20) {
                gMac.dataEncrypted = 0;
            } else {
                gMac.dataEncrypted = 1;
                qDebug() << "加密字：标记加密 ！！！";
            }
        } else if (channel == 2) {
            assemblePassword();
        }
    } else if (type == SYSTEM_TYPE && !stored) {
        applySystem(channel, bytes);
    }
}

void unpackChannelRecord(int type, int ch, const quint8 *bytes)
{
    // Nothing beyond the bytes is derived here, and a system record without a slot is dropped.
    storeRecord(gMac.devImage, type, ch, bytes);
}

void copyOutEQ(int from, int to)
{
    if (!channelOk(from) || !channelOk(to) || from == to)
        return;
    Lock lock(gMac.macMutex);
    OutputChannel &src = gMac.workSet.output[from];
    OutputChannel &dst = gMac.workSet.output[to];
    std::memcpy(dst.band, src.band, sizeof dst.band);
    // Copies the bands plus the eight parameter bytes that start at HpFreq. Nothing is done when
    // either index is out of range or both are the same.
    std::memcpy(dst.param + OutParam::HpFreq, src.param + OutParam::HpFreq, 8);
}
