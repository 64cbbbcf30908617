// Output and input EQ graphs: handle placement, band / Q / crossover drags,
// snapping to the grid, and painting at any size.
#include "device/model/MacModel.h"
#include "eq/EqCurveCalc.h"
#include "eq/UIEQGraph.h"
#include "eq/UIEQGraphIn.h"
#include "kit/EqGraphHandles.h"
#include "kit/Input.h"

#include <QBackingStore>
#include <QPaintEvent>
#include <QSignalSpy>
#include <QtTest>
#include <cmath>
#include <cstring>
#include <iterator>
#include <memory>

namespace {

// Drives the output and input EQ graph widgets with mouse events sent through kit helpers, then
// checks the global model gMac, the emitted signals and the painted pixels. init rebuilds the work
// and backup sets before every slot, so slots share gMac but not state. makeGraph shows each graph
// and runs updateCurve before any handle position is read. Paint checks work in one of two ways:
// they render into images of different pixel formats, or they gather paint regions with PaintSpy.
// Before either, settle or settleFrame lets queued repaints run.
void press(QWidget *w, QPoint p) { kit::mouse(w, QEvent::MouseButtonPress, p); }
// Passes Qt::NoButton as the changed button and the left button as held, so the move counts as a
// drag step. The hover moves below pass NoButton for both.
void moveTo(QWidget *w, QPoint p)
{
    kit::mouse(w, QEvent::MouseMove, p, Qt::NoButton, Qt::LeftButton);
}
// The left button is the one released, and no button stays held afterwards.
void release(QWidget *w, QPoint p)
{
    kit::mouse(w, QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton);
}

// handlePos is a handle's top-left corner, so adding 8 in each direction hits its centre. The
// position checks subtract the same 8.
QPoint centreOf(QWidget *g, const QString &name) { return kit::handlePos(g, name) + QPoint(8, 8); }

// x of grid index i with the constructor's geometry (plotLeft 40, plotWidth 935).
int xOfIndex(int i) { return 40 + int(std::ceil(i * 935 / 240.0)); }

// Puts both sets of all 16 channels into a known state. The backup set also holds the factory
// frequencies that the GEQ drag restores. Output band b uses table entry 4 + 7b (b = 30 gives
// 214). Input band b uses 4 + 15 * (b % 15), so bands b and b + 15 share a frequency. Gain 600 is
// 0 dB (630 reads as +3 dB below), and q is 95.
void resetModel()
{
    initMacInfo();
    for (MacData *set : {&gMac.workSet, &gMac.backupSet}) {
        for (int ch = 0; ch < 16; ++ch) {
            OutputChannel &o = set->output[ch];
            for (int b = 0; b < 31; ++b)
                o.band[b] = EqBand{quint16(eqFreqTable[4 + 7 * b]), 600, 95, 0, 0};
            o.param[OutParam::EqMode] = 0;
            // Places both crossovers at the ends of the 20..20000 Hz range that the crossover
            // drags clamp to.
            o.setU16(OutParam::HpFreq, 20);
            o.param[OutParam::HpSlope] = 3;
            o.setU16(OutParam::LpFreq, 20000);
            o.param[OutParam::LpSlope] = 3;
            InputChannel &in = set->input[ch];
            for (int b = 0; b < 31; ++b)
                in.band[b] = EqBand{quint16(eqFreqTable[4 + 15 * (b % 15)]), 600, 95, 0, 0};
            // Inputs keep their EQ mode byte in blockA, not in param as outputs do.
            in.blockA[InputChannel::EqModeByte] = 0;
        }
    }
    // Output tests edit output[1] and input tests edit input[2], each starting on band 0 with
    // output link off.
    gMac.curOutCh = 1;
    gMac.curOutBand = 0;
    gMac.curInCh = 2;
    gMac.curInBand = 0;
    gMac.outLinkOn = 0;
}

// 985 x 170 is the size whose geometry the tests hardcode: plot x from 40 over 935 px, plot y from
// 10 over 145 px.
template <class Graph>
std::unique_ptr<Graph> makeGraph(int w = 985, int h = 170)
{
    auto g = std::make_unique<Graph>();
    g->resize(w, h);
    g->show();
    // Handles the show and resize events before the curve and handles are computed for that size.
    QCoreApplication::processEvents();
    g->updateCurve();
    return g;
}

// The region of the graph painted from now on.
class PaintSpy : public QObject {
public:
    // Gathers only paints that happen after construction. The filter lives as long as the spy.
    explicit PaintSpy(QWidget *w) { w->installEventFilter(this); }
    // The union of every paint event's region seen so far.
    QRegion painted;

protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Paint)
            painted += static_cast<QPaintEvent *>(e)->region();
        // Returning false lets the widget still paint; the spy only watches.
        return false;
    }
};

