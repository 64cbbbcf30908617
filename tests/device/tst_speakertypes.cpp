/*
 * Exercises the speaker-type helpers that label outputs, look up left/right partners and apply
 * per-type crossover settings. All of them read and write the global gMac working set. Each
 * output's type is one byte: outputs 0–7 live in speakerTypeRec1 and 8–15 in speakerTypeRec2, and
 * setTypes fills them directly. Every test starts from initMacData with language 0 and an empty
 * log. checkOutLink's diagnostic text is captured by swapping in a message handler around the
 * call.
 */
#include "device/model/MacModel.h"
#include "device/edits/SpeakerTypes.h"

#include <QtTest>
#include <cstring>

namespace {

// Messages collected by captureLog while it is installed; cleared in init.
QStringList gLog;

void captureLog(QtMsgType, const QMessageLogContext &, const QString &msg) { gLog << msg; }

// Puts up to 16 speaker types onto outputs 0.. of the working set.
void setTypes(const QVector<int> &types)
{
    // Clears all 16 type bytes first, so outputs beyond the given list end up with type 0.
    std::memset(gMac.workSet.speakerTypeRec1, 0, 8);
    std::memset(gMac.workSet.speakerTypeRec2, 0, 8);
    for (int n = 0; n < types.size() && n < 16; ++n) {
        // Index 8 maps to speakerTypeRec2[0] and index 15 to speakerTypeRec2[7].
        quint8 &b = n < 8 ? gMac.workSet.speakerTypeRec1[n] : gMac.workSet.speakerTypeRec2[n - 8];
        b = quint8(types[n]);
    }
}

} // namespace

class TestSpeakerTypes : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        initMacData();
        // Language 0 selects the Chinese names; the rows below show other values giving the
        // English ones.
        gMac.var.language = 0;
        gLog.clear();
    }

    void names_data();
    void names();
    void everyNameDistinctAndPairsSymmetric();
    void outSpeakerTypeReadsBothRecords_data();
    void outSpeakerTypeReadsBothRecords();
    void typeFilterTakesTableFrequenciesAndBackupSlopes();
    void unknownTypeOrOutputChangesNoCrossover();
    void hasOutPair_data();
    void hasOutPair();
    void checkOutLink_data();
    void checkOutLink();
    void firstOutputOfType();
    void defaultOutTypes_data();
    void defaultOutTypes();
};

void TestSpeakerTypes::names_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("name");

    // Types outside 0..35, such as 40 and -1, get the same name as type 0. A language other than 0
    // or 1 falls back to English.
    QTest::newRow("0 zh") << 0 << 0 << QString::fromUtf8("空");
    QTest::newRow("0 en") << 0 << 1 << "Null";
    QTest::newRow("1 zh") << 1 << 0 << QString::fromUtf8("前置左高频");
    QTest::newRow("1 en") << 1 << 1 << "FL Treble";
    QTest::newRow("18 en") << 18 << 1 << "RR Mid Bass";
    QTest::newRow("23 zh") << 23 << 0 << QString::fromUtf8("前中置全频");
    QTest::newRow("27 zh") << 27 << 0 << QString::fromUtf8("左超低1");
    QTest::newRow("31 en") << 31 << 1 << "SUBW";
    QTest::newRow("35 en") << 35 << 1 << "RR SURR";
    QTest::newRow("40 zh") << 40 << 0 << QString::fromUtf8("空");
    QTest::newRow("40 en") << 40 << 1 << "Null";
    QTest::newRow("-1 en") << -1 << 1 << "Null";
    QTest::newRow("any other language is English") << 5 << 7 << "FL Fullrange";
}

void TestSpeakerTypes::names()
{
    QFETCH(int, type);
    QFETCH(int, language);
    QFETCH(QString, name);
    gMac.var.language = quint16(language);
    QCOMPARE(speakerTypeName(type), name);
}

