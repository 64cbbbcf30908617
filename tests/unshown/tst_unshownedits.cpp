// Steps of the output-settings rows and position entries starting from bytes
// outside their range: the step lands inside the range.
#include "device/model/MacModel.h"
#include "device/edits/SpeakerPositionEdits.h"

#include <QtTest>
#include <cstring>

namespace E = SpeakerPositionEdits;

namespace {

// Returns a reference into the global model's working set, so a write here is exactly what the
// edits under test read back.
OutputChannel &out(int ch) { return gMac.workSet.output[ch]; }

} // namespace

class TestUnshownEdits : public QObject {
    Q_OBJECT

private slots:
    // Runs before every data row. It clears all outputs and both speaker-type records so that a
    // type or value left by one row cannot steer the next.
    void init()
    {
        initMacInfo();
        std::memset(gMac.workSet.output, 0, sizeof gMac.workSet.output);
        std::memset(gMac.workSet.speakerTypeRec1, 0, sizeof gMac.workSet.speakerTypeRec1);
        std::memset(gMac.workSet.speakerTypeRec2, 0, sizeof gMac.workSet.speakerTypeRec2);
    }

    // The rows expect a step of 10 with 600 as the top. A stored word outside 0..600 is first
    // pulled to the nearer end: 700 down gives 600 - 10 = 590. 0xffff, read as negative, gives 0
    // and cannot go lower. 0xfff6 up gives 0 + 10 = 10.
    void rowVolumeStep_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<bool>("up");
        QTest::addColumn<int>("after");
        QTest::newRow("in range up") << 300 << true << 310;
        QTest::newRow("in range down") << 300 << false << 290;
        QTest::newRow("top stays") << 600 << true << 600;
        QTest::newRow("above the maximum down") << 700 << false << 590;
        QTest::newRow("word 0xffff down") << 0xffff << false << 0;
        // Shown as -61 dB: one notch up must not jump to full volume.
        QTest::newRow("negative word up") << 0xfff6 << true << 10;
    }
    void rowVolumeStep()
    {
        QFETCH(int, stored);
        QFETCH(bool, up);
        QFETCH(int, after);
        // Volume is stored as an unsigned 16-bit word, so the cast keeps values such as 0xfff6 bit
        // for bit.
        out(3).setU16(OutParam::Volume, quint16(stored));
        E::stepRowVolume(3, up);
        QCOMPARE(int(out(3).u16(OutParam::Volume)), after);
    }

    // Delay steps by 1 with 960 as the top. Unlike volume, 0xffff counts as above the maximum
    // here: it is pulled to 960, and one step down gives 959.
    void positionDelayStep_data()
    {
        QTest::addColumn<int>("pos");
        QTest::addColumn<int>("stored");
        QTest::addColumn<bool>("up");
        QTest::addColumn<int>("after");
        QTest::newRow("in range down") << 5 << 100 << false << 99;
        QTest::newRow("maximum up stays") << 5 << 960 << true << 960;
        QTest::newRow("word 0xffff down") << 5 << 0xffff << false << 959;
        QTest::newRow("above the maximum up") << 5 << 2000 << true << 960;
        // No position: the output without a type keeps its delay.
        QTest::newRow("position 0") << 0 << 100 << true << 100;
    }
    void positionDelayStep()
    {
        QFETCH(int, pos);
        QFETCH(int, stored);
        QFETCH(bool, up);
        QFETCH(int, after);
        // Puts type 5 on output 2, so the step for position 5 is expected to change output 2's
        // delay.
        gMac.workSet.speakerTypeRec1[2] = 5;
        out(2).setU16(OutParam::Delay, quint16(stored));
        out(0).setU16(OutParam::Delay, quint16(stored)); // an output without a type
        E::stepPositionDelay(pos, up);
        // Position 5 is checked on output 2. Any other position is checked on output 0, whose type
        // stays 0 from init().
        QCOMPARE(int(out(pos == 5 ? 2 : 0).u16(OutParam::Delay)), after);
    }
};

QTEST_GUILESS_MAIN(TestUnshownEdits)
#include "tst_unshownedits.moc"
