// Reference values of the EQ response model, computed here independently: the
// transfer functions are evaluated directly as complex polynomials in z^-1.
#include "device/model/MacModel.h"
#include "device/edits/EqEdits.h"
#include "device/model/InputChannel.h"
#include "device/model/OutputChannel.h"
#include "eq/EqCurveCalc.h"

#include <QtTest>
#include <cmath>
#include <complex>
#include <cstring>
#include <memory>

namespace {

using cd = std::complex<double>;

// Coefficients of one section, numerator b0..b2 over denominator a0..a2. A first-order section
// leaves b2 and a2 at zero, and {1,0,0,1,0,0} passes the signal unchanged.
struct Biquad {
    double b0, b1, b2, a0, a1, a2;
};

// Returns the magnitude in dB of one section at hz. The angle is w = 2π·hz/96000 rad per sample,
// z1 = e^(-jw) stands for z^-1, and H is the ratio of the two quadratics in z1. A unit section
// gives |H| = 1, which is 0 dB.
double biquadDb(const Biquad &q, double hz)
{
    const double w = hz * 6.2831852 / 96000.0;
    const cd z1 = std::exp(cd(0, -w));
    const cd h = (q.b0 + q.b1 * z1 + q.b2 * z1 * z1) / (q.a0 + q.a1 * z1 + q.a2 * z1 * z1);
    return 20.0 * std::log10(std::abs(h));
}

double refBandDb(double f0, int gainRaw, int qIndex, double hz)
{
    // 0.00006544985 is 6.2831852/96000 folded into one factor, so w0 is on the same scale as w in
    // biquadDb.
    const double w0 = f0 * 0.00006544985;
    // Example: Q index 95 gives a bandwidth term of 1.15, and index 0 gives 0.2.
    const double bw = qIndex / 100.0 + 0.2;
    // Raw gain 600 is 0 dB and each raw step is 0.1 dB; the amplitude factor is 10^(dB/40).
    // Example: 660 is +6 dB and gives a ≈ 1.413. 600 gives a = 1, so the numerator equals the
    // denominator and the band is flat.
    const double a = std::pow(10.0, ((gainRaw - 600) / 10.0) / 40.0);
    // alpha grows with the bandwidth term; the w0/sin(w0) factor stays near 1 at low frequencies
    // and grows as w0 nears π.
    const double alpha = std::sin(w0) * std::sinh(std::log(2.0) / 2 * bw * w0 / std::sin(w0));
    // Peaking section: alpha·a in the numerator and alpha/a in the denominator boost when a > 1
    // and cut when a < 1, with the extreme at f0.
    return biquadDb({1 + alpha * a, -2 * std::cos(w0), 1 - alpha * a, 1 + alpha / a,
                     -2 * std::cos(w0), 1 - alpha / a},
                    hz);
}

// Section coefficients and Bessel factors as the amplifier documents them.
const double kCoef[8][3][4] = {
    {{1.0}, {0.86206897}, {0.98222535}},
    {{1.0}, {0.86206897}, {0.70422535}},
    {{1.0, 0.70422535211}, {0.756, 0.72463768}, {1.0, 0.5}},
    {{0.70422535211, 0.70422535211}, {0.96153846, 0.61728395}, {0.92592593, 0.38167939}},
    {{1.0, 0.62, 0.62}, {0.6656, 0.8928571428, 0.54347826}, {1.0, 0.8064616129, 0.3086417953}},
    {{1.0, 0.5, 0.5},
     {0.980392156, 0.819672131, 0.490196},
     {0.96153846, 0.70422535211, 0.2590673575}},
    {{1.0, 0.453134315, 0.92592592593, 0.453134315},
     {0.5937, 0.943396226415, 0.757575757576, 0.4424778761},
     {1.0, 0.90909090909, 0.625, 0.2222222222}},
    {{0.92592592593, 0.373134315, 0.92592592593, 0.373134315},
     {0.98039216, 0.89285714, 0.70422535, 0.40650406},
     {0.98039216, 0.83333333, 0.55555556, 0.1953125}},
};
// Bessel high-pass design factor for each slope index, used only when useFactor is set. Example:
// slope 3 at 1000 Hz is computed at 1123 Hz.
const double kHiFactor[8] = {1.04, 1.04, 1.224, 1.123, 1.16, 1.123, 1.224, 1.297};
// Bessel low-pass design factor for each slope index. Example: slope 3 at 1000 Hz is computed at
// 765 Hz.
const double kLoFactor[8] = {1, 0.83, 0.76, 0.765, 0.7332, 0.771, 0.717, 0.704};

// Crossover response in dB at hz, for type 0 LR, 1 Bessel or 2 Butterworth and slope index 0..7 (6
// to 48 dB per octave). It is the sum of the dB of four cascaded sections, which equals the dB of
// their product. type and slope must stay in those ranges because they index kCoef directly.
double refFilterDb(bool high, double freq, int type, int slope, double hz, bool useFactor = true)
{
    // Only Bessel (type 1) moves the design frequency. useFactor=false lets a caller pass a
    // frequency that is already moved.
    const double fc =
        freq * (type == 1 && useFactor ? (high ? kHiFactor[slope] : kLoFactor[slope]) : 1.0);
    const double w0 = fc * 0.00006544985;
    // u = tan(w0/2) is used only by the first-order section.
    const double c = std::cos(w0), s = std::sin(w0), u = std::tan(w0 / 2);
    double sum = 0;
    for (int i = 0; i < 4; ++i) {
        const double ci = kCoef[slope][type][i];
        // A unit section is the default, so a zero coefficient (an unfilled array slot) adds 0 dB.
        // Short rows, such as the single entry of slope 0, need no separate count.
        Biquad q{1, 0, 0, 1, 0, 0};
        // Even slope indexes (6, 18, 30 and 42 dB) are odd orders and start with a first-order
        // section built from u. The high-pass has its zero at DC (1 − z^-1); the low-pass has its
        // zero at Nyquist, u(1 + z^-1).
        if (i == 0 && slope % 2 == 0) {
            q = high ? Biquad{1, -1, 0, 1 + u * ci, u * ci - 1, 0}
                     : Biquad{u, u, 0, u + ci, u - ci, 0};
        } else if (ci != 0) {
            const double al = ci * s;
            q = high ? Biquad{(1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + al, -2 * c, 1 - al}
                     : Biquad{(1 - c) / 2, 1 - c, (1 - c) / 2, 1 + al, -2 * c, 1 - al};
        }
        sum += biquadDb(q, hz);
    }
    return sum;
}

// Builds a channel record with every band at 0 dB (raw gain 600), the high-pass at 20 Hz and the
// low-pass at 20 kHz. Those two frequencies switch both filters off, so only what a test changes
// shapes the curve.
OutputChannel flatOutput()
{
    OutputChannel ch{};
    for (EqBand &b : ch.band) {
        b.freq = 1000;
        b.gain = 600;
        b.q = 95;
    }
    ch.setU16(OutParam::HpFreq, 20);
    ch.param[OutParam::HpSlope] = 1;
    ch.setU16(OutParam::LpFreq, 20000);
    ch.param[OutParam::LpSlope] = 1;
    return ch;
}

// Grid indexes checked on filter curves: both ends (0 and 240), the 1 kHz corner at 136, and
// points spread on both sides of it.
const int kProbe[] = {0, 17, 58, 100, 120, 136, 150, 190, 222, 240};

// One crossover filter computed alone into a fresh work record.
std::unique_ptr<EqCurveCalc> filterCalc(bool high, int freq, int type, int slope)
{
    // The record does not go through initCurveCalc; only the chosen filter's frequency, type and
    // slope are set before its response is computed.
    auto c = std::make_unique<EqCurveCalc>();
    if (high) {
        c->hpFreq = quint16(freq), c->hpType = quint8(type), c->hpSlope = quint8(slope);
        highPassResponse(*c);
    } else {
        c->lpFreq = quint16(freq), c->lpType = quint8(type), c->lpSlope = quint8(slope);
        lowPassResponse(*c);
    }
    return c;
}

} // namespace

// Checks the EQ response model against the reference functions above. All tests share one work
// record, calc, so later tests overwrite the band slots and filter fields that earlier tests left
// behind.
class TestEqModel : public QObject {
    Q_OBJECT

    std::unique_ptr<EqCurveCalc> calc;

private slots:
    void initTestCase()
    {
        initMacInfo();
        // The shared record is created once and prepared with initCurveCalc before any test uses
        // it.
        calc.reset(new EqCurveCalc());
        initCurveCalc(*calc);
    }

    void qTableFollowsItsRule()
    {
        // Entry i is the Q for a bandwidth of n = 0.05 + 0.01·i octaves, Q = √(2^n)/(2^n − 1),
        // rounded to three decimals, and the table must fall strictly. Example: i = 95 gives n = 1
        // and Q = √2 ≈ 1.414; i = 195 gives n = 2 and Q = 2/3 ≈ 0.667.
        for (int i = 0; i < EQ_Q_COUNT; ++i) {
            const double n = 0.05 + 0.01 * i;
            const double q = std::sqrt(std::pow(2.0, n)) / (std::pow(2.0, n) - 1);
            QCOMPARE(eqQTable[i], std::round(q * 1000) / 1000);
            if (i > 0)
                QVERIFY(eqQTable[i] < eqQTable[i - 1]);
        }
        QCOMPARE(eqQTable[0], 28.852);
        QCOMPARE(eqQTable[25], 4.8);
        QCOMPARE(eqQTable[95], 1.414);
        QCOMPARE(eqQTable[195], 0.667);
        QCOMPARE(eqQTable[295], 0.404);
        QCOMPARE(qIndexToOctaves(95), 1.0);
    }

