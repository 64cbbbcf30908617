/*
 * Draws and edits the EQ response graph of the selected output or input channel. Band and
 * crossover values from the model become handle positions; the host paints a grid background, the
 * channel's curve with a translucent fill, overlays of other channels, guides, handles and
 * readouts. Mouse drags turn back into frequency/gain, Q and crossover edits. Curves are cached
 * per channel and recomputed by refreshChannel only when the channel's record bytes change;
 * curveVersion counts those changes and feeds the layer and frame keys, so cached images are
 * reused until something they depend on moves. A drag runs mousePress, pressTest, mouseMove,
 * applyDrag, then dragBand, dragQ or dragCrossover and updateCurveArea, until mouseRelease ends
 * it.
 */
#include "eq/EqGraphCore.h"

#include "common/PaintCache.h"
#include "common/RepaintPacer.h"
#include "common/Theme.h"
#include "device/edits/EqEdits.h"
#include "device/edits/OutputEdits.h"
#include "device/model/ChannelRecords.h"
#include "device/model/MacModel.h"

#include <QLabel>
#include <QMouseEvent>
#include <QFontMetricsF>
#include <QPaintEngine>
#include <QPainter>
#include <QRegion>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Conversion toward zero that never meets NaN or an out-of-range value.
int tr(double v)
{
    // NaN is the only value unequal to itself, so it maps to 0 instead of reaching an int
    // conversion with no defined result.
    if (!(v == v))
        return 0;
    // Values are held to plus or minus 1e9 so int(v) stays inside int's range; for example 3e9
    // gives 1000000000.
    if (v > 1e9)
        return 1000000000;
    if (v < -1e9)
        return -1000000000;
    // int() truncates toward zero: 2.9 gives 2 and -2.9 gives -2.
    return int(v);
}

// One colour per channel, indexed 0..15. drawChannel takes the curve pen from here and, with alpha
// 50, the fill.
const QColor kChannelColour[16] = {
    Theme::color(Theme::channelColour(0)),  Theme::color(Theme::channelColour(1)),
    Theme::color(Theme::channelColour(2)),  Theme::color(Theme::channelColour(3)),
    Theme::color(Theme::channelColour(4)),  Theme::color(Theme::channelColour(5)),
    Theme::color(Theme::channelColour(6)),  Theme::color(Theme::channelColour(7)),
    Theme::color(Theme::channelColour(8)),  Theme::color(Theme::channelColour(9)),
    Theme::color(Theme::channelColour(10)), Theme::color(Theme::channelColour(11)),
    Theme::color(Theme::channelColour(12)), Theme::color(Theme::channelColour(13)),
    Theme::color(Theme::channelColour(14)), Theme::color(Theme::channelColour(15)),
};

// Keeps a channel index usable for the 16-entry arrays: -1 gives 0 and 20 gives 15.
int clampCh(int ch) { return std::max(0, std::min(ch, 15)); }

} // namespace

// Both calculators get the same setup. refreshChannel computes the selected channel with curveCalc
// and every other channel with overlayCalc.
EqGraphCore::EqGraphCore(QWidget *hostWidget, Side s, const Look &l)
    : host(hostWidget), side(s), look(l), curveCalc(new EqCurveCalc()),
      overlayCalc(new EqCurveCalc())
{
    initCurveCalc(*curveCalc);
    initCurveCalc(*overlayCalc);

    // The handle look is a 16x16 circle (radius 8); the text and background colours are filled in
    // for each of the looks below.
    const QString handle =
        QStringLiteral("color: %1;background-color:%2;min-width: 16px; min-height: 16px;"
                       "max-width:16px; max-height: 16px;border-radius: 8px;");
    const QString styleSelected = handle.arg(Theme::HandleText, Theme::lower(Theme::Accent));
    const QString styleNormal = handle.arg(Theme::HandleText, Theme::HandleNormal);
    const QString styleQ = QStringLiteral("background-color:%1;border-color: %2;border-width: 1px;"
                                          "border-style: solid;")
                               .arg(Theme::ClearWhite, Theme::QHandleRing);
    const QString styleInfo =
        QStringLiteral("color: %1;background-color:%2;").arg(Theme::HandleText, Theme::ClearWhite);

    // Until the first layout places them.
    for (int b = 0; b <= 30; ++b)
        handles[b].pos = QPoint(68 + 28 * b, 60);
    // The crossover handles and the two Q handles get their own provisional spots. The Q handles
    // start hidden and unselected.
    handles[IdPassH].pos = QPoint(60, 107);
    handles[IdPassL].pos = QPoint(900, 130);
    handles[IdQL] = Handle{QPoint(100, 20), false, false};
    handles[IdQR] = Handle{QPoint(130, 20), false, false};
    // info is the band readout and starts shown; passFreq is the crossover readout and stays
    // hidden until showPassFreq places it.
    info = Readout{QString(), QPoint(300, 20), QSize(200, 23), true};
    passFreq = Readout{QString(), QPoint(600, 20), QSize(61, 23), false};

    // These labels are never shown. They only carry a stylesheet look, which handleImage renders
    // into images. Their fonts and palettes give paintHandles the text style.
    auto makeLook = [this](const char *name, const QString &style, QSize size) {
        auto *label = new QLabel(host);
        label->setObjectName(QLatin1String(name));
        label->hide();
        label->setStyleSheet(style);
        label->resize(size);
        return label;
    };
    bandLook = makeLook("bandLook", styleNormal, QSize(16, 16));
    selectedLook = makeLook("selectedLook", styleSelected, QSize(16, 16));
    qLook = makeLook("qLook", styleQ, QSize(8, 8));
    readoutLook = makeLook("readoutLook", styleInfo, info.size);

    // Mouse tracking delivers moves without a pressed button, which hoverTest needs for the hover
    // cursor, guide and readout.
    host->setMouseTracking(true);
    // Sizes the resampling buffers for the current plotWidth; resetGeometry calls it again after
    // every resize.
    sizeBuffers();
}

EqGraphCore::~EqGraphCore() = default;

// ---- channel access -------------------------------------------------------

int EqGraphCore::curCh() const
{
    // The model keeps the current channel per side; clamping it keeps every per-channel array
    // lookup in range.
    return clampCh(side == Side::Output ? gMac.curOutCh : gMac.curInCh);
}

int EqGraphCore::curBand() const { return side == Side::Output ? gMac.curOutBand : gMac.curInBand; }

void EqGraphCore::setCurBand(int b)
{
    // The selection is stored in the model's per-side field, so it is shared with anything else
    // that reads gMac.
    if (side == Side::Output)
        gMac.curOutBand = quint16(b);
    else
        gMac.curInBand = quint16(b);
}

// gainMin is the stored gain at the plot's bottom edge and gainSpan the range up to its top edge.
// bandPoint, yToGain, gridY and the gain labels all scale with them.
int EqGraphCore::gainMin() const { return side == Side::Output ? gMac.OutGainMin : gMac.InGainMin; }

int EqGraphCore::gainSpan() const
{
    return side == Side::Output ? gMac.OutGainSpan : gMac.InGainSpan;
}

// Maps this graph's Side to the EqSide the model's eq accessors take.
EqSide EqGraphCore::eqSide() const { return side == Side::Output ? EqSide::Output : EqSide::Input; }

bool EqGraphCore::geqMode() const { return eqIsGeq(eqSide(), curCh()); }

EqBand EqGraphCore::band(int b) const { return eqBand(eqSide(), curCh(), b); }

int EqGraphCore::backupFreq(int b) const { return eqBackupFreq(eqSide(), curCh(), b); }

int EqGraphCore::highPassFreq() const { return eqHighPassFreq(eqSide(), curCh()); }