void TestSpeakerTypes::everyNameDistinctAndPairsSymmetric()
{
    for (int lang = 0; lang < 2; ++lang) {
        gMac.var.language = quint16(lang);
        QSet<QString> seen;
        // 36 distinct names per language means no two types in 0..35 share a label.
        for (int t = 0; t < 36; ++t)
            seen.insert(speakerTypeName(t));
        QCOMPARE(seen.size(), 36);
    }
    for (int t = 0; t < 36; ++t) {
        // A partner of 0 means no partner. Any other partner must be a different type that maps
        // back to this one.
        const int p = speakerTypePartner(t);
        if (p == 0)
            continue;
        QCOMPARE(speakerTypePartner(p), t);
        QVERIFY(p != t);
    }
    QCOMPARE(speakerTypePartner(1), 6);
    QCOMPARE(speakerTypePartner(20), 15);
    QCOMPARE(speakerTypePartner(29), 30);
    QCOMPARE(speakerTypePartner(23), 0);
    QCOMPARE(speakerTypePartner(36), 0);
    QCOMPARE(speakerTypePartner(255), 0);
    QCOMPARE(speakerTypePartner(-6), 0);
}

void TestSpeakerTypes::outSpeakerTypeReadsBothRecords_data()
{
    QTest::addColumn<int>("output");
    QTest::addColumn<int>("type");
    // Outputs 0, 4 and 7 read the start-up types set by initMacData. Outputs 9 and 15 read the
    // bytes written into speakerTypeRec2 below, with 200 returned as stored. Outputs outside 0..15
    // read as 0.
    QTest::newRow("0") << 0 << 6;
    QTest::newRow("4") << 4 << 22;
    QTest::newRow("7") << 7 << 3;
    QTest::newRow("9 from record 7") << 9 << 31;
    QTest::newRow("15 byte above 35") << 15 << 200;
    QTest::newRow("16") << 16 << 0;
    QTest::newRow("-1") << -1 << 0;
}

void TestSpeakerTypes::outSpeakerTypeReadsBothRecords()
{
    QFETCH(int, output);
    QFETCH(int, type);
    gMac.workSet.speakerTypeRec2[1] = 31;
    gMac.workSet.speakerTypeRec2[7] = 200;
    QCOMPARE(outSpeakerType(output), type);
}

void TestSpeakerTypes::typeFilterTakesTableFrequenciesAndBackupSlopes()
{
    OutputChannel &o = gMac.workSet.output[2];
    o.band[5].gain = 650;
    o.param[OutParam::HpSlope] = 5;
    o.param[OutParam::LpType] = 2;
    // Kept to check afterwards that the EQ bands and volume are not touched by a type change.
    const OutputChannel before = o;

    // Sets the type byte and the crossover. Type 31 gives a 20 high-pass and a 60 low-pass
    // frequency. The filter types and slopes come from output 2 of the backup set, which still
    // holds its initMacData values here.
    setOutSpeakerType(2, 31);
    QCOMPARE(outSpeakerType(2), 31);
    QCOMPARE(o.u16(OutParam::HpFreq), quint16(20));
    QCOMPARE(o.u16(OutParam::LpFreq), quint16(60));
    QCOMPARE(int(o.param[OutParam::HpType]), 0);
    QCOMPARE(int(o.param[OutParam::HpSlope]), 1);
    QCOMPARE(int(o.param[OutParam::LpType]), 0);
    QCOMPARE(int(o.param[OutParam::LpSlope]), 1);
    QVERIFY(std::memcmp(o.band, before.band, sizeof o.band) == 0);
    QCOMPARE(o.u16(OutParam::Volume), before.u16(OutParam::Volume));

    // Type and slope come from the same output of the backup set.
    OutputChannel &b = gMac.backupSet.output[2];
    b.param[OutParam::HpType] = 1;
    b.param[OutParam::HpSlope] = 3;
    b.param[OutParam::LpType] = 2;
    b.param[OutParam::LpSlope] = 8;
    // Only the crossover changes this time; the type byte stays 31.
    setOutTypeFilter(2, 32);
    QCOMPARE(o.u16(OutParam::HpFreq), quint16(315));
    QCOMPARE(o.u16(OutParam::LpFreq), quint16(20000));
    QCOMPARE(int(o.param[OutParam::HpType]), 1);
    QCOMPARE(int(o.param[OutParam::HpSlope]), 3);
    QCOMPARE(int(o.param[OutParam::LpType]), 2);
    QCOMPARE(int(o.param[OutParam::LpSlope]), 8);
}

