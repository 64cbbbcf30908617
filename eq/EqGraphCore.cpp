#include "eq/EqGraphCore.h"

#include "common/Theme.h"
#include "device/edits/EqEdits.h"
#include "device/edits/OutputEdits.h"
#include "device/model/ChannelRecords.h"
#include "device/model/MacModel.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Conversion toward zero that never meets NaN or an out-of-range value.
int tr(double v)
{
    if (!(v == v))
        return 0;
    if (v > 1e9)
        return 1000000000;
    if (v < -1e9)
        return -1000000000;
    return int(v);
}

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

void setStyleOnce(QLabel *label, const QString &style)
{
    if (label->styleSheet() != style)
        label->setStyleSheet(style);
}

int clampCh(int ch) { return std::max(0, std::min(ch, 15)); }

} // namespace

EqGraphCore::EqGraphCore(QWidget *hostWidget, Side s, const Labels &labels)
    : host(hostWidget), side(s), ui(labels), curveCalc(new EqCurveCalc()),
      overlayCalc(new EqCurveCalc())
{
    initCurveCalc(*curveCalc);
    initCurveCalc(*overlayCalc);

    const QString handle =
        QStringLiteral("color: %1;background-color:%2;min-width: 16px; min-height: 16px;"
                       "max-width:16px; max-height: 16px;border-radius: 8px;");
    styleSelected = handle.arg(Theme::HandleText, Theme::lower(Theme::Accent));
    styleNormal =
        QStringLiteral("color: %1;background-color:%2;min-width: 16px; "
                       "min-height: 16px;max-width:16px; max-height: 16px;border-radius: 8px;")
            .arg(Theme::HandleText, Theme::HandleNormal);
    styleQ = QStringLiteral("background-color:%1;border-color: %2;border-width: 1px;"
                            "border-style: solid;")
                 .arg(Theme::ClearWhite, Theme::QHandleRing);
    styleInfo =
        QStringLiteral("color: %1;background-color:%2;").arg(Theme::HandleText, Theme::ClearWhite);

    ui.handle[IdQL]->setStyleSheet(styleQ);
    ui.handle[IdQR]->setStyleSheet(styleQ);
    ui.handle[IdQL]->hide();
    ui.handle[IdQR]->hide();
    ui.eqInfo->setStyleSheet(styleInfo);
    ui.hlFreq->setStyleSheet(styleInfo);
    ui.hlFreq->hide();

    host->setMouseTracking(true);
    for (QLabel *h : ui.handle)
        h->setMouseTracking(true);
    for (int b = 0; b <= 30; ++b)
        ui.handle[b]->setStyleSheet(styleNormal);

    sizeBuffers();
}

EqGraphCore::~EqGraphCore() = default;

// ---- channel access -------------------------------------------------------

int EqGraphCore::curCh() const
{
    return clampCh(side == Side::Output ? gMac.curOutCh : gMac.curInCh);
}

int EqGraphCore::curBand() const { return side == Side::Output ? gMac.curOutBand : gMac.curInBand; }

void EqGraphCore::setCurBand(int b)
{
    if (side == Side::Output)
        gMac.curOutBand = quint16(b);
    else
        gMac.curInBand = quint16(b);
}

int EqGraphCore::gainMin() const { return side == Side::Output ? gMac.OutGainMin : gMac.InGainMin; }

int EqGraphCore::gainSpan() const
{
    return side == Side::Output ? gMac.OutGainSpan : gMac.InGainSpan;
}

EqSide EqGraphCore::eqSide() const { return side == Side::Output ? EqSide::Output : EqSide::Input; }

bool EqGraphCore::geqMode() const { return eqIsGeq(eqSide(), curCh()); }

EqBand EqGraphCore::band(int b) const { return eqBand(eqSide(), curCh(), b); }

int EqGraphCore::backupFreq(int b) const { return eqBackupFreq(eqSide(), curCh(), b); }

int EqGraphCore::highPassFreq() const { return eqHighPassFreq(eqSide(), curCh()); }

