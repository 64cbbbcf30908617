// Delay and limiter edits of the working set: group rule and limiter ranges.
#include "device/edits/DelayEdits.h"
#include "device/model/MacModel.h"

#include <QtTest>
#include <cstring>

// Lets QVector<int> serve as a data column for QFETCH.
Q_DECLARE_METATYPE(QVector<int>)

namespace {

// The stored delay of output ch in samples, read from the working set.
quint16 delayOf(int ch) { return gMac.workSet.output[ch].u16(OutParam::Delay); }

} // namespace

class TestDelayEdits : public QObject {
    Q_OBJECT

private slots:
    // Runs before each test function: a fresh model, all output records zeroed and no delay
    // groups, so no data row inherits state from the one before.
    void init()
    {
        initMacInfo();
        std::memset(gMac.workSet.output, 0, sizeof gMac.workSet.output);
        clearDelayGroups();
    }

    // groups: delay group of outputs 0..7; delays: start delays; action on
    // output 0: "set N", "up", "down"; after: every output's delay.
    void groupRule_data()
    {
        QTest::addColumn<QVector<int>>("groups");
        QTest::addColumn<QVector<int>>("delays");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QVector<int>>("after");
        // Group 0 means no group.
        const QVector<int> none(8, 0);
        QTest::newRow("no group moves only itself")
            << none << QVector<int>{100, 50, 0, 0, 0, 0, 0, 0} << "set 90"
            << QVector<int>{90, 50, 0, 0, 0, 0, 0, 0};
        // Output 0 goes from 100 to 90, a change of -10; the other members of group 2 (outputs 1,
        // 3, 7) move by -10: 50 to 40, 4 to 0 (clamped), 960 to 950, while outputs 2 and 4 in
        // other groups stay.
        QTest::newRow("slider 100 to 90 moves the group down, none below 0")
            << QVector<int>{2, 2, 1, 2, 0, 0, 0, 2} << QVector<int>{100, 50, 300, 4, 7, 0, 0, 960}
            << "set 90" << QVector<int>{90, 40, 300, 0, 7, 0, 0, 950};
        // A change of +10: 955 is clamped at 960 and 100 becomes 110; output 1, which has no
        // group, stays at 10.
        QTest::newRow("moving up clamps members at the maximum")
            << QVector<int>{3, 0, 3, 0, 0, 0, 0, 3} << QVector<int>{10, 10, 955, 0, 0, 0, 0, 100}
            << "set 20" << QVector<int>{20, 10, 960, 0, 0, 0, 0, 110};
        // 5000 is stored as the maximum 960, so the change is only +10 and output 1 goes from 100
        // to 110.
        QTest::newRow("entry above the maximum moves by the change made")
            << QVector<int>{1, 1, 0, 0, 0, 0, 0, 0} << QVector<int>{950, 100, 0, 0, 0, 0, 0, 0}
            << "set 5000" << QVector<int>{960, 110, 0, 0, 0, 0, 0, 0};
        // At 960 a step up changes nothing, so the other member does not move either.
        QTest::newRow("step up at the maximum leaves the group")
            << QVector<int>{4, 4, 0, 0, 0, 0, 0, 0} << QVector<int>{960, 500, 0, 0, 0, 0, 0, 0}
            << "up" << QVector<int>{960, 500, 0, 0, 0, 0, 0, 0};
        // 959 to 960 is a change of +1: 500 becomes 501, and the member already at 960 stays
        // there.
        QTest::newRow("step up one below the maximum moves all, none beyond it")
            << QVector<int>{4, 4, 4, 0, 0, 0, 0, 0} << QVector<int>{959, 500, 960, 0, 0, 0, 0, 0}
            << "up" << QVector<int>{960, 501, 960, 0, 0, 0, 0, 0};
        // At 0 a step down makes no change, so the member at 30 stays.
        QTest::newRow("step down at 0 leaves the group")
            << QVector<int>{5, 5, 0, 0, 0, 0, 0, 0} << QVector<int>{0, 30, 0, 0, 0, 0, 0, 0}
            << "down" << QVector<int>{0, 30, 0, 0, 0, 0, 0, 0};
        // 10 to 9 is a change of -1: the member at 3 becomes 2 and the member at 0 stays at 0.
        QTest::newRow("step down clamps members at 0")
            << QVector<int>{5, 5, 5, 0, 0, 0, 0, 0} << QVector<int>{10, 0, 3, 0, 0, 0, 0, 0}
            << "down" << QVector<int>{9, 0, 2, 0, 0, 0, 0, 0};
        // Typing 0 ms over 200 is a change of -200, so output 6 goes from 500 to 300.
        QTest::newRow("typed 0 ms pulls the group down by the whole delay")
            << QVector<int>{1, 0, 0, 0, 0, 0, 1, 0} << QVector<int>{200, 0, 0, 0, 0, 0, 500, 0}
            << "ms 0" << QVector<int>{0, 0, 0, 0, 0, 0, 300, 0};
        // 0 inch is stored as 1 sample, not 0, so the change is from 200 to 1, -199, and output 1
        // goes from 300 to 101.
        QTest::newRow("typed inch 0 searches to 1 sample")
            << QVector<int>{1, 1, 0, 0, 0, 0, 0, 0} << QVector<int>{200, 300, 0, 0, 0, 0, 0, 0}
            << "inch 0" << QVector<int>{1, 101, 0, 0, 0, 0, 0, 0};
        // A stray delay above the maximum counts as the maximum it is shown as.
        QTest::newRow("step down from a stray delay moves the group by one")
            << QVector<int>{2, 2, 0, 0, 0, 0, 0, 0} << QVector<int>{5000, 300, 0, 0, 0, 0, 0, 0}
            << "down" << QVector<int>{959, 299, 0, 0, 0, 0, 0, 0};
        // Setting 950 over a stray 5000 is measured from 960, a change of -10, so 300 becomes 290.
        QTest::newRow("set below a stray delay moves the group from the maximum")
            << QVector<int>{2, 2, 0, 0, 0, 0, 0, 0} << QVector<int>{5000, 300, 0, 0, 0, 0, 0, 0}
            << "set 950" << QVector<int>{950, 290, 0, 0, 0, 0, 0, 0};
    }
    void groupRule()
    {
        QFETCH(QVector<int>, groups);
        QFETCH(QVector<int>, delays);
        QFETCH(QString, action);
        QFETCH(QVector<int>, after);
        // Only outputs 0 to 7 are filled from the row.
        for (int i = 0; i < 8; ++i) {
            gMac.outDelayGroup[i] = quint16(groups[i]);
            gMac.workSet.output[i].setU16(OutParam::Delay, quint16(delays[i]));
        }
        // Beyond OutMaxCh nothing moves, even in the same group.
        gMac.outDelayGroup[9] = gMac.outDelayGroup[0];
        // Output 9 shares output 0's group and starts at 400; it must still read 400 at the end.
        gMac.workSet.output[9].setU16(OutParam::Delay, 400);

        const QStringList a = action.split(' ');
        // Any action other than set, up or down names a unit for enterOutDelay: ms gives 0, cm
        // gives 1, anything else gives 2.
        if (a[0] == "set")
            setOutDelay(0, a[1].toInt());
        else if (a[0] == "up")
            stepOutDelay(0, true);
        else if (a[0] == "down")
            stepOutDelay(0, false);
        else
            QVERIFY(enterOutDelay(0, a[0] == "ms" ? 0 : a[0] == "cm" ? 1 : 2, a[1]));

        QVector<int> got;
        for (int i = 0; i < 8; ++i)
            got << delayOf(i);
        QCOMPARE(got, after);
        QCOMPARE(int(delayOf(9)), 400);
    }

