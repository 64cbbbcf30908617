#include "delay/UIDelayItemI.h"
#include "delay/UIMDelay.h"
#include "device/model/MacModel.h"

#include <QApplication>
#include <benchmark/benchmark.h>

namespace {

// Two complete sets of values for outputs 0..7, so every refresh has work.
void fillOutputs(int flavour)
{
    for (int ch = 0; ch < 8; ++ch) {
        OutputChannel &o = gMac.workSet.output[ch];
        o.param[OutParam::On] = quint8((ch + flavour) % 2);
        o.param[OutParam::Polarity] = quint8((ch + flavour + 1) % 2);
        o.setU16(OutParam::Delay, quint16(flavour ? 900 - ch * 37 : 13 + ch * 101));
        o.setU16(OutParam::Attack, quint16(flavour ? 0 : 20 + ch));
        o.setU16(OutParam::Release, quint16(flavour ? 256 - ch : 1 + ch));
        o.param[OutParam::Threshold] = quint8(flavour ? 145 - ch : 10 + ch);
        gMac.outLed[ch] = quint8((ch + flavour) % 2);
        gMac.outDelayGroup[ch] = quint16(flavour ? (ch % 3) : 0);
    }
    gMac.curOutCh = quint16(flavour ? 5 : 2);
}

// Page refresh after everything it shows changed (a sync, a preset load):
// range(0) 1 with the language switched as well.
void BM_DelayPageFullRefresh(benchmark::State &state)
{
    initMacInfo();
    UIMDelay page;
    page.resize(1260, 669);
    page.show();
    QCoreApplication::processEvents();
    int flavour = 0;
    for (auto _ : state) {
        flavour ^= 1;
        fillOutputs(flavour);
        if (state.range(0))
            gMac.var.language = quint16(flavour);
        page.updateUI();
    }
    gMac.var.language = 0;
}
BENCHMARK(BM_DelayPageFullRefresh)
    ->ArgName("language")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond);

// What the main window's timer runs when the indicator bits of the status
// poll changed: the page refresh with only one lamp different.
void BM_DelayPageLampRefresh(benchmark::State &state)
{
    initMacInfo();
    fillOutputs(0);
    UIMDelay page;
    page.resize(1260, 669);
    if (state.range(0))
        page.show();
    QCoreApplication::processEvents();
    page.updateUI();
    int n = 0;
    for (auto _ : state) {
        gMac.outLed[n % 8] ^= 1;
        ++n;
        page.updateUI();
    }
}
BENCHMARK(BM_DelayPageLampRefresh)->ArgName("shown")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace
