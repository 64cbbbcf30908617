#include "eq/UIEQGraph.h"
#include "ui_UIEQGraph.h"

#include "device/MacModel.h"
#include "eq/EqGraphCore.h"

#include <QPainter>
#include <QResizeEvent>
#include <QWheelEvent>

namespace {
EqGraphCore::Labels labelsOf(Ui::UIEQGraph *ui)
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

UIEQGraph::UIEQGraph(QWidget *parent)
    : QWidget(parent), ui(new Ui::UIEQGraph)
{
    ui->setupUi(this);
    core.reset(new EqGraphCore(this, EqGraphCore::Side::Output, labelsOf(ui)));
    core->chChanged = [this] { emit sendEQGraphChChangeFun(); };
    core->dataChanged = [this] { emit sendEQGraphDataChangeFun(); };
    core->passChanged = [this] { emit sendHLPassDataChange(); };
}

UIEQGraph::~UIEQGraph()
{
    core.reset();
    delete ui;
}

void UIEQGraph::updateCurve()
{
    core->updateCurve();
}

void UIEQGraph::setChannelOverlay(int channel, bool on)
{
    core->setChannelOverlay(channel, on);
}

void UIEQGraph::selectBand(int band)
{
    core->selectBand(band);
}

void UIEQGraph::resetGeometry()
{
    core->resetGeometry();
}

void UIEQGraph::setOverlayFlag(int channel, bool on)
{
    core->setOverlayFlag(channel, on);
}

int UIEQGraph::xToFreq(int x) const
{
    return core->xToFreq(x);
}

void UIEQGraph::showBandInfo(int band)
{
    core->showBandInfo(band);
}

QColor UIEQGraph::rgbColor(int rgb)
{
    return QColor((rgb >> 16) & 0xff, (rgb >> 8) & 0xff, rgb & 0xff, 255);
}

const EqCurve &UIEQGraph::cachedCurve(int channel) const
{
    return core->cachedCurve(channel);
}

bool UIEQGraph::eventFilter(QObject *watched, QEvent *event)
{
    QWidget::eventFilter(watched, event);
    return false;
}

void UIEQGraph::mousePressEvent(QMouseEvent *event)
{
    core->mousePress(event);
}

void UIEQGraph::mouseMoveEvent(QMouseEvent *event)
{
    core->mouseMove(event);
}

void UIEQGraph::mouseReleaseEvent(QMouseEvent *event)
{
    core->mouseRelease(event);
}

void UIEQGraph::leaveEvent(QEvent *)
{
    core->leave();
}

void UIEQGraph::wheelEvent(QWheelEvent *event)
{
    event->accept();  // a turn over the graph reaches no other widget
}

void UIEQGraph::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    core->paint(painter);
}

void UIEQGraph::resizeEvent(QResizeEvent *event)
{
    core->resize(event->size().width(), event->size().height());
}
