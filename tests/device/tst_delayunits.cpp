/*
 * Pins the delay conversions between sample counts and the ms, cm and inch display units, and the
 * parse back from typed text. The table rows fix exact outputs for chosen counts. The entry rows
 * fix clamping and rejection, and the round-trip test walks every count from 0 to 960 in each
 * unit. Unit codes are 0 for ms, 1 for cm and 2 for inch throughout, and any other code is
 * unknown. initMacData runs once before all of them.
 */
#include "device/model/DelayUnits.h"
#include "device/model/MacModel.h"

#include <QtTest>

class TestDelayUnits : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { initMacData(); }

    void conversions_data();
    void conversions();
    void entry_data();
    void entry();
    void everySampleCountSurvivesTheRoundTrip_data();
    void everySampleCountSurvivesTheRoundTrip();
    void unknownUnit();
};

void TestDelayUnits::conversions_data()
{
    // Expected values in all three units for each sample count; cm and inch are whole numbers.
    QTest::addColumn<int>("samples");
    QTest::addColumn<double>("ms");
    QTest::addColumn<int>("cm");
    QTest::addColumn<int>("inch");

    QTest::newRow("0") << 0 << 0.0 << 0 << 0;
    QTest::newRow("1") << 1 << 0.021 << 1 << 0;
    QTest::newRow("2") << 2 << 0.042 << 1 << 1;
    QTest::newRow("7") << 7 << 0.146 << 5 << 2;
    QTest::newRow("48") << 48 << 1.0 << 35 << 14;
    QTest::newRow("49") << 49 << 1.021 << 35 << 14;
    QTest::newRow("100") << 100 << 2.083 << 72 << 28;
    QTest::newRow("333") << 333 << 6.938 << 240 << 95;
    QTest::newRow("480") << 480 << 10.0 << 346 << 136;
    QTest::newRow("500") << 500 << 10.417 << 360 << 142;
    QTest::newRow("777") << 777 << 16.188 << 560 << 221;
    QTest::newRow("959") << 959 << 19.979 << 691 << 272;
    // Rows 959 and 960 show the inch value stepping from 272 to 273 as the count reaches the
    // maximum of 960.
    QTest::newRow("960 uses the larger inch factor") << 960 << 20.0 << 692 << 273;
}

void TestDelayUnits::conversions()
{
    QFETCH(int, samples);
    QFETCH(double, ms);
    QFETCH(int, cm);
    QFETCH(int, inch);
    // Exact: the ms value must equal the three-decimal number users type.
    QCOMPARE(delaySamplesToMs(samples), ms);
    QCOMPARE(delaySamplesToCm(samples), cm);
    QCOMPARE(delaySamplesToInch(samples), inch);
    // delayConvert must agree with the three per-unit functions: unit 0 gives the ms value, and
    // units 1 and 2 give the cm and inch integers as doubles.
    QCOMPARE(delayConvert(samples, 0), ms);
    QCOMPARE(delayConvert(samples, 1), double(cm));
    QCOMPARE(delayConvert(samples, 2), double(inch));
}

void TestDelayUnits::entry_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("unit");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<int>("samples");

    // Each row gives the typed text, the unit, whether delayFromText accepts it and the sample
    // count left in the output. Values past the range clamp to 0 or 960 and are still accepted.
    // Rejected text leaves the output at the 777 set beforehand. For example, "1.02" ms yields 48
    // and "1.021" yields 49, matching the 48 and 49 conversion rows.
    QTest::newRow("1.021 ms") << "1.021" << 0 << true << 49;
    QTest::newRow("1.02 ms") << "1.02" << 0 << true << 48;
    QTest::newRow("25 ms above the maximum") << "25" << 0 << true << 960;
    QTest::newRow("20 ms") << "20.000" << 0 << true << 960;
    QTest::newRow("negative ms") << "-3" << 0 << true << 0;
    QTest::newRow("35 cm") << "35" << 1 << true << 49;
    QTest::newRow("1 cm") << "1" << 1 << true << 2;
    QTest::newRow("0 cm") << "0" << 1 << true << 0;
    QTest::newRow("692 cm") << "692" << 1 << true << 960;
    QTest::newRow("691 cm") << "691" << 1 << true << 959;
    QTest::newRow("272.5 inch") << "272.5" << 2 << true << 959;
    QTest::newRow("273 inch") << "273" << 2 << true << 960;
    QTest::newRow("spaces around") << " 1.021 " << 0 << true << 49;
    QTest::newRow("not a number") << "abc" << 0 << false << 777;
    QTest::newRow("empty") << "" << 1 << false << 777;
    QTest::newRow("trailing junk") << "12cm" << 1 << false << 777;
    QTest::newRow("infinity") << "inf" << 0 << false << 777;
    QTest::newRow("unknown unit") << "10" << 3 << false << 777;
}

void TestDelayUnits::entry()
{
    QFETCH(QString, text);
    QFETCH(int, unit);
    QFETCH(bool, accepted);
    QFETCH(int, samples);

    // 777 is not the result of any accepted row, so a rejected entry that still wrote the output
    // would show up.
    quint16 result = 777;
    QCOMPARE(delayFromText(text, unit, result), accepted);
    QCOMPARE(int(result), samples);
}

void TestDelayUnits::everySampleCountSurvivesTheRoundTrip_data()
{
    QTest::addColumn<int>("unit");
    QTest::newRow("ms") << 0;
    QTest::newRow("cm") << 1;
    QTest::newRow("inch") << 2;
}

// What is shown for a delay, typed back in, must show the same again.
void TestDelayUnits::everySampleCountSurvivesTheRoundTrip()
{
    QFETCH(int, unit);
    // Formats a count the way it is shown: ms with three decimals, cm and inch as the truncated
    // integer from delayConvert.
    auto shown = [unit](int s) {
        return unit == 0 ? QString::number(delaySamplesToMs(s), 'f', 3)
                         : QString::number(int(delayConvert(s, unit)));
    };
    double previous = -1;
    for (int s = 0; s <= 960; ++s) {
        const double v = delayConvert(s, unit);
        // The shown value must never go down as the count rises.
        QVERIFY2(v >= previous, qPrintable(QString("decreases at %1").arg(s)));
        previous = v;

        const QString text = shown(s);
        // 0xffff is above the 960 limit, so a successful parse that leaves the value untouched
        // fails the next check.
        quint16 back = 0xffff;
        QVERIFY(delayFromText(text, unit, back));
        QVERIFY2(back <= 960, qPrintable(text));
        // Neighbouring counts can show the same text (1 and 2 both show 1 cm), so parsing may land
        // on another count; only the shown text is compared.
        QCOMPARE(shown(back), text);
    }
}

void TestDelayUnits::unknownUnit()
{
    // Unit codes outside 0..2, including negative ones, convert to 0.0.
    QCOMPARE(delayConvert(480, 3), 0.0);
    QCOMPARE(delayConvert(480, -1), 0.0);
}

QTEST_GUILESS_MAIN(TestDelayUnits)
#include "tst_delayunits.moc"