    void freqTableIsTheGrid()
    {
        QCOMPARE(eqFreqTable[0], 20.0);
        QCOMPARE(eqFreqTable[57], 102.0);
        QCOMPARE(eqFreqTable[62], 117.5);
        QCOMPARE(eqFreqTable[120], 630.0);
        QCOMPARE(eqFreqTable[136], 1000.0);
        QCOMPARE(eqFreqTable[239], 19585.0);
        QCOMPARE(eqFreqTable[240], 20000.0);
        // The grid has 241 points, 24 per octave, anchored at 1 kHz on index 136. Stored values
        // may differ from the exact rule, so each only has to be within 3% of it and above its
        // predecessor. Example: i = 120 gives 1000·2^(−2/3) ≈ 629.96, stored as 630.
        for (int i = 1; i < 240; ++i) {
            QVERIFY(eqFreqTable[i] > eqFreqTable[i - 1]);
            const double rule = 1000 * std::pow(2.0, (i - 136) / 24.0);
            QVERIFY2(std::abs(eqFreqTable[i] / rule - 1) < 0.03, qPrintable(QString::number(i)));
        }
    }

    // The expected index is that of the last entry not below q, which is not always the nearest
    // entry. Example: 1.0 lies between 1.007 (index 133) and 0.999 (index 134) and takes 133.
    // Values above the first entry give 0, values below the last give 295, and NaN also gives 295.
    void qToIndex_data()
    {
        QTest::addColumn<double>("q");
        QTest::addColumn<int>("index");
        QTest::newRow("above first") << 30.0 << 0;
        QTest::newRow("first") << 28.852 << 0;
        QTest::newRow("second") << 24.043 << 1;
        QTest::newRow("1.414") << 1.414 << 95;
        QTest::newRow("1.4") << 1.4 << 96;
        QTest::newRow("between 1.007 and 0.999") << 1.0 << 133;
        QTest::newRow("0.7") << 0.7 << 186;
        QTest::newRow("last") << 0.404 << 295;
        QTest::newRow("below last") << 0.3 << 295;
        QTest::newRow("nan") << std::nan("") << 295;
    }
    void qToIndex()
    {
        QFETCH(double, q);
        QFETCH(int, index);
        QCOMPARE(::qToIndex(q), index);
    }

    // Every exact table value, the two end entries included, must map back to its own index.
    void everyQEntryMapsBack()
    {
        for (int i = 0; i < EQ_Q_COUNT; ++i)
            QCOMPARE(::qToIndex(eqQTable[i]), i);
    }

    // Maps to the nearest grid point with clamping: 0 Hz and values below 20 Hz give 0, values
    // above 20 kHz give 240, and a value exactly halfway between two points takes the higher
    // index. NaN gives 0, unlike qToIndex, where it gives the last index.
    void freqToIndex_data()
    {
        QTest::addColumn<double>("hz");
        QTest::addColumn<int>("index");
        QTest::newRow("zero") << 0.0 << 0;
        QTest::newRow("below") << 10.0 << 0;
        QTest::newRow("first") << 20.0 << 0;
        QTest::newRow("tie goes up") << 103.5 << 58;
        QTest::newRow("990 to 1000") << 990.0 << 136;
        QTest::newRow("1000") << 1000.0 << 136;
        QTest::newRow("last") << 20000.0 << 240;
        QTest::newRow("above") << 65535.0 << 240;
        QTest::newRow("nan") << std::nan("") << 0;
    }
    void freqToIndex()
    {
        QFETCH(double, hz);
        QFETCH(int, index);
        QCOMPARE(::freqToIndex(hz), index);
    }