int EqGraphCore::lowPassFreq() const { return eqLowPassFreq(eqSide(), curCh()); }

void EqGraphCore::linkCopy()
{
    if (side == Side::Output)
        linkCopyOutEq(gMac.curOutCh);
}

// Recomputes curveCache[ch] when the channel's record changed since it was
// last computed; the result is the same as computing it every time.
void EqGraphCore::refreshChannel(int ch)
{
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
    ChannelKey &key = channelKey[ch];
    if (key.valid && key.bandCount == now.bandCount && key.bytes == now.bytes)
        return;
    EqCurveCalc &calc = ch == curCh() ? *curveCalc : *overlayCalc;
    curveCache[ch] = side == Side::Output ? outEQCurve(calc, out) : inEQCurve(calc, in);
    key = now;
    ++curveVersion[ch];
}

// ---- public operations ----------------------------------------------------

void EqGraphCore::updateCurve()
{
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
    if (host->testAttribute(Qt::WA_OpaquePaintEvent) != on)
        host->setAttribute(Qt::WA_OpaquePaintEvent, on);
}

// A style sheet takes the attribute away when it polishes the graph.
void EqGraphCore::polished() { paintOpaque(dragging); }

void EqGraphCore::setChannelOverlay(int channel, bool on)
{
    if (channel < 0 || channel > 15)
        return;
    overlayOn[channel] = on;
    host->update();
    showGuideOnce();
    placeHandles();
}

void EqGraphCore::setOverlayFlag(int channel, bool on)
{
    if (channel >= 0 && channel <= 15)
        overlayOn[channel] = on;
}

void EqGraphCore::resetGeometry()
{
    gainLabelX = 5;
    plotLeft = 40;
    plotTop = 10;
    plotHeight = totalHeight - 25;
    plotWidth = totalWidth - 40 - 10;
    sizeBuffers();
}

int EqGraphCore::xToFreq(int x) const
{
    const int index = tr((x - plotLeft) / (plotWidth / 240));
    if (index >= 0 && index < EQ_GRID_COUNT)
        return tr(eqFreqTable[index]);
    return 20;
}

void EqGraphCore::showBandInfo(int b)
{
    if (b <= 30) {
        showPointInfo(b);
        selectBand(curBand());
    }
}

void EqGraphCore::selectBand(int b)
{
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
    const EqBand eb = band(b);
    px = tr(freqToIndex(eb.freq) * plotWidth / 240);
    py = tr((gainMin() + gainSpan() - int(eb.gain)) * plotHeight / gainSpan());
}

void EqGraphCore::placeBandHandle(int b)
{
    int px, py;
    bandPoint(b, px, py);
    int y = tr(py + plotTop - 8);
    if (y < plotTop)
        y = tr(plotTop);
    if (y > plotTop + plotHeight - 16)
        y = tr(plotTop + plotHeight - 16);
    int x;
    if (!geqMode())
        x = tr(px + plotLeft - 8);
    else
        x = tr(freqToIndex(backupFreq(b)) * plotWidth / 240 + plotLeft) - 8;
    ui.handle[b]->move(x, y);
}

void EqGraphCore::placeHighPassHandle()
{
    const int x = tr(tr(freqToIndex(highPassFreq()) * plotWidth / 240) + plotLeft - 8);
    ui.handle[IdPassH]->move(x, tr(plotTop + plotHeight - tr(plotHeight / 3)));
}

void EqGraphCore::placeLowPassHandle()
{
    const int x = tr(tr(freqToIndex(lowPassFreq()) * plotWidth / 240) + plotLeft - 8);
    ui.handle[IdPassL]->move(x, tr(plotTop + plotHeight - plotHeight / 6));
}

void EqGraphCore::styleBandHandle(int b, bool selected)
{
    if (b >= 0 && b <= 30)
        setStyleOnce(ui.handle[b], selected ? styleSelected : styleNormal);
}

