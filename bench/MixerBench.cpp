#include "device/model/MacModel.h"
#include "mixer/UIMMIX.h"

#include <QApplication>
#include <benchmark/benchmark.h>

namespace {

const QString kPageStyle = QStringLiteral("background-color:#333333;color:#ffffff;");

void fillLevels(int seed)
{
    for (int ch = 0; ch < 16; ++ch)
        for (int k = 16; k < 48; ++k)
            gMac.workSet.output[ch].param[k] = quint8((seed + ch * 7 + k * 13) % 101);
}

// The page as the main window makes it: built, styled, first refresh;
// range(0) 1 also shows it (layout, polish, the cells in use made).
void BM_BuildMixerPage(benchmark::State &state)
{
    initMacData();
    fillLevels(0);
    for (auto _ : state) {
        UIMMIX page;
        page.setStyleSheet(kPageStyle);
        page.updateUI();
        if (state.range(0)) {
            page.resize(1260, 558);
            page.show();
            QCoreApplication::processEvents();
        }
        benchmark::DoNotOptimize(&page);
    }
}
BENCHMARK(BM_BuildMixerPage)->ArgName("shown")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// updateUI of a built page: range(0) 0 with nothing changed, 1 with every
// level changed since the last refresh.
void BM_RefreshMixerPage(benchmark::State &state)
{
    initMacData();
    fillLevels(0);
    UIMMIX page;
    page.setStyleSheet(kPageStyle);
    page.updateUI();
    page.resize(1260, 558);
    page.show();
    QCoreApplication::processEvents();
    int seed = 0;
    for (auto _ : state) {
        if (state.range(0)) {
            state.PauseTiming();
            fillLevels(++seed);
            state.ResumeTiming();
        }
        page.updateUI();
    }
}
BENCHMARK(BM_RefreshMixerPage)->ArgName("changed")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace
