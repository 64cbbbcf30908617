/*
 * Fills all 16 outputs with 31 bands and the same high- and low-pass settings, then times the
 * output graph in two ways. The first renders it into an offscreen image with 1 or 8 curves, with
 * or without children. The second sends one mouse move of a band drag straight to the widget, with
 * no paint in the loop.
 */
#include "device/model/MacModel.h"
#include "eq/EqCurveCalc.h"
#include "eq/EqGraphCore.h"
#include "eq/UIEQGraph.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <benchmark/benchmark.h>

namespace {

void fillOutputs()
{
    initMacInfo();
    for (int ch = 0; ch < 16; ++ch) {
        OutputChannel &o = gMac.workSet.output[ch];
        for (int k = 0; k < 31; ++k) {
            o.band[k].freq = quint16(eqFreqTable[4 + k * 7]);
            // Adding ch flips the pattern per output, so neighbouring curves differ: band 0 gets
            // 555 on output 0 and 635 on output 1.
            o.band[k].gain = quint16(600 + ((k + ch) % 2 ? 35 : -45) + k);
            o.band[k].q = quint16(20 + k * 8);
        }
        // As ch runs 0..15, the high-pass goes 40..190 and the low-pass 8000..15500.
        o.setU16(OutParam::HpFreq, quint16(40 + 10 * ch));
        o.param[OutParam::HpType] = 0;
        o.param[OutParam::HpSlope] = 7;
        o.setU16(OutParam::LpFreq, quint16(8000 + 500 * ch));
        o.param[OutParam::LpType] = 1;
        o.param[OutParam::LpSlope] = 7;
        gMac.backupSet.output[ch] = o;
    }
    gMac.curOutCh = 0;
    gMac.curOutBand = 10;
}

// Paint of the output graph into an offscreen image: curves, width, height.
void BM_PaintOutputGraph(benchmark::State &state)
{
    fillOutputs();
    UIEQGraph graph;
    graph.resize(int(state.range(1)), int(state.range(2)));
    graph.show();
    QCoreApplication::processEvents();
    graph.updateCurve();
    // Overlays outputs 1 up to range(0)-1, so 8 curves adds seven overlays to output 0's own
    // curve. With 1 the loop does nothing.
    for (int ch = 1; ch < state.range(0); ++ch)
        graph.setChannelOverlay(ch, true);
    // range(3): 0 the graph's own paint, 1 with its children (the handles and
    // readouts are part of its own paint).
    const QWidget::RenderFlags flags = state.range(3)
        ? QWidget::RenderFlags(QWidget::DrawWindowBackground | QWidget::DrawChildren)
        : QWidget::RenderFlags(QWidget::DrawWindowBackground);
    // Made once at the graph's size and painted over in every iteration. Passing its bits to
    // DoNotOptimize keeps the render from being dropped.
    QImage image(graph.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        graph.render(&image, QPoint(), QRegion(), flags);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_PaintOutputGraph)
    ->ArgNames({"curves", "w", "h", "labels"})
    ->Args({1, 960, 300, 0})
    ->Args({8, 960, 300, 0})
    ->Args({8, 1900, 400, 0})
    ->Args({1, 960, 300, 1})
    ->Args({8, 960, 300, 1})
    ->Args({8, 1900, 400, 1})
    ->Unit(benchmark::kMillisecond);

// One mouse move of a band drag on the graph: model update, handle placement
// and readout (the repaint it schedules is measured above).
void BM_GraphDragStep(benchmark::State &state)
{
    fillOutputs();
    UIEQGraph graph;
    graph.resize(960, 300);
    graph.show();
    QCoreApplication::processEvents();
    graph.updateCurve();
    // The press goes 8 pixels right and below the top-left of handle rect 10, the band that
    // curOutBand also names.
    const QPoint start = graph.graphCore().handleRect(10).topLeft() + QPoint(8, 8);
    QMouseEvent pressEv(QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton,
                        Qt::NoModifier);
    QApplication::sendEvent(&graph, &pressEv);
    int step = 0;
    for (auto _ : state) {
        // x sweeps up to 39 pixels right of the press, and y runs 20..219; step 45 sends
        // (start.x+5, 65). No release is ever sent, so every move belongs to one drag.
        const QPoint p(start.x() + (step % 40), 20 + (step % 200));
        ++step;
        // The event's button is NoButton and its held buttons are LeftButton, which is how Qt
        // reports a move with the button down.
        QMouseEvent moveEv(QEvent::MouseMove, p, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&graph, &moveEv);
    }
}
BENCHMARK(BM_GraphDragStep)->Unit(benchmark::kMicrosecond);

} // namespace