    // The graph's band writes: words held to 16 bits, Q to the table, and
    // nothing written for a channel or band that does not exist.
    void bandDragEdits_data()
    {
        QTest::addColumn<bool>("output");
        QTest::addColumn<int>("ch");
        QTest::addColumn<int>("band");
        QTest::addColumn<int>("value"); // frequency, gain and Q are all given this
        QTest::addColumn<int>("word");  // stored frequency and gain; -1: nothing written
        QTest::addColumn<int>("q");
        // Clamping cases: 70000 is held to 65535 for frequency and gain and to 295 for Q, and −5
        // becomes 0 for all three. Channels 16 and −1, output band 31 and input band −1 are out of
        // range and must leave every record untouched.
        QTest::newRow("output in range") << true << 15 << 30 << 250 << 250 << 250;
        QTest::newRow("input above the words") << false << 0 << 0 << 70000 << 65535 << 295;
        QTest::newRow("output below zero") << true << 4 << 2 << -5 << 0 << 0;
        QTest::newRow("output channel 16") << true << 16 << 0 << 250 << -1 << -1;
        QTest::newRow("input channel -1") << false << -1 << 0 << 250 << -1 << -1;
        QTest::newRow("output band 31") << true << 0 << 31 << 250 << -1 << -1;
        QTest::newRow("input band -1") << false << 0 << -1 << 250 << -1 << -1;
    }
    void bandDragEdits()
    {
        QFETCH(bool, output);
        QFETCH(int, ch);
        QFETCH(int, band);
        QFETCH(int, value);
        QFETCH(int, word);
        QFETCH(int, q);
        // Each row starts from fresh device data and snapshots all 16 outputs and inputs. The
        // expected edit is applied to the snapshot by hand, so the two whole-array byte
        // comparisons also prove that no other channel, band or field changed.
        initMacData();
        // The arrays are 16 long to match the working set, so 15 is the highest valid channel.
        OutputChannel outs[16];
        InputChannel ins[16];
        std::memcpy(outs, gMac.workSet.output, sizeof outs);
        std::memcpy(ins, gMac.workSet.input, sizeof ins);
        const EqSide side = output ? EqSide::Output : EqSide::Input;
        setEqBandFreqGain(side, ch, band, value, value);
        setEqBandQ(side, ch, band, value);
        // A row with word −1 expects nothing written, so its snapshot stays as taken.
        if (word >= 0) {
            EqBand &b = output ? outs[ch].band[band] : ins[ch].band[band];
            b.freq = quint16(word);
            b.gain = quint16(word);
            b.q = quint16(q);
        }
        QVERIFY(std::memcmp(outs, gMac.workSet.output, sizeof outs) == 0);
        QVERIFY(std::memcmp(ins, gMac.workSet.input, sizeof ins) == 0);
    }

    void bandCurve_data()
    {
        QTest::addColumn<int>("freq");
        QTest::addColumn<int>("gain");
        QTest::addColumn<int>("q");
        QTest::addColumn<double>("centre"); // the grid frequency the band is drawn on
        // centre is the grid point freqToIndex gives for freq: 990 Hz snaps to 1 kHz, 50 Hz to
        // 49.6 Hz and 0 Hz to the first point, 20 Hz. Q index 400 is held to 295, both in the
        // record and in the reference.
        QTest::newRow("+6 dB 1 kHz 1 oct") << 1000 << 660 << 95 << 1000.0;
        QTest::newRow("990 Hz drawn at 1 kHz") << 990 << 655 << 40 << 1000.0;
        QTest::newRow("-12 dB 50 Hz narrow") << 50 << 480 << 0 << 49.6;
        QTest::newRow("+12 dB 15 kHz wide") << 15000 << 720 << 295 << 15102.0;
        QTest::newRow("0 Hz at the first point") << 0 << 545 << 10 << 20.0;
        QTest::newRow("Q index 400 drawn as 295") << 3000 << 700 << 400 << 2997.0;
    }
    void bandCurve()
    {
        QFETCH(int, freq);
        QFETCH(int, gain);
        QFETCH(int, q);
        QFETCH(double, centre);
        // Uses band slot 4. bandResponse writes the clamped Q index back into the slot, and the
        // next line checks it.
        calc->bands[4] = EqBand{quint16(freq), quint16(gain), quint16(q), 0, 0};
        bandResponse(*calc, 4);
        QCOMPARE(int(calc->bands[4].q), std::min(q, 295));
        for (int j = 0; j < EQ_GRID_COUNT; ++j) {
            const double ref = refBandDb(centre, gain, std::min(q, 295), eqFreqTable[j]);
            QVERIFY2(std::abs(calc->bandCurve[4][j] - ref) < 1e-6, qPrintable(QString::number(j)));
        }
    }