void EqGraphCore::styleCrossoverHandle(char s, bool selected)
{
    if (s == 'H')
        setStyleOnce(ui.handle[IdPassH], selected ? styleSelected : styleNormal);
    else if (s == 'L')
        setStyleOnce(ui.handle[IdPassL], selected ? styleSelected : styleNormal);
}

void EqGraphCore::selectCrossoverHandle(int which)
{
    styleCrossoverHandle('H', false);
    styleCrossoverHandle('L', false);
    if (which == 0)
        styleCrossoverHandle('H', true);
    else if (which == 1)
        styleCrossoverHandle('L', true);
}

void EqGraphCore::placeHandles()
{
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
    const QString text = QString::asprintf("%dHz %.3fQ %.1fdB", int(eb.freq), qIndexToQ(q),
                                           (int(eb.gain) - 600) / 10.0);
    int px, py;
    bandPoint(b, px, py);
    const int cx = tr(px + plotLeft);
    qCentreX = cx;
    const int cy = tr(py + plotTop);

    QLabel *ql = ui.handle[IdQL];
    QLabel *qr = ui.handle[IdQR];
    const int half = q / 2;
    const int lx = cx - 17 - half;
    const int rx = cx + half + 5;

    if (ui.eqInfo->text() != text)
        ui.eqInfo->setText(text);
    int ix;
    if (cx < plotLeft + 100)
        ix = tr(plotLeft);
    else if (cx > plotLeft + plotWidth - 100)
        ix = tr(plotLeft + plotWidth - 200);
    else
        ix = cx - 100;
    if (cy > plotTop + plotHeight / 2) {
        qRowY = cy - 50;
        ui.eqInfo->move(ix, cy - 40);
    } else {
        qRowY = cy + 40;
        ui.eqInfo->move(ix, cy + 20);
    }
    // Shown or hidden once: a show and hide on every drag step would repaint
    // the graph under them each time.
    if (lx >= plotLeft)
        ql->move(lx, qRowY);
    ql->setVisible(lx >= plotLeft);
    if (rx < plotLeft + plotWidth - 12)
        qr->move(rx, qRowY);
    qr->setVisible(rx < plotLeft + plotWidth - 12);
}

void EqGraphCore::showPassFreq(int id)
{
    if (id == IdPassH) {
        ui.hlFreq->setText(QString::asprintf("%dHz", highPassFreq()));
        const QLabel *h = ui.handle[IdPassH];
        ui.hlFreq->move(h->x() + 16, h->y() - 16);
        ui.hlFreq->show();
    } else if (id == IdPassL) {
        ui.hlFreq->setText(QString::asprintf("%dHz", lowPassFreq()));
        const QLabel *l = ui.handle[IdPassL];
        ui.hlFreq->move(l->x() - ui.hlFreq->width() - 16, l->y() - 16);
        ui.hlFreq->show();
    }
}

double EqGraphCore::handleCentreX(int id) const
{
    if (id < 0 || id > IdPassL)
        return 0;
    return ui.handle[id]->x() + 8;
}

// ---- hit tests and mouse ----------------------------------------------------

bool EqGraphCore::handleShown(int id) const { return ui.handle[id]->isVisibleTo(host); }

void EqGraphCore::rebuildHitRects()
{
    for (int id = 0; id < HandleCount; ++id) {
        const QPoint p = ui.handle[id]->pos();
        hitRects[id] = HitRect{p.x(), p.y(), p.x() + 16, p.y() + 16};
    }
}

void EqGraphCore::hoverTest(int x, int y)
{
    rebuildHitRects();
    bool hit = false;
    for (int id = 0; id < HandleCount; ++id) {
        const HitRect &r = hitRects[id];
        if (!handleShown(id) || x < r.x1 || x > r.x2 || y < r.y1 || y > r.y2)
            continue;
        hit = true;
        hoverOnSide = id >= IdPassH ? 1 : 0;
        if (!dragging)
            activeHandle = id;
    }
    hovering = hit;
}