// Lets the graph paint what it has asked for, the once-only guide included.
void settle()
{
    // One pass can queue a further update, such as the once-only guide, so three passes drain what
    // a single pass would leave pending.
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

// While a handle is held the window repaints at most once per frame of its
// screen: waits out two frames.
void settleFrame() { QTest::qWait(40); }

} // namespace

class TestUIEQGraph : public QObject {
    Q_OBJECT

private slots:
    // Runs before every slot, so each data row starts from the same model.
    void init() { resetModel(); }

    // Band 5 is handle F_6, since handle names count from 1. Worked example: x = int(136 * 935 /
    // 240.0) + 40 - 8 = 529 + 32 = 561. Index 90 is (12 - 3) / 24 of the 240 steps, so y =
    // int(54.375) + 10 - 8 = 56. Selecting band 5 makes the info text describe it.
    void handlesSitOnTheirBands()
    {
        gMac.workSet.output[1].band[5] = EqBand{1000, 630, 95, 0, 0};
        gMac.curOutBand = 5;
        auto g = makeGraph<UIEQGraph>();
        // x: grid index 136 of 240 over 935 px; y: +3 dB of +-12 dB over 145 px.
        QCOMPARE(kit::handlePos(g.get(), "F_6"),
                 QPoint(int(136 * 935 / 240.0) + 40 - 8, int(90 * 145 / 240.0) + 10 - 8));
        QCOMPARE(kit::bandInfoText(g.get()), QString("1000Hz 1.414Q 3.0dB"));
        QCOMPARE(kit::handlePos(g.get(), "PassH").y(), 107);
        QCOMPARE(kit::handlePos(g.get(), "PassL").y(), 130);
    }

    // y 10 and 155 are the plot's edges and give 720 and 480, which is ±12 dB. Points beyond them
    // clamp to the same values. 83 is the plot's middle (10 + 72.5) and gives 600, and one pixel
    // higher gives 601.
    void dragGain_data()
    {
        QTest::addColumn<int>("y");
        QTest::addColumn<int>("gain");
        QTest::newRow("top edge") << 10 << 720;
        QTest::newRow("above the plot") << -40 << 720;
        QTest::newRow("bottom edge") << 155 << 480;
        QTest::newRow("below the plot") << 400 << 480;
        QTest::newRow("0 dB") << 83 << 600;
        QTest::newRow("one step up") << 82 << 601;
    }
    // Pressing F_4 selects band 3 and emits one channel-change signal. The move and release then
    // emit one data signal, and the press signal is not sent again.
    void dragGain()
    {
        QFETCH(int, y);
        QFETCH(int, gain);
        auto g = makeGraph<UIEQGraph>();
        QSignalSpy pressed(g.get(), &UIEQGraph::sendEQGraphChChangeFun);
        QSignalSpy data(g.get(), &UIEQGraph::sendEQGraphDataChangeFun);
        const QPoint start = centreOf(g.get(), "F_4");
        press(g.get(), start);
        QCOMPARE(gMac.curOutBand, quint16(3));
        QCOMPARE(pressed.count(), 1);
        // xOfIndex(100) = 40 + ceil(389.58) = 430. That x snaps to grid index 100, whose stored
        // frequency is 354.
        moveTo(g.get(), QPoint(xOfIndex(100), y));
        release(g.get(), QPoint(xOfIndex(100), y));
        const EqBand &b = gMac.workSet.output[1].band[3];
        QCOMPARE(int(b.gain), gain);
        QCOMPARE(int(b.freq), 354);
        // A gain and frequency drag leaves q as it was.
        QCOMPARE(int(b.q), 95);
        QCOMPARE(data.count(), 1);
        QCOMPARE(pressed.count(), 1);
        // Only the current channel is edited; channel 0 keeps its factory gain.
        QCOMPARE(gMac.workSet.output[0].band[3].gain, quint16(600));

        // The graph's curve is the model's curve of the edited record.
        auto calc = std::make_unique<EqCurveCalc>();
        initCurveCalc(*calc);
        const EqCurve ref = outEQCurve(*calc, gMac.workSet.output[1]);
        // memcmp requires identical bits, not close values, so the graph must compute its curve
        // exactly as outEQCurve does.
        QVERIFY(std::memcmp(ref.data(), g->cachedCurve(1).data(), sizeof(double) * EQ_GRID_COUNT)
                == 0);
    }

