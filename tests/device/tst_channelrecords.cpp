/*
 * Tests the device-model record layer through the global gMac. They cover how factory defaults
 * fill its three data sets (workSet, devImage, backupSet), how applyRecord, unpackChannelRecord
 * and storeGroupName take in reply bytes, and how copyOutEQ and linkCopyOutEq copy output EQ.
 * init() calls initMacData before every test row, so each row starts from factory state. It then
 * changes gMac directly and compares raw bytes through kit::bytesOf. The helpers below slice byte
 * areas out of a MacData, forge output records that carry a release word and marker, and capture
 * Qt log text. The shown tests expect applyRecord to write workSet and unpackChannelRecord to
 * write devImage, with backupSet kept as the untouched reference.
 */
#include "device/model/ChannelRecords.h"
#include "device/edits/EqEdits.h"
#include "device/model/MacModel.h"
#include "kit/Bytes.h"

#include <QTextCodec>
#include <QtTest>
#include <cstring>

namespace {

// Adjacent string literals are joined before this call, so a multi-line hex expectation becomes
// one byte run.
QByteArray hex(const char *h) { return QByteArray::fromHex(h); }

// Serialises input slot ch of the given set with inputSlotToWire, so tests compare what the device
// would send rather than the in-memory slot layout.
QByteArray inputWire(const MacData &d, int ch)
{
    quint8 wire[InputChannel::WireSize];
    inputSlotToWire(d.input[ch], wire);
    return kit::bytesOf(wire, sizeof wire);
}

// Where a factory check looks.
enum Area { InWire, OutRecord, SysRecord };

// Returns the bytes a factory check inspects. InWire serialises the input slot, and OutRecord
// copies the whole OutputChannel struct. Any other kind treats index as a system record id and
// takes 8 bytes from the matching record.
QByteArray area(const MacData &d, int kind, int index)
{
    switch (kind) {
    case InWire: return inputWire(d, index);
    case OutRecord: return kit::bytesOf(&d.output[index], sizeof(OutputChannel));
    default:
        switch (index) {
        case 2: return kit::bytesOf(d.mainSourceRec, 8);
        case 5: return kit::bytesOf(d.mainVolumeRec, 8);
        case 6: return kit::bytesOf(d.speakerTypeRec1, 8);
        case 7: return kit::bytesOf(d.speakerTypeRec2, 8);
        // Every id other than 2, 5, 6 and 7 lands here, which is how the "record 8" row reaches
        // auxRec.
        default: return kit::bytesOf(d.auxRec, 8);
        }
    }
}

// Starts from workSet's own copy of output ch, so only the patched bytes differ, and feeds it to
// applyRecord as if it came from the device. The 31 bands of 8 bytes end at 248, where the
// parameter block starts. Offsets 36/37 hold a little-endian word and 40 holds the marker.
// Example: '1' | ('2' << 8) = 0x3231 writes 0x31 then 0x32, i.e. "12".
void withOutputRelease(int ch, quint16 word, quint8 marker = 0x20)
{
    QByteArray rec = kit::bytesOf(&gMac.workSet.output[ch], sizeof(OutputChannel));
    rec[248 + 36] = char(word & 0xff);
    rec[248 + 37] = char(word >> 8);
    rec[248 + 40] = char(marker);
    applyRecord(OUTPUT_TYPE, ch, reinterpret_cast<const quint8 *>(rec.constData()));
}

// Filled by captureLog only while it is installed; logLines clears it before each row.
QStringList gLog;

// Drops message type and context, so rows assert on exact text only, whatever the severity.
void captureLog(QtMsgType, const QMessageLogContext &, const QString &msg) { gLog << msg; }

} // namespace

// Qt Test fixture: each private slot is a test, and a matching *_data slot supplies its rows.
class TestChannelRecords : public QObject {
    Q_OBJECT

private slots:
    // Runs before every test function and every data row, so no row sees state left by another.
    void init() { initMacData(); }

    void factoryBytes_data();
    void factoryBytes();
    void upperOutputsWhenMoreThanEight();
    void threeSetsEqualAfterStart();
    void startUpState();
    void versionFamily_data();
    void versionFamily();
    void encryptionPasswordAssembly();
    void encryptionMarker_data();
    void encryptionMarker();
    void systemPasswordsAndStatus();
    void logLines_data();
    void logLines();
    void groupNames_data();
    void groupNames();
    void badChannelsChangeNothing_data();
    void badChannelsChangeNothing();
    void inputWireRoundTrip();
    void unpackGoesToDeviceImage();
    void copyOutEqKeepsOtherBlocks();
    void copyLinkedOutEq_data();
    void copyLinkedOutEq();
};

