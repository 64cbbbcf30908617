#include "eq/EqCurveCalc.h"

#include "device/model/InputChannel.h"
#include "device/model/MacModel.h"
#include "device/model/OutputChannel.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kSampleRate = 96000.0;
constexpr double kOmegaPerHz = 0.00006544985; // 2 pi / 96000, as the amplifier rounds it
constexpr double kTwoPi = 6.2831852;
constexpr double kHalfLn2 = 0.34657359;

// cos and sin of every grid point's angle, computed once with the very
// expression the curves use, so cached and direct results are identical.
struct GridTrig {
    double c[EQ_GRID_COUNT];
    double s[EQ_GRID_COUNT];
    GridTrig()
    {
        for (int j = 0; j < EQ_GRID_COUNT; ++j) {
            const double w = eqFreqTable[j] * kTwoPi / kSampleRate;
            c[j] = std::cos(w);
            s[j] = std::sin(w);
        }
    }
};

const GridTrig &gridTrig()
{
    static const GridTrig t;
    return t;
}

// A normalised biquad (a0 == 1) in the sums the magnitude formula needs.
struct Section {
    double bSum; // b0 + b2
    double b1;
    double bDiff; // b0 - b2
    double aSum;  // 1 + a2
    double a1;
    double aDiff; // 1 - a2
};

Section makeSection(double b0, double b1, double b2, double a0, double a1, double a2)
{
    if (a0 == 0.0)
        a0 = 1e-10;
    b0 /= a0;
    b1 /= a0;
    b2 /= a0;
    a1 /= a0;
    a2 /= a0;
    return Section{b0 + b2, b1, b0 - b2, 1.0 + a2, a1, 1.0 - a2};
}

// |H|^2 of one section at one grid point.
inline double sectionPower(const Section &k, double c, double s)
{
    const double nr = k.bSum * c + k.b1;
    const double ni = k.bDiff * s;
    const double dr = k.aSum * c + k.a1;
    const double di = k.aDiff * s;
    return (nr * nr + ni * ni) / (dr * dr + di * di);
}

// 20 log10 sqrt(p) = 10 log10 p, through the natural logarithm (the faster
// one; the difference is far below the 0.1 dB steps of the amplifier). A zero
// or non-finite ratio never reaches the logarithm: it is held to +-3000 dB so
// no curve carries NaN or infinity.
inline double powerDb(double p)
{
    constexpr double kDbPerNeper = 4.3429448190325182765; // 10 / ln 10
    if (!(p >= 1e-300))
        p = 1e-300; // also catches NaN
    else if (p > 1e300)
        p = 1e300;
    return kDbPerNeper * std::log(p);
}

// Section coefficients c1..c4 by slope (0..7) and type (0 LR, 1 Bessel, 2 Butterworth).
const double kSectionCoef[8][3][4] = {
    {{1.0, 0, 0, 0}, {0.86206897, 0, 0, 0}, {0.98222535, 0, 0, 0}},
    {{1.0, 0, 0, 0}, {0.86206897, 0, 0, 0}, {0.70422535, 0, 0, 0}},
    {{1.0, 0.70422535211, 0, 0}, {0.756, 0.72463768, 0, 0}, {1.0, 0.5, 0, 0}},
    {{0.70422535211, 0.70422535211, 0, 0},
     {0.96153846, 0.61728395, 0, 0},
     {0.92592593, 0.38167939, 0, 0}},
    {{1.0, 0.62, 0.62, 0},
     {0.6656, 0.8928571428, 0.54347826, 0},
     {1.0, 0.8064616129, 0.3086417953, 0}},
    {{1.0, 0.5, 0.5, 0},
     {0.980392156, 0.819672131, 0.490196, 0},
     {0.96153846, 0.70422535211, 0.2590673575, 0}},
    {{1.0, 0.453134315, 0.92592592593, 0.453134315},
     {0.5937, 0.943396226415, 0.757575757576, 0.4424778761},
     {1.0, 0.90909090909, 0.625, 0.2222222222}},
    {{0.92592592593, 0.373134315, 0.92592592593, 0.373134315},
     {0.98039216, 0.89285714, 0.70422535, 0.40650406},
     {0.98039216, 0.83333333, 0.55555556, 0.1953125}},
};
const double kBesselHighFactor[8] = {1.04, 1.04, 1.224, 1.123, 1.16, 1.123, 1.224, 1.297};
const double kBesselLowFactor[8] = {1, 0.83, 0.76, 0.765, 0.7332, 0.771, 0.717, 0.704};

