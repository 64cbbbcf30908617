// Golden frames of every command builder and command list.
#include "device/edits/ServiceEdits.h"
#include "device/link/CommandBuilders.h"
#include "device/link/FirmwarePackets.h"
#include "device/link/LinkReset.h"
#include "device/link/ServiceCommands.h"
#include "CodecFrames.h"
#include <QtTest>
#include <cstring>

using namespace tf;

namespace {

// Renders each frame in gMac.sendQueue as space-separated lowercase hex, so a failed QCOMPARE
// against hexList output prints both sides in the same readable form.
QStringList queueHex()
{
    QStringList out;
    for (const QByteArray &f : gMac.sendQueue)
        out << QString::fromLatin1(f.toHex(' '));
    return out;
}

// Passes each golden literal through hx and back through toHex(' '), so the spacing of a literal
// does not matter and the strings match the queueHex format byte for byte.
QStringList hexList(std::initializer_list<const char *> frames)
{
    QStringList out;
    for (const char *f : frames)
        out << QString::fromLatin1(hx(f).toHex(' '));
    return out;
}

// Header fields (FrameType, UserID, DataType, ChannelID, DataID, length) of a queued frame.
QList<int> headOf(const QByteArray &f)
{
    // The offsets follow the makeFrame layout: bytes 0-3 are the 13 13 13 EE sync, 4 the frame
    // type, 5 the device (skipped), 6 the user, 7 the data type, 8 the channel, 9 the data id and
    // 12-13 the little-endian length. For kOut3Vol500 this gives {0xa1, 0, 4, 3, 0x1f, 8}.
    const auto b = [&](int i) { return int(quint8(f[i])); };
    return {b(4), b(6), b(7), b(8), b(9), b(12) | (b(13) << 8)};
}

// Golden single-item writes, each with an 8-byte payload after the 14 header bytes, followed by
// the XOR byte and AA. This one is output 3, data id 0x1f, and carries 500 as f4 01 in payload
// bytes 2-3, the value makeChange writes for Out3Volume.
const char *const kOut3Vol500 =
    "13 13 13 ee a1 01 00 04 03 1f 00 00 08 00 01 00 f4 01 00 00 00 06 42 aa";
// System record 5 (data type 09, channel 5); its first payload byte 1e is the 30 that SystemFirst
// puts in mainVolumeRec[0].
const char *const kSys5Vol30 =
    "13 13 13 ee a1 01 00 09 05 00 00 00 08 00 1e 00 00 00 00 32 01 00 89 aa";
// Output 0, data id 0x14, which is band 20; payload bytes 2-3, 8a 02, are the gain of 650 set by
// makeChange.
const char *const kOut0Band20 =
    "13 13 13 ee a1 01 00 04 00 14 00 00 08 00 d0 07 8a 02 34 00 00 00 d3 aa";
// Output 0, data id 0x20; payload bytes 0-1, 64 00, are the HpFreq of 100.
const char *const kOut0Hp100 =
    "13 13 13 ee a1 01 00 04 00 20 00 00 08 00 64 00 00 01 20 4e 00 01 86 aa";
// Input 2, band 0 (data type 03, id 0); payload bytes 0-1, 1e 00, are the frequency of 30.
const char *const kIn2Band0 =
    "13 13 13 ee a1 01 00 03 02 00 00 00 08 00 1e 00 58 02 0e 00 00 00 e3 aa";
// Input 9, data id 0x10; the first payload byte, 58, is the 'X' written into blockB[0].
const char *const kIn9BlockB =
    "13 13 13 ee a1 01 00 03 09 10 00 00 08 00 58 20 20 20 20 20 20 00 ea aa";
const char *const kIn0BlockA =
    "13 13 13 ee a1 01 00 03 00 0f 00 00 08 00 00 00 00 01 00 00 32 00 97 aa";
// kMainVolOn and kMainVolMuted differ only in payload byte 6 (01 against 00) and therefore in the
// XOR byte (b1 against b0).
const char *const kMainVolOn =
    "13 13 13 ee a1 01 00 09 05 00 00 00 08 00 28 00 01 00 01 3c 01 00 b1 aa";
const char *const kMainVolMuted =
    "13 13 13 ee a1 01 00 09 05 00 00 00 08 00 28 00 01 00 01 3c 00 00 b0 aa";

// Holds the same eight bytes as the kMainVolOn payload: 28 00 01 00 01 3c 01 00.
const quint8 kVolRec[8] = {40, 0, 1, 0, 1, 60, 1, 0}; // byte 6: sound on

// Row selectors for changedData; the values travel as int through the QTest data table.
enum Change { NoChange, Out3Volume, BandThenCrossover, SystemFirst, InputOrder };

// Edits only the working set and leaves devImage behind, so sendChangedData sees differences. The
// edits come in the reverse of the expected send order (crossover before band, band before the
// system record, inputs 9, 2, 0), so the golden rows show that the frame order comes from the
// sender, not from the order of edits.
void makeChange(int c)
{
    MacData &w = gMac.workSet;
    switch (c) {
    case Out3Volume: w.output[3].setU16(OutParam::Volume, 500); break;
    case BandThenCrossover:
        w.output[0].setU16(OutParam::HpFreq, 100);
        w.output[0].band[20].gain = 650;
        break;
    case SystemFirst:
        w.output[0].band[20].gain = 650;
        w.mainVolumeRec[0] = 30;
        break;
    case InputOrder:
        w.input[9].blockB[0] = 'X';
        w.input[2].band[0].freq = 30;
        w.input[0].blockA[InputChannel::EqModeByte] = 0;
        break;
    default: break;
    }
}

// The items the change-sending pass compares are equal in both sets.
bool sentItemsEqual()
{
    // Compares the five 8-byte system records first. Each of the 10 inputs is then compared
    // through its 136-byte wire form, so input bytes outside the wire layout are ignored. Last
    // come the first 296 bytes of each of the 8 outputs.
    const MacData &w = gMac.workSet;
    const MacData &d = gMac.devImage;
    if (std::memcmp(w.mainSourceRec, d.mainSourceRec, 8)
        || std::memcmp(w.mainVolumeRec, d.mainVolumeRec, 8)
        || std::memcmp(w.speakerTypeRec1, d.speakerTypeRec1, 8)
        || std::memcmp(w.speakerTypeRec2, d.speakerTypeRec2, 8)
        || std::memcmp(w.auxRec, d.auxRec, 8))
        return false;
    for (int i = 0; i < 10; ++i)
        if (inputWire(w.input[i]) != inputWire(d.input[i]))
            return false;
    for (int j = 0; j < 8; ++j)
        if (std::memcmp(w.output[j].bytes(), d.output[j].bytes(), 296))
            return false;
    return true;
}

} // namespace