int EqGraphCore::lowPassFreq() const { return eqLowPassFreq(eqSide(), curCh()); }

// Only outputs take part: after each edit linkCopyOutEq is handed the current output channel.
// Inputs do nothing here.
void EqGraphCore::linkCopy()
{
    if (side == Side::Output)
        linkCopyOutEq(gMac.curOutCh);
}

// Recomputes curveCache[ch] when the channel's record changed since it was
// last computed; the result is the same as computing it every time.
void EqGraphCore::refreshChannel(int ch)
{
    // Builds the channel's key as it is now: the raw bytes of its record plus the side's band
    // count, which together decide its curve.
    ChannelKey now;
    now.valid = true;
    OutputChannel out{};
    InputChannel in{};
    if (side == Side::Output) {
        out = outChannelCopy(ch);
        now.bandCount = gMac.OutMaxBand;
        std::memcpy(now.bytes.data(), out.bytes(), sizeof(OutputChannel));
    } else {
        in = inChannelCopy(ch);
        now.bandCount = gMac.InMaxBand;
        std::memcpy(now.bytes.data(), in.bytes(), sizeof(InputChannel));
    }
    // With the same bytes and band count the cached curve still holds, so nothing is recomputed
    // and the version stays.
    ChannelKey &key = channelKey[ch];
    if (key.valid && key.bandCount == now.bandCount && key.bytes == now.bytes)
        return;
    EqCurveCalc &calc = ch == curCh() ? *curveCalc : *overlayCalc;
    curveCache[ch] = side == Side::Output ? outEQCurve(calc, out) : inEQCurve(calc, in);
    key = now;
    // The version bump is what invalidates layer images, the frame key and updateCurveArea's
    // overlay check for this channel.
    ++curveVersion[ch];
}

// ---- public operations ----------------------------------------------------

void EqGraphCore::updateCurve()
{
    // The order matters: the curve is recomputed first, then a full repaint is scheduled, the
    // guide is asked for, and the handles move to the model's new values.
    refreshChannel(curCh());
    host->update();
    showGuideOnce();
    placeHandles();
}

// The selected band's guide is drawn by the next repaint only.
void EqGraphCore::showGuideOnce()
{
    selGuideOnce = true;
    ++guideCount;
}

// The graph fills its whole rectangle in the colour of the box it sits in
// (paint). While a handle is held it says so, and a drag step repaints
// neither the boxes nor the window under it. Not at other times: when the
// page is shown and the graph refreshed in one go, Qt would paint an opaque
// graph twice, once for its own update and once with the page.
void EqGraphCore::paintOpaque(bool on)
{
    // The attribute is only written when it differs from what is set.
    if (host->testAttribute(Qt::WA_OpaquePaintEvent) != on)
        host->setAttribute(Qt::WA_OpaquePaintEvent, on);
}

// A style sheet takes the attribute away when it polishes the graph; the
// handles' looks may have changed with it.
void EqGraphCore::polished()
{
    // Restores the opaque attribute if a drag is under way. A ratio of 0 makes handleImage render
    // all three looks again, the looks count changes frameKey, and the kept frame is dropped.
    paintOpaque(dragging);
    handleImageRatio = 0;
    ++looks;
    frame.drop();
}

void EqGraphCore::setChannelOverlay(int channel, bool on)
{
    // Channels outside 0..15 are ignored. A shown overlay also re-places the handles and asks for
    // the guide, like updateCurve.
    if (channel < 0 || channel > 15)
        return;
    overlayOn[channel] = on;
    host->update();
    showGuideOnce();
    placeHandles();
}

// Sets the flag only, with no repaint and no handle placement; the caller refreshes the graph
// later.
void EqGraphCore::setOverlayFlag(int channel, bool on)
{
    if (channel >= 0 && channel <= 15)
        overlayOn[channel] = on;
}

void EqGraphCore::resetGeometry()
{
    // Fixed margins: 40 px left of the plot for the gain labels, 10 px right, 10 px above and 15
    // px below for the frequency labels. A 900x300 host gives an 850x275 plot at (40, 10).
    gainLabelX = 5;
    plotLeft = 40;
    plotTop = 10;
    plotHeight = totalHeight - 25;
    plotWidth = totalWidth - 40 - 10;
    sizeBuffers();
}

int EqGraphCore::xToFreq(int x) const
{
    // The plot width is split into 240 grid steps and index is the step under x. With plotWidth
    // 960 each step is 4 px, so x = 440 gives index 100.
    const int index = tr((x - plotLeft) / (plotWidth / 240));
    if (index >= 0 && index < EQ_GRID_COUNT)
        return tr(eqFreqTable[index]);
    // Left of the plot or past the last grid entry the frequency falls back to 20.
    return 20;
}

void EqGraphCore::showBandInfo(int b)
{
    // Only band ids up to 30 have a point readout. The highlight that follows is of the current
    // band, not of b.
    if (b <= 30) {
        showPointInfo(b);
        selectBand(curBand());
    }
}

void EqGraphCore::selectBand(int b)
{
    // Exactly one of the 31 band handles ends up highlighted; a b outside 0..30 is still stored
    // but highlights none.
    setCurBand(b);
    for (int i = 0; i <= 30; ++i)
        styleBandHandle(i, i == b);
}

void EqGraphCore::resize(int width, int height)
{
    totalWidth = width;
    totalHeight = height;
    resetGeometry();
    host->update();
    placeHandles();
}

void EqGraphCore::sizeBuffers()
{
    // Every segment adds at most floor(dx) + 1 points: plotWidth + 241 in all.
    const size_t cap = size_t(std::max(0, tr(plotWidth))) + EQ_GRID_COUNT + 16;
    // Buffers only grow, so a smaller plot keeps the larger allocation. polyBuf holds two points
    // per column plus the run ends.
    if (resX.size() < cap) {
        resX.resize(cap);
        resY.resize(cap);
        colX.resize(cap);
        colY.resize(cap);
        polyBuf.reserve(int(2 * cap + 4));
        lineBuf.reserve(EQ_GRID_COUNT);
    }
}

// ---- placement --------------------------------------------------------------

void EqGraphCore::bandPoint(int b, int &px, int &py) const
{
    // px and py are relative to the plot's top-left corner: x comes from the frequency's grid
    // index, and y counts down from the top, where gain gainMin + gainSpan lies. With gainMin 0,
    // span 240, plotHeight 240 and gain 120, py is 120, the middle.
    const EqBand eb = band(b);
    px = tr(freqToIndex(eb.freq) * plotWidth / 240);
    py = tr((gainMin() + gainSpan() - int(eb.gain)) * plotHeight / gainSpan());
}

void EqGraphCore::placeBandHandle(int b)
{
    int px, py;
    bandPoint(b, px, py);
    // The 16 px handle is centred on the point (minus 8), and its y is held so the whole handle
    // stays inside the plot's height.
    int y = tr(py + plotTop - 8);
    if (y < plotTop)
        y = tr(plotTop);
    if (y > plotTop + plotHeight - 16)
        y = tr(plotTop + plotHeight - 16);
    int x;
    // In parametric mode the handle follows the band's frequency; in graphic mode x stays at the
    // band's backup frequency, so only the gain moves it.
    if (!geqMode())
        x = tr(px + plotLeft - 8);
    else
        x = tr(freqToIndex(backupFreq(b)) * plotWidth / 240 + plotLeft) - 8;
    moveHandle(b, QPoint(x, y));
}

