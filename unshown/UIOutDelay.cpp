#include "unshown/UIOutDelay.h"

#include "common/TextTable.h"
#include "device/edits/SpeakerPositionEdits.h"
#include "device/model/DelayUnits.h"
#include "device/model/Limits.h"
#include "device/model/MacModel.h"
#include "ui_UIOutDelay.h"

namespace E = SpeakerPositionEdits;

namespace {
int selectedOutput() { return gMac.curOutCh; }
} // namespace

UIOutDelay::UIOutDelay(QWidget *parent) : QWidget(parent), ui(new Ui::UIOutDelay)
{
    ui->setupUi(this);
    setAttribute(Qt::WA_StyledBackground);
    ui->qwDelay->setStyleSheet(QStringLiteral(
        "background-color:#333333;color:#888888;border-color:#aaaaaa;border-radius:3px;border-width:1px;border-style: solid;"));
    for (QLabel *l : {ui->lbDelayMS, ui->lbUnitMS, ui->lbDelayCM, ui->lbUnitCM, ui->lbDelayInch,
                      ui->lbUnitInch})
        l->setStyleSheet(QStringLiteral("background-color:#00000000;border-width:0px;"));
    ui->vsDelay->setStyleSheet(QStringLiteral(
        "QSlider::groove:vertical{background:#cbcbcb;width:6px;border-radius:1px;padding-left:-1px;"
        "padding-right:-1px;padding-top:-1px;padding-bottom:-1px;}"
        "QSlider::sub-page:vertical{background:#cbcbcb;border-radius:2px;}"
        "QSlider::add-page:vertical{background-color:rgb(56, 200, 41);width:10px;border-radius:2px;}"
        "QSlider::handle:vertical{border-image:url(:/images/sbeq.png);margin:1px -5px 1px -5px;height:16px;}"));
    ui->vsDelay->setMaximum(Limits::delayMax());
    ui->vsDelay->setMinimum(0);
    ui->vsDelay->setSingleStep(1);
    ui->vsDelay->setPageStep(1);
    updateUI();
}

UIOutDelay::~UIOutDelay() { delete ui; }

void UIOutDelay::showDelay(int d)
{
    ui->lbDelayMS->setText(QString::asprintf("%.3f", delaySamplesToMs(d)));
    ui->lbDelayCM->setText(QString::asprintf("%d", delaySamplesToCm(d)));
    ui->lbDelayInch->setText(QString::asprintf("%d", delaySamplesToInch(d)));
}

void UIOutDelay::updateUI()
{
    ui->lbDelayT->setText(translateText(QStringLiteral("延时")));
    ui->lbUnitMS->setText(translateText(QStringLiteral("毫秒")));
    ui->lbUnitCM->setText(translateText(QStringLiteral("厘米")));
    ui->lbUnitInch->setText(translateText(QStringLiteral("英寸")));
    const int d = E::outDelay(selectedOutput());
    showDelay(d);
    // A refresh writes nothing: the slider follows without its signal.
    const QSignalBlocker block(ui->vsDelay);
    ui->vsDelay->setValue(d);
}

void UIOutDelay::on_vsDelay_valueChanged(int index)
{
    E::setOutDelayOnly(selectedOutput(), index);
    showDelay(index);
    emit sendDataChange();
}