class TestBuilders : public QObject {
    Q_OBJECT
private slots:
    // Runs before each test function and each data row, so every case starts from a reset gMac
    // with an empty send queue and the flags the guard checks depend on.
    void init() { resetMacModel(); }

    void changedData_data();
    void changedData();
    void changedDataWithoutSending();

    void systemBuilders_data();
    void systemBuilders();
    void ledPollIsReturnedNotQueued();

    void recallGroup();
    void storeGroup();
    void readWholeDeviceList();
    void connectionSyncList();
    void writeWholeDeviceOffline();
    void writeWholeDeviceOnline_data();
    void writeWholeDeviceOnline();

    void firmwarePackets_data();
    void firmwarePackets();
    void firmwareDspStageAndGuards();

    void encryptionWordOnce_data();
    void encryptionWordOnce();
};

void TestBuilders::changedData_data()
{
    QTest::addColumn<int>("change");
    QTest::addColumn<QStringList>("frames");
    QTest::newRow("nothing changed") << int(NoChange) << QStringList();
    QTest::newRow("output 3 volume") << int(Out3Volume) << hexList({kOut3Vol500});
    QTest::newRow("band 20 before crossover")
        << int(BandThenCrossover) << hexList({kOut0Band20, kOut0Hp100});
    QTest::newRow("system record before channels")
        << int(SystemFirst) << hexList({kSys5Vol30, kOut0Band20});
    QTest::newRow("inputs in order, blocks after bands")
        << int(InputOrder) << hexList({kIn0BlockA, kIn2Band0, kIn9BlockB});
}

void TestBuilders::changedData()
{
    QFETCH(int, change);
    QFETCH(QStringList, frames);
    makeChange(change);
    // Argument 1 queues the frames. devImage must end equal to workSet, and frameQueued is 1
    // exactly when something was queued.
    sendChangedData(1);
    QCOMPARE(queueHex(), frames);
    QCOMPARE(gMac.frameQueued.load(), quint8(frames.isEmpty() ? 0 : 1));
    QVERIFY(gMac.devImage.sameAs(gMac.workSet));
    // A second pass finds nothing left to send.
    gMac.frameQueued = 0;
    // frameQueued is cleared by hand before this call, so the second pass is judged on its own; an
    // unchanged queue size shows that it appended nothing.
    sendChangedData(1);
    QCOMPARE(gMac.sendQueue.size(), frames.size());
    QCOMPARE(gMac.frameQueued.load(), quint8(0));
}