void EqGraphCore::placeHighPassHandle()
{
    // The high-pass handle sits a third of the plot height above the bottom and the low-pass one a
    // sixth, so the two stay apart when their frequencies meet.
    const int x = tr(tr(freqToIndex(highPassFreq()) * plotWidth / 240) + plotLeft - 8);
    moveHandle(IdPassH, QPoint(x, tr(plotTop + plotHeight - tr(plotHeight / 3))));
}

void EqGraphCore::placeLowPassHandle()
{
    const int x = tr(tr(freqToIndex(lowPassFreq()) * plotWidth / 240) + plotLeft - 8);
    moveHandle(IdPassL, QPoint(x, tr(plotTop + plotHeight - plotHeight / 6)));
}

void EqGraphCore::styleBandHandle(int b, bool selected)
{
    if (b >= 0 && b <= 30)
        setHandleSelected(b, selected);
}

// Crossovers are named 'H' and 'L'; any other char does nothing.
void EqGraphCore::styleCrossoverHandle(char s, bool selected)
{
    if (s == 'H')
        setHandleSelected(IdPassH, selected);
    else if (s == 'L')
        setHandleSelected(IdPassL, selected);
}

// ---- handles and readouts ---------------------------------------------------

QRect EqGraphCore::handleRect(int id) const
{
    if (id < 0 || id >= HandleCount)
        return QRect();
    // Ids from IdQL on are the 8 px Q handles; all others are 16 px.
    const int size = id >= IdQL ? 8 : 16;
    return QRect(handles[id].pos, QSize(size, size));
}

bool EqGraphCore::handleShown(int id) const
{
    return id >= 0 && id < HandleCount && handles[id].shown;
}

bool EqGraphCore::handleSelected(int id) const
{
    return id >= 0 && id < HandleCount && handles[id].selected;
}

// Each change repaints the rectangles it concerns, as a moved, shown or
// restyled child widget would.
void EqGraphCore::moveHandle(int id, QPoint pos)
{
    // An unmoved handle costs nothing. A shown one repaints both its old and its new rectangle, so
    // no trace is left behind.
    Handle &h = handles[id];
    if (h.pos == pos)
        return;
    if (h.shown)
        host->update(handleRect(id));
    h.pos = pos;
    if (h.shown)
        host->update(handleRect(id));
}

void EqGraphCore::setHandleShown(int id, bool on)
{
    // Out-of-range ids and unchanged states are ignored; the rectangle is repainted whether the
    // handle appears or disappears.
    if (id < 0 || id >= HandleCount || handles[id].shown == on)
        return;
    handles[id].shown = on;
    host->update(handleRect(id));
}

void EqGraphCore::setHandleSelected(int id, bool on)
{
    // A hidden handle changes its style without a repaint; it is drawn in the new look once shown.
    Handle &h = handles[id];
    if (h.selected == on)
        return;
    h.selected = on;
    if (h.shown)
        host->update(handleRect(id));
}

void EqGraphCore::setReadout(Readout &r, const QString &text, QPoint pos, bool shown)
{
    // Like a handle, a changed readout repaints its old rectangle if it was shown and its new one
    // if it is shown; an unchanged one does nothing.
    if (r.shown == shown && r.pos == pos && r.text == text)
        return;
    if (r.shown)
        host->update(QRect(r.pos, r.size));
    r.text = text;
    r.pos = pos;
    r.shown = shown;
    if (r.shown)
        host->update(QRect(r.pos, r.size));
}

void EqGraphCore::selectCrossoverHandle(int which)
{
    // Both crossovers are unselected first, so at most one ends selected; a which other than 0 or
    // 1 leaves both unselected.
    styleCrossoverHandle('H', false);
    styleCrossoverHandle('L', false);
    if (which == 0)
        styleCrossoverHandle('H', true);
    else if (which == 1)
        styleCrossoverHandle('L', true);
}

void EqGraphCore::placeHandles()
{
    // A full placement ends with both crossovers unselected and the current band's readout and
    // highlight restored.
    for (int b = 0; b <= 30; ++b)
        placeBandHandle(b);
    placeHighPassHandle();
    placeLowPassHandle();
    styleCrossoverHandle('H', false);
    styleCrossoverHandle('L', false);
    showPointInfo(curBand());
    selectBand(curBand());
}

void EqGraphCore::showPointInfo(int b)
{
    if (b < 0 || b > 30)
        return;
    const EqBand eb = band(b);
    const int q = std::min<int>(eb.q, EQ_Q_MAX); // a damaged index shows as the last entry
    // Gain is stored in tenths of a dB offset by 600: 720 shows as 12.0dB, 480 as -12.0dB.
    const QString text = QString::asprintf("%dHz %.3fQ %.1fdB", int(eb.freq), qIndexToQ(q),
                                           (int(eb.gain) - 600) / 10.0);
    int px, py;
    bandPoint(b, px, py);
    const int cx = tr(px + plotLeft);
    qCentreX = cx;
    const int cy = tr(py + plotTop);

    // The Q handles sit half the Q index away from the point on each side, the inverse of dragQ,
    // where a distance d gives q = 2d. With q 40 and cx 300, lx is 263 and rx is 325.
    const int half = q / 2;
    const int lx = cx - 17 - half;
    const int rx = cx + half + 5;

    int ix;
    // The 200 px readout is centred on the point, but within 100 px of either plot edge it is
    // pinned to that edge.
    if (cx < plotLeft + 100)
        ix = tr(plotLeft);
    else if (cx > plotLeft + plotWidth - 100)
        ix = tr(plotLeft + plotWidth - 200);
    else
        ix = cx - 100;
    // Below the plot's middle the readout and the Q row go above the point, otherwise below it;
    // qRowY is kept for dragQ.
    if (cy > plotTop + plotHeight / 2) {
        qRowY = cy - 50;
        setReadout(info, text, QPoint(ix, cy - 40), true);
    } else {
        qRowY = cy + 40;
        setReadout(info, text, QPoint(ix, cy + 20), true);
    }
    // A Q handle that would leave the plot is hidden instead of moved; the right one must stay 12
    // px short of the right edge.
    if (lx >= plotLeft)
        moveHandle(IdQL, QPoint(lx, qRowY));
    setHandleShown(IdQL, lx >= plotLeft);
    if (rx < plotLeft + plotWidth - 12)
        moveHandle(IdQR, QPoint(rx, qRowY));
    setHandleShown(IdQR, rx < plotLeft + plotWidth - 12);
}

void EqGraphCore::showPassFreq(int id)
{
    // The readout sits above and right of the high-pass handle, and above and left of the low-pass
    // one; other ids leave it as it is.
    if (id == IdPassH) {
        const QPoint h = handles[IdPassH].pos;
        setReadout(passFreq, QString::asprintf("%dHz", highPassFreq()), h + QPoint(16, -16), true);
    } else if (id == IdPassL) {
        const QPoint l = handles[IdPassL].pos;
        setReadout(passFreq, QString::asprintf("%dHz", lowPassFreq()),
                   l + QPoint(-passFreq.size.width() - 16, -16), true);
    }
}

double EqGraphCore::handleCentreX(int id) const
{
    // Only band and crossover handles have a guide; Q handles and ids out of range give 0.
    if (id < 0 || id > IdPassL)
        return 0;
    return handles[id].pos.x() + 8;
}

// ---- hit tests and mouse ----------------------------------------------------

void EqGraphCore::rebuildHitRects()
{
    // Every hit rectangle is 16x16 from the handle's position, the small Q handles included; the
    // tests below take both edges as inside.
    for (int id = 0; id < HandleCount; ++id) {
        const QPoint p = handles[id].pos;
        hitRects[id] = HitRect{p.x(), p.y(), p.x() + 16, p.y() + 16};
    }
}

