// Frame receiver, reply dispatch, send queue and log helpers.
#include "device/link/CommandBuilders.h"
#include "device/link/FirmwarePackets.h"
#include "device/link/LinkReset.h"
#include "CodecFrames.h"
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextCodec>
#include <QtTest>
#include <cstring>

using namespace tf;

namespace {

// Eight bytes that differ from what record 2 holds after a model reset, so finding them in the
// main-source record proves a frame was accepted.
const QByteArray kProbe = QByteArray::fromHex("0511223344556677");

// A data answer for system record 2 carrying data; its arrival shows in the
// working set's main-source record.
QByteArray sourceAnswer(const QByteArray &data = kProbe)
{
    return makeFrame(FRAME_DATA, 0, SYSTEM_TYPE, MAIN_SOURCE_DATA, 0, data);
}

// Reads the eight bytes of the working set's main-source record; the receive tests compare this
// against kProbe, a second payload or the reset value.
QByteArray mainSource() { return bytesOf(gMac.workSet.mainSourceRec, 8); }

// Appends NUL bytes up to size, so a short text fills a fixed-width field such as a 16-byte
// version or group name or an 8-byte password.
QByteArray padded(const char *text, int size)
{
    QByteArray b(text);
    b.append(size - b.size(), '\0');
    return b;
}

// 296 bytes is the size of a whole output record, as sent with WHOLE_RECORD.
QByteArray outputRecord(quint8 fill)
{
    QByteArray r(296, char(fill));
    return r;
}

} // namespace

class TestCodec : public QObject {
    Q_OBJECT
private slots:
    // Each test starts from a freshly reset model, so receive flags, queues and records never
    // carry over between rows.
    void init() { resetMacModel(); }

    void emptyFrameLayout();
    void writeData_data();
    void writeData();

    void receive_data();
    void receive();
    void twoFramesInOneReport();
    void frameSplitOverReports();
    void checksumByteEqualToTail();
    void droppedFrameLog_data();
    void droppedFrameLog();

    void versionAnswer_data();
    void versionAnswer();
    void shortVersionIsNotFilledFromEarlierFrame();
    void statusAnswer();
    void groupNameAnswer();
    void passwordAnswer();
    void channelAnswers_data();
    void channelAnswers();
    void wholeReadCompletes();
    void acknowledgementsAndErrors();

    void secretFrames_data();
    void secretFrames();
    void logNeverShowsPasswords();
    void logHelpers();

    void queueSequenceNumbers();
};

void TestCodec::emptyFrameLayout()
{
    gMac.frameDesc = FrameHead{};
    gMac.frameDesc.frameType = FRAME_READ;
    gMac.frameDesc.devAddr = 1;
    gMac.frameDesc.dataType = SYSTEM_TYPE;
    gMac.frameDesc.channelId = CUR_PROGRAM_INFO;
    // The head fields set above are the only input here: a read with no data yields the 16-byte
    // frame compared below.
    const QByteArray f = packFrame(1);
    QCOMPARE(f, hx("13 13 13 ee a2 01 00 09 34 00 00 00 00 00 9e aa"));
    QVERIFY(gMac.sendQueue.isEmpty());
    QVERIFY(packFrame(0).isEmpty());
    QCOMPARE(gMac.sendQueue, QList<QByteArray>{f});
}