void TestSpeakerTypes::unknownTypeOrOutputChangesNoCrossover()
{
    // Types outside 0..35 and outputs outside 0..15 must leave the whole working set equal to this
    // copy.
    const MacData before = gMac.workSet;
    setOutTypeFilter(1, 36);
    setOutTypeFilter(1, -1);
    setOutTypeFilter(16, 1);
    setOutTypeFilter(-1, 1);
    setOutSpeakerType(16, 1);
    setOutSpeakerType(-3, 1);
    QVERIFY(gMac.workSet.sameAs(before));

    // A type out of the table is stored, but keeps the crossover.
    setOutSpeakerType(3, 40);
    QCOMPARE(outSpeakerType(3), 40);
    QVERIFY(std::memcmp(&gMac.workSet.output[3], &before.output[3], sizeof(OutputChannel)) == 0);
}

void TestSpeakerTypes::hasOutPair_data()
{
    QTest::addColumn<QVector<int>>("types");
    QTest::addColumn<bool>("pair");
    // True only when two outputs in use hold partner types. The same type twice, an unpartnered
    // type or a byte above 35 does not count.
    QTest::newRow("start-up types") << QVector<int>{6, 12, 15, 18, 22, 23, 1, 3} << true;
    QTest::newRow("no partners") << QVector<int>{21, 22, 23, 31, 0, 24, 25, 26} << false;
    QTest::newRow("partner missing") << QVector<int>{2, 0, 0, 0, 0, 0, 0, 0} << false;
    QTest::newRow("same side twice") << QVector<int>{1, 1, 0, 0, 0, 0, 0, 0} << false;
    QTest::newRow("surround pair") << QVector<int>{0, 0, 0, 35, 0, 0, 34, 0} << true;
    // The second half of the pair sits on output 8, beyond the outputs in use, so the pair is not
    // found.
    QTest::newRow("partner beyond the outputs in use")
        << QVector<int>{0, 0, 0, 0, 0, 0, 0, 27, 28} << false;
    QTest::newRow("bytes above 35") << QVector<int>{36, 41, 200, 255, 0, 0, 0, 0} << false;
}

void TestSpeakerTypes::hasOutPair()
{
    QFETCH(QVector<int>, types);
    QFETCH(bool, pair);
    setTypes(types);
    QCOMPARE(::hasOutPair(), pair);
}

void TestSpeakerTypes::checkOutLink_data()
{
    QTest::addColumn<QVector<int>>("types");
    QTest::addColumn<int>("output");
    QTest::addColumn<bool>("linked");
    QTest::addColumn<int>("pair");
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("right");
    QTest::addColumn<QString>("line");

    // Output 1 holds type 23, which has no partner; outputs 2 and 5 hold the partner types 7 and
    // 2.
    const QVector<int> t{0, 23, 7, 0, 0, 2, 0, 0};
    // Columns: whether the link holds, the partner output, the two outputs in fixed left/right
    // order, and the single expected log line. An empty type, or an output outside 0..15, logs the
    // empty-type message with that output number. A type without a partner logs the no-match
    // message.
    QTest::newRow("empty type") << t << 0 << false << -1 << -1 << -1
                                << QString::fromUtf8("通道 0 输出类型为空！");
    QTest::newRow("front centre has no pair")
        << t << 1 << false << -1 << -1 << -1 << QString::fromUtf8("通道 1 输出类型没有左右匹配");
    // lr is ordered by type, not by which output is asked: asking for output 2 or output 5 both
    // give left 5 and right 2.
    QTest::newRow("right of the pair") << t << 2 << true << 5 << 5 << 2 << QString();
    QTest::newRow("left of the pair") << t << 5 << true << 2 << 5 << 2 << QString();
    // The partner type 7 is on no output, so the link fails without any log line.
    QTest::newRow("partner on no output")
        << QVector<int>{0, 0, 2, 0, 0, 0, 0, 0} << 2 << false << -1 << -1 << -1 << QString();
    QTest::newRow("output out of range")
        << t << 16 << false << -1 << -1 << -1 << QString::fromUtf8("通道 16 输出类型为空！");
}