void EqGraphCore::hoverTest(int x, int y)
{
    rebuildHitRects();
    bool hit = false;
    // The loop does not stop at a hit, so where rectangles overlap the highest shown id sets
    // activeHandle. During a drag activeHandle stays on the dragged handle.
    for (int id = 0; id < HandleCount; ++id) {
        const HitRect &r = hitRects[id];
        if (!handleShown(id) || x < r.x1 || x > r.x2 || y < r.y1 || y > r.y2)
            continue;
        hit = true;
        // Ids from IdPassH on (crossovers and Q handles) only move sideways, which mouseMove shows
        // with the horizontal cursor.
        hoverOnSide = id >= IdPassH ? 1 : 0;
        if (!dragging)
            activeHandle = id;
    }
    hovering = hit;
}

void EqGraphCore::pressTest(int x, int y)
{
    rebuildHitRects();
    // Here the first hit wins (break), unlike hoverTest. A press starts the drag: opaque painting,
    // and a RepaintPacer on the window held until release.
    for (int id = 0; id < HandleCount; ++id) {
        const HitRect &r = hitRects[id];
        if (!handleShown(id) || x < r.x1 || x > r.x2 || y < r.y1 || y > r.y2)
            continue;
        pressedHandle = id;
        activeHandle = id;
        dragging = true;
        paintOpaque(true);
        pacer = std::make_unique<RepaintPacer>(host->window());
        // Pressing a band selects it, moves its readout and guide there, repaints, and tells the
        // chChanged listener when one is set.
        if (id <= 30) {
            setCurBand(id);
            showPointInfo(id);
            selectBand(curBand());
            showGuideOnce();
            host->update();
            if (chChanged)
                chChanged();
        }
        break;
    }
    // A pressed crossover becomes the only selected crossover handle.
    if (pressedHandle == IdPassH)
        selectCrossoverHandle(0);
    else if (pressedHandle == IdPassL)
        selectCrossoverHandle(1);
}

void EqGraphCore::mousePress(QMouseEvent *event)
{
    event->accept();
    // Every press is accepted, but only the left button can start a drag.
    if (event->button() != Qt::LeftButton)
        return;
    const int x = qRound(event->localPos().x());
    const int y = qRound(event->localPos().y());
    mouseX = x;
    mouseY = y;
    // Presses more than 8 px outside the plot are ignored; 8 px is half a handle, which may
    // overhang the plot edge.
    if (x >= plotLeft - 8 && x <= plotLeft + plotWidth + 8 && y >= plotTop - 8
        && y <= plotTop + plotHeight + 8)
        pressTest(x, y);
}

void EqGraphCore::setCursorShape(Qt::CursorShape shape)
{
    // The host's actual cursor is compared too, so a cursor changed elsewhere is set again.
    if (shownCursor != shape || host->cursor().shape() != shape) {
        shownCursor = shape;
        host->setCursor(shape);
    }
}

void EqGraphCore::mouseMove(QMouseEvent *event)
{
    event->accept();
    // The guide's place before the move is kept so only the two strips that changed are repainted.
    const int guideBefore = hoverGuideX();
    mouseX = qRound(event->localPos().x());
    mouseY = qRound(event->localPos().y());
    hoverTest(mouseX, mouseY);

    // Crossover and Q handles get the sideways cursor, band handles the vertical one in graphic
    // mode (only gain moves) and the four-way one in parametric mode. Off a handle the arrow
    // returns unless a drag is held.
    if (hovering) {
        if (hoverOnSide == 1)
            setCursorShape(Qt::SizeHorCursor);
        else if (geqMode())
            setCursorShape(Qt::SizeVerCursor);
        else
            setCursorShape(Qt::SizeAllCursor);
    } else if (!dragging) {
        setCursorShape(Qt::ArrowCursor);
    }
    // A dragged band or crossover shows its value once the drag step has moved it.
    const bool dragged = dragging && pressedHandle == activeHandle;
    // A hovered handle that is not being dragged shows its value: a band the point readout, a
    // crossover the frequency readout.
    if (activeHandle <= 30 && !dragged)
        showPointInfo(activeHandle);
    else if ((activeHandle == IdPassH || activeHandle == IdPassL) && !dragged)
        showPassFreq(activeHandle);

    if (dragging) {
        // During a drag the pointer is held inside the plot (up to 2 px past its right edge)
        // before it becomes a value.
        mouseX = std::max(tr(plotLeft), std::min(mouseX, tr(plotLeft + plotWidth + 2)));
        mouseY = std::max(tr(plotTop), std::min(mouseY, tr(plotTop + plotHeight)));
        applyDrag();
    }

    // A move repaints only what it changed: the guide here; the curve, the
    // handles and the readouts where they are set.
    const int guideAfter = hoverGuideX();
    if (guideAfter != guideBefore) {
        updateGuide(guideBefore);
        updateGuide(guideAfter);
    }
    // The once-only guide is erased on the first move after onceGuidePainted's timer has cleared
    // selGuideOnce.
    if (onceGuideX >= 0 && !selGuideOnce) {
        updateGuide(onceGuideX);
        onceGuideX = -1;
    }
}

void EqGraphCore::mouseRelease(QMouseEvent *event)
{
    event->accept();
    // Any release ends the drag and frees the pacer, whatever the button.
    dragging = false;
    paintOpaque(false);
    pacer.reset();
    if (hovering) {
        hovering = false;
        setCursorShape(Qt::ArrowCursor);
    }
}

void EqGraphCore::leave()
{
    // Leaving the graph during a drag keeps the drag cursor.
    if (hovering && !dragging) {
        hovering = false;
        setCursorShape(Qt::ArrowCursor);
    }
}

// ---- drags ------------------------------------------------------------------

void EqGraphCore::applyDrag()
{
    const int id = pressedHandle;
    if (id >= 0 && id <= 30) {
        // The dragged handle is centred on the pointer; y is held inside the plot as in
        // placeBandHandle, and in graphic mode x stays at the band's backup frequency.
        dragX = mouseX - 8;
        dragY = mouseY - 8;
        if (dragY < tr(plotTop))
            dragY = tr(plotTop);
        if (dragY > tr(plotTop + plotHeight - 16))
            dragY = tr(plotTop + plotHeight - 16);
        if (geqMode())
            dragX = tr(freqToIndex(backupFreq(id)) * plotWidth / 240 + plotLeft) - 8;
        moveHandle(id, QPoint(dragX, dragY));
        dragBand(id, mouseX, mouseY);
    } else if (id == IdPassH) {
        moveHandle(IdPassH, QPoint(mouseX - 8, tr(plotTop + plotHeight - tr(plotHeight / 3))));
        dragCrossover('H', mouseX);
    } else if (id == IdPassL) {
        moveHandle(IdPassL, QPoint(mouseX - 8, tr(plotTop + plotHeight - plotHeight / 6)));
        dragCrossover('L', mouseX);
    } else if (id == IdQL) {
        dragQ('L', mouseX);
    } else if (id == IdQR) {
        dragQ('R', mouseX);
    }
}

int EqGraphCore::yToGain(int y) const
{
    const int span = gainSpan();
    // k counts steps of plotHeight / span pixels down from the plot's top. Above the top gives the
    // full span, below the bottom 0. With span 240 and plotHeight 480, y = plotTop + 100 gives k
    // 50 and gain step 190.
    const int k = tr((y - plotTop) / (plotHeight / span));
    if (k < 0)
        return span;
    if (k > span)
        return 0;
    return span - k;
}

