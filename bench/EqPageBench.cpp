// Output EQ page: a full refresh, and one drag step on the editor's graph
// with the editor listening and output link on.
#include "device/model/MacModel.h"
#include "device/model/EqTables.h"
#include "eq/EqGraphCore.h"
#include "eq/UIEQ.h"
#include "eq/UIEQGraph.h"
#include "eq/UIMEQ.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <benchmark/benchmark.h>

namespace {

void fillOutputs()
{
    initMacData();
    for (int ch = 0; ch < 16; ++ch) {
        OutputChannel &o = gMac.workSet.output[ch];
        for (int k = 0; k < 31; ++k) {
            o.band[k].freq = quint16(eqFreqTable[4 + k * 7]);
            o.band[k].gain = quint16(600 + ((k + ch) % 2 ? 35 : -45) + k);
            o.band[k].q = quint16(20 + k * 8);
        }
    }
    gMac.curOutCh = 0;
    gMac.curOutBand = 10;
    gMac.outLinkOn = 1;
}

// UIMEQ::updateUI with 8 curves on the graph; the paint it schedules is
// included (range 0 = 1).
void BM_OutputEqPageRefresh(benchmark::State &state)
{
    fillOutputs();
    UIMEQ page;
    page.resize(1260, 650);
    page.show();
    QCoreApplication::processEvents();
    UIEQ *editor = page.findChild<UIEQ *>("OutEQQW");
    for (int n = 2; n <= 8 && editor; ++n)
        if (auto *toggle = editor->findChild<QPushButton *>(QStringLiteral("BtnEQCH_%1").arg(n)))
            toggle->click();
    page.updateUI();
    QCoreApplication::processEvents();
    int step = 0;
    for (auto _ : state) {
        // Another output each time, so nothing is served from a cache.
        gMac.curOutCh = quint16(step++ % 8);
        page.updateUI();
        if (state.range(0))
            QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_OutputEqPageRefresh)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// One mouse move while a band handle is dragged: model write, link copy,
// curve, handles, the editor's band rows and bypass test, repaint scheduled.
void BM_EditorDragStep(benchmark::State &state)
{
    fillOutputs();
    UIEQ editor;
    editor.resize(1091, 480);
    editor.show();
    QCoreApplication::processEvents();
    editor.updateUI();
    auto *graph = editor.findChild<UIEQGraph *>("eqGraph");
    const QPoint start = graph->graphCore().handleRect(10).topLeft() + QPoint(8, 8);
    QMouseEvent pressEv(QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton,
                        Qt::NoModifier);
    QApplication::sendEvent(graph, &pressEv);
    int step = 0;
    for (auto _ : state) {
        const QPoint p(start.x() + (step % 40), 20 + (step % 200));
        ++step;
        QMouseEvent moveEv(QEvent::MouseMove, p, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(graph, &moveEv);
    }
}
BENCHMARK(BM_EditorDragStep)->Unit(benchmark::kMicrosecond);

} // namespace