void TestCodec::writeData_data()
{
    QTest::addColumn<int>("frameType");
    QTest::addColumn<int>("user");
    QTest::addColumn<int>("dataType");
    QTest::addColumn<int>("channel");
    QTest::addColumn<int>("dataId");
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("source"); // field of the device image the data come from
    QTest::addColumn<int>("offset");
    QTest::addColumn<QString>("log"); // expected debug line, if any

    // Offsets in the output rows are dataId times 8: band 30 starts at 240 and item 36 at 288, and
    // 288 plus 8 ends exactly at the 296-byte record. Items 37 and -1 fall outside and carry no
    // data.
    const int A = FRAME_WRITE;
    QTest::newRow("output band 0") << A << 0 << 4 << 5 << 0 << 8 << "out" << 0 << "";
    QTest::newRow("output band 30") << A << 0 << 4 << 5 << 30 << 8 << "out" << 240 << "";
    QTest::newRow("output item 31") << A << 0 << 4 << 5 << 31 << 8 << "out" << 248 << "";
    QTest::newRow("output item 33") << A << 0 << 4 << 5 << 33 << 8 << "out" << 264 << "";
    QTest::newRow("output item 34") << A << 0 << 4 << 5 << 34 << 8 << "out" << 272 << "";
    QTest::newRow("output item 36") << A << 0 << 4 << 5 << 36 << 8 << "out" << 288 << "";
    QTest::newRow("output item 37 carries nothing")
        << A << 0 << 4 << 5 << 37 << 8 << "none" << 0 << "";
    QTest::newRow("output item -1 carries nothing")
        << A << 0 << 4 << 5 << -1 << 8 << "none" << 0 << "";
    QTest::newRow("output whole record") << A << 6 << 4 << 5 << 0 << 296 << "out" << 0 << "";
    // Input offsets are not one formula: band 14 is at 14 times 8, which is 112, but block A (id
    // 15) sits at 248 and block B (id 16) at 280. Ids 17 and -1 carry nothing.
    QTest::newRow("input band 14") << A << 0 << 3 << 4 << 14 << 8 << "in" << 112 << "";
    QTest::newRow("input block A") << A << 0 << 3 << 4 << 15 << 8 << "in" << 248 << "";
    QTest::newRow("input block B") << A << 0 << 3 << 4 << 16 << 8 << "in" << 280 << "";
    QTest::newRow("input item 17 carries nothing")
        << A << 0 << 3 << 4 << 17 << 8 << "none" << 0 << "";
    QTest::newRow("input item -1 carries nothing")
        << A << 0 << 3 << 4 << -1 << 8 << "none" << 0 << "";
    // A whole input record goes out in its 136-byte wire form, not as the 288 bytes filled in
    // memory, so its data come from inputWire.
    QTest::newRow("input whole record") << A << 2 << 3 << 4 << 0 << 136 << "in-wire" << 0 << "";
    QTest::newRow("group name 3") << A << 3 << 9 << 0 << 0 << 16 << "name3" << 0 << "";
    QTest::newRow("record 2") << A << 0 << 9 << 2 << 0 << 8 << "rec2" << 0 << "";
    QTest::newRow("record 6") << A << 0 << 9 << 6 << 0 << 8 << "rec6" << 0 << "";
    QTest::newRow("record 7") << A << 0 << 9 << 7 << 0 << 8 << "rec7" << 0 << "";
    QTest::newRow("record 8") << A << 0 << 9 << 8 << 0 << 8 << "rec8" << 0 << "";
    QTest::newRow("record 18") << A << 0 << 9 << 18 << 0 << 8 << "rec18" << 0 << "";
    QTest::newRow("record 19") << A << 0 << 9 << 19 << 0 << 8 << "rec19" << 0 << "";
    // These system records produce no data, only the placeholder debug line in the log column,
    // while an unlisted record such as 99 is silent.
    QTest::newRow("record 1 logs only")
        << A << 0 << 9 << 1 << 0 << 0 << "none" << 0 << "请增加代码！EFF_GROUP_NAME";
    QTest::newRow("record 3 logs only")
        << A << 0 << 9 << 3 << 0 << 0 << "none" << 0 << "请增加代码！LED_DATA";
    QTest::newRow("record 52 logs only")
        << A << 0 << 9 << 52 << 0 << 0 << "none" << 0 << "请增加代码！CUR_PROGRAM_INFO";
    QTest::newRow("record 151 logs only")
        << A << 0 << 9 << 151 << 0 << 0 << "none" << 0 << "请增加代码！UNLOCK_DEVICE";
    QTest::newRow("unlisted record") << A << 0 << 9 << 99 << 0 << 0 << "none" << 0 << "";
    QTest::newRow("erase") << A << 0 << 9 << 55 << 0 << 4 << "erase" << 0
                           << "-----升级开始(擦除FLASH)";
    QTest::newRow("factory reset")
        << A << 0 << 9 << 96 << 0 << 0 << "none" << 0 << "//恢复出厂设置成功！";
    // A system read of length 8 carries eight zero bytes. A read that asks for a whole channel
    // record carries none.
    QTest::newRow("read of 8") << int(FRAME_READ) << 0 << 9 << 5 << 0 << 8 << "zeros" << 0 << "";
    QTest::newRow("read of a record")
        << int(FRAME_READ) << 1 << 4 << 5 << 119 << 0 << "none" << 0 << "";
    // Only write frames for input, output and system data carry payloads: an answer-type frame or
    // the effect data type leaves the frame empty even with length 8.
    QTest::newRow("answer type carries nothing")
        << int(FRAME_ACK) << 0 << 4 << 5 << 31 << 8 << "none" << 0 << "";
    QTest::newRow("effect type carries nothing")
        << A << 0 << 2 << 5 << 31 << 8 << "none" << 0 << "";
}