void EqGraphCore::pressTest(int x, int y)
{
    rebuildHitRects();
    for (int id = 0; id < HandleCount; ++id) {
        const HitRect &r = hitRects[id];
        if (!handleShown(id) || x < r.x1 || x > r.x2 || y < r.y1 || y > r.y2)
            continue;
        pressedHandle = id;
        activeHandle = id;
        dragging = true;
        paintOpaque(true);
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
    if (pressedHandle == IdPassH)
        selectCrossoverHandle(0);
    else if (pressedHandle == IdPassL)
        selectCrossoverHandle(1);
}

void EqGraphCore::mousePress(QMouseEvent *event)
{
    event->accept();
    if (event->button() != Qt::LeftButton)
        return;
    const int x = qRound(event->localPos().x());
    const int y = qRound(event->localPos().y());
    mouseX = x;
    mouseY = y;
    if (x >= plotLeft - 8 && x <= plotLeft + plotWidth + 8 && y >= plotTop - 8
        && y <= plotTop + plotHeight + 8)
        pressTest(x, y);
}

void EqGraphCore::setCursorShape(Qt::CursorShape shape)
{
    if (shownCursor != shape || host->cursor().shape() != shape) {
        shownCursor = shape;
        host->setCursor(shape);
    }
}

void EqGraphCore::mouseMove(QMouseEvent *event)
{
    event->accept();
    mouseX = qRound(event->localPos().x());
    mouseY = qRound(event->localPos().y());
    hoverTest(mouseX, mouseY);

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
    host->update();

    // A dragged band or crossover shows its value once the drag step has moved it.
    const bool dragged = dragging && pressedHandle == activeHandle;
    if (activeHandle <= 30 && !dragged)
        showPointInfo(activeHandle);
    else if ((activeHandle == IdPassH || activeHandle == IdPassL) && !dragged)
        showPassFreq(activeHandle);

    if (dragging) {
        mouseX = std::max(tr(plotLeft), std::min(mouseX, tr(plotLeft + plotWidth + 2)));
        mouseY = std::max(tr(plotTop), std::min(mouseY, tr(plotTop + plotHeight)));
        applyDrag();
    }
}

void EqGraphCore::mouseRelease(QMouseEvent *event)
{
    event->accept();
    dragging = false;
    paintOpaque(false);
    if (hovering) {
        hovering = false;
        setCursorShape(Qt::ArrowCursor);
    }
}

void EqGraphCore::leave()
{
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
        dragX = mouseX - 8;
        dragY = mouseY - 8;
        if (dragY < tr(plotTop))
            dragY = tr(plotTop);
        if (dragY > tr(plotTop + plotHeight - 16))
            dragY = tr(plotTop + plotHeight - 16);
        if (geqMode())
            dragX = tr(freqToIndex(backupFreq(id)) * plotWidth / 240 + plotLeft) - 8;
        ui.handle[id]->move(dragX, dragY);
        dragBand(id, mouseX, mouseY);
    } else if (id == IdPassH) {
        ui.handle[IdPassH]->move(mouseX - 8, tr(plotTop + plotHeight - tr(plotHeight / 3)));
        dragCrossover('H', mouseX);
    } else if (id == IdPassL) {
        ui.handle[IdPassL]->move(mouseX - 8, tr(plotTop + plotHeight - plotHeight / 6));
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
    const int freq = geqMode() ? backupFreq(b) : xToFreq(x);
    const int gain = gainMin() + yToGain(y);
    setEqBandFreqGain(eqSide(), curCh(), b, freq, gain);
    refreshChannel(curCh());
    selectBand(b);
    showPointInfo(b);
    host->update();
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
    refreshChannel(curCh());
    placeHighPassHandle();
    placeLowPassHandle();
    showPassFreq(s == 'H' ? IdPassH : IdPassL);
    host->update();
    if (passChanged)
        passChanged();
    linkCopy();
}

void EqGraphCore::dragQ(char s, int x)
{
    const int c = qCentreX;
    const int f = s == 'L' ? c - 17 - x : x - c - 5;
    int d, q;
    if (f > 147) {
        d = 148;
        q = 296;
    } else {
        d = std::max(f, 0);
        q = 2 * d;
    }
    QLabel *ql = ui.handle[IdQL];
    QLabel *qr = ui.handle[IdQR];
    const int lx = c - 17 - d;
    if (lx < plotLeft) {
        ql->hide();
    } else {
        ql->move(lx, qRowY);
        ql->show();
    }
    const int rx = c + d + 5;
    if (rx > tr(plotLeft + plotWidth - 12)) {
        qr->hide();
    } else {
        qr->move(rx, qRowY);
        qr->show();
    }
    setEqBandQ(eqSide(), curCh(), curBand(), q);
    refreshChannel(curCh());
    host->update();
    if (dataChanged)
        dataChanged();
    linkCopy();
}

// ---- painting ---------------------------------------------------------------

QImage EqGraphCore::fadedImage(const QImage &image, double opacity)
{
    if (!(opacity >= 0.0 && opacity <= 1.0))
        return image;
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
    for (int i = 1; i <= 7; ++i) {
        const double y = plotTop + i * plotHeight / 8;
        p.drawLine(QLineF(plotLeft, y, plotLeft + plotWidth, y));
    }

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
            const int back = (k == 2 && i == 8) ? 20 : 10;
            p.drawText(tr(xs[i] - back), labelY, QString::fromLatin1(kLabels[k][i]));
        }
    }

    static const char *const kGain240[9] = {"+12", "+9", "+6", "+3", "  0",
                                            "-3",  "-6", "-9", "-12"};
    static const char *const kGain400[9] = {"+20",   nullptr, "+10",   nullptr, "  0",
                                            nullptr, "-10",   nullptr, "-20"};
    const int span = gainSpan();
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

    if (!logoLoaded) {
        logoLoaded = true;
        const QImage raw(QStringLiteral(":/images/logo_eq.png"));
        if (!raw.isNull())
            logo = fadedImage(raw, 0.2);
    }
    if (!logo.isNull())
        p.drawImage(QRect(tr((plotWidth - 652) * 0.5 + 20), tr((plotHeight - 143) * 0.5), 652, 143),
                    logo);
}