// Each row gives an area kind, index, byte offset and expected bytes; only expected.size() bytes
// are compared. Band n sits at n * 8 (band 30 at 240, input band 14 at 112), and input blocks
// start at 120, right after 15 bands.
void TestChannelRecords::factoryBytes_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("offset");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("output 0 band 0") << int(OutRecord) << 0 << 0 << hex("1400580234000000");
    QTest::newRow("output 7 band 30") << int(OutRecord) << 7 << 240 << hex("204e580234000000");
    QTest::newRow("output 0 parameters") << int(OutRecord) << 0 << 248
                                         << hex("0100580200000006"
                                                "1400000120"
                                                "4e0001"
                                                "6400000000000000"
                                                "0000640064000000"
                                                "140001000a000000"
                                                "20202020202020"
                                                "00");
    QTest::newRow("output 3 mix") << int(OutRecord) << 3 << 248 + 16
                                  << hex("0000006400000000"
                                         "0000006400000064");
    QTest::newRow("output 5 parameters") << int(OutRecord) << 5 << 248
                                         << hex("0100580200000006"
                                                "14000001204e0001"
                                                "0064000000000000"
                                                "0000006400640000"
                                                "140001000a000000"
                                                "2020202020202000");
    QTest::newRow("output 6 mix") << int(OutRecord) << 6 << 248 + 16
                                  << hex("0000640000000000"
                                         "0000640000006400");
    QTest::newRow("input 8 blocks") << int(InWire) << 8 << 120
                                    << hex("0000010100003200"
                                           "2020202020202000");
    QTest::newRow("input 0") << int(InWire) << 0 << 0
                             << hex("190058020e000000"
                                    "280058020e000000");
    QTest::newRow("input 7 blocks") << int(InWire) << 7 << 120
                                    << hex("0000010100003200"
                                           "2020202020202000");
    QTest::newRow("input 0 band 14") << int(InWire) << 0 << 112 << hex("803e58020e000000");
    QTest::newRow("input 9 unsorted bands") << int(InWire) << 9 << 0
                                            << hex("190058020e000000"
                                                   "640058020e000000"
                                                   "900158020e000000"
                                                   "400658020e000000"
                                                   "9c1858020e000000"
                                                   "fa0058020e000000");
    // OutMaxCh starts at 8, so defaults fill outputs 0..7 only and output 8 stays all zero.
    QTest::newRow("output 8 never loaded with 8 outputs")
        << int(OutRecord) << 8 << 0 << QByteArray(sizeof(OutputChannel), '\0');
    // The index is the system record id that area() switches on.
    QTest::newRow("record 2") << int(SysRecord) << 2 << 0 << hex("012e000000000000");
    QTest::newRow("record 5") << int(SysRecord) << 5 << 0 << hex("3c00000000320100");
    QTest::newRow("record 6") << int(SysRecord) << 6 << 0 << hex("060c0f1216170103");
    QTest::newRow("record 7") << int(SysRecord) << 7 << 0 << hex("0000000000000000");
    QTest::newRow("record 8") << int(SysRecord) << 8 << 0 << hex("00003c0000000000");
}

// Comparing hex text makes a mismatch print as a readable dump.
void TestChannelRecords::factoryBytes()
{
    QFETCH(int, kind);
    QFETCH(int, index);
    QFETCH(int, offset);
    QFETCH(QByteArray, expected);
    QCOMPARE(area(gMac.workSet, kind, index).mid(offset, expected.size()).toHex(),
             expected.toHex());
}

// Raising OutMaxCh to 10 before reloading defaults makes outputs 8 and 9 receive factory
// parameters, while output 10 stays zero. The value is put back to 8 afterwards.
void TestChannelRecords::upperOutputsWhenMoreThanEight()
{
    gMac.OutMaxCh = 10;
    loadFactoryDefaults();
    gMac.OutMaxCh = 8;
    QCOMPARE(kit::bytesOf(gMac.workSet.output[9].param, 48).toHex(),
             hex("0100580200000018"
                 "14000201204e0201"
                 "0000000000000000"
                 "0064000000000000"
                 "0064006400000064"
                 "0000000000000000")
                 .toHex());
    QCOMPARE(int(gMac.workSet.output[8].param[OutParam::Carried7]), 21);
    QCOMPARE(int(gMac.workSet.output[8].param[24]), 100);
    QCOMPARE(int(gMac.workSet.output[8].param[32]), 100);
    QCOMPARE(kit::bytesOf(&gMac.workSet.output[10], sizeof(OutputChannel)),
             QByteArray(sizeof(OutputChannel), '\0'));
}