void TestBuilders::changedDataWithoutSending()
{
    makeChange(SystemFirst);
    makeChange(InputOrder);
    // With 0 the pass still copies every change into devImage, but it queues no frame and leaves
    // frameQueued at 0.
    sendChangedData(0);
    QVERIFY(gMac.sendQueue.isEmpty());
    QCOMPARE(gMac.frameQueued.load(), quint8(0));
    QVERIFY(gMac.devImage.sameAs(gMac.workSet));
}

void TestBuilders::systemBuilders_data()
{
    QTest::addColumn<int>("builder");
    QTest::addColumn<QString>("frame");
    // Factory reset is system channel 0x60 with length 0, so the frame is only the 14 header
    // bytes, the XOR byte and AA.
    QTest::newRow("factory reset") << 0 << "13 13 13 ee a1 01 00 09 60 00 00 00 00 00 c9 aa";
    // Main source is system record 2; it carries mainSourceRec, whose first byte is 03.
    QTest::newRow("main source")
        << 1 << "13 13 13 ee a1 01 00 09 02 00 00 00 08 00 03 2e 00 00 00 00 00 00 8e aa";
    QTest::newRow("main volume") << 2 << kMainVolOn;
    // Clearing group 4 writes 16 zero bytes (length 0x10) with user byte 04.
    QTest::newRow("clear group 4")
        << 3
        << "13 13 13 ee a1 01 04 09 00 00 00 00 10 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 bd aa";
}

void TestBuilders::systemBuilders()
{
    QFETCH(int, builder);
    QFETCH(QString, frame);
    MacData &w = gMac.workSet;
    // The record values and the group-4 name are put in place before any builder runs. The name
    // goes into both sets so that the clear can be checked in each of them.
    w.mainSourceRec[0] = 3;
    std::memcpy(w.mainVolumeRec, kVolRec, 8);
    for (MacData *set : {&gMac.workSet, &gMac.devImage}) {
        std::memcpy(set->groupNameRaw[4], "Stage", 5);
        set->groupName[4] = "Stage";
    }
    switch (builder) {
    case 0: sendRestoreFactory(); break;
    case 1: sendMainSource(); break;
    case 2: sendMainVolume(); break;
    case 3: clearUserGroup(4); break;
    }
    QCOMPARE(queueHex(), hexList({frame.toLatin1().constData()}));
    QCOMPARE(gMac.frameQueued.load(), quint8(1));
    // Only clearUserGroup touches the name tables. Both the raw 16 bytes and the cached string of
    // group 4 must be blank in workSet and in devImage.
    if (builder == 3) {
        const quint8 zeros[16] = {};
        for (MacData *set : {&gMac.workSet, &gMac.devImage}) {
            QCOMPARE(std::memcmp(set->groupNameRaw[4], zeros, 16), 0);
            QVERIFY(set->groupName[4].isEmpty());
        }
    }
}

void TestBuilders::ledPollIsReturnedNotQueued()
{
    // packLedPoll hands back a read frame (a2) of system channel 3 for the caller to send; it
    // touches neither the queue nor frameQueued.
    const QByteArray poll = packLedPoll();
    QCOMPARE(poll, hx("13 13 13 ee a2 01 00 09 03 00 00 00 00 00 a9 aa"));
    QVERIFY(gMac.sendQueue.isEmpty());
    QCOMPARE(gMac.frameQueued.load(), quint8(0));
    // Out-of-range groups are refused rather than indexing past the name table.
    clearUserGroup(21);
    clearUserGroup(-1);
    QVERIFY(gMac.sendQueue.isEmpty());
}

void TestBuilders::recallGroup()
{
    std::memcpy(gMac.workSet.mainVolumeRec, kVolRec, 8);
    // Without usbConnected the recall queues nothing.
    sendCallEff(3);
    QVERIFY2(gMac.sendQueue.isEmpty(), "recall needs a connection");

    gMac.usbConnected = 1;
    gMac.syncDone = 1;
    // Once connected, the recall queues a muted volume write, then 10 input reads and 8 output
    // reads for user 3, then the volume write with sound on: 1 + 10 + 8 + 1 = 20 frames. It also
    // clears syncDone. Index 18 is output 7 (1 + 10 + 7).
    sendCallEff(3);
    QCOMPARE(gMac.sendQueue.size(), 1 + 10 + 8 + 1);
    QCOMPARE(gMac.syncDone.load(), quint8(0));
    const QStringList q = queueHex();
    QCOMPARE(q.first(), hexList({kMainVolMuted}).first());
    QCOMPARE(q.at(1), hexList({"13 13 13 ee a2 01 03 03 00 00 00 00 00 00 a3 aa"}).first());
    QCOMPARE(q.at(18), hexList({"13 13 13 ee a2 01 03 04 07 00 00 00 00 00 a3 aa"}).first());
    QCOMPARE(q.last(), hexList({kMainVolOn}).first());
    for (int i = 0; i < 10; ++i)
        QCOMPARE(headOf(gMac.sendQueue.at(1 + i)),
                 (QList<int>{FRAME_READ, 3, INPUT_TYPE, i, 0, 0}));
    // After the recall, devImage holds the sound-on volume record, not the muted one.
    QCOMPARE(std::memcmp(gMac.devImage.mainVolumeRec, kVolRec, 8), 0);
}