void EqGraphCore::dragBand(int b, int x, int y)
{
    if (b < 0 || b > 30)
        return;
    // In graphic mode the frequency stays at the backup frequency and only the gain follows the
    // pointer.
    const int freq = geqMode() ? backupFreq(b) : xToFreq(x);
    const int gain = gainMin() + yToGain(y);
    // The model is written first; the highlight, readout, repaint and link copy that follow all
    // read the new value from it.
    setEqBandFreqGain(eqSide(), curCh(), b, freq, gain);
    selectBand(b);
    showPointInfo(b);
    updateCurveArea();
    if (dataChanged)
        dataChanged();
    linkCopy();
}

void EqGraphCore::dragCrossover(char s, int x)
{
    if (side != Side::Output)
        return; // inputs have no crossover; their words are never written here
    const int f = xToFreq(x);
    // The named edits keep HP <= LP with the other word held to 20..20000 Hz.
    if (s == 'H')
        OutputEdits::setHpFreq(curCh(), f);
    else
        OutputEdits::setLpFreq(curCh(), f);
    // Both handles are placed again, since the edit may also have moved the other word.
    placeHighPassHandle();
    placeLowPassHandle();
    showPassFreq(s == 'H' ? IdPassH : IdPassL);
    updateCurveArea();
    if (passChanged)
        passChanged();
    linkCopy();
}

void EqGraphCore::dragQ(char s, int x)
{
    // Distance from the band point to the pointer, measured from the same offsets showPointInfo
    // uses: 17 px to the left, 5 px to the right.
    const int c = qCentreX;
    const int f = s == 'L' ? c - 17 - x : x - c - 5;
    int d, q;
    // The distance is held to 0..148, giving a Q index 0..296 in steps of 2. A pointer at c + 45
    // on the right gives f 40 and q 80.
    if (f > 147) {
        d = 148;
        q = 296;
    } else {
        d = std::max(f, 0);
        q = 2 * d;
    }
    // Both Q handles move symmetrically; one that would leave the plot is hidden.
    const int lx = c - 17 - d;
    if (lx < plotLeft) {
        setHandleShown(IdQL, false);
    } else {
        moveHandle(IdQL, QPoint(lx, qRowY));
        setHandleShown(IdQL, true);
    }
    const int rx = c + d + 5;
    if (rx > tr(plotLeft + plotWidth - 12)) {
        setHandleShown(IdQR, false);
    } else {
        moveHandle(IdQR, QPoint(rx, qRowY));
        setHandleShown(IdQR, true);
    }
    // The Q goes to the current band, the one the Q handles were placed for.
    setEqBandQ(eqSide(), curCh(), curBand(), q);
    updateCurveArea();
    if (dataChanged)
        dataChanged();
    linkCopy();
}

// ---- painting ---------------------------------------------------------------

QImage EqGraphCore::fadedImage(const QImage &image, double opacity)
{
    // An opacity outside 0..1, NaN included, returns the image unchanged.
    if (!(opacity >= 0.0 && opacity <= 1.0))
        return image;
    // A transparent image with the source drawn at the painter's opacity scales every pixel's
    // alpha by it.
    QImage out(image.size(), QImage::Format_ARGB32);
    out.fill(Qt::transparent);
    QPainter p(&out);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.setOpacity(opacity);
    p.drawImage(0, 0, image);
    p.end();
    return out;
}

void EqGraphCore::paintBackground(QPainter &p)
{
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setFont(QFont(QStringLiteral("Microsoft YaHei"), 8, 50));
    const QPen gridPen(Theme::color(Theme::Panel), 1.0);
    const QPen white(Theme::color(Theme::Text));

    p.setPen(gridPen);
    // Seven lines split the plot into eight rows, matching the nine gain labels drawn at rows
    // 0..8.
    for (int i = 1; i <= 7; ++i) {
        const double y = plotTop + i * plotHeight / 8;
        p.drawLine(QLineF(plotLeft, y, plotLeft + plotWidth, y));
    }

    // Each decade takes a third of the plot width. kSteps are successive fractions of that third,
    // and they add up to 1, so the ninth line of each decade lands on the next decade's start.
    // kLabels names some of the lines.
    static const double kSteps[9] = {0.18, 0.12, 0.10, 0.08, 0.4 / 6, 0.4 / 7, 0.05, 0.4 / 9, 0.30};
    static const char *const kLabels[3][9] = {
        {"30", "40", "50", nullptr, "70", nullptr, nullptr, "100", "200"},
        {"300", nullptr, "500", nullptr, "700", nullptr, nullptr, "1K", "2K"},
        {"3K", "4K", "5K", nullptr, "7K", nullptr, nullptr, "10K", "20K"},
    };
    const double d = plotWidth / 3;
    const int labelY = tr(plotTop + plotHeight + 15);
    for (int k = 0; k < 3; ++k) {
        double x = plotLeft + k * d;
        double xs[9];
        p.setPen(gridPen);
        for (int i = 0; i < 9; ++i) {
            x += kSteps[i] * d;
            xs[i] = x;
            p.drawLine(QLineF(x, plotTop, x, plotTop + plotHeight));
        }
        p.setPen(white);
        for (int i = 0; i < 9; ++i) {
            if (!kLabels[k][i])
                continue;
            // Labels start 10 px left of their line; the last, wider label starts 20 px left.
            const int back = (k == 2 && i == 8) ? 20 : 10;
            p.drawText(tr(xs[i] - back), labelY, QString::fromLatin1(kLabels[k][i]));
        }
    }

    static const char *const kGain240[9] = {"+12", "+9", "+6", "+3", "  0",
                                            "-3",  "-6", "-9", "-12"};
    static const char *const kGain400[9] = {"+20",   nullptr, "+10",   nullptr, "  0",
                                            nullptr, "-10",   nullptr, "-20"};
    const int span = gainSpan();
    // Gain labels exist only for spans of 240 and 400; any other span draws no gain labels.
    const char *const *labels = span == 240 ? kGain240 : span == 400 ? kGain400 : nullptr;
    if (labels) {
        p.setPen(white);
        for (int i = 0; i < 9; ++i) {
            if (labels[i])
                p.drawText(gainLabelX, tr(plotTop + i * plotHeight / 8),
                           QString::fromLatin1(labels[i]));
        }
    }

    p.setPen(QPen(Theme::color(Theme::Panel), 2.0));
    p.drawRect(QRect(tr(plotLeft), tr(plotTop), tr(plotWidth), tr(plotHeight)));

    // The logo is loaded once. A missing resource leaves it null and is not tried again; otherwise
    // it is kept faded to 20% opacity.
    if (!logoLoaded) {
        logoLoaded = true;
        const QImage raw(QStringLiteral(":/images/logo_eq.png"));
        if (!raw.isNull())
            logo = fadedImage(raw, 0.2);
    }
    // The logo area is 652x143, centred on the plot (with 20 px more to the right).
    if (!logo.isNull())
        p.drawImage(QRect(tr((plotWidth - 652) * 0.5 + 20), tr((plotHeight - 143) * 0.5), 652, 143),
                    logo);
}

int EqGraphCore::resample()
{
    const size_t cap = resX.size();
    size_t n = 0;
    // Linear interpolation between consecutive grid points: each step of width dx adds a point at
    // every whole pixel from its start, floor(dx) + 1 in all. A negative or NaN dx is skipped, and
    // output stops at the buffer's capacity. From (10, 0) to (13, 6) it gives (10, 0), (11, 2),
    // (12, 4), (13, 6).
    for (int i = 1; i < EQ_GRID_COUNT; ++i) {
        const double dx = pointX[i] - pointX[i - 1];
        if (!(dx >= 0))
            continue;
        const double slope = dx > 0 ? (pointY[i] - pointY[i - 1]) / dx : 0.0;
        for (int t = 0; t <= dx && n < cap; ++t) {
            resX[n] = pointX[i - 1] + t;
            resY[n] = pointY[i - 1] + slope * t;
            ++n;
        }
    }
    return int(n);
}