    void bandAtZeroDbIsFlat()
    {
        // At raw gain 600 (0 dB) the model must give exactly 0.0 at every point, not merely a
        // value within a tolerance.
        calc->bands[7] = EqBand{2000, 600, 3, 0, 0};
        bandResponse(*calc, 7);
        for (int j = 0; j < EQ_GRID_COUNT; ++j)
            QCOMPARE(calc->bandCurve[7][j], 0.0);
    }

    void bandPeaksAtItsGain()
    {
        // +6 dB (raw 660) centred on 1 kHz must reach 6 dB at index 136, the 1 kHz grid point,
        // within 1e-4.
        calc->bands[0] = EqBand{1000, 660, 95, 0, 0};
        bandResponse(*calc, 0);
        QVERIFY(std::abs(calc->bandCurve[0][136] - 6.0) < 1e-4);
    }

    void filters_data()
    {
        QTest::addColumn<bool>("high");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("slope");
        const char *types[] = {"LR", "Bessel", "Butterworth"};
        for (int high = 0; high < 2; ++high)
            for (int type = 0; type < 3; ++type)
                for (int slope = 0; slope < 8; ++slope)
                    QTest::addRow("%s %s %d dB", high ? "HP" : "LP", types[type], 6 * (slope + 1))
                        << bool(high) << type << slope;
    }
    void filters()
    {
        QFETCH(bool, high);
        QFETCH(int, type);
        QFETCH(int, slope);
        // Every row uses a 1 kHz corner, which is grid index 136 and one of the probe points.
        const double corner = 1000;
        if (high) {
            calc->hpFreq = quint16(corner);
            calc->hpType = quint8(type);
            calc->hpSlope = quint8(slope);
            highPassResponse(*calc);
        } else {
            calc->lpFreq = quint16(corner);
            calc->lpType = quint8(type);
            calc->lpSlope = quint8(slope);
            lowPassResponse(*calc);
        }
        const double *curve = high ? calc->highPass : calc->lowPass;
        for (int j : kProbe) {
            const double ref = refFilterDb(high, corner, type, slope, eqFreqTable[j]);
            QVERIFY2(std::abs(curve[j] - ref) < 1e-6,
                     qPrintable(QString("point %1: %2 vs %3").arg(j).arg(curve[j]).arg(ref)));
        }
    }

    void knownCornerValues()
    {
        struct Case {
            int type, slope;
            double db;
        } cases[] = {{0, 1, -6.02}, {0, 3, -5.95}, {2, 3, -3.01}};
        for (const Case &c : cases) {
            calc->hpFreq = 1000;
            calc->hpType = quint8(c.type);
            calc->hpSlope = quint8(c.slope);
            highPassResponse(*calc);
            QVERIFY2(std::abs(calc->highPass[136] - c.db) < 0.006,
                     qPrintable(QString::number(calc->highPass[136])));
            calc->lpFreq = 1000;
            calc->lpType = quint8(c.type);
            calc->lpSlope = quint8(c.slope);
            lowPassResponse(*calc);
            QVERIFY(std::abs(calc->lowPass[136] - c.db) < 0.006);
        }
        // Bessel 24 dB is designed at 1123 Hz (high-pass) and 765 Hz (low-pass).
        calc->hpType = 1;
        // hpFreq is not set again here; it still holds 1000 from the loop above.
        calc->hpSlope = 3;
        highPassResponse(*calc);
        calc->lpFreq = 1000;
        calc->lpType = 1;
        calc->lpSlope = 3;
        lowPassResponse(*calc);
        // With useFactor=false the reference takes the moved frequencies directly:
        // 1000·kHiFactor[3] = 1123 and 1000·kLoFactor[3] = 765.
        for (int j : kProbe) {
            QVERIFY(
                std::abs(calc->highPass[j] - refFilterDb(true, 1123, 1, 3, eqFreqTable[j], false))
                < 1e-6);
            QVERIFY(
                std::abs(calc->lowPass[j] - refFilterDb(false, 765, 1, 3, eqFreqTable[j], false))
                < 1e-6);
        }
    }