    // xOfIndex(136) = 40 + ceil(529.83) = 570, which gives 1000 Hz. x 977 lies past the plot's
    // right end at 975, and like 3000 it clamps to 20000. x 0 clamps to 20.
    void dragFrequencySnaps_data()
    {
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("freq");
        QTest::newRow("left edge") << 40 << 20;
        QTest::newRow("left of the plot") << 0 << 20;
        QTest::newRow("index 6") << xOfIndex(6) << 23;
        QTest::newRow("index 136") << xOfIndex(136) << 1000;
        QTest::newRow("index 62") << xOfIndex(62) << 117;
        QTest::newRow("mouse limit") << 977 << 20000;
        QTest::newRow("far right") << 3000 << 20000;
    }
    void dragFrequencySnaps()
    {
        QFETCH(int, x);
        QFETCH(int, freq);
        auto g = makeGraph<UIEQGraph>();
        press(g.get(), centreOf(g.get(), "F_10"));
        moveTo(g.get(), QPoint(x, 60));
        release(g.get(), QPoint(x, 60));
        const int f = gMac.workSet.output[1].band[9].freq;
        QCOMPARE(f, freq);
        g->updateCurve(); // the editor's refresh: the handle snaps to its grid point
        const int index = freqToIndex(f);
        // The handle centre uses the floor of the grid x, while xOfIndex uses the ceiling; both
        // land on the same grid index.
        QCOMPARE(kit::handlePos(g.get(), "F_10").x() + 8, int(index * 935 / 240.0) + 40);
    }

    // Sweeps x from 30 to 983 in 7 px steps, inside and outside the plot. After every step the
    // stored frequency must equal some eqFreqTable entry truncated to int.
    void everyDragStepLandsOnTheGrid()
    {
        auto g = makeGraph<UIEQGraph>();
        press(g.get(), centreOf(g.get(), "F_1"));
        for (int x = 30; x < 990; x += 7) {
            moveTo(g.get(), QPoint(x, 70));
            const int f = gMac.workSet.output[1].band[0].freq;
            bool onGrid = false;
            for (double grid : eqFreqTable)
                onGrid = onGrid || int(grid) == f;
            QVERIFY2(onGrid, qPrintable(QString::number(f)));
        }
        release(g.get(), QPoint(0, 0));
    }

    // In GEQ mode (EqMode 1), hovering a handle shows a vertical-resize cursor. A drag then moves
    // only the gain. The band's frequency is reset to the backup set's value, and the handle's x
    // stays put.
    void geqMovesOnlyTheGain()
    {
        gMac.workSet.output[1].param[OutParam::EqMode] = 1;
        gMac.workSet.output[1].band[2].freq =
            5000; // a stray frequency: the drag restores the factory one
        auto g = makeGraph<UIEQGraph>();
        const int handleX = kit::handlePos(g.get(), "F_3").x();
        kit::mouse(g.get(), QEvent::MouseMove, centreOf(g.get(), "F_3"), Qt::NoButton,
                   Qt::NoButton);
        QCOMPARE(g->cursor().shape(), Qt::SizeVerCursor);
        press(g.get(), centreOf(g.get(), "F_3"));
        // The far horizontal move would change the frequency in parametric mode; here only the
        // upward part counts.
        moveTo(g.get(), QPoint(700, 20));
        QCOMPARE(gMac.workSet.output[1].band[2].freq, gMac.backupSet.output[1].band[2].freq);
        QCOMPARE(kit::handlePos(g.get(), "F_3").x(), handleX);
        QVERIFY(gMac.workSet.output[1].band[2].gain > 700);
    }