int EqGraphCore::buildFill(int count)
{
    int n = 0;
    const size_t cap = colX.size();
    // Only the first resampled point of each whole x is kept, so there is one column per pixel;
    // the shared end of one step and start of the next counts once.
    for (int k = 0; k < count && size_t(n) < cap; ++k) {
        const int x = tr(resX[k]);
        if (k > 0 && x == tr(resX[k - 1]))
            continue;
        colX[n] = x;
        colY[n] = tr(resY[k]);
        ++n;
    }
    return n;
}

// Where the grid points of a curve are drawn. The paint and the area an edit
// repaints (updateCurveArea) must agree to the bit.
double EqGraphCore::gridX(int i) const { return plotLeft + i * plotWidth / 240; }

void EqGraphCore::gridY(const EqCurve &curve, double *y) const
{
    const int span = gainSpan();
    // A span of 0 gives a flat curve on the middle line instead of a division by zero. y is held
    // inside the plot, so values off the scale lie on its top or bottom edge.
    const double yScale = span > 0 ? 10 * plotHeight / span : 0.0;
    const double mid = plotTop + plotHeight / 2;
    const double bottom = plotTop + plotHeight;
    for (int i = 0; i < EQ_GRID_COUNT; ++i)
        y[i] = std::max(plotTop, std::min(mid - curve[i] * yScale, bottom));
}

void EqGraphCore::drawChannel(QPainter &p, int ch, const QRegion &area)
{
    const double mid = plotTop + plotHeight / 2;
    const double bottom = plotTop + plotHeight;
    for (int i = 0; i < EQ_GRID_COUNT; ++i)
        pointX[i] = gridX(i);
    gridY(curveCache[ch], pointY);
    const int n = resample();

    // The x ranges of the painted area, widened by what a step or a column
    // reaches beside them: steps and columns wholly outside draw nothing.
    spanBuf.clear();
    for (const QRect &r : area)
        spanBuf.emplace_back(r.left() - 3.0, r.right() + 4.0);
    // Sorting by left edge and merging overlaps leaves disjoint, increasing spans, which both
    // loops below walk once with the index s.
    std::sort(spanBuf.begin(), spanBuf.end());
    size_t merged = 0;
    for (const auto &span : spanBuf) {
        if (merged > 0 && span.first <= spanBuf[merged - 1].second)
            spanBuf[merged - 1].second = std::max(spanBuf[merged - 1].second, span.second);
        else
            spanBuf[merged++] = span;
    }
    spanBuf.resize(merged);

    // The curve, one line per step. The resampled points of a grid step lie
    // on the straight line between its two grid points, so one line per grid
    // step draws the same line. A step with both ends on the bottom edge (a
    // response below the scale) is left out, so no line is drawn on the frame.
    QColor colour = kChannelColour[ch];
    p.setPen(QPen(colour, curvePenWidth));
    p.setBrush(Qt::NoBrush);
    lineBuf.clear();
    size_t s = 0;
    for (int i = 1; i < EQ_GRID_COUNT && s < spanBuf.size(); ++i) {
        if (pointY[i - 1] == bottom && pointY[i] == bottom)
            continue;
        if (!(pointX[i] >= pointX[i - 1]))
            continue;
        // Spans that end before this step starts are passed by; if the next span starts after the
        // step ends, the step is left out.
        while (s < spanBuf.size() && spanBuf[s].second < pointX[i - 1])
            ++s;
        if (s == spanBuf.size() || pointX[i] < spanBuf[s].first)
            continue;
        lineBuf.append(QLineF(pointX[i - 1], pointY[i - 1], pointX[i], pointY[i]));
    }
    p.drawLines(lineBuf);

    // The fill: one column per pixel from the 0 dB line to the curve, in a
    // translucent shade, drawn as one step outline.
    // Columns outside the painted area are left out: the outline then runs
    // down to the 0 dB line beside each run of columns (and along it to the
    // next), and what it covers inside the area stays the same.
    const int cols = buildFill(n);
    polyBuf.clear();
    int last = -1; // the last column of the run being outlined
    s = 0;
    for (int k = 0; k < cols; ++k) {
        while (s < spanBuf.size() && spanBuf[s].second < colX[k])
            ++s;
        // A column is inside when it falls within the current span. The first inside column of a
        // run starts the outline on the 0 dB line.
        const bool inside = s < spanBuf.size() && colX[k] >= spanBuf[s].first;
        if (inside && last < 0)
            polyBuf.append(QPointF(colX[k] - 0.5, mid));
        if (inside) {
            polyBuf.append(QPointF(colX[k] - 0.5, colY[k]));
            polyBuf.append(QPointF(colX[k] + 0.5, colY[k]));
            last = k;
        } else if (last >= 0) {
            polyBuf.append(QPointF(colX[last] + 0.5, mid));
            last = -1;
        }
    }
    if (last >= 0)
        polyBuf.append(QPointF(colX[last] + 0.5, mid));
    if (!polyBuf.isEmpty()) {
        // The fill shares the curve's colour at alpha 50; winding fill keeps the outline's runs
        // filled where they touch along the 0 dB line.
        colour.setAlpha(50);
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        p.drawPolygon(polyBuf, Qt::WindingFill);
        p.setBrush(Qt::NoBrush);
    }
}

// Channels drawn below or above the selected one, kept as one translucent
// image each and redrawn only when one of their curves, the set of channels or
// the geometry changed. Source-over is associative, so drawing the layer
// equals drawing its channels one by one (up to 8-bit rounding).
void EqGraphCore::drawLayer(QPainter &p, Layer &layer, int from, int to, qreal ratio)
{
    // The key holds everything the image depends on: pixel size, ratio, gain span, plot rectangle,
    // the set of shown channels and each one's curve version.
    Layer::Key key;
    key.size = QSize(std::max(1, tr(totalWidth)), std::max(1, tr(totalHeight))) * ratio;
    key.ratio = ratio;
    key.span = gainSpan();
    key.plot = QRectF(plotLeft, plotTop, plotWidth, plotHeight);
    bool any = false;
    for (int ch = from; ch < to; ++ch) {
        if (!overlayOn[ch])
            continue;
        // refreshChannel runs first, so a changed record bumps the version before it goes into the
        // key.
        refreshChannel(ch);
        key.mask |= 1u << ch;
        key.version[ch] = curveVersion[ch];
        any = true;
    }
    if (!any)
        return;
    // A layer with a matching key is drawn as it is; otherwise it is redrawn whole, each channel
    // with the full image as its area.
    if (layer.image.isNull() || !(layer.key == key)) {
        layer.key = key;
        layer.image = QImage(key.size, QImage::Format_ARGB32_Premultiplied);
        layer.image.setDevicePixelRatio(ratio);
        layer.image.fill(Qt::transparent);
        QPainter lp(&layer.image);
        lp.setRenderHint(QPainter::Antialiasing, true);
        for (int ch = from; ch < to; ++ch) {
            if (overlayOn[ch])
                drawChannel(lp, ch, QRegion(QRect(QPoint(0, 0), key.size)));
        }
    }
    p.drawImage(QPointF(0, 0), layer.image);
}