void TestCodec::writeData()
{
    QFETCH(int, frameType);
    QFETCH(int, user);
    QFETCH(int, dataType);
    QFETCH(int, channel);
    QFETCH(int, dataId);
    QFETCH(int, length);
    QFETCH(QString, source);
    QFETCH(int, offset);
    QFETCH(QString, log);

    // Each byte of output 5 and input 4 gets a value from its index, so a wrong offset gives
    // different bytes and the comparison fails. For example, output byte 240 holds (240*7+1) mod
    // 256, which is 145.
    MacData &d = gMac.devImage;
    for (int i = 0; i < 296; ++i)
        d.output[5].bytes()[i] = quint8(i * 7 + 1);
    for (int i = 0; i < 288; ++i)
        d.input[4].bytes()[i] = quint8(i * 5 + 3);
    const struct {
        const char *name;
        quint8 *rec;
        int size;
    } fields[] = {{"name3", d.groupNameRaw[3], 16},
                  {"rec2", d.mainSourceRec, 8},
                  {"rec6", d.speakerTypeRec1, 8},
                  {"rec7", d.speakerTypeRec2, 8},
                  {"rec8", d.auxRec, 8},
                  {"rec18", d.softwarePassword, 8},
                  {"rec19", d.lockPassword, 8}};
    // Consecutive seed values across all seven records keep every record's bytes distinct, so
    // taking data from the wrong record is caught.
    int seed = 0x31;
    for (const auto &f : fields)
        for (int i = 0; i < f.size; ++i)
            f.rec[i] = quint8(seed++);

    // Picks the bytes the frame should carry; "none" leaves data empty. The name lookup after this
    // chain covers the record fields.
    QByteArray data;
    if (source == "out")
        data = bytesOf(d.output[5].bytes() + offset, length);
    else if (source == "in")
        data = bytesOf(d.input[4].bytes() + offset, length);
    else if (source == "in-wire")
        data = inputWire(d.input[4]);
    else if (source == "zeros")
        data = QByteArray(length, '\0');
    else if (source == "erase")
        data = hx("08005000");
    for (const auto &f : fields)
        if (source == f.name)
            data = bytesOf(f.rec, f.size);

    gMac.frameDesc = FrameHead{};
    gMac.frameDesc.frameType = frameType;
    gMac.frameDesc.devAddr = 1;
    gMac.frameDesc.userId = user;
    gMac.frameDesc.dataType = dataType;
    gMac.frameDesc.channelId = channel;
    gMac.frameDesc.dataId = dataId;
    gMac.frameDesc.length = length;
    // The capture has to exist before packFrame runs to catch the debug line that some records
    // emit.
    LogCapture capture;
    const QByteArray f = packFrame(1);
    // The expected frame comes from makeFrame with the same head fields, so any difference is in
    // the payload or in the length the frame carries.
    QCOMPARE(f, makeFrame(frameType, user, dataType, channel, dataId, data, length));
    // Rows without a log column require silence, so an unexpected debug line also fails the row.
    if (!log.isEmpty())
        QVERIFY2(capture.all().contains(log), qPrintable(capture.all()));
    else
        QVERIFY2(capture.all().isEmpty(), qPrintable(capture.all()));
}

void TestCodec::receive_data()
{
    QTest::addColumn<QByteArray>("stream");
    QTest::addColumn<bool>("received");
    QTest::addColumn<QByteArray>("source"); // record 2 afterwards

    // The frame minus its first four bytes lets rows put their own start sequences in front.
    const QByteArray body = sourceAnswer().mid(4); // frame without its start
    // Record 2 as it reads after resetMacModel; a row expecting this value expects the frame to be
    // rejected.
    const QByteArray factory = QByteArray::fromHex("012e000000000000");
    QTest::newRow("start at report begin") << sourceAnswer() << true << kProbe;
    QTest::newRow("zero before start") << hx("00") + sourceAnswer() << true << kProbe;
    // Exactly three 0x13 bytes before 0xEE start a frame; four, five and six must not, and seven
    // must again, as the row names state.
    QTest::newRow("four 0x13 is no start") << hx("13131313ee") + body << false << factory;
    QTest::newRow("five 0x13") << hx("1313131313ee") + body << false << factory;
    QTest::newRow("six 0x13") << hx("131313131313ee") + body << false << factory;
    QTest::newRow("seven 0x13 counts round to three")
        << hx("13131313131313ee") + body << true << kProbe;
    QTest::newRow("0xEE alone") << hx("1313ee") + body << false << factory;

    // Flipping the lowest bit of the checksum byte, which sits just before the tail, must make the
    // receiver reject the frame.
    QByteArray badXor = sourceAnswer();
    badXor[badXor.size() - 2] = char(badXor[badXor.size() - 2] ^ 0x01);
    QTest::newRow("bad checksum") << badXor << false << factory;
    QByteArray badTail = sourceAnswer();
    badTail[badTail.size() - 1] = char(0xAB);
    QTest::newRow("bad tail") << badTail << false << factory;

    // After a rejected frame the receiver must resync on the next start sequence, so a good frame
    // right behind it still lands.
    const QByteArray second = QByteArray::fromHex("0300000000000001");
    QTest::newRow("bad checksum then good frame")
        << badXor + sourceAnswer(second) << true << second;
    QTest::newRow("bad tail then good frame") << badTail + sourceAnswer(second) << true << second;
    // A declared length above 500 drops the frame at once, so the next frame is found. A length of
    // exactly 500 is accepted and its payload swallows the following frame.
    QTest::newRow("length 501 then good frame")
        << hx("131313ee 53 01 00 09 02 00 00 00 f5 01") + sourceAnswer(second) << true << second;
    QTest::newRow("length 500 swallows what follows")
        << hx("131313ee 53 01 00 09 02 00 00 00 f4 01") + sourceAnswer(second) << false << factory;

    // A payload holding the start bytes must not restart the receiver once a frame is in progress.
    const QByteArray startInData = hx("131313ee131313ee");
    QTest::newRow("data holds the start sequence")
        << sourceAnswer(startInData) << true << startInData;
    QTest::newRow("garbage around")
        << hx("ff13ee00aa13ee") + sourceAnswer() + hx("131313") << true << kProbe;
}

