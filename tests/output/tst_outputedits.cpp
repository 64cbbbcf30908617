// Named output edits: typed volumes, delays and frequencies, steps, the link
// copy and the configuration reset, on the working set.
#include "device/model/MacModel.h"
#include "device/edits/OutputEdits.h"
#include "device/edits/SpeakerTypes.h"

#include <QtTest>
#include <cstring>

namespace {

// Reference into the working set; edits through it change gMac directly.
OutputChannel &out(int ch) { return gMac.workSet.output[ch]; }

// Every byte of output ch set to a pattern of its own.
void pattern(int ch, quint8 seed)
{
    // 296 bytes cover the whole record: 248 band bytes and then 48 parameter bytes; the quint8
    // cast wraps seed + i * 7 modulo 256.
    quint8 *b = out(ch).bytes();
    for (int i = 0; i < 296; ++i)
        b[i] = quint8(seed + i * 7);
}

void setCrossover(int ch, int hp, int lp)
{
    // Writes both crossover frequencies as u16 parameters.
    out(ch).setU16(OutParam::HpFreq, quint16(hp));
    out(ch).setU16(OutParam::LpFreq, quint16(lp));
}

} // namespace

class TestOutputEdits : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        initMacData();
        // Link flags are cleared so that copies and volume shifts happen only where a test turns
        // them on.
        gMac.outLinkOn = 0;
        std::memset(gMac.outVolLink, 0, sizeof gMac.outVolLink);
    }

    // Raw volume is tenths of a dB above -60: -12.1 dB is (60 - 12.1) * 10 = 479, 0 dB is 600, and
    // values outside -60..0 are clamped.
    void typedVolume_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("raw");
        QTest::addColumn<QString>("shown");
        QTest::newRow("tenth") << "-12.1" << true << 479 << "-12.1dB";
        // -12.15 gives 478, which is -12.2 dB: the extra hundredth moves it down to the next lower
        // tenth.
        QTest::newRow("hundredth rounds down") << "-12.15" << true << 478 << "-12.2dB";
        QTest::newRow("with unit") << "-12.5dB" << true << 475 << "-12.5dB";
        QTest::newRow("below -60") << "-70dB" << true << 0 << "-60.0dB";
        QTest::newRow("above 0") << "5" << true << 600 << "0.0dB";
        QTest::newRow("zero") << "0" << true << 600 << "0.0dB";
        QTest::newRow("limit") << "-60.0dB" << true << 0 << "-60.0dB";
        QTest::newRow("small cut") << "-0.05" << true << 599 << "-0.1dB";
        // Text that is not a number, even with a unit, is rejected and the result value is not
        // checked.
        QTest::newRow("two minus") << "--3" << false << 0 << "";
        QTest::newRow("lone point") << "." << false << 0 << "";
        QTest::newRow("unit only") << "dB" << false << 0 << "";
        QTest::newRow("empty") << "" << false << 0 << "";
    }

    void typedVolume()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(int, raw);
        QFETCH(QString, shown);
        int got = -1;
        // volumeFromText returns false on bad text; volumeText turns the raw value back into
        // one-decimal text with dB.
        QCOMPARE(OutputEdits::volumeFromText(text, got), ok);
        if (ok) {
            QCOMPARE(got, raw);
            QCOMPARE(OutputEdits::volumeText(got), shown);
        }
    }

    // Delays are stored in samples, 48 per ms: 1 ms is 48, and the 960-sample limit is 20 ms, 692
    // cm or 273 inches; unit 0 is ms, 1 cm and 2 inches.
    void typedDelay_data()
    {
        QTest::addColumn<int>("unit");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("samples");
        QTest::addColumn<QString>("shown");
        QTest::newRow("ms 1") << 0 << "1.0" << true << 48 << "1.000";
        QTest::newRow("ms above max") << 0 << "25" << true << 960 << "20.000";
        QTest::newRow("ms zero") << 0 << "0" << true << 0 << "0.000";
        // 0.03 ms rounds to one sample, shown back as 0.021 ms since one sample is 1/48 ms.
        QTest::newRow("ms between samples") << 0 << "0.03" << true << 1 << "0.021";
        QTest::newRow("cm 1") << 1 << "1" << true << 2 << "1";
        QTest::newRow("cm 0") << 1 << "0" << true << 0 << "0";
        QTest::newRow("cm max") << 1 << "692" << true << 960 << "692";
        QTest::newRow("inch max") << 2 << "273" << true << 960 << "273";
        // 272 inches falls one sample short of the limit, at 959.
        QTest::newRow("inch 272") << 2 << "272" << true << 959 << "272";
        QTest::newRow("empty") << 0 << "" << false << 0 << "";
        QTest::newRow("lone point") << 1 << "." << false << 0 << "";
    }

    void typedDelay()
    {
        QFETCH(int, unit);
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(int, samples);
        QFETCH(QString, shown);
        int got = -1;
        QCOMPARE(OutputEdits::delayFromText(text, unit, got), ok);
        if (ok) {
            QCOMPARE(got, samples);
            QCOMPARE(OutputEdits::delayText(got, unit), shown);
        }
    }

    // Typed frequencies: digits only, clamped to 20..20000, HP never above LP.
    void typedFrequency_data()
    {
        QTest::addColumn<bool>("highPass");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("hp");
        QTest::addColumn<int>("lp");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("stored");
        QTest::newRow("hp below range") << true << "5" << 100 << 20000 << true << 20;
        QTest::newRow("hp above range") << true << "9999999" << 100 << 20000 << true << 20000;
        QTest::newRow("hp above range, lp lower")
            << true << "9999999" << 100 << 8000 << true << 8000;
        QTest::newRow("hp above lp") << true << "5000" << 100 << 1000 << true << 1000;
        QTest::newRow("hp equal lp") << true << "1000" << 100 << 1000 << true << 1000;
        QTest::newRow("lp below hp") << false << "200" << 1000 << 20000 << true << 1000;
        // Letters are dropped and the digits kept in order, so "8H0z" reads as 80.
        QTest::newRow("lp with unit letters") << false << "8H0z" << 20 << 20000 << true << 80;
        // With no digits, parsing fails and HP keeps its 100.
        QTest::newRow("letters only") << true << "Hz" << 100 << 20000 << false << 100;
        // With the LP byte at 0, an HP of 300 is stored as 20, the bottom of the range.
        QTest::newRow("hp stray lp byte") << true << "300" << 100 << 0 << true << 20;
    }

    void typedFrequency()
    {
        QFETCH(bool, highPass);
        QFETCH(QString, text);
        QFETCH(int, hp);
        QFETCH(int, lp);
        QFETCH(bool, ok);
        QFETCH(int, stored);
        setCrossover(4, hp, lp);
        int f = 0;
        // The stored value is what setHpFreq or setLpFreq returns, and crossover(4) must read the
        // same value back; freqText appends Hz.
        QCOMPARE(OutputEdits::freqFromText(text, f), ok);
        if (ok)
            QCOMPARE(highPass ? OutputEdits::setHpFreq(4, f) : OutputEdits::setLpFreq(4, f),
                     stored);
        const OutputEdits::Crossover c = OutputEdits::crossover(4);
        QCOMPARE(highPass ? c.hpFreq : c.lpFreq, stored);
        QCOMPARE(OutputEdits::freqText(stored), QString::number(stored) + "Hz");
    }

    // Steps walk the frequency grid; the position moves even while the value
    // is held at the other filter.
    void steppedFrequency_data()
    {
        QTest::addColumn<bool>("highPass");
        QTest::addColumn<int>("hp");
        QTest::addColumn<int>("lp");
        QTest::addColumn<int>("pos");
        QTest::addColumn<QString>("keys"); // u = up, d = down
        QTest::addColumn<QList<int>>("values");
        QTest::addColumn<int>("endPos");
        QTest::newRow("grid start cuts to 20")
            << true << 20 << 20000 << 0 << "uuu" << QList<int>{20, 20, 21} << 3;
        QTest::newRow("down at start") << true << 20 << 20000 << 0 << "d" << QList<int>{20} << 0;
        QTest::newRow("up at end")
            << false << 20 << 20000 << 240 << "u" << QList<int>{20000} << 240;
        // HP at 600 under LP at 630: three steps up move the position to 122 while the value stays
        // 630, and two steps down bring it back to 120, still at 630.
        QTest::newRow("hp held at lp")
            << true << 600 << 630 << 119 << "uuudd" << QList<int>{630, 630, 630, 630, 630} << 120;
        QTest::newRow("lp held at hp")
            << false << 630 << 700 << 121 << "ddd" << QList<int>{630, 630, 630} << 118;
        // A negative position is treated as the start: one step up gives 20 at position 1.
        QTest::newRow("position never set")
            << true << 20 << 20000 << -5 << "u" << QList<int>{20} << 1;
    }

    void steppedFrequency()
    {
        QFETCH(bool, highPass);
        QFETCH(int, hp);
        QFETCH(int, lp);
        QFETCH(int, pos);
        QFETCH(QString, keys);
        QFETCH(QList<int>, values);
        QFETCH(int, endPos);
        setCrossover(1, hp, lp);
        QList<int> got;
        // pos is passed by reference and moved by each step; each call returns the frequency then
        // stored.
        for (const QChar k : keys) {
            const bool up = k == 'u';
            got << (highPass ? OutputEdits::stepHpFreq(1, pos, up)
                             : OutputEdits::stepLpFreq(1, pos, up));
        }
        QCOMPARE(got, values);
        QCOMPARE(pos, endPos);
    }

    void gridPositions()
    {
        // The grid has 241 positions, 0..240, with 630 Hz in the middle; frequencies above 20000
        // map to the last position, and positions past 240 read as 20.
        QCOMPARE(OutputEdits::freqToIndex(20), 0);
        QCOMPARE(OutputEdits::freqToIndex(630), 120);
        QCOMPARE(OutputEdits::freqToIndex(20000), 240);
        QCOMPARE(OutputEdits::freqToIndex(30000), 240);
        QCOMPARE(OutputEdits::indexToFreq(1), 20);
        QCOMPARE(OutputEdits::indexToFreq(240), 20000);
        QCOMPARE(OutputEdits::indexToFreq(241), 20);
    }

    // The copy to a linked partner takes the 31 bands and p+8..p+15 and
    // nothing else; the source and every other output stay as they were.
    void linkCopyTouchesBandsAndCrossoverOnly()
    {
        // Each output gets its own seed, so a copy from the wrong output would show.
        for (int ch = 0; ch < 16; ++ch)
            pattern(ch, quint8(ch * 31));
        QByteArray before[16];
        for (int ch = 0; ch < 16; ++ch)
            before[ch] = QByteArray(reinterpret_cast<const char *>(out(ch).bytes()), 296);

        // With outLinkOn clear nothing is copied.
        OutputEdits::copyToLinkedPartner(2);
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(out(3).bytes()), 296),
                 before[3]); // link off

        gMac.outLinkOn = 1;
        // An even output, 2, copies onto the next one, 3.
        OutputEdits::copyToLinkedPartner(2);
        const quint8 *dst = out(3).bytes();
        const quint8 *src = out(2).bytes();
        for (int i = 0; i < 296; ++i) {
            // Copied bytes: the 248 band bytes (31 bands) and parameters p+8..p+15; p+0..p+7 and
            // p+16..p+47 keep output 3's old values.
            const bool copied = i < 248 || (i >= 248 + 8 && i < 248 + 16);
            const quint8 expected = copied ? src[i] : quint8(before[3].at(i));
            QVERIFY2(dst[i] == expected, qPrintable(QString("byte %1").arg(i)));
        }
        for (int ch = 0; ch < 16; ++ch)
            if (ch != 3)
                QCOMPARE(QByteArray(reinterpret_cast<const char *>(out(ch).bytes()), 296),
                         before[ch]);

        // An odd output copies onto the one before it.
        OutputEdits::copyToLinkedPartner(5);
        QCOMPARE(std::memcmp(out(4).band, out(5).band, sizeof out(4).band), 0);
    }

    void syncedVolumes()
    {
        // Volume-link flags on outputs 1, 2, 3 and 9.
        gMac.outVolLink[1] = gMac.outVolLink[2] = gMac.outVolLink[3] = gMac.outVolLink[9] = 1;
        out(2).setU16(OutParam::Volume, 590);
        out(3).setU16(OutParam::Volume, 10);
        out(4).setU16(OutParam::Volume, 300);
        out(9).setU16(OutParam::Volume, 300);
        // Shifting from output 1 by +20 moves every other flagged output in use: 590 becomes 610,
        // clamped to 600, and 10 becomes 30.
        OutputEdits::shiftSyncedVolumes(1, 20);
        QCOMPARE(int(out(2).u16(OutParam::Volume)), 600);
        QCOMPARE(int(out(3).u16(OutParam::Volume)), 30);
        QCOMPARE(int(out(4).u16(OutParam::Volume)), 300); // not synced
        QCOMPARE(int(out(9).u16(OutParam::Volume)), 300); // beyond the outputs in use
        OutputEdits::shiftSyncedVolumes(4, -50);          // output 4 itself not synced
        QCOMPARE(int(out(3).u16(OutParam::Volume)), 30);
    }

    void speakerPairsLinkAndCopy_data()
    {
        QTest::addColumn<int>("direction");
        QTest::newRow("left onto right") << 0;
        QTest::newRow("right onto left") << 1;
    }

    void speakerPairsLinkAndCopy()
    {
        QFETCH(int, direction);
        // Speaker type bytes of the first record, one for each of outputs 0..7.
        std::memset(gMac.workSet.speakerTypeRec1, 0, 8);
        gMac.workSet.speakerTypeRec1[0] = 1;  // FL treble
        gMac.workSet.speakerTypeRec1[2] = 6;  // FR treble
        gMac.workSet.speakerTypeRec1[4] = 31; // subwoofer, no partner
        // Output 4 starts linked to output 7, to show that an output with no partner type keeps
        // its entry.
        gMac.linkArr[4] = {7, 1};
        pattern(0, 10);
        pattern(2, 90);
        // Copies taken before pairing, to compare the destination with its source's earlier bytes.
        const OutputChannel left = out(0);
        const OutputChannel right = out(2);
        // Types 1 and 6 pair outputs 0 and 2 in both directions and mark both of them linked.
        OutputEdits::pairOutputsBySpeakerType();
        QCOMPARE(gMac.linkArr[0].partner, 2);
        QCOMPARE(int(gMac.linkArr[0].linked), 1);
        QCOMPARE(gMac.linkArr[2].partner, 0);
        QCOMPARE(int(gMac.linkArr[2].linked), 1);
        QCOMPARE(gMac.linkArr[4].partner, 7); // no partner type held: kept
        QCOMPARE(OutputEdits::copySpeakerPairs(direction), 2);
        const OutputChannel &from = direction == 0 ? left : right;
        const OutputChannel &to = direction == 0 ? out(2) : out(0);
        // The destination takes the source's bands and crossover bytes p+8..p+15 but keeps its own
        // param[0].
        QCOMPARE(std::memcmp(to.band, from.band, sizeof to.band), 0);
        QCOMPARE(std::memcmp(to.param + 8, from.param + 8, 8), 0);
        QCOMPARE(to.param[0], (direction == 0 ? right : left).param[0]);
    }

    void resetClearsTypesAndCrossoversInUse()
    {
        for (int ch = 0; ch < 16; ++ch)
            pattern(ch, quint8(ch));
        // All eight type bytes of both records are non-zero before the reset.
        std::memset(gMac.workSet.speakerTypeRec1, 5, 8);
        std::memset(gMac.workSet.speakerTypeRec2, 7, 8);
        const OutputChannel keep9 = out(9);
        const OutputChannel before3 = out(3);
        OutputEdits::resetOutputConfig();
        for (int i = 0; i < 8; ++i) {
            QCOMPARE(int(gMac.workSet.speakerTypeRec1[i]), 0);
            QCOMPARE(int(gMac.workSet.speakerTypeRec2[i]), 0);
        }
        // Output 3 is in use and gets a flat crossover: HP at 20 Hz, LP at 20000 Hz, with all
        // types and slopes 0.
        const OutputEdits::Crossover c = OutputEdits::crossover(3);
        QCOMPARE(c.hpFreq, 20);
        QCOMPARE(c.lpFreq, 20000);
        QCOMPARE(c.hpType + c.hpSlope + c.lpType + c.lpSlope, 0);
        // The first 256 bytes (bands and p+0..p+7) and bytes p+16..p+47 stay unchanged; only the
        // crossover bytes are reset.
        QCOMPARE(std::memcmp(out(3).bytes(), before3.bytes(), 256), 0);
        QCOMPARE(std::memcmp(out(3).param + 16, before3.param + 16, 32), 0);
        // Output 9 is not in use and keeps every byte.
        QCOMPARE(std::memcmp(out(9).bytes(), keep9.bytes(), 296), 0);
    }

    void stepsStayInRange()
    {
        out(0).setU16(OutParam::Volume, 600);
        // At the top of the range, 600, a step up returns 0; at 0, a step down also returns 0.
        QCOMPARE(OutputEdits::stepVolume(0, true), 0);
        out(0).setU16(OutParam::Volume, 0);
        QCOMPARE(OutputEdits::stepVolume(0, false), 0);
        out(0).setU16(OutParam::Delay, 5000); // from a file
        // A stored delay of 5000, above the 960 limit, steps up to 960.
        QCOMPARE(OutputEdits::stepDelay(0, true), 960);
        out(0).setU16(OutParam::Release, 360);
        // The phase is held in the Release parameter; at 360 a step up stays at 360.
        QCOMPARE(OutputEdits::stepPhase(0, true), 360);
        int deg = 0;
        // A typed phase above 360 is clamped to 360, and a trailing degree sign makes the text
        // invalid.
        QVERIFY(OutputEdits::phaseFromText("400", deg));
        QCOMPARE(deg, 360);
        QVERIFY(!OutputEdits::phaseFromText(QString("90") + QChar(0xB0), deg));
    }
};

QTEST_GUILESS_MAIN(TestOutputEdits)
#include "tst_outputedits.moc"