void TestSpeakerTypes::checkOutLink()
{
    QFETCH(QVector<int>, types);
    QFETCH(int, output);
    QFETCH(bool, linked);
    QFETCH(int, pair);
    QFETCH(int, left);
    QFETCH(int, right);
    QFETCH(QString, line);

    setTypes(types);
    // -1 marks values that checkOutLink did not set; failing rows expect them unchanged.
    int pairCh = -1;
    int lr[2] = {-1, -1};
    // Restored straight after the call, so later QCOMPARE failures go through the normal handler.
    QtMessageHandler old = qInstallMessageHandler(captureLog);
    const bool ok = ::checkOutLink(output, pairCh, lr);
    qInstallMessageHandler(old);

    QCOMPARE(ok, linked);
    QCOMPARE(pairCh, pair);
    QCOMPARE(lr[0], left);
    QCOMPARE(lr[1], right);
    QCOMPARE(gLog, line.isEmpty() ? QStringList() : QStringList{line});
}

void TestSpeakerTypes::firstOutputOfType()
{
    // Type 12 sits on outputs 1 and 3, so lookups must pick the lower one.
    setTypes({6, 12, 15, 12, 0, 0, 0, 0, 0, 27});
    gMac.workSet.output[1].setU16(OutParam::Delay, 100);
    gMac.workSet.output[3].setU16(OutParam::Delay, 300);
    gMac.workSet.output[9].setU16(OutParam::Delay, 900);

    QCOMPARE(outChOfSpeakerType(6), 0);  // output 0 holds it
    // A type held by no output also gives 0, the same result as a type held by output 0.
    QCOMPARE(outChOfSpeakerType(99), 0); // no output holds it
    QCOMPARE(outChOfSpeakerType(12), 1);
    QCOMPARE(outChOfSpeakerType(27), 9);

    QCOMPARE(speakerTypeDelay(12), quint16(100));
    QCOMPARE(speakerTypeDelay(27), quint16(900));
    // A type held by no output reads as a delay of 0.
    QCOMPARE(speakerTypeDelay(35), quint16(0));

    // Only the first output holding type 12 gets the new delay; output 3 keeps 300.
    setSpeakerTypeDelay(12, 480);
    QCOMPARE(gMac.workSet.output[1].u16(OutParam::Delay), quint16(480));
    QCOMPARE(gMac.workSet.output[3].u16(OutParam::Delay), quint16(300));

    const MacData before = gMac.workSet;
    // Setting the delay of a type held by no output changes nothing.
    setSpeakerTypeDelay(35, 10);
    QVERIFY(gMac.workSet.sameAs(before));
}

void TestSpeakerTypes::defaultOutTypes_data()
{
    QTest::addColumn<int>("outputs");
    QTest::addColumn<QByteArray>("rec6");
    QTest::addColumn<QByteArray>("rec7");
    QTest::newRow("8 outputs") << 8 << QByteArray("\x05\x0a\x0f\x14\x16\x18\x19\x19", 8)
                               << QByteArray(8, '\0');
    QTest::newRow("6 outputs") << 6 << QByteArray("\x05\x0a\x0f\x14\x19\x1a\x00\x00", 8)
                               << QByteArray(8, '\0');
    QTest::newRow("12 outputs") << 12 << QByteArray("\x05\x0a\x0f\x14\x16\x18\x19\x19", 8)
                                << QByteArray("\x1c\x1d\x00\x00\x00\x00\x00\x00", 8);
}

void TestSpeakerTypes::defaultOutTypes()
{
    QFETCH(int, outputs);
    QFETCH(QByteArray, rec6);
    QFETCH(QByteArray, rec7);
    // Every byte starts at 33, so the expected records show each byte that defaultOutTypes writes,
    // including the ones it clears.
    setTypes(QVector<int>(16, 33));
    // defaultOutTypes takes the number of outputs from OutMaxCh.
    gMac.OutMaxCh = quint16(outputs);
    ::defaultOutTypes();
    // Put back before the comparisons, since a failing QCOMPARE returns from the test at once.
    gMac.OutMaxCh = 8;
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(gMac.workSet.speakerTypeRec1), 8), rec6);
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(gMac.workSet.speakerTypeRec2), 8), rec7);
}

QTEST_GUILESS_MAIN(TestSpeakerTypes)
#include "tst_speakertypes.moc"