void TestChannelRecords::threeSetsEqualAfterStart()
{
    // Dirties workSet first, so equality after initMacData proves re-initialisation rebuilt all
    // three sets.
    gMac.workSet.output[1].band[3].gain = 700;
    gMac.workSet.groupName[2] = "x";
    initMacData();
    QVERIFY(gMac.workSet.sameAs(gMac.devImage));
    QVERIFY(gMac.workSet.sameAs(gMac.backupSet));
    // sameAs aside, raw memcmp covers only the plain bytes that precede groupName.
    QVERIFY(std::memcmp(&gMac.workSet, &gMac.devImage, offsetof(MacData, groupName)) == 0);
    QVERIFY(std::memcmp(&gMac.workSet, &gMac.backupSet, offsetof(MacData, groupName)) == 0);
}

// Checks the limits, flags, passwords and header strings initMacData leaves behind.
void TestChannelRecords::startUpState()
{
    QCOMPARE(int(gMac.OutMaxCh), 8);
    QCOMPARE(int(gMac.DelayMax), 960);
    QCOMPARE(int(gMac.InGainMin + gMac.InGainSpan), 720);
    QCOMPARE(int(gMac.firmwareOk), 1);
    QCOMPARE(int(gMac.deviceVariant), 0);
    QCOMPARE(int(gMac.dataEncrypted), 0);
    // The factory release word 10 reads as the password "\n".
    QCOMPARE(gMac.encryptionPasswordText, QString("\n"));
    // Outputs 0, 1 and 2 each give their release word 0x000a as two bytes, giving 0a00 0a00 0a00
    // plus two zero bytes. The text stops at the first zero, which leaves "\n".
    QCOMPARE(hex("0a000a000a000000"), kit::bytesOf(gMac.workSet.encryptionPassword, 8));
    // The speaker types do not re-derive the factory crossovers.
    QCOMPARE(gMac.workSet.output[0].u16(OutParam::HpFreq), quint16(20));
    QCOMPARE(gMac.workSet.output[0].u16(OutParam::LpFreq), quint16(20000));
    // All ten inputs start with zero crossover frequencies.
    for (int ch = 0; ch < 10; ++ch) {
        QCOMPARE(gMac.workSet.input[ch].hpFreq, quint16(0));
        QCOMPARE(gMac.workSet.input[ch].lpFreq, quint16(0));
    }
    QCOMPARE(gMac.fileHeader.data_head_data, 94);
    QCOMPARE(gMac.fileHeader.data_car_type, QString::fromUtf8("吉利博越"));
    QCOMPARE(gMac.fileHeader.com.company_brand, QString("XX"));
    QCOMPARE(gMac.fileHeader.client.company_brand, QString("2"));
    QCOMPARE(gMac.singleFile.header.data_json_version, QString("JsonV1.00"));
    QCOMPARE(gMac.wholeFile.data_pc_version, QString("XV1.03"));
    QVERIFY(gMac.wholeFile.fileType.isEmpty());
}

// variantBefore is set before the record arrives, so rows show whether deviceVariant is
// overwritten. The "other keeps variant" and "empty" rows show that it is left alone when no
// family matches.
void TestChannelRecords::versionFamily_data()
{
    QTest::addColumn<QByteArray>("version");
    QTest::addColumn<int>("variantBefore");
    QTest::addColumn<int>("variant");
    QTest::addColumn<int>("ok");
    QTest::addColumn<QString>("text");

    QTest::newRow("first family") << QByteArray("KEVU-EV1.05-2024") << 1 << 0 << 1 << "KEVU-EV1.05";
    QTest::newRow("second family") << QByteArray("KEVU-DV2.10") << 0 << 1 << 1 << "KEVU-DV2.10";
    QTest::newRow("other keeps variant")
        << QByteArray("KEVU-XV1.00") << 1 << 1 << 0 << "KEVU-XV1.00";
    QTest::newRow("short tag") << QByteArray("KEVU-E") << 0 << 0 << 0 << "KEVU-E";
    QTest::newRow("empty") << QByteArray() << 1 << 1 << 0 << "";
}

