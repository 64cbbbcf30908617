/*
 * Presents the delay strips of outputs 1 to 10 beside a speaker-position map and keeps both in
 * step with the current output held in gMac.curOutCh, which other pages read and write too. A
 * strip's signal first makes its channel current, then highlights every strip of that channel's
 * delay group, redraws the map and passes the change on through the dialog's own signals. Map
 * clicks toggle a position's mute through SpeakerPositionEdits. updateUI and updateSelection only
 * read the model, so callers use them to redraw after edits made elsewhere.
 */
#include "unshown/DialogDelayI.h"

#include "common/TextTable.h"
#include "common/Theme.h"
#include "common/UIDialogTitleBar.h"
#include "delay/UIDelayItemI.h"
#include "device/edits/DelayEdits.h"
#include "device/edits/SpeakerPositionEdits.h"
#include "device/model/DelayUnits.h"
#include "device/model/Limits.h"
#include "device/model/MacModel.h"
#include "ui_DialogDelayI.h"
#include "unshown/SpeakerMap.h"

#include <QPushButton>

namespace E = SpeakerPositionEdits;

DialogDelayI::DialogDelayI(QWidget *parent) : QDialog(parent), ui(new Ui::DialogDelayI)
{
    ui->setupUi(this);
    setWindowFlags(Qt::WindowFlags(0xE801));
    setFixedSize(1111, 711);
    ui->titleBar->setTitle(translateText(QStringLiteral("延时")));
    ui->titleBar->setMaxButtonHidden(false);
    ui->titleBar->setMinButtonHidden(false);
    setStyleSheet(Theme::window());
    ui->gbCon->setStyleSheet(Theme::content());
    // Run after the first setWindowFlags, so the help button is removed and the minimise and
    // maximise buttons are added on top of those flags.
    setWindowFlags((windowFlags() & ~Qt::WindowContextHelpButtonHint) | Qt::WindowMinimizeButtonHint
                   | Qt::WindowMaximizeButtonHint);
    m_map = new SpeakerMap(ui->groupBox, SpeakerMap::DelayDialog);
    for (int pos = 1; pos <= SpeakerMap::kCount; ++pos)
        connect(m_map->button(pos), &QPushButton::clicked, this, &DialogDelayI::speakClicked);
    // Strip n of the form serves output n; setChannel tells each strip which output to read and
    // edit.
    UIDelayItemI *strips[10] = {ui->delayCH_1, ui->delayCH_2, ui->delayCH_3, ui->delayCH_4,
                                ui->delayCH_5, ui->delayCH_6, ui->delayCH_7, ui->delayCH_8,
                                ui->delayCH_9, ui->delayCH_10};
    for (int n = 0; n < 10; ++n) {
        m_strips[n] = strips[n];
        strips[n]->setChannel(n);
    }
    for (UIDelayItemI *s : m_strips) {
        connect(s, &UIDelayItemI::sendDelayItem_Signals_Fun_UpdateChannelUI, this,
                &DialogDelayI::recDelayItem_Slots_Fun_UpdateChannelUI);
        connect(s, &UIDelayItemI::sendDelayItem_Signals_Fun_UpdateChannelData, this,
                &DialogDelayI::recDelayItem_Slots_Fun_UpdateChannelData);
    }
}

DialogDelayI::~DialogDelayI()
{
    delete m_map;
    delete ui;
}

// The current output lives in the shared model rather than in the dialog, so a choice made here is
// seen by other pages and theirs by this one.
int DialogDelayI::currentOut() const { return gMac.curOutCh; }

// Stored as quint16; callers pass 0-based output numbers.
void DialogDelayI::setCurrentOut(int ch) { gMac.curOutCh = quint16(ch); }

UIDelayItemI *DialogDelayI::strip(int ch) const
{
    return ch >= 0 && ch < 10 ? m_strips[ch] : nullptr;
}

void DialogDelayI::showSpeaker(int pos) { m_map->showSpeaker(pos); }

void DialogDelayI::setSpeakerIcon(int pos, bool pressed, quint8 soundOn)
{
    m_map->setSpeakerIcon(pos, pressed, soundOn);
}

void DialogDelayI::placeSpeakers() { m_map->placeOutputs(); }

void DialogDelayI::selectItem(int ch)
{
    if (UIDelayItemI *s = strip(ch))
        s->setSelected(true);
}

// Clears every strip first, so only the group stays highlighted. Only the first ten outputs in use
// are checked, because only they have strips. Example: if outputs 0 and 1 share a group and output
// 1 is current, strips 0 and 1 end up selected.
void DialogDelayI::highlightGroup(int ch)
{
    for (UIDelayItemI *s : m_strips)
        s->setSelected(false);
    selectItem(ch);
    const int cur = currentOut();
    for (int i = 0; i < Limits::outputsInUse() && i < 10; ++i)
        if (sameDelayGroup(i, cur))
            selectItem(i);
}

// Title first, then selection and map, then each strip reloads its own values from the model.
void DialogDelayI::updateUI()
{
    ui->titleBar->setTitle(translateText(QStringLiteral("延时")));
    highlightGroup(currentOut());
    placeSpeakers();
    for (UIDelayItemI *s : m_strips)
        s->updateUI();
}

void DialogDelayI::updateSelection()
{
    highlightGroup(currentOut());
    placeSpeakers();
}

void DialogDelayI::recDelayItem_Slots_Fun_UpdateChannelUI(int ch)
{
    setCurrentOut(ch);
    highlightGroup(ch);
    placeSpeakers();
    emit sendUIDelay_Signals_Fun_UpdateChannelUI();
}

// Selection and map are redrawn only when the edit came from another channel. Afterwards the
// slider of every strip grouped with the current output is refreshed, so the other group members
// redraw after the edit.
void DialogDelayI::recDelayItem_Slots_Fun_UpdateChannelData(int ch)
{
    if (ch != currentOut()) {
        setCurrentOut(ch);
        highlightGroup(ch);
        placeSpeakers();
    }
    const int cur = currentOut();
    for (int i = 0; i < Limits::outputsInUse() && i < 10; ++i)
        if (sameDelayGroup(i, cur))
            m_strips[i]->updateDelaySlider();
    emit sendUIDelay_Signals_Fun_UpdateChannelData();
}

void DialogDelayI::selectSpeakerType(int type)
{
    // Type 0 means no position and leaves the selection as it is.
    if (type == 0)
        return;
    const int ch = E::outputOfType(type);
    // A type that no output carries falls back to output 0.
    setCurrentOut(ch < 0 ? 0 : ch);
    placeSpeakers();
    highlightGroup(currentOut());
}

void DialogDelayI::speakClicked()
{
    const int n = m_map->positionOf(sender());
    // A position no output carries switches nothing.
    if (n == 0 || !E::toggleTypeMute(n))
        return;
    placeSpeakers();
    highlightGroup(currentOut());
    emit sendUIDelay_Signals_Fun_UpdateChannelData();
}

QString DialogDelayI::delayMsText(int ch) const
{
    // Delay read from the model and shown in milliseconds with three decimals, e.g. 1.5 ms gives
    // "1.500".
    return QString::asprintf("%.3f", delaySamplesToMs(E::outDelay(ch)));
}