void TestCodec::receive()
{
    QFETCH(QByteArray, stream);
    QFETCH(bool, received);
    QFETCH(QByteArray, source);
    // feedReports splits the stream into 64-byte reports as the transport delivers them.
    feedReports(stream);
    QCOMPARE(bool(gMac.frameReceived.load()), received);
    QCOMPARE(mainSource(), source);
    if (received) {
        const FrameHead h = lastRxHead();
        QCOMPARE(h.frameType, int(FRAME_DATA));
        QCOMPARE(h.channelId, int(MAIN_SOURCE_DATA));
        QCOMPARE(h.length, 8);
    }
    // Whatever the input, the receive index never passes 512.
    QVERIFY(gMac.rxIndex <= 512);
}

void TestCodec::twoFramesInOneReport()
{
    const QByteArray a = makeFrame(FRAME_DATA, 1, SYSTEM_TYPE, USER_GROUP_NAME, 0, "Road");
    const QByteArray b = makeFrame(FRAME_DATA, 2, SYSTEM_TYPE, USER_GROUP_NAME, 0, "Club");
    // Five zero bytes between the frames stay inside one 64-byte report; the receiver must skip
    // them and decode both frames, so lastRxHead ends on the second.
    const QByteArray report = a + QByteArray(5, '\0') + b;
    QVERIFY(report.size() <= 64);
    feedReports(report);
    QCOMPARE(gMac.workSet.groupName[1], QString("Road"));
    QCOMPARE(gMac.workSet.groupName[2], QString("Club"));
    QCOMPARE(lastRxHead().userId, 2);
}

void TestCodec::frameSplitOverReports()
{
    // A whole input record takes three reports.
    QByteArray rec(136, '\0');
    for (int i = 0; i < 136; ++i)
        rec[i] = char(i * 3);
    feedReports(makeFrame(FRAME_DATA, 0, INPUT_TYPE, 5, WHOLE_RECORD, rec));
    QCOMPARE(inputWire(gMac.workSet.input[5]), rec);

    // A short frame cut at every position between two reports.
    const QByteArray f = sourceAnswer();
    // For each cut, the first report is zero padding followed by the frame's first cut bytes, so
    // the report border falls exactly after byte cut. These bytes go straight to parseRxByte, and
    // the frame must not count as received until the rest arrives.
    for (int cut = 1; cut < f.size(); ++cut) {
        resetMacModel();
        QByteArray first(64 - cut, '\0');
        first += f.left(cut);
        for (char c : first)
            parseRxByte(quint8(c));
        QVERIFY(!gMac.frameReceived.load());
        feedReports(f.mid(cut));
        QVERIFY2(gMac.frameReceived.load(), qPrintable(QString("cut at %1").arg(cut)));
        QCOMPARE(mainSource(), kProbe);
    }
}

void TestCodec::checksumByteEqualToTail()
{
    // The one data byte 0xC4 makes the checksum equal 0xAA, the tail value, which the assertion on
    // the byte before the tail checks. The receiver must not end the frame early on it, and the
    // value must reach curGroup.
    const QByteArray f = makeFrame(FRAME_DATA, 0, SYSTEM_TYPE, CUR_PROGRAM_INFO, 0, hx("c4"));
    QCOMPARE(quint8(f[f.size() - 2]), quint8(0xAA));
    feedReports(f);
    QVERIFY(gMac.frameReceived.load());
    QCOMPARE(gMac.curGroup, 0xC4);
}

void TestCodec::droppedFrameLog_data()
{
    QTest::addColumn<QByteArray>("stream");
    QTest::addColumn<QString>("log"); // the whole debug output

    // A wrong tail is logged with its value in decimal, 0xAB becoming 171.
    QByteArray badTail = sourceAnswer();
    badTail[badTail.size() - 1] = char(0xAB);
    QTest::newRow("wrong tail, decimal") << badTail << QString::fromUtf8("判断包尾出错: 171");

    QByteArray badXor = sourceAnswer();
    // got is the corrupted checksum that travels in the frame and computed is the checksum the
    // receiver works out, which is the byte's unchanged value. Both appear in decimal in that
    // order.
    const int got = quint8(badXor[badXor.size() - 2]) ^ 0x01;
    const int computed = quint8(badXor[badXor.size() - 2]);
    badXor[badXor.size() - 2] = char(got);
    QTest::newRow("wrong checksum, decimal")
        << badXor << QString::fromUtf8("判断校验出错 G: %1 ,C: %2").arg(got).arg(computed);

    QTest::newRow("length above 500 is dropped silently")
        << hx("131313ee 53 01 00 09 02 00 00 00 f5 01") << QString();
}

void TestCodec::droppedFrameLog()
{
    QFETCH(QByteArray, stream);
    QFETCH(QString, log);
    LogCapture capture;
    feedReports(stream);
    QVERIFY(!gMac.frameReceived.load());
    // After any drop the receiver is back outside a frame, ready for the next start sequence.
    QCOMPARE(gMac.rxInFrame, decltype(gMac.rxInFrame)(0));
    // The whole log must equal the expected text, so a drop also may not emit extra lines. An
    // oversized length logs nothing at all.
    QCOMPARE(capture.all(), log);
}

