#include "eq/UIEQGraphIn.h"
#include "ui_UIEQGraphIn.h"

#include "device/MacModel.h"
#include "eq/EqGraphCore.h"

#include <QPainter>
#include <QResizeEvent>
#include <QWheelEvent>

namespace {
EqGraphCore::Labels labelsOf(Ui::UIEQGraphIn *ui)
{
    return EqGraphCore::Labels{
        {ui->F_1,  ui->F_2,  ui->F_3,  ui->F_4,  ui->F_5,  ui->F_6,  ui->F_7,  ui->F_8,
         ui->F_9,  ui->F_10, ui->F_11, ui->F_12, ui->F_13, ui->F_14, ui->F_15, ui->F_16,
         ui->F_17, ui->F_18, ui->F_19, ui->F_20, ui->F_21, ui->F_22, ui->F_23, ui->F_24,
         ui->F_25, ui->F_26, ui->F_27, ui->F_28, ui->F_29, ui->F_30, ui->F_31,
         ui->PassH, ui->PassL, ui->QL, ui->QR},
        ui->EQInfo,
        ui->HLFreq};
}
}  // namespace

UIEQGraphIn::UIEQGraphIn(QWidget *parent)
    : QWidget(parent), ui(new Ui::UIEQGraphIn)
{
    ui->setupUi(this);
    core.reset(new EqGraphCore(this, EqGraphCore::Side::Input, labelsOf(ui)));
    core->chChanged = [this] { emit sendEQGraphChChangeFun(); };
    core->dataChanged = [this] { emit sendEQGraphDataChangeFun(); };
    core->passChanged = [this] { emit sendHLPassDataChange(); };
    ui->PassH->hide();
    ui->PassL->hide();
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
        labelsOf(ui).handle[b]->setVisible(!shortInput);
    for (int b = 15; b <= 30; ++b)
        labelsOf(ui).handle[b]->hide();
    core->updateCurve();
}

void UIEQGraphIn::setChannelOverlay(int channel, bool on)
{
    core->setChannelOverlay(channel, on);
}

void UIEQGraphIn::selectBand(int band)
{
    core->selectBand(band);
}

void UIEQGraphIn::resetGeometry()
{
    core->resetGeometry();
}

void UIEQGraphIn::setOverlayFlag(int channel, bool on)
{
    core->setOverlayFlag(channel, on);
}

int UIEQGraphIn::xToFreq(int x) const
{
    return core->xToFreq(x);
}

void UIEQGraphIn::showBandInfo(int band)
{
    core->showBandInfo(band);
}

const EqCurve &UIEQGraphIn::cachedCurve(int channel) const
{
    return core->cachedCurve(channel);
}

bool UIEQGraphIn::eventFilter(QObject *watched, QEvent *event)
{
    QWidget::eventFilter(watched, event);
    return false;
}

void UIEQGraphIn::mousePressEvent(QMouseEvent *event)
{
    core->mousePress(event);
}

void UIEQGraphIn::mouseMoveEvent(QMouseEvent *event)
{
    core->mouseMove(event);
}

void UIEQGraphIn::mouseReleaseEvent(QMouseEvent *event)
{
    core->mouseRelease(event);
}

void UIEQGraphIn::leaveEvent(QEvent *)
{
    core->leave();
}

void UIEQGraphIn::wheelEvent(QWheelEvent *event)
{
    event->accept();  // a turn over the graph reaches no other widget
}

void UIEQGraphIn::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    core->paint(painter);
}

void UIEQGraphIn::resizeEvent(QResizeEvent *event)
{
    core->resize(event->size().width(), event->size().height());
}
