/*
 * Shows and edits the delay of whichever output gMac.curOutCh names, and reads it afresh each time
 * instead of keeping a copy. The slider holds the raw delay count from 0 to Limits::delayMax().
 * The three labels show that same count converted to milliseconds (three decimals), whole
 * centimetres and whole inches. updateUI only reads, and a slider move writes and then signals the
 * owner.
 */
#include "unshown/UIOutDelay.h"

#include "common/TextTable.h"
#include "common/Theme.h"
#include "device/edits/SpeakerPositionEdits.h"
#include "device/model/DelayUnits.h"
#include "device/model/Limits.h"
#include "device/model/MacModel.h"
#include "ui_UIOutDelay.h"

namespace E = SpeakerPositionEdits;

namespace {
// Read at every call, so a change of the selected output takes effect on the next refresh or
// slider move.
int selectedOutput() { return gMac.curOutCh; }
} // namespace

UIOutDelay::UIOutDelay(QWidget *parent) : QWidget(parent), ui(new Ui::UIOutDelay)
{
    ui->setupUi(this);
    setAttribute(Qt::WA_StyledBackground);
    ui->qwDelay->setStyleSheet(Theme::greyButton());
    for (QLabel *l : {ui->lbDelayMS, ui->lbUnitMS, ui->lbDelayCM, ui->lbUnitCM, ui->lbDelayInch,
                      ui->lbUnitInch})
        l->setStyleSheet(Theme::transparent());
    ui->vsDelay->setStyleSheet(Theme::verticalSlider(Theme::LevelFill, 6, true));
    ui->vsDelay->setMaximum(Limits::delayMax());
    ui->vsDelay->setMinimum(0);
    ui->vsDelay->setSingleStep(1);
    ui->vsDelay->setPageStep(1);
    updateUI();
}

UIOutDelay::~UIOutDelay() { delete ui; }

void UIOutDelay::showDelay(int d)
{
    // All three labels come from the same raw count d, so they always agree with each other and
    // with the slider.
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
    // The value given is the raw count, which is stored for the selected output. The labels are
    // redrawn from it before the owner is told through sendDataChange.
    E::setOutDelayOnly(selectedOutput(), index);
    showDelay(index);
    emit sendDataChange();
}