void TestCodec::versionAnswer_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<int>("variant");
    QTest::addColumn<int>("ok");
    QTest::addColumn<QString>("text");
    // The seventh character picks the family: 'V' after "KEVU-E" gives variant 0 and after
    // "KEVU-D" variant 1. The stored text keeps only the first 11 characters, so "abcde" is cut
    // off.
    QTest::newRow("first family") << padded("KEVU-EV1.00", 16) << 0 << 1 << "KEVU-EV1.00";
    QTest::newRow("second family") << padded("KEVU-DV2.05abcde", 16) << 1 << 1 << "KEVU-DV2.05";
    // A rejected version still stores its text but clears firmwareOk and leaves the variant at the
    // 7 set before the frame.
    QTest::newRow("seventh character differs")
        << padded("KEVU-EX1.00", 16) << 7 << 0 << "KEVU-EX1.00";
    QTest::newRow("six characters") << QByteArray("KEVU-E") << 7 << 0 << "KEVU-E";
}

void TestCodec::versionAnswer()
{
    QFETCH(QByteArray, data);
    QFETCH(int, variant);
    QFETCH(int, ok);
    QFETCH(QString, text);
    // 7 matches neither family, so a row expecting 7 shows that the variant was not written.
    gMac.deviceVariant = 7; // left alone on a rejected version
    feedReports(makeFrame(FRAME_DATA, 0, SYSTEM_TYPE, SOFTWARE_VERSION, 0, data));
    QVERIFY(gMac.frameReceived.load());
    QCOMPARE(int(gMac.deviceVariant.load()), variant);
    QCOMPARE(int(gMac.firmwareOk.load()), ok);
    QCOMPARE(gMac.mcuVersionText, text);
}

void TestCodec::shortVersionIsNotFilledFromEarlierFrame()
{
    feedReports(
        makeFrame(FRAME_DATA, 0, SYSTEM_TYPE, SOFTWARE_VERSION, 0, padded("KEVU-EV1.00", 16)));
    QCOMPARE(gMac.firmwareOk.load(), quint8(1));
    // "KEVU-E" plus the "V" left behind by the first answer would pass.
    feedReports(makeFrame(FRAME_DATA, 0, SYSTEM_TYPE, SOFTWARE_VERSION, 0, "KEVU-E"));
    QCOMPARE(gMac.firmwareOk.load(), quint8(0));
}

void TestCodec::statusAnswer()
{
    QByteArray st(20, '\0');
    st[0] = 3;
    // outLed[i] holds bit i of statusBits: 0x85 is binary 10000101, giving LEDs 0, 2 and 7 on, as
    // the leds array shows.
    st[18] = char(0x85);
    st[19] = char(124);
    feedReports(makeFrame(FRAME_DATA, 0, SYSTEM_TYPE, LED_DATA, 0, st));
    QCOMPARE(gMac.polledSource, 3);
    QCOMPARE(gMac.statusBits, 0x85);
    QCOMPARE(gMac.voltage, 124);
    const quint8 leds[8] = {1, 0, 1, 0, 0, 0, 0, 1};
    QCOMPARE(std::memcmp(gMac.outLed, leds, 8), 0);

    // A status answer too short for its voltage byte is ignored but answers.
    gMac.frameReceived = 0;
    feedReports(makeFrame(FRAME_DATA, 0, SYSTEM_TYPE, LED_DATA, 0, QByteArray(8, char(0x01))));
    QVERIFY(gMac.frameReceived.load());
    // An 8-byte status carries no voltage byte at index 19, so neither the polled source nor the
    // voltage changes.
    QCOMPARE(gMac.polledSource, 3);
    QCOMPARE(gMac.voltage, 124);
}

void TestCodec::groupNameAnswer()
{
    // Group names travel in GBK, so a name in Chinese characters checks both the decoding into
    // groupName and the raw 16 bytes kept in the whole-device buffer.
    QTextCodec *gbk = QTextCodec::codecForName("GBK");
    QVERIFY(gbk);
    const QByteArray name = gbk->fromUnicode(QString::fromUtf8("城市夜晚"));
    feedReports(makeFrame(FRAME_DATA, 4, SYSTEM_TYPE, USER_GROUP_NAME, 0, name));
    QCOMPARE(gMac.workSet.groupName[4], QString::fromUtf8("城市夜晚"));
    QCOMPARE(bytesOf(gMac.wholeDeviceBuf.group[4].name, 16), padded(name.constData(), 16));

    // Too long: only the first 16 bytes count.
    feedReports(makeFrame(FRAME_DATA, 5, SYSTEM_TYPE, USER_GROUP_NAME, 0, "0123456789ABCDEFGHIJ"));
    QCOMPARE(gMac.workSet.groupName[5], QString("0123456789ABCDEF"));

    // A group number past the name table is ignored.
    feedReports(makeFrame(FRAME_DATA, 200, SYSTEM_TYPE, USER_GROUP_NAME, 0, "Overflow"));
    QVERIFY(gMac.frameReceived.load());
    // The working set has 21 group names, indices 0 to 20; the out-of-range frame may reach none
    // of them.
    for (int g = 0; g < 21; ++g)
        QVERIFY(!gMac.workSet.groupName[g].contains("Overflow"));
}