void TestBuilders::storeGroup()
{
    // With no connection, no frames are queued.
    sendSaveEff(2);
    QVERIFY(gMac.sendQueue.isEmpty());
    gMac.usbConnected = 1;
    // The name frame takes groupNameRaw from the working set (41 42 43 is ABC), while the channel
    // payloads come from devImage. Threshold differs between the two sets to show which one is
    // read.
    std::memcpy(gMac.workSet.groupNameRaw[2], "ABC", 3);
    // Payloads come from the device image, not the working set.
    gMac.devImage.input[5].blockB[3] = 0x77;
    gMac.devImage.output[6].param[OutParam::Threshold] = 0x55;
    gMac.workSet.output[6].param[OutParam::Threshold] = 0x11;
    sendSaveEff(2);
    QCOMPARE(gMac.sendQueue.size(), 1 + 10 + 8);
    QCOMPARE(
        gMac.sendQueue.at(0),
        hx("13 13 13 ee a1 01 02 09 00 00 00 00 10 00 41 42 43 00 00 00 00 00 00 00 00 00 00 00 00 00 fb aa"));
    for (int i = 0; i < 10; ++i)
        QCOMPARE(gMac.sendQueue.at(1 + i),
                 makeFrame(FRAME_WRITE, 2, INPUT_TYPE, i, 0, inputWire(gMac.devImage.input[i])));
    for (int j = 0; j < 8; ++j)
        QCOMPARE(gMac.sendQueue.at(11 + j),
                 makeFrame(FRAME_WRITE, 2, OUTPUT_TYPE, j, 0,
                           bytesOf(gMac.devImage.output[j].bytes(), 296)));
    // Frame byte 14 + 128 + 3 is built from the 14 header bytes, then wire offset 128 (block B
    // starts after 120 band bytes and 8 block A bytes), then 3 for blockB[3].
    QCOMPARE(quint8(gMac.sendQueue.at(6)[14 + 128 + 3]), quint8(0x77));
    // 16 framing bytes (14 header, XOR, AA) surround the 136-byte input payloads and the 296-byte
    // output payloads.
    QCOMPARE(gMac.sendQueue.at(6).size(), 16 + 136);
    QCOMPARE(gMac.sendQueue.at(17).size(), 16 + 296);
}

void TestBuilders::readWholeDeviceList()
{
    // Without a connection nothing is queued and wholeReadActive stays 0.
    readWholeDevice();
    QVERIFY(gMac.sendQueue.isEmpty());
    QCOMPARE(gMac.wholeReadActive.load(), quint8(0));

    gMac.usbConnected = 1;
    readWholeDevice();
    QCOMPARE(gMac.wholeReadActive.load(), quint8(1));
    // Covers groups 1 to 6 only: 6 system reads, then 6 x 10 input reads, then 6 x 8 output reads.
    // The channel reads ask for WHOLE_RECORD and carry no payload.
    QCOMPARE(gMac.sendQueue.size(), 6 + 60 + 48);
    QCOMPARE(gMac.sendQueue.first(), hx("13 13 13 ee a2 01 01 09 00 00 00 00 00 00 ab aa"));
    QCOMPARE(gMac.sendQueue.last(), hx("13 13 13 ee a2 01 06 04 07 77 00 00 00 00 d1 aa"));
    int n = 0;
    for (int g = 1; g <= 6; ++g)
        QCOMPARE(headOf(gMac.sendQueue.at(n++)), (QList<int>{FRAME_READ, g, SYSTEM_TYPE, 0, 0, 0}));
    for (int g = 1; g <= 6; ++g)
        for (int i = 0; i < 10; ++i)
            QCOMPARE(headOf(gMac.sendQueue.at(n++)),
                     (QList<int>{FRAME_READ, g, INPUT_TYPE, i, WHOLE_RECORD, 0}));
    for (int g = 1; g <= 6; ++g)
        for (int j = 0; j < 8; ++j)
            QCOMPARE(headOf(gMac.sendQueue.at(n++)),
                     (QList<int>{FRAME_READ, g, OUTPUT_TYPE, j, WHOLE_RECORD, 0}));
}