void filterResponse(double *out, quint16 freq, quint8 type, quint8 slope, bool highPass)
{
    // The edges of the grid mean "off"; any other frequency is a real filter.
    const bool flat = slope == 8 || (highPass ? freq == 20 : freq == 20000);
    if (flat) {
        std::fill(out, out + EQ_GRID_COUNT, 0.0);
        return;
    }
    double coef[4] = {0, 0, 0, 0};
    double factor = 1.0;
    if (slope <= 7 && type <= 2) {
        std::copy(kSectionCoef[slope][type], kSectionCoef[slope][type] + 4, coef);
        if (type == 1)
            factor = highPass ? kBesselHighFactor[slope] : kBesselLowFactor[slope];
    }
    // A low-pass at 0 Hz (an empty record) has no gain anywhere and would put
    // log(0) on the curve: it is drawn as a 20 Hz low-pass instead. A high-pass
    // at 0 Hz comes out as exactly 0 dB by itself.
    const double hz = (!highPass && freq == 0) ? 20.0 : double(freq);
    const double w0 = hz * factor * kOmegaPerHz;
    const double cw = std::cos(w0);
    const double sw = std::sin(w0);
    const double u = std::tan(w0 / 2.0);

    Section sec[4];
    int count = 0;
    const bool oddOrder = slope <= 7 && (slope % 2) == 0;
    for (int i = 0; i < 4; ++i) {
        const double ci = coef[i];
        if (i == 0 && oddOrder) {
            const double k = ci;
            if (highPass)
                sec[count++] = makeSection(1.0, -1.0, 0.0, 1.0 + u * k, u * k - 1.0, 0.0);
            else
                sec[count++] = makeSection(u, u, 0.0, u + k, u - k, 0.0);
            continue;
        }
        if (ci == 0.0)
            continue; // passes through: 0 dB exactly
        const double alpha = ci * sw;
        const double a0 = 1.0 + alpha;
        const double a1 = -2.0 * cw;
        const double a2 = 1.0 - alpha;
        if (highPass)
            sec[count++] = makeSection((1.0 + cw) / 2.0, -(1.0 + cw), (1.0 + cw) / 2.0, a0, a1, a2);
        else
            sec[count++] = makeSection((1.0 - cw) / 2.0, 1.0 - cw, (1.0 - cw) / 2.0, a0, a1, a2);
    }

    // The sections' powers multiply; one logarithm per point gives their sum
    // in dB. At most 8 sections of at most ~600 dB stay far inside double range.
    const GridTrig &g = gridTrig();
    for (int j = 0; j < EQ_GRID_COUNT; ++j) {
        double p = 1.0;
        for (int i = 0; i < count; ++i)
            p *= sectionPower(sec[i], g.c[j], g.s[j]);
        out[j] = powerDb(p);
    }
}

int clampedBandCount(int n) { return std::max(0, std::min(n, int(EQ_CALC_BANDS))); }

void channelCurve(EqCurveCalc &calc)
{
    const EqCurveCalc::FilterKey hpKey{calc.hpFreq, calc.hpType, calc.hpSlope};
    if (calc.hpKey.freq != hpKey.freq || calc.hpKey.type != hpKey.type
        || calc.hpKey.slope != hpKey.slope)
        highPassResponse(calc);
    const EqCurveCalc::FilterKey lpKey{calc.lpFreq, calc.lpType, calc.lpSlope};
    if (calc.lpKey.freq != lpKey.freq || calc.lpKey.type != lpKey.type
        || calc.lpKey.slope != lpKey.slope)
        lowPassResponse(calc);

    const int count = calc.bandCount;
    for (int k = 0; k < count; ++k) {
        const EqBand &b = calc.bands[k];
        const EqCurveCalc::BandKey &key = calc.bandKey[k];
        const quint16 q = std::min<quint16>(b.q, EQ_Q_MAX);
        if (key.gridIndex != freqToIndex(b.freq) || key.gain != b.gain || key.q != q)
            bandResponse(calc, k);
        else
            calc.bands[k].q = q; // as bandResponse would write it back
    }

    std::fill(calc.total, calc.total + EQ_GRID_COUNT, 0.0);
    for (int k = 0; k < count; ++k) {
        const double *row = calc.bandCurve[k];
        for (int j = 0; j < EQ_GRID_COUNT; ++j)
            calc.total[j] += row[j];
    }
    for (int j = 0; j < EQ_GRID_COUNT; ++j)
        calc.total[j] += calc.highPass[j];
    for (int j = 0; j < EQ_GRID_COUNT; ++j)
        calc.total[j] += calc.lowPass[j];
}