void TestChannelRecords::versionFamily()
{
    QFETCH(QByteArray, version);
    QFETCH(int, variantBefore);
    QFETCH(int, variant);
    QFETCH(int, ok);
    QFETCH(QString, text);

    // The buffer is zero-filled and at most 16 bytes are copied, so short or empty versions arrive
    // NUL-padded.
    quint8 rec[16] = {};
    std::memcpy(rec, version.constData(), size_t(qMin(16, version.size())));
    gMac.deviceVariant = quint8(variantBefore);
    // firmwareOk starts at the opposite of the expected value, so each row observes it being set.
    gMac.firmwareOk = quint8(1 - ok);
    applyRecord(SYSTEM_TYPE, SOFTWARE_VERSION, rec);
    QCOMPARE(int(gMac.deviceVariant), variant);
    QCOMPARE(int(gMac.firmwareOk), ok);
    QCOMPARE(gMac.mcuVersionText, text);
    // The raw 16 bytes are stored as received in every row, whatever the family outcome.
    QCOMPARE(kit::bytesOf(gMac.workSet.mcuVersion, 16), kit::bytesOf(rec, 16));
}

// Outputs 0, 1 and 2 each carry two password characters, and the text is rebuilt only when output
// 2 arrives.
void TestChannelRecords::encryptionPasswordAssembly()
{
    withOutputRelease(0, '1' | ('2' << 8));
    withOutputRelease(1, '3' | ('4' << 8));
    // Not complete until output 2 arrives.
    QCOMPARE(gMac.encryptionPasswordText, QString("\n"));
    withOutputRelease(2, '5' | ('6' << 8));
    QCOMPARE(gMac.encryptionPasswordText, QString("123456"));
    QCOMPARE(kit::bytesOf(gMac.workSet.encryptionPassword, 8), QByteArray("123456\0\0", 8));

    // Word '3' has a zero high byte, giving "123\0"; the text stops there even though output 2
    // still brings "56".
    withOutputRelease(1, '3');
    withOutputRelease(2, '5' | ('6' << 8));
    QCOMPARE(gMac.encryptionPasswordText, QString("123"));
}

// On output 0, any marker other than a space sets dataEncrypted and a space clears it. Other
// outputs leave the flag as it was.
void TestChannelRecords::encryptionMarker_data()
{
    QTest::addColumn<int>("channel");
    QTest::addColumn<int>("marker");
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("encrypted");
    QTest::newRow("space on output 0") << 0 << 0x20 << 1 << 0;
    QTest::newRow("zero on output 0") << 0 << 0x00 << 0 << 1;
    QTest::newRow("other byte on output 0") << 0 << 0x41 << 0 << 1;
    QTest::newRow("output 1 is carried") << 1 << 0x00 << 0 << 0;
    QTest::newRow("output 1 leaves the flag") << 1 << 0x20 << 1 << 1;
}

void TestChannelRecords::encryptionMarker()
{
    QFETCH(int, channel);
    QFETCH(int, marker);
    QFETCH(int, before);
    QFETCH(int, encrypted);
    gMac.dataEncrypted = quint8(before);
    withOutputRelease(channel, 10, quint8(marker));
    QCOMPARE(int(gMac.dataEncrypted), encrypted);
    // The marker byte stays in the stored record on every channel.
    QCOMPARE(int(gMac.workSet.output[channel].param[OutParam::EncMarker]), marker);
}