void TestBuilders::connectionSyncList()
{
    gMac.usbConnected = 1;
    sendRestoreFactory();
    sendMainVolume();
    gMac.syncDone = 1;
    gMac.firmwareOk = 0;
    // The expected 33 frames are 9 system records + 10 inputs + 6 group reads + 8 outputs. Since
    // at(0) is already a read, the factory reset and volume writes queued earlier were dropped.
    // The call also sets firmwareOk and clears syncDone.
    syncInitList();
    QCOMPARE(gMac.syncDone.load(), quint8(0));
    QCOMPARE(gMac.firmwareOk.load(), quint8(1));
    QCOMPARE(gMac.sendQueue.size(), 33);
    QCOMPARE(gMac.sendQueue.at(0),
             hx("13 13 13 ee a2 01 00 09 04 00 00 00 08 00 00 00 00 00 00 00 00 00 a6 aa"));
    QCOMPARE(gMac.sendQueue.at(18), hx("13 13 13 ee a2 01 00 03 09 77 00 00 00 00 de aa"));
    QCOMPARE(gMac.sendQueue.at(24), hx("13 13 13 ee a2 01 06 09 00 00 00 00 00 00 ac aa"));
    QCOMPARE(gMac.sendQueue.at(32), hx("13 13 13 ee a2 01 00 04 07 77 00 00 00 00 d7 aa"));
    const int records[] = {4, 18, 19, 2, 52, 5, 6, 7, 8};
    int n = 0;
    // System record reads carry length 8 in their header, unlike the channel and group reads,
    // which have length 0.
    for (int r : records)
        QCOMPARE(headOf(gMac.sendQueue.at(n++)), (QList<int>{FRAME_READ, 0, SYSTEM_TYPE, r, 0, 8}));
    for (int i = 0; i < 10; ++i)
        QCOMPARE(headOf(gMac.sendQueue.at(n++)),
                 (QList<int>{FRAME_READ, 0, INPUT_TYPE, i, WHOLE_RECORD, 0}));
    for (int g = 1; g <= 6; ++g)
        QCOMPARE(headOf(gMac.sendQueue.at(n++)), (QList<int>{FRAME_READ, g, SYSTEM_TYPE, 0, 0, 0}));
    for (int j = 0; j < 8; ++j)
        QCOMPARE(headOf(gMac.sendQueue.at(n++)),
                 (QList<int>{FRAME_READ, 0, OUTPUT_TYPE, j, WHOLE_RECORD, 0}));
}

namespace {

// Fills every group of the whole-device buffer with recognisable records.
void fillWholeBuffer(int outputCount0, int outputCountOthers)
{
    // Fills all 7 group slots with 16 inputs and 16 outputs each. Every group is made traceable:
    // input wire byte 2 becomes 0x10 + g, input byte 135 becomes the channel index, output band 3
    // gain becomes 500 + g and the first name byte becomes 'A' + g.
    WholeDeviceBuffer &buf = gMac.wholeDeviceBuf;
    for (int g = 0; g < 7; ++g) {
        GroupImage &gi = buf.group[g];
        for (int i = 0; i < 16; ++i) {
            quint8 wire[136];
            std::memcpy(wire, inputWire(gMac.workSet.input[i]).constData(), 136);
            wire[2] = quint8(0x10 + g); // gain low byte of band 0
            wire[135] = quint8(i);
            std::memcpy(gi.input[i], wire, 136);
        }
        for (int k = 0; k < 16; ++k) {
            gi.output[k] = gMac.workSet.output[k];
            gi.output[k].band[3].gain = quint16(500 + g);
        }
        // Group 0 can get a different outputCount from the other groups.
        gi.outputCount = g == 0 ? outputCount0 : outputCountOthers;
        std::memset(gi.name, 0, 16);
        gi.name[0] = quint8('A' + g);
    }
    // The system area is five 8-byte records in the order main source, main volume, speaker type
    // 1, speaker type 2, aux. The online test maps them to system records 2, 5, 6, 7 and 8.
    std::memcpy(buf.system, gMac.workSet.mainSourceRec, 8);
    buf.system[0] = 2; // record 2: Bluetooth
    std::memcpy(buf.system + 8, gMac.workSet.mainVolumeRec, 8);
    buf.system[8] = 33; // record 5: volume
    std::memcpy(buf.system + 16, gMac.workSet.speakerTypeRec1, 8);
    std::memcpy(buf.system + 24, gMac.workSet.speakerTypeRec2, 8);
    std::memcpy(buf.system + 32, gMac.workSet.auxRec, 8);
}

} // namespace