    // toggleDelayGroup gives an output a group, or clears it when the output already has that
    // group; sameDelayGroup is false for output 3 against itself even while it has a group.
    void groupToggle()
    {
        toggleDelayGroup(3, 2);
        QCOMPARE(outDelayGroupOf(3), 2);
        QVERIFY(sameDelayGroup(3, 3) == false);
        toggleDelayGroup(5, 2);
        QVERIFY(sameDelayGroup(5, 3));
        toggleDelayGroup(3, 2);
        QCOMPARE(outDelayGroupOf(3), 0);
        QVERIFY(!sameDelayGroup(5, 3));
        // Group 6 is refused, and outputs -1 and 40 are ignored; outDelayGroupOf returns 0 for the
        // out-of-range output 40.
        toggleDelayGroup(3, 6); // no such group
        toggleDelayGroup(-1, 1);
        toggleDelayGroup(40, 1);
        QCOMPARE(outDelayGroupOf(3), 0);
        QCOMPARE(outDelayGroupOf(40), 0);
    }

    // kind 0 threshold, 1 release, 2 attack; action "slider N", "enter T",
    // "up", "down"; start: stored value; stored: the value afterwards.
    void limiterRanges_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("start");
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("stored");
        // shown is the value limiterShown reports for the stored value.
        QTest::addColumn<int>("shown");

