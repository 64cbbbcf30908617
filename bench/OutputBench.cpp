// Output strips and crossover panel: a full refresh of the row and the panel,
// the strips' indicator refresh, and the panel's idle timer tick.
#include "device/model/MacModel.h"
#include "output/UIOutCh.h"
#include "output/UIOutHLFilter.h"

#include <QApplication>
#include <QMetaObject>
#include <benchmark/benchmark.h>

namespace {

void fill()
{
    initMacData();
    for (int ch = 0; ch < 16; ++ch) {
        OutputChannel &o = gMac.workSet.output[ch];
        o.setU16(OutParam::Volume, quint16(400 + ch));
        o.setU16(OutParam::Delay, quint16(ch * 37));
        o.setU16(OutParam::HpFreq, quint16(80 + ch));
        o.setU16(OutParam::LpFreq, quint16(8000 + ch));
    }
}

void BM_FullRefreshRowAndPanel(benchmark::State &state)
{
    fill();
    QWidget host;
    auto *row = new UIOutCh(&host);
    auto *panel = new UIOutHLFilter(&host);
    host.show();
    row->updateUI();
    panel->updateUI();
    int step = 0;
    for (auto _ : state) {
        // The selected output moves, so every pass shows other values.
        gMac.curOutCh = quint16(step++ % 8);
        panel->updateUI();
        row->updateUI();
    }
}
BENCHMARK(BM_FullRefreshRowAndPanel)->Unit(benchmark::kMicrosecond);

void BM_FullRefreshSameOutput(benchmark::State &state)
{
    fill();
    QWidget host;
    auto *row = new UIOutCh(&host);
    auto *panel = new UIOutHLFilter(&host);
    host.show();
    for (auto _ : state) {
        panel->updateUI();
        row->updateUI();
    }
}
BENCHMARK(BM_FullRefreshSameOutput)->Unit(benchmark::kMicrosecond);

void BM_IndicatorRefresh(benchmark::State &state)
{
    fill();
    UIOutCh row;
    row.updateUI();
    int step = 0;
    for (auto _ : state) {
        gMac.outLed[step % 8] = quint8(step & 1);
        ++step;
        row.updateLed();
    }
}
BENCHMARK(BM_IndicatorRefresh)->Unit(benchmark::kMicrosecond);

void BM_PanelIdleTick(benchmark::State &state)
{
    fill();
    UIOutHLFilter panel;
    for (auto _ : state)
        QMetaObject::invokeMethod(&panel, "timeoutSlot", Qt::DirectConnection);
}
BENCHMARK(BM_PanelIdleTick)->Unit(benchmark::kNanosecond);

} // namespace
