/*
 * Wraps an EqGraphCore set to the output side in a QWidget. The widget passes its mouse, leave,
 * paint and resize events to the core and re-emits the core's three change callbacks as Qt
 * signals. Its public methods hand straight on to the same core, so all curve, handle and
 * selection state lives in the core. Polish, style, font and palette events reach the core only
 * after QWidget has handled them, and wheel turns are swallowed.
 */
#include "eq/UIEQGraph.h"
#include "ui_UIEQGraph.h"

#include "device/model/MacModel.h"
#include "eq/EqGraphCore.h"

#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QWheelEvent>

UIEQGraph::UIEQGraph(QWidget *parent) : QWidget(parent), ui(new Ui::UIEQGraph)
{
    ui->setupUi(this);
    // Bands 5 and 24 show their number centred, the others at the left.
    core.reset(new EqGraphCore(this, EqGraphCore::Side::Output,
                               EqGraphCore::Look{(1u << 4) | (1u << 23), Qt::AlignCenter}));
    // The callbacks capture this. The widget owns the core through a unique_ptr and resets it
    // first in the destructor, so a callback can never run on a destroyed widget.
    core->chChanged = [this] { emit sendEQGraphChChangeFun(); };
    core->dataChanged = [this] { emit sendEQGraphDataChangeFun(); };
    core->passChanged = [this] { emit sendHLPassDataChange(); };
}

UIEQGraph::~UIEQGraph()
{
    // Resetting here destroys the core while the form's widgets still exist. Left to the
    // unique_ptr, the core would be destroyed after the destructor body, after delete ui.
    core.reset();
    delete ui;
}

void UIEQGraph::updateCurve() { core->updateCurve(); }

void UIEQGraph::setChannelOverlay(int channel, bool on) { core->setChannelOverlay(channel, on); }

void UIEQGraph::selectBand(int band) { core->selectBand(band); }

void UIEQGraph::resetGeometry() { core->resetGeometry(); }

void UIEQGraph::setOverlayFlag(int channel, bool on) { core->setOverlayFlag(channel, on); }

int UIEQGraph::xToFreq(int x) const { return core->xToFreq(x); }

void UIEQGraph::showBandInfo(int band) { core->showBandInfo(band); }

QColor UIEQGraph::rgbColor(int rgb)
{
    // Bits 16..23 become red, 8..15 green and 0..7 blue, with alpha fixed at 255, and higher bits
    // are masked away. For example, 0x3366CC gives QColor(51, 102, 204, 255).
    return QColor((rgb >> 16) & 0xff, (rgb >> 8) & 0xff, rgb & 0xff, 255);
}

const EqCurve &UIEQGraph::cachedCurve(int channel) const { return core->cachedCurve(channel); }

const EqGraphCore &UIEQGraph::graphCore() const { return *core; }

bool UIEQGraph::event(QEvent *event)
{
    // The base handler runs first, so polished() sees the style, font or palette as already
    // updated. The base handler's result is returned unchanged.
    const bool handled = QWidget::event(event);
    const QEvent::Type t = event->type();
    if (t == QEvent::Polish || t == QEvent::StyleChange || t == QEvent::FontChange
        || t == QEvent::PaletteChange)
        core->polished();
    return handled;
}

bool UIEQGraph::eventFilter(QObject *watched, QEvent *event)
{
    // The base filter's result is discarded and false is returned, so every event seen through
    // this filter still goes on to its target.
    QWidget::eventFilter(watched, event);
    return false;
}

void UIEQGraph::mousePressEvent(QMouseEvent *event) { core->mousePress(event); }

void UIEQGraph::mouseMoveEvent(QMouseEvent *event) { core->mouseMove(event); }

void UIEQGraph::mouseReleaseEvent(QMouseEvent *event) { core->mouseRelease(event); }

void UIEQGraph::leaveEvent(QEvent *) { core->leave(); }

void UIEQGraph::wheelEvent(QWheelEvent *event)
{
    event->accept(); // a turn over the graph reaches no other widget
}

void UIEQGraph::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    // Only the region Qt asks to repaint is passed, so the core can limit its drawing to that
    // area.
    core->paint(painter, event->region());
}

void UIEQGraph::resizeEvent(QResizeEvent *event)
{
    // The new width and height in pixels come from the event.
    core->resize(event->size().width(), event->size().height());
}
