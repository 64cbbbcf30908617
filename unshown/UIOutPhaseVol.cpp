/*
 * Edits the polarity and volume of the output that gMac.curOutCh selects, through OutputEdits. The
 * stored volume uses ten raw units per shown step: the slider and the level ring show raw / 10,
 * and the buttons and the slider write multiples of ten. Every handler stores first, then redraws
 * from the stored values and emits sendDataChange. Refreshes are silent, because showSlider blocks
 * the slider's signal and updateVolume only touches the ring.
 */
#include "unshown/UIOutPhaseVol.h"

#include "common/IconCache.h"
#include "common/TextTable.h"
#include "common/Theme.h"
#include "device/edits/OutputEdits.h"
#include "device/model/MacModel.h"
#include "ui_UIOutPhaseVol.h"

#include <QSignalBlocker>

namespace {

QString phaseStyle(bool inverted)
{
    return QStringLiteral(
               "background-color:%1;border-color: %2;border-width:1px;border-style: solid;color:%3;")
        .arg(Theme::ValueBox, Theme::BoxBorder,
             Theme::lower(inverted ? Theme::Alarm : Theme::Text));
}

// Read at every call, so each handler acts on the output selected at that moment.
int currentOutput() { return gMac.curOutCh; }

} // namespace

UIOutPhaseVol::UIOutPhaseVol(QWidget *parent) : QWidget(parent), ui(new Ui::UIOutPhaseVol)
{
    ui->setupUi(this);
    setAttribute(Qt::WA_StyledBackground);
    ui->vsVol->setStyleSheet(Theme::verticalSlider(Theme::LevelFill, 6, true));
    // The slider counts shown steps, not raw units. If volumeMax() were 600, its range would be
    // 0..60.
    ui->vsVol->setMaximum(OutputEdits::volumeMax() / 10);
    ui->vsVol->setSingleStep(1);
    ui->vsVol->setPageStep(1);
    updateUI();
}

UIOutPhaseVol::~UIOutPhaseVol() { delete ui; }

// The slider is set with its signals held back: showing the volume must not
// round it to whole dB and store it.
void UIOutPhaseVol::showSlider(int raw)
{
    const QSignalBlocker block(ui->vsVol);
    // Integer division drops the remainder: raw 125 puts the slider at 12.
    ui->vsVol->setValue(raw / 10);
}

void UIOutPhaseVol::updateUI()
{
    ui->lbVolT->setText(translateText(QStringLiteral("音量(dB)")));
    updatePhase();
    updateVolume();
    showSlider(OutputEdits::stripValues(currentOutput()).volume);
}

void UIOutPhaseVol::updatePhase()
{
    const bool inverted = OutputEdits::stripValues(currentOutput()).inverted;
    ui->btnPhase->setIcon(IconCache::icon(inverted ? QStringLiteral(":/images/phase_press.png")
                                                   : QStringLiteral(":/images/phase_normal.png")));
    ui->btnPhaseB->setText(
        translateText(inverted ? QStringLiteral("反相") : QStringLiteral("正相")));
    ui->btnPhaseB->setStyleSheet(phaseStyle(inverted));
}

void UIOutPhaseVol::updateVolume()
{
    // The ring uses the same raw / 10 scale as the slider.
    ui->QWOutVolGP->setValue(OutputEdits::stripValues(currentOutput()).volume / 10);
}

void UIOutPhaseVol::on_btnPhaseB_clicked()
{
    OutputEdits::togglePolarity(currentOutput());
    updatePhase();
    emit sendDataChange();
}

void UIOutPhaseVol::on_btnOutVolSub_clicked()
{
    const int ch = currentOutput();
    // Clamped at zero: raw 5 minus 10 gives -5, which is stored as 0.
    const int v = OutputEdits::stripValues(ch).volume - 10;
    OutputEdits::setVolume(ch, v <= 0 ? 0 : v);
    updateVolume();
    // The slider is re-read from the stored value after the write, so it shows what setVolume
    // kept.
    showSlider(OutputEdits::stripValues(ch).volume);
    emit sendDataChange();
}

void UIOutPhaseVol::on_btnOutVolInc_clicked()
{
    const int ch = currentOutput();
    const int max = OutputEdits::volumeMax();
    const int v = OutputEdits::stripValues(ch).volume + 10;
    // Clamped to volumeMax: with a maximum of 600 and raw 595, the sum 605 is stored as 600.
    OutputEdits::setVolume(ch, v >= max ? max : v);
    updateVolume();
    showSlider(OutputEdits::stripValues(ch).volume);
    emit sendDataChange();
}

void UIOutPhaseVol::on_vsVol_valueChanged(int value)
{
    // A slider move always writes a multiple of ten, so a remainder below one step is lost: raw
    // 125 dragged to 13 stores 130.
    OutputEdits::setVolume(currentOutput(), value * 10);
    updateVolume();
    emit sendDataChange();
}