void TestBuilders::writeWholeDeviceOffline()
{
    fillWholeBuffer(8, 8);
    gMac.maxGroup = 7;
    // Offline, nothing is sent, but group 0 and the system area are still loaded: source 2, volume
    // 33, output 5 band 3 gain 500 + 0 and input 4 band 0 gain low byte 0x10 + 0. devImage ends
    // equal as well.
    writeWholeDevice();
    QVERIFY(gMac.sendQueue.isEmpty());
    QCOMPARE(gMac.workSet.mainSourceRec[0], quint8(2));
    QCOMPARE(gMac.workSet.mainVolumeRec[0], quint8(33));
    QCOMPARE(gMac.workSet.output[5].band[3].gain, quint16(500));
    QCOMPARE(gMac.workSet.input[4].band[0].gain & 0xFF, 0x10);
    QVERIFY(sentItemsEqual());
}

void TestBuilders::writeWholeDeviceOnline_data()
{
    QTest::addColumn<int>("maxGroup");
    QTest::addColumn<int>("outputCount");
    QTest::addColumn<int>("groups");  // groups really sent
    QTest::addColumn<int>("outputs"); // outputs per group really sent
    // The groups sent are maxGroup held to the range 0..7, and the outputs per group are
    // outputCount held to at most 8. So 1000 gives 7, -4 gives 0 and 99 gives 8.
    QTest::newRow("seven groups") << 7 << 8 << 7 << 8;
    QTest::newRow("fewer stored outputs") << 3 << 5 << 3 << 5;
    QTest::newRow("count beyond the buffer") << 1000 << 8 << 7 << 8;
    QTest::newRow("output count beyond the model") << 2 << 99 << 2 << 8;
    QTest::newRow("negative count") << -4 << 8 << 0 << 8;
}

void TestBuilders::writeWholeDeviceOnline()
{
    QFETCH(int, maxGroup);
    QFETCH(int, outputCount);
    QFETCH(int, groups);
    QFETCH(int, outputs);
    fillWholeBuffer(outputCount, outputCount);
    gMac.maxGroup = maxGroup;
    gMac.usbConnected = 1;
    writeWholeDevice();

    // Group 0 sends no name frame, so there are groups - 1 name frames, never fewer than 0. With
    // seven groups that is 6 + 70 + 56 + 5 = 137 frames; a negative count leaves only the 5 system
    // records.
    const int names = qMax(0, groups - 1);
    QCOMPARE(gMac.sendQueue.size(), names + groups * 10 + groups * outputs + 5);
    int n = 0;
    for (int k = 1; k < groups; ++k) {
        QByteArray name(16, '\0');
        name[0] = char('A' + k);
        QCOMPARE(gMac.sendQueue.at(n++), makeFrame(FRAME_WRITE, k, SYSTEM_TYPE, 0, 0, name));
    }
    // The inputs of all groups are sent before any output.
    for (int j = 0; j < groups; ++j)
        for (int i = 0; i < 10; ++i)
            QCOMPARE(gMac.sendQueue.at(n++),
                     makeFrame(FRAME_WRITE, j, INPUT_TYPE, i, 0,
                               bytesOf(gMac.wholeDeviceBuf.group[j].input[i], 136)));
    for (int j = 0; j < groups; ++j)
        for (int k = 0; k < outputs; ++k)
            QCOMPARE(gMac.sendQueue.at(n++),
                     makeFrame(FRAME_WRITE, j, OUTPUT_TYPE, k, 0,
                               bytesOf(gMac.wholeDeviceBuf.group[j].output[k].bytes(), 296)));
    // The system records come last, read from wholeDeviceBuf.system 8 bytes at a time.
    const int records[] = {2, 5, 6, 7, 8};
    for (int r = 0; r < 5; ++r)
        QCOMPARE(gMac.sendQueue.at(n++),
                 makeFrame(FRAME_WRITE, 0, SYSTEM_TYPE, records[r], 0,
                           bytesOf(gMac.wholeDeviceBuf.system + 8 * r, 8)));
    // The device image ends equal to the working set, which holds group 0.
    QVERIFY(sentItemsEqual());
    // workSet takes group 0's 500 + 0, and group 3's stored name 'D' is not copied into the
    // working name table.
    QCOMPARE(gMac.workSet.output[0].band[3].gain, quint16(500));
    QCOMPARE(gMac.workSet.groupNameRaw[3][0], quint8(0));
}