        QTest::newRow("threshold slider 0") << 0 << 50 << "slider 0" << 0 << 0;
        QTest::newRow("threshold slider 145") << 0 << 50 << "slider 145" << 145 << 145;
        // Entered text is clamped to the threshold range 0 to 145, so 300 is stored as 145.
        QTest::newRow("threshold enter 300") << 0 << 50 << "enter 300" << 145 << 145;
        QTest::newRow("threshold enter 0") << 0 << 50 << "enter 0" << 0 << 0;
        // Text with a non-digit such as a degree sign is refused, and the stored value is kept.
        QTest::newRow("threshold enter degree sign keeps") << 0 << 50 << "enter 1°" << 50 << 50;
        QTest::newRow("threshold up at 145") << 0 << 145 << "up" << 145 << 145;
        QTest::newRow("threshold down at 0") << 0 << 0 << "down" << 0 << 0;
        // From above the range, both step directions land on the top of the range, 145.
        QTest::newRow("threshold above range steps up to 145") << 0 << 200 << "up" << 145 << 145;
        QTest::newRow("threshold above range steps down to 145")
            << 0 << 200 << "down" << 145 << 145;
        // Release and attack range from 1 to 256; a 0 from the slider or the entry is stored as 1.
        QTest::newRow("release slider 0 stores 1") << 1 << 50 << "slider 0" << 1 << 1;
        QTest::newRow("release slider 256") << 1 << 50 << "slider 256" << 256 << 256;
        QTest::newRow("release enter 0") << 1 << 50 << "enter 0" << 1 << 1;
        QTest::newRow("release enter 999") << 1 << 50 << "enter 999" << 256 << 256;
        // Empty text is refused.
        QTest::newRow("release empty keeps") << 1 << 50 << "enter " << 50 << 50;
        QTest::newRow("release down at 1") << 1 << 1 << "down" << 1 << 1;
        // A stored 0 stays 0 when nothing is done but is shown as 1, and steps count from 1: up
        // gives 2, down gives 1.
        QTest::newRow("release stored 0 reads 1") << 1 << 0 << "none" << 0 << 1;
        QTest::newRow("release stored 0 steps up from 1") << 1 << 0 << "up" << 2 << 2;
        QTest::newRow("release above range steps down to 256") << 1 << 300 << "down" << 256 << 256;
        QTest::newRow("attack enter 300") << 2 << 50 << "enter 300" << 256 << 256;
        QTest::newRow("attack up at 256") << 2 << 256 << "up" << 256 << 256;
        QTest::newRow("attack slider 0 stores 1") << 2 << 9 << "slider 0" << 1 << 1;
        QTest::newRow("attack stored 0 steps down to 1") << 2 << 0 << "down" << 1 << 1;
        // Without an action, an attack above the range is neither clamped when stored nor changed
        // when shown.
        QTest::newRow("attack above range shown unchanged") << 2 << 400 << "none" << 400 << 400;
    }
    void limiterRanges()
    {
        QFETCH(int, kind);
        QFETCH(int, start);
        QFETCH(QString, action);
        QFETCH(int, stored);
        QFETCH(int, shown);
        const Limiter k = Limiter(kind);
        // Byte offset of each kind inside the param block, indexed by kind.
        const int offset[3] = {OutParam::Threshold, OutParam::Release, OutParam::Attack};
        OutputChannel &o = gMac.workSet.output[3];
        // The other limiter fields are set to 77, so an edit that lands in the wrong field shows
        // up in the memcmp.
        o.setU16(OutParam::Attack, 77);
        o.setU16(OutParam::Release, 77);
        // The threshold is one byte; release and attack are 16-bit values.
        o.param[OutParam::Threshold] = 77;
        if (k == Limiter::Threshold)
            o.param[offset[kind]] = quint8(start);
        else
            o.setU16(offset[kind], quint16(start));
        // A copy of the whole record, compared byte for byte at the end.
        const OutputChannel before = o;

        const int space = action.indexOf(' ');
        const QString verb = action.left(space);
        const QString arg = space < 0 ? QString() : action.mid(space + 1);
        if (verb == "slider")
            setLimiterFromSlider(3, k, arg.toInt());
        else if (verb == "enter")
            enterLimiter(3, k, arg);
        else if (verb == "up" || verb == "down")
            stepLimiter(3, k, verb == "up");

        // readDelayStrip reports the stored limiter values indexed by kind.
        const DelayStripView v = readDelayStrip(3);
        QCOMPARE(v.limiter[kind], stored);
        QCOMPARE(limiterShown(k, v.limiter[kind]), shown);
        // Only the limiter field itself changed.
        OutputChannel expect = before;
        if (k == Limiter::Threshold)
            expect.param[offset[kind]] = quint8(stored);
        else
            expect.setU16(offset[kind], quint16(stored));
        // memcmp over the whole struct also catches writes to any other param byte of output 3.
        QCOMPARE(std::memcmp(&expect, &o, sizeof o), 0);
    }

    // Toggling treats any non-zero byte as on: 7 and 9 both become 0, then 0 becomes 1.
    void muteAndPolarity()
    {
        OutputChannel &o = gMac.workSet.output[2];
        o.param[OutParam::On] = 7;
        o.param[OutParam::Polarity] = 9;
        toggleOutMute(2);
        toggleOutPolarity(2);
        QCOMPARE(int(o.param[OutParam::On]), 0);
        QCOMPARE(int(o.param[OutParam::Polarity]), 0);
        toggleOutMute(2);
        toggleOutPolarity(2);
        QCOMPARE(int(o.param[OutParam::On]), 1);
        QCOMPARE(int(o.param[OutParam::Polarity]), 1);
    }

    // Indexes from callers are checked before any array is touched.
    void outOfRangeOutputs()
    {
        // Snapshot of all output records; it must be unchanged after every refused call.
        const QByteArray before(reinterpret_cast<const char *>(&gMac.workSet.output),
                                sizeof gMac.workSet.output);
        // Each of -1, 16, 255 and 70000 lies outside the output records; every call must return
        // its refusal value and write nothing.
        for (int ch : {-1, 16, 255, 70000}) {
            // setOutDelay returns 0 for an output it refuses.
            QCOMPARE(int(setOutDelay(ch, 10)), 0);
            stepOutDelay(ch, true);
            QVERIFY(!enterOutDelay(ch, 0, "1"));
            toggleOutMute(ch);
            toggleOutPolarity(ch);
            setLimiterFromSlider(ch, Limiter::Release, 5);
            QVERIFY(!enterLimiter(ch, Limiter::Attack, "5"));
            stepLimiter(ch, Limiter::Threshold, true);
            QVERIFY(!readDelayStrip(ch).valid);
            QVERIFY(!outLedLit(ch));
            // outMuteByte reports 1 for an output it refuses.
            QCOMPARE(int(outMuteByte(ch)), 1);
        }
        // Index 7 is the last lamp that can light; 8 reads as unlit through both outLedLit and
        // readDelayStrip.
        gMac.outLed[7] = 1;
        QVERIFY(outLedLit(7));
        QVERIFY(!outLedLit(8));
        QVERIFY(!readDelayStrip(8).led);
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(&gMac.workSet.output),
                            sizeof gMac.workSet.output),
                 before);
    }
};

QTEST_GUILESS_MAIN(TestDelayEdits)
#include "tst_delayedits.moc"
