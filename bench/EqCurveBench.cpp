/*
 * Times the output EQ curve of one busy channel in two ways. The first rebuilds the calculator for
 * every curve. The second keeps one calculator and changes a single band's gain between calls. The
 * gap between them shows what the calculator's kept state saves.
 */
#include "device/model/MacModel.h"
#include "device/model/OutputChannel.h"
#include "eq/EqCurveCalc.h"

#include <benchmark/benchmark.h>
#include <memory>

namespace {

// 31 active bands, Linkwitz-Riley 48 dB high-pass, Bessel 48 dB low-pass.
OutputChannel busyChannel()
{
    OutputChannel ch{};
    for (int k = 0; k < 31; ++k) {
        // Takes every seventh table entry from index 4, so band 30 reads entry 214.
        ch.band[k].freq = quint16(eqFreqTable[4 + k * 7]);
        // Odd bands get 635+k and even bands 555+k, so band 1 is 636 and band 2 is 557.
        ch.band[k].gain = quint16(600 + ((k % 2) ? 35 : -45) + k);
        ch.band[k].q = quint16(20 + k * 8);
    }
    ch.setU16(OutParam::HpFreq, 80);
    ch.param[OutParam::HpType] = 0;
    ch.param[OutParam::HpSlope] = 7;
    ch.setU16(OutParam::LpFreq, 8000);
    ch.param[OutParam::LpType] = 1;
    ch.param[OutParam::LpSlope] = 7;
    return ch;
}

void BM_FullOutputCurve(benchmark::State &state)
{
    initMacInfo();
    auto calc = std::make_unique<EqCurveCalc>();
    initCurveCalc(*calc);
    const OutputChannel ch = busyChannel();
    for (auto _ : state) {
        *calc = EqCurveCalc(); // nothing cached: every band and filter computed
        initCurveCalc(*calc);
        EqCurve c = outEQCurve(*calc, ch);
        benchmark::DoNotOptimize(c);
    }
}
BENCHMARK(BM_FullOutputCurve)->Unit(benchmark::kMicrosecond);

void BM_DragStepOneBand(benchmark::State &state)
{
    initMacInfo();
    auto calc = std::make_unique<EqCurveCalc>();
    initCurveCalc(*calc);
    OutputChannel ch = busyChannel();
    // This untimed first curve fills the calculator, so every timed call starts from a calculator
    // that already holds a curve.
    outEQCurve(*calc, ch);
    int step = 0;
    for (auto _ : state) {
        // Gains cycle through 560..639, so each timed call sees a gain different from the call
        // before.
        ch.band[12].gain = quint16(560 + (step++ % 80));
        EqCurve c = outEQCurve(*calc, ch);
        benchmark::DoNotOptimize(c);
    }
}
BENCHMARK(BM_DragStepOneBand)->Unit(benchmark::kMicrosecond);

} // namespace