    // Each pixel right of the Q handle adds two q steps. Worked example: 147 px gives 294, while
    // 148 px would give 296 and is capped at 295, as is 300 px. Moving towards the band clamps at
    // 0.
    void qDragStepsTwoIndexesPerPixel_data()
    {
        QTest::addColumn<int>("dx");
        QTest::addColumn<int>("q");
        QTest::newRow("10 px") << 10 << 20;
        QTest::newRow("147 px") << 147 << 294;
        QTest::newRow("148 px") << 148 << 295;
        QTest::newRow("300 px") << 300 << 295;
        QTest::newRow("towards the band") << -20 << 0;
    }
    void qDragStepsTwoIndexesPerPixel()
    {
        QFETCH(int, dx);
        QFETCH(int, q);
        gMac.workSet.output[1].band[8] = EqBand{250, 650, 0, 0, 0};
        auto g = makeGraph<UIEQGraph>();
        QSignalSpy data(g.get(), &UIEQGraph::sendEQGraphDataChangeFun);
        // Pressing and releasing F_9 selects band 8, which makes its QR handle appear.
        press(g.get(), centreOf(g.get(), "F_9"));
        release(g.get(), centreOf(g.get(), "F_9"));
        QVERIFY(kit::handleShown(g.get(), "QR"));
        const QPoint place = kit::handlePos(g.get(), "QR");
        // Grabs QR 2 px inside its top-left corner, then moves only horizontally from the handle's
        // position.
        press(g.get(), place + QPoint(2, 2));
        moveTo(g.get(), QPoint(place.x() + dx, place.y()));
        QCOMPARE(int(gMac.workSet.output[1].band[8].q), q);
        QCOMPARE(int(gMac.workSet.output[1].band[8].gain), 650);
        // One move step emits exactly one data signal; the gain at 650 is untouched.
        QCOMPARE(data.count(), 1);
    }

    // With high-pass at 100 and low-pass at 1000, dragging PassH far right stops at 1000, and both
    // handles end at the same x. One sendHLPassDataChange is emitted per drag.
    void crossoverHandlesNeverCross()
    {
        OutputChannel &o = gMac.workSet.output[1];
        o.setU16(OutParam::HpFreq, 100);
        o.setU16(OutParam::LpFreq, 1000);
        auto g = makeGraph<UIEQGraph>();
        QSignalSpy pass(g.get(), &UIEQGraph::sendHLPassDataChange);
        press(g.get(), centreOf(g.get(), "PassH"));
        moveTo(g.get(), QPoint(900, 100));
        release(g.get(), QPoint(900, 100));
        QCOMPARE(o.u16(OutParam::HpFreq), quint16(1000));
        QCOMPARE(kit::handlePos(g.get(), "PassH").x(), kit::handlePos(g.get(), "PassL").x());
        QCOMPARE(pass.count(), 1);

        o.setU16(OutParam::HpFreq, 500);
        // The high-pass is changed in the model directly, so a refresh makes the graph read 500
        // before the PassL drag.
        g->updateCurve();
        press(g.get(), centreOf(g.get(), "PassL"));
        moveTo(g.get(), QPoint(45, 100));
        // The low-pass stops at the high-pass value and does not push it down.
        QCOMPARE(o.u16(OutParam::LpFreq), quint16(500));
        QCOMPARE(o.u16(OutParam::HpFreq), quint16(500));
    }

    // The frequency shown beside a dragged crossover handle is the one just
    // stored, not the one of the move before.
    void crossoverLabelFollowsDrag_data()
    {
        QTest::addColumn<QString>("handle");
        QTest::addColumn<QVector<int>>("xs");
        // Each drag goes one way and then back, so a label lagging one move behind would fail. The
        // low-pass starts at 10000, leaving room for both drags.
        QTest::newRow("high-pass") << "PassH" << QVector<int>{300, 420, 200};
        QTest::newRow("low-pass") << "PassL" << QVector<int>{700, 560, 800};
    }
    void crossoverLabelFollowsDrag()
    {
        QFETCH(QString, handle);
        QFETCH(QVector<int>, xs);
        const bool hp = handle == "PassH";
        OutputChannel &o = gMac.workSet.output[1];
        o.setU16(OutParam::HpFreq, 100);
        o.setU16(OutParam::LpFreq, 10000);
        auto g = makeGraph<UIEQGraph>();
        press(g.get(), centreOf(g.get(), handle));
        for (int x : xs) {
            moveTo(g.get(), QPoint(x, 100));
            const int stored = o.u16(hp ? OutParam::HpFreq : OutParam::LpFreq);
            // Checked after every move step, before the release, against the stored word.
            QCOMPARE(kit::passFreqText(g.get()), QString::asprintf("%dHz", stored));
        }
        release(g.get(), QPoint(xs.last(), 100));
    }