int EqGraphCore::resample()
{
    const size_t cap = resX.size();
    size_t n = 0;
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

void EqGraphCore::drawChannel(QPainter &p, int ch)
{
    const int span = gainSpan();
    const double yScale = span > 0 ? 10 * plotHeight / span : 0.0;
    const double mid = plotTop + plotHeight / 2;
    const double bottom = plotTop + plotHeight;
    const EqCurve &curve = curveCache[ch];
    for (int i = 0; i < EQ_GRID_COUNT; ++i) {
        pointX[i] = plotLeft + i * plotWidth / 240;
        pointY[i] = std::max(plotTop, std::min(mid - curve[i] * yScale, bottom));
    }
    const int n = resample();

    // The curve, one line per step. The resampled points of a grid step lie
    // on the straight line between its two grid points, so one line per grid
    // step draws the same line. A step with both ends on the bottom edge (a
    // response below the scale) is left out, so no line is drawn on the frame.
    QColor colour = kChannelColour[ch];
    p.setPen(QPen(colour, curvePenWidth));
    p.setBrush(Qt::NoBrush);
    lineBuf.clear();
    for (int i = 1; i < EQ_GRID_COUNT; ++i) {
        if (pointY[i - 1] == bottom && pointY[i] == bottom)
            continue;
        if (!(pointX[i] >= pointX[i - 1]))
            continue;
        lineBuf.append(QLineF(pointX[i - 1], pointY[i - 1], pointX[i], pointY[i]));
    }
    p.drawLines(lineBuf);

    // The fill: one column per pixel from the 0 dB line to the curve, in a
    // translucent shade, drawn as a single step outline.
    const int cols = buildFill(n);
    if (cols > 0) {
        polyBuf.clear();
        polyBuf.append(QPointF(colX[0] - 0.5, mid));
        for (int k = 0; k < cols; ++k) {
            polyBuf.append(QPointF(colX[k] - 0.5, colY[k]));
            polyBuf.append(QPointF(colX[k] + 0.5, colY[k]));
        }
        polyBuf.append(QPointF(colX[cols - 1] + 0.5, mid));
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
    Layer::Key key;
    key.size = QSize(std::max(1, tr(totalWidth)), std::max(1, tr(totalHeight))) * ratio;
    key.ratio = ratio;
    key.span = gainSpan();
    key.plot = QRectF(plotLeft, plotTop, plotWidth, plotHeight);
    bool any = false;
    for (int ch = from; ch < to; ++ch) {
        if (!overlayOn[ch])
            continue;
        refreshChannel(ch);
        key.mask |= 1u << ch;
        key.version[ch] = curveVersion[ch];
        any = true;
    }
    if (!any)
        return;
    if (layer.image.isNull() || !(layer.key == key)) {
        layer.key = key;
        layer.image = QImage(key.size, QImage::Format_ARGB32_Premultiplied);
        layer.image.setDevicePixelRatio(ratio);
        layer.image.fill(Qt::transparent);
        QPainter lp(&layer.image);
        lp.setRenderHint(QPainter::Antialiasing, true);
        for (int ch = from; ch < to; ++ch) {
            if (overlayOn[ch])
                drawChannel(lp, ch);
        }
    }
    p.drawImage(QPointF(0, 0), layer.image);
}

void EqGraphCore::paint(QPainter &p)
{
    const qreal ratio = p.device() ? p.device()->devicePixelRatioF() : 1.0;
    const QSize size(std::max(1, tr(totalWidth)), std::max(1, tr(totalHeight)));
    if (background.isNull() || background.size() != size * ratio || backgroundSpan != gainSpan()
        || backgroundRatio != ratio) {
        background = QImage(size * ratio, QImage::Format_ARGB32_Premultiplied);
        background.setDevicePixelRatio(ratio);
        background.fill(Qt::transparent);
        QPainter bp(&background);
        paintBackground(bp);
        bp.end();
        backgroundSpan = gainSpan();
        backgroundRatio = ratio;
    }
    p.fillRect(host->rect(), host->palette().window());
    p.drawImage(QPointF(0, 0), background);
    p.setRenderHint(QPainter::Antialiasing, true);

    // Channels are drawn in order 0..15: those before the selected one, the
    // selected one (the one being dragged), then those after it.
    const int cur = curCh();
    drawLayer(p, layerBelow, 0, cur, ratio);
    refreshChannel(cur);
    drawChannel(p, cur);
    drawLayer(p, layerAbove, cur + 1, 16, ratio);

    const double bottom = plotTop + plotHeight;
    p.setPen(QPen(Theme::color(Theme::Panel), 2.0));
    p.drawLine(QLineF(plotLeft, plotTop, plotLeft + plotWidth, plotTop));
    p.drawLine(QLineF(plotLeft, bottom, plotLeft + plotWidth, bottom));

    QPen guide(Theme::color(Theme::Accent), 1.0, Qt::DashDotLine);
    p.setPen(guide);
    auto drawGuide = [&](int id) {
        const double x = handleCentreX(id);
        p.drawLine(QLineF(x, plotTop, x, bottom));
    };
    if ((dragging || hovering) && activeHandle <= IdPassL)
        drawGuide(activeHandle);
    if (selGuideOnce) {
        // Every paint of this repaint draws it: the graph may be painted in
        // parts (its own update first, then what its children uncovered).
        if (!guideEndQueued) {
            guideEndQueued = true;
            QTimer::singleShot(0, host, [this, shown = guideCount] {
                guideEndQueued = false;
                if (guideCount == shown)
                    selGuideOnce = false;
            });
        }
        if (curBand() <= 30)
            drawGuide(curBand());
    }
}