// The software password text keeps six characters, so the trailing "AB" is dropped, and the super
// password text ends at its first zero byte ("98"). Both raw 8-byte records are stored unchanged.
void TestChannelRecords::systemPasswordsAndStatus()
{
    const quint8 soft[8] = {'6', '5', '4', '3', '2', '1', 'A', 'B'};
    const quint8 lock[8] = {'9', '8', 0, '7', 0, 0, 0, 0};
    applyRecord(SYSTEM_TYPE, SOFTWARE_PASSWORD, soft);
    applyRecord(SYSTEM_TYPE, SYSTEM_SUPER_PASSWORD, lock);
    QCOMPARE(gMac.softwarePasswordText, QString("654321"));
    QCOMPARE(gMac.superPasswordText, QString("98"));
    QCOMPARE(kit::bytesOf(gMac.workSet.softwarePassword, 8), kit::bytesOf(soft, 8));
    QCOMPARE(kit::bytesOf(gMac.workSet.lockPassword, 8), kit::bytesOf(lock, 8));

    // In the LED record, byte 0 gives polledSource, byte 18 statusBits and byte 19 voltage.
    quint8 led[20] = {};
    led[0] = 3;
    led[18] = 0xA5;
    led[19] = 124;
    applyRecord(SYSTEM_TYPE, LED_DATA, led);
    QCOMPARE(gMac.polledSource, 3);
    QCOMPARE(gMac.statusBits, 0xA5);
    QCOMPARE(gMac.voltage, 124);
    QCOMPARE(kit::bytesOf(gMac.outLed, 8), hex("0100010000010001"));

    const quint8 cur[8] = {4, 9, 9, 9, 9, 9, 9, 9};
    // Only the first byte sets curGroup; the other seven are ignored.
    applyRecord(SYSTEM_TYPE, CUR_PROGRAM_INFO, cur);
    QCOMPARE(gMac.curGroup, 4);

    const quint8 rec8[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    // AUX_DATA through applyRecord changes workSet only, and devImage keeps the factory bytes
    // checked by the "record 8" row.
    applyRecord(SYSTEM_TYPE, AUX_DATA, rec8);
    QCOMPARE(kit::bytesOf(gMac.workSet.auxRec, 8), kit::bytesOf(rec8, 8));
    QCOMPARE(kit::bytesOf(gMac.devImage.auxRec, 8), hex("00003c0000000000"));
}

// Type 3 is input, 4 is output and 9 is system, matching the badChannels rows. A 296-byte output
// record is the 248 band bytes plus the 48 parameter bytes.
void TestChannelRecords::logLines_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("channel");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<int>("length");        // reply length seen by the receiver
    QTest::addColumn<QStringList>("lines"); // in order; each a line's exact text
    QTest::addColumn<QString>("secret");    // must appear in no line

    QByteArray out0(296, '\0');
    out0[248 + 40] = 'A';
    QTest::newRow("encryption marker set")
        << 4 << 0 << out0 << 296 << QStringList{QString::fromUtf8("加密字：标记加密 ！！！")}
        << QString();
    out0[248 + 40] = 0x20;
    QTest::newRow("marker clear logs nothing")
        << 4 << 0 << out0 << 296 << QStringList() << QString();
    QByteArray out2(296, '\0');
    out2[248 + 36] = '5';
    out2[248 + 37] = '6';
    QTest::newRow("password digits never logged")
        << 4 << 2 << out2 << 296 << QStringList() << QString("56");
    QTest::newRow("version accepted")
        << 9 << 4 << QByteArray("KEVU-DV2.10\0\0\0\0\0", 16) << 16
        << QStringList{QString::fromUtf8("读取->MCU版本号: \"KEVU-DV2.10\""),
                       "R MCU: 4b 45 56 55 2d 44 56 32 2e 31 30 00 00 00 00 00 ",
                       "P MCU: KEVU-EV1.00", QString::fromUtf8("读取固件版本正确")}
        << QString();
    QTest::newRow("version rejected")
        << 9 << 4 << QByteArray("ABCD\0\0\0\0\0\0\0\0\0\0\0\0", 16) << 16
        << QStringList{QString::fromUtf8("读取->MCU版本号: \"ABCD\""),
                       "R MCU: 41 42 43 44 00 00 00 00 00 00 00 00 00 00 00 00 ",
                       "P MCU: KEVU-EV1.00", QString::fromUtf8("读取固件版本不匹配")}
        << QString();
    // Length 20 exceeds 16, so the receiver logs the bad length, then the clamped length 16, then
    // the name with group number 3 in front.
    QTest::newRow("group name too long")
        << 9 << 0 << QByteArray("Jazz").leftJustified(16, '\0') << 20
        << QStringList{QString::fromUtf8("3 用户数据组名称 长度有误！ 20"),
                       QString::fromUtf8("3 用户数据组名称 长度: 16"),
                       "3 -USER_GROUP_NAME \"Jazz\""}
        << QString();
    QTest::newRow("effect group name")
        << 9 << 1 << QByteArray(8, '\0') << 8
        << QStringList{QString::fromUtf8("请增加代码！EFF_GROUP_NAME")} << QString();
    // Channel 52 is a system record id taken as the current group; only its first byte is shown in
    // the log.
    QTest::newRow("current group") << 9 << 52 << QByteArray("\x04\0\0\0\0\0\0\0", 8) << 8
                                   << QStringList{QString::fromUtf8("当前音效组: 4")} << QString();
    QTest::newRow("factory restore")
        << 9 << 96 << QByteArray(8, '\0') << 8
        << QStringList{QString::fromUtf8("请增加代码！RESTORE_FACTORY_DEVICE")} << QString();
    QTest::newRow("software password never logged")
        << 9 << 18 << QByteArray("918273\0\0", 8) << 8 << QStringList() << QString("918273");
    QTest::newRow("lock password never logged")
        << 9 << 19 << QByteArray("564738\0\0", 8) << 8 << QStringList() << QString("564738");
    QTest::newRow("system records log nothing")
        << 9 << 5 << QByteArray(8, '\x07') << 8 << QStringList() << QString();
}