    // A stray word on the other filter never drags this one out of 20..20000 Hz.
    void crossoverDragPastStrayWord_data()
    {
        QTest::addColumn<QString>("handle");
        QTest::addColumn<int>("other");
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("dragged");
        // The other filter's limit would be 0 Hz or 65535 Hz, outside 20..20000, so the range
        // bound wins. The dragged filter ends at 20 or 20000, and the other word is left as it
        // was.
        QTest::newRow("high-pass under a 0 Hz low-pass") << "PassH" << 0 << 900 << 20;
        QTest::newRow("low-pass over a 65535 Hz high-pass") << "PassL" << 65535 << 45 << 20000;
    }
    void crossoverDragPastStrayWord()
    {
        QFETCH(QString, handle);
        QFETCH(int, other);
        QFETCH(int, x);
        QFETCH(int, dragged);
        const bool hp = handle == "PassH";
        OutputChannel &o = gMac.workSet.output[1];
        o.setU16(hp ? OutParam::HpFreq : OutParam::LpFreq, 1000);
        auto g = makeGraph<UIEQGraph>();
        // Written after the graph is built, so the graph only meets this value in the model during
        // the drag.
        o.setU16(hp ? OutParam::LpFreq : OutParam::HpFreq, quint16(other));
        press(g.get(), centreOf(g.get(), handle));
        moveTo(g.get(), QPoint(x, 100));
        release(g.get(), QPoint(x, 100));
        QCOMPARE(int(o.u16(hp ? OutParam::HpFreq : OutParam::LpFreq)), dragged);
        QCOMPARE(int(o.u16(hp ? OutParam::LpFreq : OutParam::HpFreq)), other);
    }

    // moveTo reports the left button as held even though only the right was pressed. The band must
    // still be neither edited nor selected.
    void rightButtonStartsNoDrag()
    {
        auto g = makeGraph<UIEQGraph>();
        const QPoint c = centreOf(g.get(), "F_2");
        kit::mouse(g.get(), QEvent::MouseButtonPress, c, Qt::RightButton, Qt::RightButton);
        moveTo(g.get(), QPoint(600, 12));
        QCOMPARE(gMac.workSet.output[1].band[1].gain, quint16(600));
        QCOMPARE(gMac.curOutBand, quint16(0));
    }