void EqGraphCore::paint(QPainter &p, const QRegion &region)
{
    // Only a whole repaint, one rectangle over an opaque solid window fill, goes through the frame
    // cache; partial repaints are painted directly.
    const QRect area = region.boundingRect();
    // A see-through fill would let what lies under the graph show.
    const QBrush &fill = host->palette().window();
    if (region.rectCount() != 1 || area != host->rect() || fill.style() != Qt::SolidPattern
        || fill.color().alpha() != 255) {
        paintArea(p, region);
        return;
    }
    const QByteArray key = frameKey(p.device() ? p.device()->devicePixelRatioF() : 1.0);
    if (frame.serve(p, host->size(), key)) {
        // A served frame restores the painted-curve record it was kept with, so updateCurveArea
        // compares against what is on screen; the once-only guide still schedules its end.
        painted = framePainted;
        if (selGuideOnce)
            onceGuidePainted();
        ++served;
        return;
    }
    paintArea(p, region);
    // The frame is kept after painting, together with the curve record it shows.
    frame.keep(p, host->size(), key);
    framePainted = painted;
}

// Everything a whole paint draws from.
QByteArray EqGraphCore::frameKey(qreal ratio)
{
    QByteArray k;
    k.reserve(1024);
    // Appends each value's raw bytes; every value added is a plain number or flag taken by value.
    auto add = [&k](auto v) { k.append(reinterpret_cast<const char *>(&v), int(sizeof v)); };
    add(ratio);
    add(host->width());
    add(host->height());
    add(plotLeft);
    add(plotTop);
    add(plotWidth);
    add(plotHeight);
    add(gainSpan());
    add(host->palette().window().color().rgba());
    add(looks);
    const int cur = curCh();
    add(cur);
    for (int ch = 0; ch < 16; ++ch) {
        if (ch != cur && !overlayOn[ch])
            continue;
        refreshChannel(ch);
        add(ch);
        add(curveVersion[ch]);
    }
    // The hover or drag guide adds its x, or -1 when none is drawn.
    add(hoverGuideX() >= 0 ? handleCentreX(activeHandle) : -1.0);
    add(selGuideOnce ? curBand() : -1);
    for (const Handle &h : handles) {
        add(h.pos.x());
        add(h.pos.y());
        add(h.shown);
        add(h.selected);
    }
    for (const Readout *r : {&info, &passFreq}) {
        add(r->shown);
        add(r->pos.x());
        add(r->pos.y());
        add(r->size.width());
        add(r->size.height());
        add(r->text.size());
        // The length goes in before the text, so different texts cannot run into the fields after
        // them; a QString holds two bytes per unit.
        k.append(reinterpret_cast<const char *>(r->text.constData()), r->text.size() * 2);
    }
    return k;
}

const QImage &EqGraphCore::backgroundImage()
{
    // Drawn once into a transparent premultiplied image; paintArea clears it when the size, the
    // span or the ratio changes.
    if (background.isNull()) {
        background = QImage(backgroundSize, QImage::Format_ARGB32_Premultiplied);
        background.setDevicePixelRatio(backgroundRatio);
        background.fill(Qt::transparent);
        QPainter bp(&background);
        paintBackground(bp);
    }
    return background;
}

void EqGraphCore::drawBackground(QPainter &p, qreal ratio)
{
    const QBrush &fill = host->palette().window();
    const QImage *image =
        PaintCache::asImage(p.paintEngine() ? p.paintEngine()->paintDevice() : nullptr);
    // Laid once into the target's own format, the blend gives the pixels it
    // would give there; a fill with a pattern, a texture or see-through
    // colour is left to the painter.
    if (!image || image->depth() != 32 || fill.style() != Qt::SolidPattern
        || fill.color().alpha() != 255 || !fill.transform().isIdentity()) {
        p.fillRect(host->rect(), fill);
        p.drawImage(QPointF(0, 0), backgroundImage());
        return;
    }
    // The laid copy is rebuilt when the pixel size, the target's format or the fill colour
    // changes.
    const QSize size = host->size() * ratio;
    if (laidBackground.size() != size || laidBackground.format() != image->format()
        || laidFill != fill.color().rgba()) {
        laidBackground = QImage(size, image->format());
        laidBackground.setDevicePixelRatio(ratio);
        laidFill = fill.color().rgba();
        QPainter lp(&laidBackground);
        lp.fillRect(host->rect(), fill);
        lp.drawImage(QPointF(0, 0), backgroundImage());
        lp.end();
        // Drawn again should the fill or the format change (rare): only the
        // laid copy is kept meanwhile.
        background = QImage();
    }
    p.drawImage(QPointF(0, 0), laidBackground);
}

void EqGraphCore::paintArea(QPainter &p, const QRegion &area)
{
    const qreal ratio = p.device() ? p.device()->devicePixelRatioF() : 1.0;
    const QSize size = QSize(std::max(1, tr(totalWidth)), std::max(1, tr(totalHeight))) * ratio;
    // A new pixel size, gain span (the labels) or ratio discards both background images.
    if (backgroundSize != size || backgroundSpan != gainSpan() || backgroundRatio != ratio) {
        backgroundSize = size;
        backgroundSpan = gainSpan();
        backgroundRatio = ratio;
        background = laidBackground = QImage();
    }
    drawBackground(p, ratio);
    p.setRenderHint(QPainter::Antialiasing, true);

    // Channels are drawn in order 0..15: those before the selected one, the
    // selected one (the one being dragged), then those after it.
    const int cur = curCh();
    // layerBelow holds channels 0 to cur - 1 and layerAbove cur + 1 to 15; the selected channel is
    // drawn directly with the repainted area, between them.
    drawLayer(p, layerBelow, 0, cur, ratio);
    refreshChannel(cur);
    drawChannel(p, cur, area);
    // The painted record keeps the selected curve's y values just drawn, which updateCurveArea
    // compares to find the moved columns.
    painted.valid = true;
    painted.ch = cur;
    painted.plot = QRectF(plotLeft, plotTop, plotWidth, plotHeight);
    painted.span = gainSpan();
    std::copy(pointY, pointY + EQ_GRID_COUNT, painted.y);
    drawLayer(p, layerAbove, cur + 1, 16, ratio);

    const double bottom = plotTop + plotHeight;
    // The top and bottom borders are drawn again over the curves and fills.
    p.setPen(QPen(Theme::color(Theme::Panel), 2.0));
    p.drawLine(QLineF(plotLeft, plotTop, plotLeft + plotWidth, plotTop));
    p.drawLine(QLineF(plotLeft, bottom, plotLeft + plotWidth, bottom));

    QPen guide(Theme::color(Theme::Accent), 1.0, Qt::DashDotLine);
    p.setPen(guide);
    auto drawGuide = [&](int id) {
        const double x = handleCentreX(id);
        p.drawLine(QLineF(x, plotTop, x, bottom));
    };
    // The guide is drawn at the active handle during a hover or drag; Q handles have none.
    if ((dragging || hovering) && activeHandle <= IdPassL)
        drawGuide(activeHandle);
    if (selGuideOnce) {
        onceGuidePainted();
        if (curBand() <= 30)
            drawGuide(curBand());
    }
    paintHandles(p, ratio, area);
}

// Every paint of this repaint draws the once-only guide: the graph may be
// painted in parts (its own update first, then what its children uncovered).
void EqGraphCore::onceGuidePainted()
{
    // One zero-delay timer is queued per turn of the event loop. It clears selGuideOnce only if
    // guideCount is unchanged, so a guide asked for during these paints survives into the next
    // repaint.
    if (!guideEndQueued) {
        guideEndQueued = true;
        QTimer::singleShot(0, host, [this, shown = guideCount] {
            guideEndQueued = false;
            if (guideCount == shown)
                selGuideOnce = false;
        });
    }
    // The guide's place is kept so mouseMove can erase it later.
    if (curBand() <= 30)
        onceGuideX = tr(handleCentreX(curBand()));
}