// Pads data to 512 bytes so a receiver reading past the given data sees zeros. The handler is
// installed only around the call and the previous one restored. USER_GROUP_NAME rows use
// storeGroupName with group 3, because that path takes an explicit length.
void TestChannelRecords::logLines()
{
    QFETCH(int, type);
    QFETCH(int, channel);
    QFETCH(QByteArray, data);
    QFETCH(int, length);
    QFETCH(QStringList, lines);
    QFETCH(QString, secret);

    const QByteArray buf = data.leftJustified(512, '\0');
    const auto *bytes = reinterpret_cast<const quint8 *>(buf.constData());
    gLog.clear();
    QtMessageHandler old = qInstallMessageHandler(captureLog);
    if (type == SYSTEM_TYPE && channel == USER_GROUP_NAME)
        storeGroupName(3, bytes, length);
    else
        applyRecord(type, channel, bytes);
    qInstallMessageHandler(old);

    QCOMPARE(gLog, lines);
    // An empty secret would be contained in every line, so the check runs only when one is given.
    if (!secret.isEmpty())
        for (const QString &l : qAsConst(gLog))
            QVERIFY2(!l.contains(secret), qPrintable(l));
}

// stored is the 16 raw bytes expected in groupNameRaw and name the decoded text. The rows show the
// following. Text ends at the first NUL while raw keeps "junk". Lengths over 16 are clamped. A
// short reply zero-fills the rest instead of keeping stale bytes. Group 20 is stored raw with no
// text. Groups 21 and -1 are ignored.
void TestChannelRecords::groupNames_data()
{
    QTest::addColumn<int>("group");
    QTest::addColumn<int>("length");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QByteArray>("stored"); // empty: nothing stored
    QTest::addColumn<QString>("name");

    const QByteArray chinese = hex("c1f7d0d0d2f4c0d6"); // 流行音乐 in GBK
    QTest::newRow("plain") << 1 << 16 << QByteArray("Rock\0junk", 9).leftJustified(16, '\0')
                           << QByteArray("Rock\0junk", 9).leftJustified(16, '\0') << "Rock";
    QTest::newRow("chinese") << 6 << 16 << chinese.leftJustified(16, '\0')
                             << chinese.leftJustified(16, '\0') << QString::fromUtf8("流行音乐");
    QTest::newRow("too long counts as 16") << 3 << 20 << QByteArray("ABCDEFGHIJKLMNOPQRST")
                                           << QByteArray("ABCDEFGHIJKLMNOP") << "ABCDEFGHIJKLMNOP";
    QTest::newRow("short reply") << 2 << 4 << QByteArray("JazzSTALE-BYTES!")
                                 << QByteArray("Jazz").leftJustified(16, '\0') << "Jazz";
    QTest::newRow("group 20 keeps no text")
        << 20 << 16 << QByteArray("Last").leftJustified(16, '\0')
        << QByteArray("Last").leftJustified(16, '\0') << "";
    QTest::newRow("group 21 ignored")
        << 21 << 16 << QByteArray("Nope").leftJustified(16, '\0') << QByteArray() << "";
    QTest::newRow("negative group ignored")
        << -1 << 16 << QByteArray("Nope").leftJustified(16, '\0') << QByteArray() << "";
}

void TestChannelRecords::groupNames()
{
    QFETCH(int, group);
    QFETCH(int, length);
    QFETCH(QByteArray, data);
    QFETCH(QByteArray, stored);
    QFETCH(QString, name);

    // The locale codec is switched to Latin-1, so decoding that followed the locale would garble
    // the GBK row. Restore's destructor puts the old codec back even when a failing QCOMPARE
    // returns early.
    QTextCodec *const oldCodec = QTextCodec::codecForLocale();
    QTextCodec::setCodecForLocale(QTextCodec::codecForName("ISO-8859-1"));
    struct Restore {
        QTextCodec *c;
        ~Restore() { QTextCodec::setCodecForLocale(c); }
    } restore{oldCodec};
    // Snapshots of both buffers let the ignored rows prove that nothing at all was written.
    const MacData before = gMac.workSet;
    const WholeDeviceBuffer wholeBefore = gMac.wholeDeviceBuf;
    QByteArray buf = data.leftJustified(512, '\0');
    storeGroupName(group, reinterpret_cast<const quint8 *>(buf.constData()), length);
    // The receiver runs on the USB thread: it never touches the process-wide codec.
    QCOMPARE(QTextCodec::codecForLocale()->name(), QByteArray("ISO-8859-1"));

    if (stored.isEmpty()) {
        QVERIFY(gMac.workSet.sameAs(before));
        QVERIFY(std::memcmp(&gMac.wholeDeviceBuf, &wholeBefore, sizeof wholeBefore) == 0);
        return;
    }
    QCOMPARE(kit::bytesOf(gMac.workSet.groupNameRaw[group], 16), stored);
    QCOMPARE(gMac.workSet.groupName[group], name);
    // wholeDeviceBuf mirrors only groups 0..6; higher groups must leave it byte-for-byte
    // unchanged.
    if (group <= 6)
        QCOMPARE(kit::bytesOf(gMac.wholeDeviceBuf.group[group].name, 16), stored);
    else
        QVERIFY(std::memcmp(&gMac.wholeDeviceBuf, &wholeBefore, sizeof wholeBefore) == 0);
    // Only that group's entry changes.
    for (int g = 0; g < 21; ++g) {
        if (g == group)
            continue;
        QCOMPARE(kit::bytesOf(gMac.workSet.groupNameRaw[g], 16),
                 kit::bytesOf(before.groupNameRaw[g], 16));
    }
}