    void flatFilters_data()
    {
        QTest::addColumn<bool>("high");
        QTest::addColumn<int>("freq");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("slope");
        // Each row must give exactly 0 dB at every point: the off values 20 Hz and 20 kHz, a
        // high-pass at 0 Hz below the grid, slope indexes 8 and 9 past the 48 dB maximum, and type
        // 3 past the three known types.
        QTest::newRow("HP at 20 Hz") << true << 20 << 0 << 7;
        QTest::newRow("HP below the grid") << true << 0 << 2 << 3;
        QTest::newRow("LP at 20 kHz") << false << 20000 << 1 << 7;
        QTest::newRow("HP off") << true << 1000 << 0 << 8;
        QTest::newRow("LP slope 9") << false << 1000 << 0 << 9;
        QTest::newRow("HP type 3") << true << 1000 << 3 << 3;
        QTest::newRow("LP type 3 odd") << false << 1000 << 3 << 2;
    }
    void flatFilters()
    {
        QFETCH(bool, high);
        QFETCH(int, freq);
        QFETCH(int, type);
        QFETCH(int, slope);
        const auto c = filterCalc(high, freq, type, slope);
        for (int j = 0; j < EQ_GRID_COUNT; ++j)
            QCOMPARE((high ? c->highPass : c->lowPass)[j], 0.0);
    }

    // Only exactly 20 Hz (high-pass) and 20 kHz (low-pass) mean "off"; any
    // other frequency a record holds is a real filter.
    void filtersOffTheGridAreComputed_data()
    {
        // Rows sit just off the off values (19 Hz, 20001 Hz) or have corners outside the grid.
        // Each must match the reference at every grid point within 1e-4, a looser bound than the
        // 1e-6 used elsewhere.
        QTest::addColumn<bool>("high");
        QTest::addColumn<int>("freq");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("slope");
        QTest::newRow("HP 10 Hz LR 48") << true << 10 << 0 << 7;
        QTest::newRow("HP 19 Hz Bessel 18") << true << 19 << 1 << 2;
        QTest::newRow("HP 30 kHz Butterworth 24") << true << 30000 << 2 << 3;
        QTest::newRow("LP 25 kHz LR 24") << false << 25000 << 0 << 3;
        QTest::newRow("LP 20001 Hz Bessel 6") << false << 20001 << 1 << 0;
        QTest::newRow("LP 10 Hz Butterworth 12") << false << 10 << 2 << 1;
    }
    void filtersOffTheGridAreComputed()
    {
        QFETCH(bool, high);
        QFETCH(int, freq);
        QFETCH(int, type);
        QFETCH(int, slope);
        const auto c = filterCalc(high, freq, type, slope);
        const double *curve = high ? c->highPass : c->lowPass;
        for (int j = 0; j < EQ_GRID_COUNT; ++j) {
            const double ref = refFilterDb(high, freq, type, slope, eqFreqTable[j]);
            QVERIFY2(std::abs(curve[j] - ref) < 1e-4,
                     qPrintable(QString("point %1: %2 vs %3").arg(j).arg(curve[j]).arg(ref)));
        }
    }

    void highPassAt21HzIsComputed()
    {
        // 21 Hz is not the off value, so a 24 dB LR high-pass there must cut more than 3 dB at the
        // 20 Hz grid point.
        calc->hpFreq = 21;
        calc->hpType = 0;
        calc->hpSlope = 3;
        highPassResponse(*calc);
        QVERIFY(calc->highPass[0] < -3.0);
    }

    void lowPassAtZeroStaysFinite()
    {
        // A 0 Hz low-pass puts w0 at 0, where sin(w0) is 0. Every type 0..3 and slope 0..8 pair,
        // the out-of-range ones included, must still give finite values.
        calc->lpFreq = 0;
        for (int type = 0; type < 4; ++type)
            for (int slope = 0; slope < 9; ++slope) {
                calc->lpType = quint8(type);
                calc->lpSlope = quint8(slope);
                lowPassResponse(*calc);
                for (double v : calc->lowPass)
                    QVERIFY(std::isfinite(v));
            }
    }