// The guide a hover or drag draws at the active handle, -1 for none.
int EqGraphCore::hoverGuideX() const
{
    if ((dragging || hovering) && activeHandle >= 0 && activeHandle <= IdPassL)
        return tr(handleCentreX(activeHandle));
    return -1;
}

void EqGraphCore::updateGuide(int x)
{
    // A strip 5 px wide centred on x, reaching 2 px above and below the plot; negative x means no
    // guide.
    if (x >= 0)
        host->update(QRect(x - 2, tr(plotTop) - 2, 5, tr(plotHeight) + 5));
}

// After an edit of the selected channel: repaints the columns where its
// curve moved since the last paint, or the whole graph when more may have
// changed (another channel shown, the geometry, the scale). A step of the
// curve between two unmoved grid points draws the same pixels again.
void EqGraphCore::updateCurveArea()
{
    const int ch = curCh();
    refreshChannel(ch);
    // Anything but the same channel, span and plot rectangle as the last paint repaints
    // everything.
    bool whole = !painted.valid || painted.ch != ch || painted.span != gainSpan()
        || painted.plot != QRectF(plotLeft, plotTop, plotWidth, plotHeight);
    for (int other = 0; other < 16 && !whole; ++other) {
        if (other == ch || !overlayOn[other])
            continue;
        const quint64 version = curveVersion[other];
        refreshChannel(other); // a linked output may have taken the edit
        whole = curveVersion[other] != version;
    }
    if (whole) {
        host->update();
        return;
    }
    double y[EQ_GRID_COUNT];
    gridY(curveCache[ch], y);
    int first = -1, last = -1;
    for (int i = 0; i < EQ_GRID_COUNT; ++i) {
        // memcmp compares the bit patterns, so only a value that paints differently counts as
        // moved.
        if (std::memcmp(&y[i], &painted.y[i], sizeof y[i]) != 0) {
            if (first < 0)
                first = i;
            last = i;
        }
    }
    if (first < 0)
        return;
    // A step of the curve joins two grid points; one that moved changes only
    // the band between its old and new place (line, fill, smoothing). A few
    // steps at a time repaint that band, not the plot's whole height.
    constexpr int kStepsPerRect = 32;
    constexpr int kMargin = 3;
    // The step after the last moved point also changes, hence last + 1, held to the last grid
    // index.
    const int lastStep = std::min(last + 1, EQ_GRID_COUNT - 1);
    QRegion dirty;
    // Step i joins points i - 1 and i, so steps start at 1. Each rectangle covers up to 32 steps,
    // from gridX(from - 1) to gridX(to), between the highest and lowest of the old and new y, plus
    // 3 px. If only point 100 moved, one rectangle spans gridX(99) to gridX(101).
    for (int from = std::max(first, 1); from <= lastStep; from += kStepsPerRect) {
        const int to = std::min(from + kStepsPerRect - 1, lastStep);
        double top = y[from - 1], bottom = y[from - 1];
        for (int i = from - 1; i <= to; ++i) {
            top = std::min({top, y[i], painted.y[i]});
            bottom = std::max({bottom, y[i], painted.y[i]});
        }
        const QPoint topLeft(tr(std::floor(gridX(from - 1))) - kMargin,
                             tr(std::floor(top)) - kMargin);
        const QPoint bottomRight(tr(std::ceil(gridX(to))) + kMargin,
                                 tr(std::ceil(bottom)) + kMargin);
        dirty += QRect(topLeft, bottomRight);
    }
    host->update(dirty);
}

// What a handle's label paints under its number, drawn once per look. The
// number is drawn on the graph itself: text drawn into an image with alpha
// is blended differently from text drawn on the window.
const QImage &EqGraphCore::handleImage(int id, qreal ratio)
{
    // A new device pixel ratio drops all three cached images.
    if (handleImageRatio != ratio) {
        for (QImage &image : handleImages)
            image = QImage();
        handleImageRatio = ratio;
    }
    // Three looks: 0 for an unselected band or crossover handle, 1 for a selected one, 2 for a Q
    // handle.
    const int kind = id >= IdQL ? 2 : handles[id].selected ? 1 : 0;
    QImage &image = handleImages[kind];
    if (image.isNull()) {
        QLabel *label = kind == 2 ? qLook : kind == 1 ? selectedLook : bandLook;
        image = QImage(label->size() * ratio, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::transparent);
        // render paints the hidden label's styled box into the image.
        label->render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    }
    return image;
}

// The handles in id order, then the readouts, over everything else.
void EqGraphCore::paintHandles(QPainter &p, qreal ratio, const QRegion &area)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    readoutLook->ensurePolished();
    bandLook->ensurePolished();
    const QFont handleFont = bandLook->font();
    const QColor handleText = bandLook->palette().color(QPalette::WindowText);
    // The static texts and their widths are laid out again only when the handle font changes.
    if (!handleTextsReady || handleTextFont != handleFont) {
        const QFontMetricsF metrics(handleFont);
        for (int id = 0; id <= IdPassL; ++id) {
            handleTexts[id] = QStaticText(handleNumber(id));
            handleTexts[id].setPerformanceHint(QStaticText::AggressiveCaching);
            handleTexts[id].prepare(QTransform(), handleFont);
            handleTextWidth[id] = metrics.horizontalAdvance(handleNumber(id));
        }
        lineHeight = metrics.height();
        handleTextFont = handleFont;
        handleTextsReady = true;
    }
    for (int id = 0; id < HandleCount; ++id) {
        if (!handles[id].shown || !area.intersects(handleRect(id)))
            continue;
        p.drawImage(handles[id].pos, handleImage(id, ratio));
        if (id >= IdQL)
            continue;
        // Placed and clipped as drawText(rect, flags) places and clips it,
        // but laid out once.
        const bool centred =
            id == IdPassH || id == IdPassL || (id <= 30 && (look.centredBands >> id) & 1u);
        const QRectF r(handleRect(id));
        const QSizeF size(handleTextWidth[id], lineHeight);
        const QPointF at(r.x() + (centred ? (r.width() - size.width()) / 2 : 0.0),
                         r.y() + (r.height() - size.height()) / 2);
        p.setFont(handleFont);
        p.setPen(handleText);
        // A clip is set only when the text overflows its handle.
        const bool clip = !r.contains(QRectF(at, size));
        if (clip) {
            p.save();
            p.setClipRect(r, Qt::IntersectClip);
        }
        p.drawStaticText(at, handleTexts[id]);
        if (clip)
            p.restore();
    }
    p.setFont(readoutLook->font());
    p.setPen(readoutLook->palette().color(QPalette::WindowText));
    const Readout *const readouts[2] = {&info, &passFreq};
    const Qt::Alignment aligns[2] = {Qt::AlignLeft | Qt::AlignVCenter, look.passFreqAlign};
    for (int k = 0; k < 2; ++k) {
        const Readout &r = *readouts[k];
        const QRect rect(r.pos, r.size);
        // Hidden or empty readouts are skipped; each one drawn is clipped to its own rectangle.
        if (!r.shown || r.text.isEmpty() || !area.intersects(rect))
            continue;
        p.save();
        p.setClipRect(rect, Qt::IntersectClip);
        p.drawText(rect, int(aligns[k]) | Qt::TextForceLeftToRight, r.text);
        p.restore();
    }
    p.restore();
}

QString EqGraphCore::handleNumber(int id)
{
    if (id == IdPassH)
        return QStringLiteral("H");
    if (id == IdPassL)
        return QStringLiteral("L");
    // Bands are numbered from 1; Q handles and ids out of range have no text.
    return id >= 0 && id <= 30 ? QString::number(id + 1) : QString();
}