// These are out-of-range input and output channels, system ids with no handler on these paths, and
// unknown type 7.
void TestChannelRecords::badChannelsChangeNothing_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("channel");
    QTest::newRow("input 16") << 3 << 16;
    QTest::newRow("input -1") << 3 << -1;
    QTest::newRow("output 16") << 4 << 16;
    QTest::newRow("output 1000") << 4 << 1000;
    QTest::newRow("system 1") << 9 << 1;
    QTest::newRow("system 96") << 9 << 96;
    QTest::newRow("system 200") << 9 << 200;
    QTest::newRow("system -5") << 9 << -5;
    QTest::newRow("type 7") << 7 << 0;
}

void TestChannelRecords::badChannelsChangeNothing()
{
    QFETCH(int, type);
    QFETCH(int, channel);
    // Fills the record with 0x5a, so any write into the sets would be visible against backupSet.
    QByteArray rec(512, char(0x5a));
    const auto *p = reinterpret_cast<const quint8 *>(rec.constData());
    const quint16 variant = gMac.deviceVariant;
    applyRecord(type, channel, p);
    // The same channel is also tried with a null record and through unpackChannelRecord; none may
    // touch workSet, devImage or the variant and firmware flags.
    applyRecord(type, channel, nullptr);
    unpackChannelRecord(type, channel, p);
    QVERIFY(gMac.workSet.sameAs(gMac.backupSet));
    QVERIFY(gMac.devImage.sameAs(gMac.backupSet));
    QCOMPARE(quint16(gMac.deviceVariant), variant);
    QCOMPARE(int(gMac.firmwareOk), 1);
}

// i * 7 + 3 gives a varied byte pattern (wrapping mod 256), so a misplaced byte shows up in the
// round trip.
void TestChannelRecords::inputWireRoundTrip()
{
    quint8 wire[InputChannel::WireSize];
    for (int i = 0; i < InputChannel::WireSize; ++i)
        wire[i] = quint8(i * 7 + 3);
    InputChannel &slot = gMac.devImage.input[4];
    // Marks slot bytes 256..279 so the test can show that unpack leaves them alone.
    std::memset(slot.bytes() + 256, 0xAB, 24);
    const QByteArray before = kit::bytesOf(slot.bytes(), InputChannel::SlotSize);

    unpackChannelRecord(INPUT_TYPE, 4, wire);
    QCOMPARE(inputWire(gMac.devImage, 4), kit::bytesOf(wire, sizeof wire));
    QCOMPARE(kit::bytesOf(slot.bytes() + 256, 24), QByteArray(24, char(0xAB)));
    // The wire carries bands 0..14 only, so slot bytes 120..247 (bands 15..30) must survive.
    QCOMPARE(kit::bytesOf(slot.bytes() + 120, 128), before.mid(120, 128)); // bands 15..30
    // Wire byte 122 lands in blockA at EqModeByte and wire byte 128 in blockB[0].
    QCOMPARE(slot.blockA[InputChannel::EqModeByte], wire[122]);
    QCOMPARE(slot.blockB[0], wire[128]);

    // applyRecord gives workSet the same wire image and leaves the input crossover at zero.
    applyRecord(INPUT_TYPE, 4, wire);
    QCOMPARE(inputWire(gMac.workSet, 4), kit::bytesOf(wire, sizeof wire));
    QCOMPARE(gMac.workSet.input[4].hpFreq, quint16(0));
}