    void outputChannelCurve()
    {
        OutputChannel ch = flatOutput();
        // Moves three bands off flat; the other 28 stay at 0 dB. The reference puts each band on
        // its grid point (99.2, 2520 and 11987 Hz), as bandResponse does.
        ch.band[0] = EqBand{100, 650, 60, 0, 0};
        ch.band[9] = EqBand{2500, 540, 150, 0, 0};
        ch.band[30] = EqBand{12000, 700, 20, 0, 0};
        ch.setU16(OutParam::HpFreq, 80);
        ch.param[OutParam::HpType] = 0;
        ch.param[OutParam::HpSlope] = 7;
        // The crossover is an 80 Hz LR 48 dB high-pass and an 8 kHz Bessel 48 dB low-pass; the
        // reference applies the Bessel factor to the low-pass.
        ch.setU16(OutParam::LpFreq, 8000);
        ch.param[OutParam::LpType] = 1;
        ch.param[OutParam::LpSlope] = 7;
        const EqCurve total = outEQCurve(*calc, ch);
        // An output curve sums all 31 bands, and calc->total must hold the same values that
        // outEQCurve returns.
        QCOMPARE(calc->bandCount, 31);
        for (int j = 0; j < EQ_GRID_COUNT; ++j) {
            const double hz = eqFreqTable[j];
            const double ref = refBandDb(99.2, 650, 60, hz) + refBandDb(2520, 540, 150, hz)
                + refBandDb(11987, 700, 20, hz) + refFilterDb(true, 80, 0, 7, hz)
                + refFilterDb(false, 8000, 1, 7, hz);
            QVERIFY2(std::abs(total[j] - ref) < 1e-5, qPrintable(QString::number(j)));
            QCOMPARE(calc->total[j], total[j]);
        }
    }

    void inputCurveIgnoresItsFilterWords()
    {
        // Every counted band is flat except band 2 (+8 dB). A 5 kHz high-pass and a 100 Hz
        // low-pass would cut hard if applied, so a total equal to band 2 alone shows that the
        // input curve uses neither filter word. Only 15 bands are counted.
        InputChannel in{};
        for (EqBand &b : in.band)
            b = EqBand{500, 600, 95, 0, 0};
        in.band[2] = EqBand{250, 680, 50, 0, 0};
        in.band[20] = EqBand{250, 720, 50, 0, 0}; // beyond InMaxBand: takes no part
        in.hpFreq = 5000;
        in.lpFreq = 100;
        const EqCurve total = inEQCurve(*calc, in);
        QCOMPARE(calc->bandCount, 15);
        for (int j = 0; j < EQ_GRID_COUNT; ++j)
            QVERIFY(std::abs(total[j] - refBandDb(250, 680, 50, eqFreqTable[j])) < 1e-6);
    }

    // The per-band cache must give exactly what a fresh record gives.
    void cachedCurveIsIdentical()
    {
        // Puts the bands on every seventh grid point (up to index 210) with gains 560 + 3k and Q
        // indexes 9k (up to 270), all within their tables.
        OutputChannel ch = flatOutput();
        for (int k = 0; k < 31; ++k)
            ch.band[k] =
                EqBand{quint16(eqFreqTable[k * 7]), quint16(560 + 3 * k), quint16(9 * k), 0, 0};
        auto warm = std::make_unique<EqCurveCalc>();
        initCurveCalc(*warm);
        outEQCurve(*warm, ch);
        // Makes twenty edits on the warm record and compares each result with a fresh record by
        // memcmp, so every bit of every double must match. Step 7 also changes a filter word, so
        // the cache sees a crossover change as well as band changes.
        for (int step = 0; step < 20; ++step) {
            ch.band[step % 31].gain = quint16(500 + step * 7);
            ch.band[(step * 5) % 31].freq = quint16(eqFreqTable[step * 11]);
            if (step == 7)
                ch.param[OutParam::LpSlope] = 3;
            const EqCurve a = outEQCurve(*warm, ch);
            auto fresh = std::make_unique<EqCurveCalc>();
            initCurveCalc(*fresh);
            const EqCurve b = outEQCurve(*fresh, ch);
            QVERIFY(std::memcmp(a.data(), b.data(), sizeof(double) * EQ_GRID_COUNT) == 0);
        }
    }
};

// These are plain QObject tests with no widgets, so no application object is created.
QTEST_APPLESS_MAIN(TestEqModel)
#include "tst_eqmodel.moc"