void TestCodec::passwordAnswer()
{
    LogCapture log;
    // The payload is text padded to 8 bytes, so the stored strings drop the trailing NULs.
    feedReports(makeFrame(FRAME_DATA, 0, SYSTEM_TYPE, SOFTWARE_PASSWORD, 0, padded("271828", 8)));
    feedReports(
        makeFrame(FRAME_DATA, 0, SYSTEM_TYPE, SYSTEM_SUPER_PASSWORD, 0, padded("314159", 8)));
    QCOMPARE(gMac.softwarePasswordText, QString("271828"));
    QCOMPARE(gMac.superPasswordText, QString("314159"));
    QCOMPARE(bytesOf(gMac.workSet.lockPassword, 8), padded("314159", 8));

    // A short password answer never mixes with the bytes of the last one.
    feedReports(makeFrame(FRAME_DATA, 0, SYSTEM_TYPE, SYSTEM_SUPER_PASSWORD, 0, "99"));
    QCOMPARE(gMac.superPasswordText, QString("314159"));

    const QString text = log.all();
    // The log may show neither the digits nor their hex dump, for example "32 37 31 38" for
    // "2718".
    for (const char *secret : {"271828", "314159", "32 37 31 38", "33 31 34 31"})
        QVERIFY2(!text.contains(secret), qPrintable(text));
}

void TestCodec::channelAnswers_data()
{
    QTest::addColumn<int>("dataType");
    QTest::addColumn<int>("user");
    QTest::addColumn<int>("channel");
    QTest::addColumn<int>("dataId");
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("target"); // 0 nothing, 1 working set, 2 whole-device buffer

    // Rows fix the routing: user 0, or a recalled group such as user 4 on input 9, goes to the
    // working set; users 2 and 6 on channels 1 and 0 go to the whole-device buffer.
    QTest::newRow("input 3 to working set") << 3 << 0 << 3 << 119 << 136 << 1;
    QTest::newRow("input of a recalled group") << 3 << 4 << 9 << 0 << 136 << 1;
    QTest::newRow("input of whole read") << 3 << 2 << 1 << 119 << 136 << 2;
    QTest::newRow("output 2 to working set") << 4 << 0 << 2 << 119 << 296 << 1;
    QTest::newRow("output of whole read") << 4 << 6 << 0 << 119 << 296 << 2;
    // Only exact record sizes are stored: 136 for input and 296 for output, so 135 or 300 changes
    // nothing. So do channels 16 and up, and whole-read groups above 6.
    QTest::newRow("input short") << 3 << 0 << 3 << 119 << 135 << 0;
    QTest::newRow("output long") << 4 << 0 << 3 << 119 << 300 << 0;
    QTest::newRow("input channel 16") << 3 << 0 << 16 << 119 << 136 << 0;
    QTest::newRow("output channel 255") << 4 << 0 << 255 << 119 << 296 << 0;
    QTest::newRow("output whole read group 7") << 4 << 7 << 1 << 119 << 296 << 0;
    QTest::newRow("input whole read group 200") << 3 << 200 << 1 << 119 << 136 << 0;
}

void TestCodec::channelAnswers()
{
    QFETCH(int, dataType);
    QFETCH(int, user);
    QFETCH(int, channel);
    QFETCH(int, dataId);
    QFETCH(int, length);
    QFETCH(int, target);

    // Values 0x40 to 0x71 repeat every 50 bytes, so the stored record differs from the reset
    // contents and the change shows up.
    QByteArray data(length, '\0');
    for (int i = 0; i < length; ++i)
        data[i] = char(0x40 + i % 50);
    const QByteArray workBefore = bytesOf(gMac.workSet.input, sizeof gMac.workSet.input)
        + bytesOf(gMac.workSet.output, sizeof gMac.workSet.output);
    const QByteArray bufBefore = bytesOf(&gMac.wholeDeviceBuf, sizeof gMac.wholeDeviceBuf);

    feedReports(makeFrame(FRAME_DATA, user, dataType, channel, dataId, data));
    QVERIFY2(gMac.frameReceived.load(), "every intact frame counts as the answer");

    const QByteArray workAfter = bytesOf(gMac.workSet.input, sizeof gMac.workSet.input)
        + bytesOf(gMac.workSet.output, sizeof gMac.workSet.output);
    const QByteArray bufAfter = bytesOf(&gMac.wholeDeviceBuf, sizeof gMac.wholeDeviceBuf);
    // Each target must change exactly its own store and leave the other untouched, even when the
    // frame is rejected.
    QCOMPARE(workAfter != workBefore, target == 1);
    QCOMPARE(bufAfter != bufBefore, target == 2);
    if (target == 1 && dataType == INPUT_TYPE)
        QCOMPARE(inputWire(gMac.workSet.input[channel]), data);
    if (target == 1 && dataType == OUTPUT_TYPE)
        QCOMPARE(bytesOf(gMac.workSet.output[channel].bytes(), 296), data);
    if (target == 2 && dataType == INPUT_TYPE)
        QCOMPARE(bytesOf(gMac.wholeDeviceBuf.group[user].input[channel], 136), data);
    if (target == 2 && dataType == OUTPUT_TYPE)
        QCOMPARE(bytesOf(gMac.wholeDeviceBuf.group[user].output[channel].bytes(), 296), data);
}