// Output 15 is accepted, and unpack copies all 296 bytes into devImage. SOFTWARE_VERSION and
// USER_GROUP_NAME are not stored through unpack, and workSet stays equal to backupSet.
void TestChannelRecords::unpackGoesToDeviceImage()
{
    QByteArray out(296, '\0');
    for (int i = 0; i < out.size(); ++i)
        out[i] = char(i);
    const auto *p = reinterpret_cast<const quint8 *>(out.constData());
    unpackChannelRecord(OUTPUT_TYPE, 15, p);
    QCOMPARE(kit::bytesOf(&gMac.devImage.output[15], 296), out);

    const quint8 rec5[8] = {30, 0, 1, 1, 1, 0, 0, 1};
    unpackChannelRecord(SYSTEM_TYPE, MAIN_VOLUME_DATA, rec5);
    QCOMPARE(kit::bytesOf(gMac.devImage.mainVolumeRec, 8), kit::bytesOf(rec5, 8));
    const QByteArray versionBefore = kit::bytesOf(gMac.devImage.mcuVersion, 16);
    unpackChannelRecord(SYSTEM_TYPE, SOFTWARE_VERSION, p);
    unpackChannelRecord(SYSTEM_TYPE, USER_GROUP_NAME, p);
    QCOMPARE(kit::bytesOf(gMac.devImage.mcuVersion, 16), versionBefore);
    QVERIFY(gMac.workSet.sameAs(gMac.backupSet));
}

// copyOutEQ copies all 31 bands but only parameter bytes 8..15. Parameter bytes 0..7 and 16..47 of
// the target keep their old values.
void TestChannelRecords::copyOutEqKeepsOtherBlocks()
{
    OutputChannel &a = gMac.workSet.output[1];
    for (int b = 0; b < 31; ++b) {
        a.band[b].gain = quint16(500 + b);
        a.band[b].q = quint16(b);
        a.band[b].res6 = 9;
    }
    for (int i = 0; i < 48; ++i)
        a.param[i] = quint8(200 + i);
    const QByteArray target = kit::bytesOf(gMac.workSet.output[6].param, 48);

    copyOutEQ(1, 6);
    const OutputChannel &b = gMac.workSet.output[6];
    QVERIFY(std::memcmp(b.band, a.band, sizeof a.band) == 0);
    const QByteArray after = kit::bytesOf(b.param, 48);
    QCOMPARE(after.mid(8, 8), kit::bytesOf(a.param + 8, 8));
    QCOMPARE(after.left(8), target.left(8));
    QCOMPARE(after.mid(16), target.mid(16));

    const MacData before = gMac.workSet;
    // A target of 16, a negative source and a self-copy must each leave workSet unchanged.
    copyOutEQ(1, 16);
    copyOutEQ(-1, 2);
    copyOutEQ(3, 3);
    QVERIFY(gMac.workSet.sameAs(before));
}

// The rows pair outputs as 4/5, 0/1 and 14/15, so the partner of the current output receives its
// EQ. Link off, or a selection of 16 or more, copies nothing.
void TestChannelRecords::copyLinkedOutEq_data()
{
    QTest::addColumn<int>("linkOn");
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("target"); // -1: nothing copied
    QTest::newRow("5 onto 4") << 1 << 5 << 4;
    QTest::newRow("4 onto 5") << 1 << 4 << 5;
    QTest::newRow("0 onto 1") << 1 << 0 << 1;
    QTest::newRow("15 onto 14") << 1 << 15 << 14;
    QTest::newRow("link off") << 0 << 4 << -1;
    QTest::newRow("selection out of range") << 1 << 300 << -1;
}

void TestChannelRecords::copyLinkedOutEq()
{
    QFETCH(int, linkOn);
    QFETCH(int, current);
    QFETCH(int, target);
    // Guards the write, since the out-of-range row's index 300 has no output.
    if (current < 16)
        gMac.workSet.output[current].band[7].gain = 717;
    const MacData before = gMac.workSet;
    gMac.outLinkOn = quint8(linkOn);
    linkCopyOutEq(current);
    // Cleared right after the call so the flag does not stay set.
    gMac.outLinkOn = 0;
    // Checks all 16 outputs: only the partner may change, and only with the marked band value.
    for (int n = 0; n < 16; ++n) {
        if (n == target)
            QCOMPARE(gMac.workSet.output[n].band[7].gain, quint16(717));
        else
            QVERIFY(std::memcmp(&gMac.workSet.output[n], &before.output[n], sizeof(OutputChannel))
                    == 0);
    }
}

// Runs the tests without a GUI application; the moc include supplies the Q_OBJECT code for a class
// defined in this .cpp.
QTEST_GUILESS_MAIN(TestChannelRecords)
#include "tst_channelrecords.moc"