void TestBuilders::firmwarePackets_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("entries");
    QTest::addColumn<QString>("lastPacket");
    QTest::addColumn<QString>("endFrame");
    // Each run queues the preamble, two setup frames, one frame per started 48 bytes of image and
    // the end frame. So 96 bytes gives 2 packets and 6 entries, 100 gives 3 and 7, and 1 gives 1
    // and 5. The last packet is zero-padded to 48 bytes. The end frame's single byte is 0x12 XOR
    // every image byte: for the 1-byte image 0x11, 0x12 ^ 0x11 = 0x03.
    QTest::newRow("96 bytes")
        << 96 << 6
        << "13 13 13 ee a1 01 00 09 38 00 00 00 30 00 a1 89 7b 77 7d 8d a7 cb f9 31 73 bf 15 75 df 53 d1 59 eb 87 2d dd 97 5b 29 01 e3 cf c5 c5 cf e3 01 29 5b 97 dd 2d 87 eb 59 d1 53 df 75 15 bf 73 d1 aa"
        << "13 13 13 ee a1 01 00 09 39 00 00 00 01 00 f2 63 aa";
    QTest::newRow("100 bytes")
        << 100 << 7
        << "13 13 13 ee a1 01 00 09 38 00 00 00 30 00 31 f9 cb a7 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 05 aa"
        << "13 13 13 ee a1 01 00 09 39 00 00 00 01 00 56 c7 aa";
    QTest::newRow("1 byte")
        << 1 << 5
        << "13 13 13 ee a1 01 00 09 38 00 00 00 30 00 11 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 b0 aa"
        << "13 13 13 ee a1 01 00 09 39 00 00 00 01 00 03 92 aa";
}

void TestBuilders::firmwarePackets()
{
    QFETCH(int, size);
    QFETCH(int, entries);
    QFETCH(QString, lastPacket);
    QFETCH(QString, endFrame);
    QByteArray image;
    for (int i = 0; i < size; ++i)
        image.append(char((i * i * 5 + i * 3 + 0x11) & 0xFF));
    gMac.firmwareImage = image;
    sendRestoreFactory(); // dropped: the exchange starts on an empty queue
    // The call must clear the queue first, set iapMode, use up firmwareImage, and store the entry
    // count in iapPacketCount and transferTotal.
    syncProgramPackage(IAP_PROGRAM);

    QCOMPARE(gMac.iapMode.load(), quint8(1));
    QVERIFY(gMac.firmwareImage.isEmpty());
    QCOMPARE(gMac.sendQueue.size(), entries);
    QCOMPARE(gMac.iapPacketCount, entries);
    QCOMPARE(gMac.transferTotal, entries);
    QByteArray preamble;
    // The preamble is 32 pairs of 43 11, 64 bytes in all, and isIapPreamble tells it apart from an
    // ordinary frame.
    for (int i = 0; i < 32; ++i)
        preamble.append(char(0x43)).append(char(0x11));
    QCOMPARE(gMac.sendQueue.at(0), preamble);
    QVERIFY(isIapPreamble(gMac.sendQueue.at(0)));
    QVERIFY(!isIapPreamble(gMac.sendQueue.at(1)));
    QCOMPARE(gMac.sendQueue.at(1),
             hx("13 13 13 ee a1 01 00 09 36 00 00 00 10 00 "
                "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 8f aa"));
    QCOMPARE(gMac.sendQueue.at(2),
             hx("13 13 13 ee a1 01 00 09 37 00 00 00 04 00 08 00 50 00 c2 aa"));
    // The middle packets are plain 48-byte slices of the image. The last packet is checked against
    // the golden row because of its padding.
    for (int p = 3; p < entries - 2; ++p)
        QCOMPARE(
            gMac.sendQueue.at(p),
            makeFrame(FRAME_WRITE, 0, SYSTEM_TYPE, IAP_PROGRAM, 0, image.mid((p - 3) * 48, 48)));
    QCOMPARE(gMac.sendQueue.at(entries - 2), hx(lastPacket.toLatin1().constData()));
    QCOMPARE(gMac.sendQueue.at(entries - 1), hx(endFrame.toLatin1().constData()));

    // The image was used up: a second start queues nothing new.
    syncProgramPackage(IAP_PROGRAM);
    QCOMPARE(gMac.sendQueue.size(), entries);
}

