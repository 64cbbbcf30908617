/*
 * Hosts a SpeakerMap of the car's speaker positions and one DialogOutSettings. A click on a
 * position maps it to an output channel, makes that the selected output in gMac, announces the
 * change, refreshes the dialog and runs it. The dialog's channel, phase and volume signals first
 * set the selected output to the channel they carry, then leave as this widget's parameterless
 * signals, so receivers read gMac.curOutCh. placeSpeakers lays out the outputs, refreshes the
 * dialog and highlights the group, in that order.
 */
#include "unshown/UIOutSpeakerDelay.h"

#include "common/DialogRunner.h"
#include "device/edits/SpeakerTypes.h"
#include "device/model/MacModel.h"
#include "ui_UIOutSpeakerDelay.h"
#include "unshown/DialogOutSettings.h"
#include "unshown/SpeakerMap.h"

#include <QDebug>
#include <QPushButton>

namespace {
// Narrowed to quint16, the type gMac.curOutCh is stored in.
void setSelectedOutput(int ch) { gMac.curOutCh = quint16(ch); }
} // namespace

UIOutSpeakerDelay::UIOutSpeakerDelay(QWidget *parent)
    : QWidget(parent), ui(new Ui::UIOutSpeakerDelay)
{
    ui->setupUi(this);
    setAttribute(Qt::WA_StyledBackground);
    m_map = new SpeakerMap(this, SpeakerMap::OutSpeakerDelay);
    // Positions run from 1 to kCount inclusive; each connects to the same slot, which tells them
    // apart through sender().
    for (int pos = 1; pos <= SpeakerMap::kCount; ++pos)
        connect(m_map->button(pos), &QPushButton::clicked, this, &UIOutSpeakerDelay::speakClicked);
    m_dialog = new DialogOutSettings(this);
    connect(m_dialog, &DialogOutSettings::send_Signals_Fun_ChannelChange, this,
            &UIOutSpeakerDelay::rec_Signals_Fun_ChannelChange);
    connect(m_dialog, &DialogOutSettings::send_Signals_Fun_PhaseChange, this,
            &UIOutSpeakerDelay::rec_Signals_Fun_PhaseChange);
    connect(m_dialog, &DialogOutSettings::send_Signals_Fun_VolChange, this,
            &UIOutSpeakerDelay::rec_Signals_Fun_VolChange);
    connect(m_dialog, &DialogOutSettings::send_Signals_Fun_DelayChange, this,
            &UIOutSpeakerDelay::rec_Signals_Fun_DelayChange);
}

UIOutSpeakerDelay::~UIOutSpeakerDelay()
{
    delete m_map;
    delete ui;
}

void UIOutSpeakerDelay::updateDialogUI() { m_dialog->updateUI(); }

void UIOutSpeakerDelay::showSpeaker(int pos) { m_map->showSpeaker(pos); }

void UIOutSpeakerDelay::setSpeakerIcon(int pos, bool pressed, quint8 soundOn)
{
    m_map->setSpeakerIcon(pos, pressed, soundOn);
}

void UIOutSpeakerDelay::placeSpeakers()
{
    m_map->placeOutputs();
    m_dialog->updateUI();
    m_map->highlightGroup();
}

void UIOutSpeakerDelay::speakClicked()
{
    // A sender that the map does not know gives 0, and the click is then ignored.
    const int n = m_map->positionOf(sender());
    if (n == 0)
        return;
    // The clicked position is a speaker type, and outChOfSpeakerType turns it into the output
    // channel to edit.
    const int ch = outChOfSpeakerType(n);
    setSelectedOutput(ch);
    qDebug() << "UIOutSpeakerDelay ch:" << ch << "SpeakType:" << n;
    // The owner hears of the new selection, and the dialog is refreshed for it, before the dialog
    // is run.
    emit send_Fun_ChannelChange();
    m_dialog->updateUI();
    DialogRunner::exec(m_dialog);
}

void UIOutSpeakerDelay::rec_Signals_Fun_ChannelChange(int ch)
{
    setSelectedOutput(ch);
    emit send_Fun_ChannelChange();
}

void UIOutSpeakerDelay::rec_Signals_Fun_PhaseChange(int ch)
{
    setSelectedOutput(ch);
    emit send_Fun_PhaseChange();
}

void UIOutSpeakerDelay::rec_Signals_Fun_VolChange(int ch)
{
    setSelectedOutput(ch);
    emit send_Fun_VolChange();
}

// The delay signal carries no channel, so the selected output is left as it is.
void UIOutSpeakerDelay::rec_Signals_Fun_DelayChange() { emit send_Fun_DelayChange(); }