void TestCodec::wholeReadCompletes()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Finishing a whole-device read appears to touch this path, so it is pointed into a temporary
    // directory.
    gMac.wholeSavePath = dir.filePath("whole.zvea");
    gMac.wholeReadActive = 1;
    // Not yet the last answer.
    feedReports(makeFrame(FRAME_DATA, 6, OUTPUT_TYPE, 6, WHOLE_RECORD, outputRecord(0x21)));
    QCOMPARE(gMac.wholeReadActive.load(), quint8(1));
    feedReports(makeFrame(FRAME_DATA, 5, OUTPUT_TYPE, 7, WHOLE_RECORD, outputRecord(0x22)));
    QCOMPARE(gMac.wholeReadActive.load(), quint8(1));
    // Output OutMaxCh-1 of group GroupMax ends the read.
    feedReports(makeFrame(FRAME_DATA, 6, OUTPUT_TYPE, 7, WHOLE_RECORD, outputRecord(0x23)));
    QCOMPARE(gMac.wholeReadActive.load(), quint8(0));
    // Each byte of the record is 0x23, so the 16-bit frequency of band 0 reads 0x2323.
    QCOMPARE(gMac.wholeDeviceBuf.group[6].output[7].band[0].freq, quint16(0x2323));
}

void TestCodec::acknowledgementsAndErrors()
{
    // A negative acknowledgement and an unknown frame type both still count as the awaited answer.
    feedReports(makeFrame(FRAME_NAK, 0, SYSTEM_TYPE, MAIN_VOLUME_DATA, 0, QByteArray()));
    QVERIFY(gMac.frameReceived.load());

    gMac.frameReceived = 0;
    feedReports(makeFrame(0x99, 0, SYSTEM_TYPE, MAIN_VOLUME_DATA, 0, QByteArray()));
    QVERIFY2(gMac.frameReceived.load(), "an unknown frame type still answers");

    gMac.iapMode = 1;
    // An acknowledgement for a program block keeps IAP mode, while either end acknowledgement
    // clears it.
    feedReports(makeFrame(FRAME_ACK, 0, SYSTEM_TYPE, IAP_PROGRAM, 0, QByteArray()));
    QCOMPARE(gMac.iapMode.load(), quint8(1));
    feedReports(makeFrame(FRAME_ACK, 0, SYSTEM_TYPE, IAP_END, 0, QByteArray()));
    QCOMPARE(gMac.iapMode.load(), quint8(0));
    gMac.iapMode = 1;
    feedReports(makeFrame(FRAME_ACK, 0, SYSTEM_TYPE, DSP_IAP_END, 0, QByteArray()));
    QCOMPARE(gMac.iapMode.load(), quint8(0));

    // The DSP enter acknowledgement restarts packing, which finds no image.
    sendRestoreFactory();
    feedReports(makeFrame(FRAME_ACK, 0, SYSTEM_TYPE, DSP_IAP_ENTER, 0, QByteArray()));
    QCOMPARE(gMac.sendQueue.size(), 1);
}

void TestCodec::secretFrames_data()
{
    QTest::addColumn<int>("dataType");
    QTest::addColumn<int>("channel");
    QTest::addColumn<int>("dataId");
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("secret");
    // Records 18 and 19 count as secret only when they carry data; a zero-length read request
    // shows nothing to hide.
    QTest::newRow("software password") << 9 << 18 << 0 << 8 << true;
    QTest::newRow("lock password") << 9 << 19 << 0 << 8 << true;
    QTest::newRow("password read request") << 9 << 19 << 0 << 0 << false;
    QTest::newRow("main volume") << 9 << 5 << 0 << 8 << false;
    // Item 35 counts as secret on outputs 0 to 2 but not on output 3, and whole output records on
    // channels 1 and 2 are secret too.
    QTest::newRow("output 0 item 35") << 4 << 0 << 35 << 8 << true;
    QTest::newRow("output 2 item 35") << 4 << 2 << 35 << 8 << true;
    QTest::newRow("output 3 item 35") << 4 << 3 << 35 << 8 << false;
    QTest::newRow("output 1 whole write") << 4 << 1 << 0 << 296 << true;
    QTest::newRow("output 2 whole answer") << 4 << 2 << 119 << 296 << true;
    QTest::newRow("output 0 item 31") << 4 << 0 << 31 << 8 << false;
    QTest::newRow("output 0 item 36") << 4 << 0 << 36 << 8 << false;
    QTest::newRow("output 0 band 30") << 4 << 0 << 30 << 8 << false;
    QTest::newRow("output 0 unknown item") << 4 << 0 << 200 << 8 << false;
    QTest::newRow("input 0 whole") << 3 << 0 << 0 << 136 << false;
}