    // Puts out-of-range words into two bands and both crossovers, including a slope of 7 and
    // frequencies of 0. The curve must stay finite, the info text must still read a q, and
    // painting must work at every size below.
    void damagedRecordsDrawSafely()
    {
        OutputChannel &o = gMac.workSet.output[1];
        o.band[0] = EqBand{0, 65535, 9999, 0, 0};
        o.band[1] = EqBand{65535, 0, 296, 0, 0};
        o.setU16(OutParam::LpFreq, 0);
        o.param[OutParam::LpSlope] = 7;
        o.setU16(OutParam::HpFreq, 0);
        auto g = makeGraph<UIEQGraph>();
        QVERIFY(kit::bandInfoText(g.get()).contains("0.404Q"));
        for (double v : g->cachedCurve(1))
            QVERIFY(std::isfinite(v));
        // Turns on eight overlays so their curves are painted over the damaged one.
        for (int ch = 0; ch < 8; ++ch)
            g->setChannelOverlay(ch, true);
        // A maximised window on a wide screen, a tiny one, and nothing at all.
        for (QSize size : {QSize(5200, 1400), QSize(985, 170), QSize(30, 12), QSize(0, 0)}) {
            g->resize(size);
            QCoreApplication::processEvents();
            // A 0 x 0 QImage is null and cannot be painted into, so the image is at least 1 x 1.
            QImage img(size.expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
            g->render(&img);
        }
        // With OutGainSpan 0, a refresh and a paint must still complete.
        gMac.OutGainSpan = 0; // not initialised yet: no division by zero reaches an integer
        g->updateCurve();
        QImage img(100, 100, QImage::Format_ARGB32_Premultiplied);
        g->render(&img);
    }

    // The graph's backdrop follows its fill colour and the pixel format of
    // whatever it is painted into, however often they change.
    void backdropFollowsFillAndTarget()
    {
        auto g = makeGraph<UIEQGraph>();
        // Fills with black first so any pixel the graph leaves unpainted would show. Converts to
        // RGB32 so renders into different formats can be compared.
        auto paint = [&](QImage::Format format) {
            QImage img(g->size(), format);
            img.fill(Qt::black);
            g->render(&img);
            return img.convertToFormat(QImage::Format_RGB32);
        };
        const QPoint corner(2, 2); // outside the plot, under nothing drawn
        const QImage rgb = paint(QImage::Format_RGB32);
        // The same state must give the same pixels whatever the target format and however often it
        // is painted.
        QCOMPARE(paint(QImage::Format_ARGB32_Premultiplied), rgb);
        QCOMPARE(paint(QImage::Format_RGB32), rgb);
        QPalette pal = g->palette();
        pal.setColor(QPalette::Window, QColor(0x12, 0x34, 0x56));
        g->setPalette(pal);
        const QImage blue = paint(QImage::Format_RGB32);
        // The corner shows the palette's Window colour directly.
        QCOMPARE(blue.pixel(corner), qRgb(0x12, 0x34, 0x56));
        QCOMPARE(paint(QImage::Format_ARGB32_Premultiplied), blue);
        // Only the backdrop changed.
        int changed = 0;
        for (int y = 0; y < rgb.height(); ++y)
            for (int x = 0; x < rgb.width(); ++x)
                changed += rgb.pixel(x, y) != blue.pixel(x, y);
        // Some pixels change but not all, so the curve, grid and handles are unaffected by the
        // fill colour.
        QVERIFY(changed > 0 && changed < rgb.width() * rgb.height());
    }

    // A whole paint in the state of the last one is copied from it; after any
    // change, told to the graph or not, the graph shows what a fresh paint
    // (into another pixel format, so never a copy) shows.
    void wholePaintServedOnlyInItsState_data()
    {
        // Each row's index selects one case of the switch in the slot below.
        QTest::addColumn<int>("change");
        const char *const names[] = {"band edited behind its back",
                                     "channel switched",
                                     "overlay shown",
                                     "band selected",
                                     "palette changed",
                                     "guide shown once",
                                     "hover on a handle",
                                     "resized"};
        for (int i = 0; i < int(std::size(names)); ++i)
            QTest::newRow(names[i]) << i;
    }
    // The second identical paint must be served from the first, as framesServed rises by exactly
    // one. After each change, the next paint must differ from the first and match an RGB32 paint,
    // which is painted fresh.
    void wholePaintServedOnlyInItsState()
    {
        QFETCH(int, change);
        auto g = makeGraph<UIEQGraph>();
        settle();
        auto paint = [&](QImage::Format format) {
            QImage img(g->size(), format);
            img.fill(Qt::black);
            g->render(&img);
            return img.convertToFormat(QImage::Format_RGB32);
        };
        const QImage first = paint(QImage::Format_ARGB32_Premultiplied);
        const int served = g->graphCore().framesServed();
        QCOMPARE(paint(QImage::Format_ARGB32_Premultiplied), first);
        QCOMPARE(g->graphCore().framesServed(), served + 1);

        switch (change) {
        // Written straight to gMac without telling the graph, so the graph must notice the edit on
        // its own.
        case 0: gMac.workSet.output[1].band[5].gain = 900; break;
        case 1: gMac.curOutCh = 3; break;
        case 2:
            gMac.workSet.output[4].band[20].gain = 300;
            g->setChannelOverlay(4, true);
            break;
        case 3: g->selectBand(7); break;
        case 4: {
            QPalette pal = g->palette();
            pal.setColor(QPalette::Window, QColor(0x12, 0x34, 0x56));
            g->setPalette(pal);
            break;
        }
        // A refresh shows the once-only guide, which changes the picture.
        case 5: g->updateCurve(); break;
        case 6:
            kit::mouse(g.get(), QEvent::MouseMove, centreOf(g.get(), "F_12"), Qt::NoButton,
                       Qt::NoButton);
            break;
        case 7: g->resize(900, 160); break;
        }
        const QImage after = paint(QImage::Format_ARGB32_Premultiplied);
        QVERIFY(after != first);
        QCOMPARE(after, paint(QImage::Format_RGB32));
    }

    // A hover that changes neither the guide nor a readout paints nothing; one
    // onto a handle paints its guide and readout, not the whole graph.
    void hoverRepaintsOnlyWhatChanged()
    {
        // The first hover leaves the plot empty of guides; the second erases the guide that the
        // refresh showed once.
        auto g = makeGraph<UIEQGraph>();
        const QPoint empty(500, 150);
        for (int i = 0; i < 2; ++i) { // the second erases the guide shown once on refresh
            kit::mouse(g.get(), QEvent::MouseMove, empty, Qt::NoButton, Qt::NoButton);
            settle();
        }
        PaintSpy spy(g.get());
        // A 3 px move within empty plot changes neither guide nor readout, so nothing may be
        // painted.
        kit::mouse(g.get(), QEvent::MouseMove, empty + QPoint(3, 0), Qt::NoButton, Qt::NoButton);
        settle();
        QVERIFY(spy.painted.isEmpty());

        kit::mouse(g.get(), QEvent::MouseMove, centreOf(g.get(), "F_12"), Qt::NoButton,
                   Qt::NoButton);
        settle();
        const int guideX = kit::handlePos(g.get(), "F_12").x() + 8;
        // The guide column at the handle's x is repainted, but a point 100 px to its right is not.
        QVERIFY(spy.painted.contains(QPoint(guideX, 60)));
        QVERIFY(!spy.painted.contains(QPoint(guideX + 100, 60)));
    }

    // A drag step repaints the band the curve moved in: not the plot's whole
    // height, nor where a steep low-pass holds it under the scale.
    void dragStepRepaintsWhereTheCurveMoved()
    {
        OutputChannel &o = gMac.workSet.output[1];
        // A 200 Hz low-pass holds the curve under the scale to its right, and band 9 sits at 100
        // Hz below it.
        o.setU16(OutParam::LpFreq, 200);
        o.band[9] = EqBand{100, 600, 95, 0, 0};
        auto g = makeGraph<UIEQGraph>();
        const QPoint start = centreOf(g.get(), "F_10");
        press(g.get(), start);
        settle();
        PaintSpy spy(g.get());
        moveTo(g.get(), start + QPoint(0, -30));
        // Drag repaints wait for the next screen frame, so the spy is read only afterwards.
        settleFrame();
        QVERIFY(o.band[9].gain > 600);
        QVERIFY(spy.painted.contains(kit::handleRect(g.get(), "F_10")));
        // Counts, in the column 20 px right of the handle, how many of the plot's 145 rows were
        // repainted. The count must be above zero and under half.
        int rows = 0; // of the plot (y 10 to 155) repainted beside the handle
        for (int y = 10; y < 155; ++y)
            rows += spy.painted.contains(QPoint(start.x() + 20, y));
        QVERIFY(rows > 0 && rows < 145 / 2);
        // x 900 lies far above the 200 Hz low-pass, where the curve is held under the scale, so
        // that point must stay unpainted.
        QVERIFY(!spy.painted.contains(QPoint(900, 100)));
        release(g.get(), start + QPoint(0, -30));
    }

    // However little of it each step repaints, after every step the graph on
    // screen is what a whole paint of it shows.
    void dragStepsLeaveWhatAWholePaintShows_data()
    {
        QTest::addColumn<QString>("handle");
        QTest::addColumn<QPoint>("step");
        QTest::newRow("band up and right") << "F_10" << QPoint(7, -9);
        QTest::newRow("band down and left") << "F_16" << QPoint(-5, 11);
        QTest::newRow("band along the top") << "F_20" << QPoint(13, -60);
        QTest::newRow("high-pass") << "H" << QPoint(9, 0);
        QTest::newRow("low-pass") << "L" << QPoint(-11, 0);
    }
    void dragStepsLeaveWhatAWholePaintShows()
    {
        QFETCH(QString, handle);
        QFETCH(QPoint, step);
        // Band 12 at 420 and overlay channel 3 add curves that a partial repaint must redraw
        // correctly.
        gMac.workSet.output[1].band[12].gain = 420; // a second bump beside the dragged one
        auto g = makeGraph<UIEQGraph>();
        g->setChannelOverlay(3, true);
        settle();
        QPoint at = centreOf(g.get(), handle);
        press(g.get(), at);
        settle();
        for (int i = 0; i < 6; ++i) {
            at += step;
            moveTo(g.get(), at);
            settleFrame();
            // The backing store's paint device, read as a QImage, holds what the window last
            // showed on screen.
            const auto *screen = static_cast<const QImage *>(g->backingStore()->paintDevice());
            const QImage shown = screen->copy(g->rect()).convertToFormat(QImage::Format_RGB32);
            // grab does a whole paint of the current state, so each partial step must match it
            // pixel for pixel.
            QCOMPARE(shown, g->grab().toImage().convertToFormat(QImage::Format_RGB32));
        }
        release(g.get(), at);
    }

    void inputShowsItsBandsOnly()
    {
        gMac.curInCh = 8;
        auto g = makeGraph<UIEQGraphIn>();
        // Input channel 8 shows only F_1 to F_5, and the input graph has no crossover handles.
        for (int i = 1; i <= 31; ++i)
            QCOMPARE(kit::handleShown(g.get(), QString("F_%1").arg(i)), i <= 5);
        QVERIFY(!kit::handleShown(g.get(), "PassH"));
        QVERIFY(!kit::handleShown(g.get(), "PassL"));

        QSignalSpy pressed(g.get(), &UIEQGraphIn::sendEQGraphChChangeFun);
        const QPoint hidden = centreOf(g.get(), "F_8");
        // A press on hidden F_8 must not select anything, emit the press signal or edit the band.
        press(g.get(), hidden);
        moveTo(g.get(), QPoint(hidden.x(), 10));
        QCOMPARE(pressed.count(), 0);
        QCOMPARE(gMac.workSet.input[8].band[7].gain, quint16(600));
        release(g.get(), hidden);

        gMac.curInCh = 2;
        // After switching to channel 2, the refresh shows 15 handles.
        g->updateCurve();
        for (int i = 1; i <= 31; ++i)
            QCOMPARE(kit::handleShown(g.get(), QString("F_%1").arg(i)), i <= 15);
    }

    void inputDragEditsOnlyTheInput()
    {
        // Output link is on, and every output record is snapshotted as raw bytes.
        gMac.outLinkOn = 1;
        QByteArray outputs(reinterpret_cast<const char *>(gMac.workSet.output),
                           sizeof(gMac.workSet.output));
        auto g = makeGraph<UIEQGraphIn>();
        QSignalSpy data(g.get(), &UIEQGraphIn::sendEQGraphDataChangeFun);
        press(g.get(), centreOf(g.get(), "F_3"));
        QCOMPARE(gMac.curInBand, quint16(2));
        moveTo(g.get(), QPoint(centreOf(g.get(), "F_3").x(), 10));
        // Dragging to y 10 gives the top gain, 720, on input channel 2 band 2, leaving q and input
        // channel 3 untouched.
        QCOMPARE(gMac.workSet.input[2].band[2].gain, quint16(720));
        QCOMPARE(gMac.workSet.input[2].band[2].q, quint16(95));
        QCOMPARE(gMac.workSet.input[3].band[2].gain, quint16(600));
        QCOMPARE(data.count(), 1);
        // The outputs must match byte for byte even with link on, and input hpFreq stays 0.
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(gMac.workSet.output),
                            sizeof(gMac.workSet.output)),
                 outputs);
        QCOMPARE(gMac.workSet.input[2].hpFreq, quint16(0));
        QImage img(g->size(), QImage::Format_ARGB32_Premultiplied);
        g->render(&img);
    }
};

QTEST_MAIN(TestUIEQGraph)
#include "tst_uieqgraph.moc"