EqCurve totalCopy(const EqCurveCalc &calc)
{
    EqCurve out;
    std::copy(calc.total, calc.total + EQ_GRID_COUNT, out.begin());
    return out;
}

} // namespace

void initCurveCalc(EqCurveCalc &calc) { calc.bandCount = EQ_CALC_BANDS; }

void highPassResponse(EqCurveCalc &calc)
{
    filterResponse(calc.highPass, calc.hpFreq, calc.hpType, calc.hpSlope, true);
    calc.hpKey = EqCurveCalc::FilterKey{calc.hpFreq, calc.hpType, calc.hpSlope};
}

void lowPassResponse(EqCurveCalc &calc)
{
    filterResponse(calc.lowPass, calc.lpFreq, calc.lpType, calc.lpSlope, false);
    calc.lpKey = EqCurveCalc::FilterKey{calc.lpFreq, calc.lpType, calc.lpSlope};
}

void bandResponse(EqCurveCalc &calc, int band)
{
    if (band < 0 || band >= EQ_CALC_BANDS)
        return;
    EqBand &b = calc.bands[band];
    if (b.q > EQ_Q_MAX)
        b.q = EQ_Q_MAX;
    const int gridIndex = freqToIndex(b.freq);
    double *out = calc.bandCurve[band];
    calc.bandKey[band] = EqCurveCalc::BandKey{gridIndex, b.gain, b.q};

    if (b.gain == 600) {
        // N and D are the same expression then: exactly 0 dB everywhere.
        std::fill(out, out + EQ_GRID_COUNT, 0.0);
        return;
    }
    const double f0 = eqFreqTable[gridIndex];
    const double w0 = f0 * kOmegaPerHz;
    const double bw = b.q / 100.0 + 0.2;
    const double dB = (int(b.gain) - 600) / 10.0;
    const double A = std::pow(10.0, dB / 40.0);
    const double sw = std::sin(w0);
    const double alpha = sw * std::sinh(kHalfLn2 * bw * w0 / sw);
    const double cw = std::cos(w0);
    const Section sec = makeSection(1.0 + alpha * A, -2.0 * cw, 1.0 - alpha * A, 1.0 + alpha / A,
                                    -2.0 * cw, 1.0 - alpha / A);
    const GridTrig &g = gridTrig();
    for (int j = 0; j < EQ_GRID_COUNT; ++j)
        out[j] = powerDb(sectionPower(sec, g.c[j], g.s[j]));
}

EqCurve outEQCurve(EqCurveCalc &calc, OutputChannel channel)
{
    calc.bandCount = clampedBandCount(gMac.OutMaxBand);
    std::copy(channel.band, channel.band + calc.bandCount, calc.bands);
    calc.hpFreq = channel.u16(OutParam::HpFreq);
    calc.hpType = channel.param[OutParam::HpType];
    calc.hpSlope = channel.param[OutParam::HpSlope];
    calc.lpFreq = channel.u16(OutParam::LpFreq);
    calc.lpType = channel.param[OutParam::LpType];
    calc.lpSlope = channel.param[OutParam::LpSlope];
    channelCurve(calc);
    return totalCopy(calc);
}

EqCurve inEQCurve(EqCurveCalc &calc, InputChannel channel)
{
    calc.bandCount = clampedBandCount(gMac.InMaxBand);
    std::copy(channel.band, channel.band + calc.bandCount, calc.bands);
    // An input has no crossover: both filters are set up to be flat.
    calc.hpFreq = 20;
    calc.hpType = 1;
    calc.hpSlope = 1;
    calc.lpFreq = 20000;
    calc.lpType = 1;
    calc.lpSlope = 1;
    channelCurve(calc);
    return totalCopy(calc);
}