void TestBuilders::firmwareDspStageAndGuards()
{
    // With an empty image nothing is queued and iapMode stays 0.
    syncProgramPackage(IAP_PROGRAM);
    QVERIFY(gMac.sendQueue.isEmpty());
    QCOMPARE(gMac.iapMode.load(), quint8(0));

    gMac.firmwareImage = QByteArray(50, char(0x01));
    // An unknown stage is refused and the image is kept.
    syncProgramPackage(42);
    QVERIFY(gMac.sendQueue.isEmpty());
    QCOMPARE(gMac.firmwareImage.size(), 50);

    // The DSP stage queues the preamble, a channel 0x3a frame with no payload, two 48-byte packets
    // on channel 59 (50 bytes need two) and the end frame on channel 60. The two setup frames of
    // IAP_PROGRAM do not appear.
    syncProgramPackage(DSP_IAP_PROGRAM);
    QCOMPARE(gMac.sendQueue.size(), 1 + 1 + 2 + 1);
    QCOMPARE(gMac.sendQueue.at(1), hx("13 13 13 ee a1 01 00 09 3a 00 00 00 00 00 93 aa"));
    QCOMPARE(headOf(gMac.sendQueue.at(2)), (QList<int>{FRAME_WRITE, 0, SYSTEM_TYPE, 59, 0, 48}));
    QCOMPARE(headOf(gMac.sendQueue.at(3)), (QList<int>{FRAME_WRITE, 0, SYSTEM_TYPE, 59, 0, 48}));
    // 0x12 with fifty 0x01 bytes XORed in is 0x12 again.
    QCOMPARE(gMac.sendQueue.at(4),
             makeFrame(FRAME_WRITE, 0, SYSTEM_TYPE, 60, 0, QByteArray(1, char(0x12))));
}

void TestBuilders::encryptionWordOnce_data()
{
    QTest::addColumn<bool>("set");
    QTest::addColumn<bool>("pendingThreshold");
    QTest::newRow("set the password") << true << false;
    QTest::newRow("set, output 1 threshold not sent yet") << true << true;
    QTest::newRow("clear the marker") << false << false;
}

// The worker's compare pass may run between the dialog's edit and the main
// window's sendEncryptionWord: it must find nothing of the encryption to send,
// so the amplifier gets the three password words, then the marker, once.
void TestBuilders::encryptionWordOnce()
{
    QFETCH(bool, set);
    QFETCH(bool, pendingThreshold);
    // For the clear row, the password is first set and committed to devImage without sending, with
    // the stored marker at 0, as setting leaves it.
    if (!set) {
        setSoundPassword(QStringLiteral("a1B2c3"));
        sendChangedData(0);
        QCOMPARE(int(gMac.devImage.output[0].param[OutParam::EncMarker]), 0);
    }
    // Puts an unsent change on output 1 next to the encryption edit.
    if (pendingThreshold)
        gMac.workSet.output[1].param[OutParam::Threshold] = 99;
    if (set)
        setSoundPassword(QStringLiteral("a1B2c3"));
    else
        clearSoundEncryption();
    gMac.frameQueued = 0;
    // The compare pass must queue nothing at all, even with the pending threshold.
    sendChangedData(1);
    QCOMPARE(queueHex(), QStringList());
    QCOMPARE(gMac.frameQueued.load(), quint8(0));

    // Exactly four frames are queued: data id 35 with the 8 bytes at Word32 of outputs 0, 1 and 2,
    // then data id 36 with the 8 bytes at EncMarker of output 0. The marker is 0 after setting and
    // 0x20 after clearing.
    sendEncryptionWord();
    const MacData &w = gMac.workSet;
    QCOMPARE(int(w.output[0].param[OutParam::EncMarker]), set ? 0 : 0x20);
    QCOMPARE(gMac.dataEncrypted.load(), quint8(set ? 1 : 0));
    const auto item = [&w](int ch, int offset) { return bytesOf(w.output[ch].param + offset, 8); };
    QCOMPARE(gMac.sendQueue.size(), 4);
    for (int ch = 0; ch < 3; ++ch)
        QCOMPARE(gMac.sendQueue.at(ch),
                 makeFrame(FRAME_WRITE, 0, OUTPUT_TYPE, ch, 35, item(ch, OutParam::Word32)));
    QCOMPARE(gMac.sendQueue.at(3),
             makeFrame(FRAME_WRITE, 0, OUTPUT_TYPE, 0, 36, item(0, OutParam::EncMarker)));
    // The threshold of 99 survives in workSet.
    if (pendingThreshold)
        QCOMPARE(int(w.output[1].param[OutParam::Threshold]), 99);
    // Output 2's bytes at Release hold c3, the last two characters of the password.
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(w.output[2].param + OutParam::Release), 2),
             QByteArray("c3"));
    // workSetDiffers reports no difference left, the pending threshold included.
    QVERIFY(!workSetDiffers());
}

QTEST_GUILESS_MAIN(TestBuilders)
#include "tst_builders.moc"
