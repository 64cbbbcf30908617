/*
 * Input-side counterpart of the output graph widget. It wraps an EqGraphCore set to the input
 * side, passes mouse, leave, paint and resize events to it and re-emits the core's change
 * callbacks as signals. It hides both pass handles once at construction. Before each curve
 * refresh, it decides which band handles show, based on gMac.curInCh. Refreshing through this
 * class's updateCurve sets that visibility before the core recomputes the curve.
 */
#include "eq/UIEQGraphIn.h"
#include "ui_UIEQGraphIn.h"

#include "device/model/MacModel.h"
#include "eq/EqGraphCore.h"

#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QWheelEvent>

UIEQGraphIn::UIEQGraphIn(QWidget *parent) : QWidget(parent), ui(new Ui::UIEQGraphIn)
{
    ui->setupUi(this);
    // Bands 18, 20, 29 and 30 show their number centred, the others at the left.
    core.reset(new EqGraphCore(this, EqGraphCore::Side::Input,
                               EqGraphCore::Look{(1u << 17) | (1u << 19) | (1u << 28) | (1u << 29),
                                                 Qt::AlignLeft | Qt::AlignVCenter}));
    core->chChanged = [this] { emit sendEQGraphChChangeFun(); };
    core->dataChanged = [this] { emit sendEQGraphDataChangeFun(); };
    core->passChanged = [this] { emit sendHLPassDataChange(); };
    // Both pass handles are hidden once here. updateCurve touches only band handles 5..30, so the
    // pass handles stay hidden afterwards.
    core->setHandleShown(EqGraphCore::IdPassH, false);
    core->setHandleShown(EqGraphCore::IdPassL, false);
}

UIEQGraphIn::~UIEQGraphIn()
{
    core.reset();
    delete ui;
}

void UIEQGraphIn::updateCurve()
{
    // Inputs 9 and 10 have five bands; bands 16..31 never exist on an input.
    const bool shortInput = gMac.curInCh > 7;
    for (int b = 5; b <= 14; ++b)
        core->setHandleShown(b, !shortInput);
    // Handles 15..30 are hidden on every call whatever the channel, so at most bands 0..14 appear.
    for (int b = 15; b <= 30; ++b)
        core->setHandleShown(b, false);
    // Visibility is set before the core refreshes, so the redrawn curve and its handles match the
    // current channel.
    core->updateCurve();
}

void UIEQGraphIn::setChannelOverlay(int channel, bool on) { core->setChannelOverlay(channel, on); }

void UIEQGraphIn::selectBand(int band) { core->selectBand(band); }

void UIEQGraphIn::resetGeometry() { core->resetGeometry(); }

void UIEQGraphIn::setOverlayFlag(int channel, bool on) { core->setOverlayFlag(channel, on); }

int UIEQGraphIn::xToFreq(int x) const { return core->xToFreq(x); }

void UIEQGraphIn::showBandInfo(int band) { core->showBandInfo(band); }

const EqCurve &UIEQGraphIn::cachedCurve(int channel) const { return core->cachedCurve(channel); }

const EqGraphCore &UIEQGraphIn::graphCore() const { return *core; }

bool UIEQGraphIn::event(QEvent *event)
{
    // As on the output side, the base class handles the event first. polished() then runs for
    // polish, style, font or palette changes.
    const bool handled = QWidget::event(event);
    const QEvent::Type t = event->type();
    if (t == QEvent::Polish || t == QEvent::StyleChange || t == QEvent::FontChange
        || t == QEvent::PaletteChange)
        core->polished();
    return handled;
}

bool UIEQGraphIn::eventFilter(QObject *watched, QEvent *event)
{
    // The base result is ignored, and false lets every watched event continue to its target.
    QWidget::eventFilter(watched, event);
    return false;
}

void UIEQGraphIn::mousePressEvent(QMouseEvent *event) { core->mousePress(event); }

void UIEQGraphIn::mouseMoveEvent(QMouseEvent *event) { core->mouseMove(event); }

void UIEQGraphIn::mouseReleaseEvent(QMouseEvent *event) { core->mouseRelease(event); }

void UIEQGraphIn::leaveEvent(QEvent *) { core->leave(); }

void UIEQGraphIn::wheelEvent(QWheelEvent *event)
{
    event->accept(); // a turn over the graph reaches no other widget
}

void UIEQGraphIn::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    core->paint(painter, event->region());
}

void UIEQGraphIn::resizeEvent(QResizeEvent *event)
{
    core->resize(event->size().width(), event->size().height());
}