void TestCodec::secretFrames()
{
    QFETCH(int, dataType);
    QFETCH(int, channel);
    QFETCH(int, dataId);
    QFETCH(int, length);
    QFETCH(bool, secret);
    const QByteArray f =
        makeFrame(FRAME_WRITE, 0, dataType, channel, dataId, QByteArray(length, '7'));
    QCOMPARE(frameHasSecret(f), secret);
    const QString dump = hexString("tx:", f);
    QCOMPARE(dump.contains("** "), secret);
    QCOMPARE(dump.contains("37 "), !secret && length > 0);
    // Masking must spare the head: the start sequence stays readable.
    QVERIFY(dump.startsWith("tx:13 13 13 ee "));
}

void TestCodec::logNeverShowsPasswords()
{
    // A lock-password write and an output write that carries the digits.
    std::memcpy(gMac.devImage.lockPassword, "864213", 6);
    gMac.devImage.output[1].setU16(OutParam::Release, quint16('8' | ('6' << 8)));
    // Queues three writes that may carry the digits: the super-password record, output 1 item 35
    // and the whole output 1 record.
    queueCommand(FRAME_WRITE, 0, SYSTEM_TYPE, SYSTEM_SUPER_PASSWORD, 0, 8);
    queueCommand(FRAME_WRITE, 0, OUTPUT_TYPE, 1, 35, 8);
    queueCommand(FRAME_WRITE, 0, OUTPUT_TYPE, 1, 0, 296);
    LogCapture log;
    for (const QByteArray &f : gMac.sendQueue)
        logPacketHead("发送失败", f);
    const QString text = log.all();
    QVERIFY(text.contains("** "));
    QVERIFY(text.contains("->系统数据"));
    QVERIFY2(!text.contains("38 36 34 32"), qPrintable(text));
    QVERIFY2(!text.contains("38 36"), qPrintable(text));
}

void TestCodec::logHelpers()
{
    const quint8 b[3] = {0x00, 0xAB, 0x7F};
    // Each byte is two lowercase hex digits followed by a space, after the prefix; empty prefix
    // and data give an empty string.
    QCOMPARE(hexString("x:", b, 3), QString("x:00 ab 7f "));
    QCOMPARE(hexString(QString(), QByteArray()), QString());
    QVERIFY(QRegularExpression(
                QString::fromUtf8("^\\[\\d{4}/\\d{2}/\\d{2}-\\d{2}:\\d{2}:\\d{2}\\.\\d{3}\\]：$"))
                .match(logTimeStamp())
                .hasMatch());

    LogCapture log;
    logPacketHead("L", makeFrame(0x42, 1, 0x0C, 3, 0x77, QByteArray()));
    logPacketHead("S", hx("1313")); // truncated frames must not be read past
    const QString text = log.all();
    // Either spacing after the label is accepted for the unknown operation 0x42.
    QVERIFY(text.contains("->未知操作字： 0x42") || text.contains("->未知操作字：0x42"));
    QVERIFY(text.contains("0x0c"));
    QVERIFY(text.contains("->数据id 0x77"));

    // 152 bytes make two full reports and a third holding 24 bytes followed by 40 zero bytes.
    const QList<QByteArray> reports = splitIntoReports(QByteArray(152, char(0x5A)));
    QCOMPARE(reports.size(), 3);
    for (const QByteArray &r : reports)
        QCOMPARE(r.size(), 64);
    QCOMPARE(reports[2], QByteArray(24, char(0x5A)) + QByteArray(40, '\0'));
}

void TestCodec::queueSequenceNumbers()
{
    // The frame from sendRestoreFactory is queued first, so it stays at the head after
    // sendMainVolume; sent keeps its sequence number.
    sendRestoreFactory();
    sendMainVolume();
    QByteArray head;
    quint64 sent = 0;
    QVERIFY(peekSendHead(&head, &sent));
    QCOMPARE(head, hx("13 13 13 ee a1 01 00 09 60 00 00 00 00 00 c9 aa"));

    // A new list replaces the queue while the head is on the wire: the late
    // answer must not drop the new list's first frame.
    syncInitList();
    QCOMPARE(sendQueueLength(), 33);
    // The late removal names the old head's sequence number, which the new list's head does not
    // have, so nothing is removed.
    QVERIFY(!removeSendHead(sent));
    QCOMPARE(sendQueueLength(), 33);

    quint64 seq = 0;
    QVERIFY(peekSendHead(&head, &seq));
    QVERIFY(seq != sent);
    QVERIFY(removeSendHead(seq));
    QVERIFY(!removeSendHead(seq));
    // Removing by a sequence number works once; the 33-frame list drops to 32.
    QCOMPARE(sendQueueLength(), 32);
    quint64 next = 0;
    QVERIFY(peekSendHead(nullptr, &next));
    // Numbers go up by one per queued frame: the list holds seq to seq+32, so the next enqueued
    // frame gets seq+33.
    QCOMPARE(next, seq + 1);
    QCOMPARE(enqueueFrame(hx("00")), seq + 33);

    // An empty queue has no head to peek at or remove.
    clearSendQueue();
    QVERIFY(!peekSendHead(&head, &seq));
    QVERIFY(!removeSendHead(next));
}

QTEST_GUILESS_MAIN(TestCodec)
#include "tst_codec.moc"
