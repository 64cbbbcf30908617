/*
 * Channel settings for up to 16 outputs: a row per output, a speaker map with a delay entry beside
 * each position, delay-group buttons and a unit choice. The current output is gMac.curOutCh, which
 * row signals, map clicks and focused entries all set before re-emitting the change. Typed delays
 * pass through an EntryGroup to commitEntry, scrolled ones to stepEntry. Both write through
 * SpeakerPositionEdits and then refresh the entries of the grouped outputs and the two labels
 * showing the other units. While an entry has the focus and the dialog is shown, that entry grabs
 * the keyboard; hiding, focus loss and destruction release it.
 */
#include "unshown/DialogOutSettings.h"

#include "common/EntryGroup.h"
#include "common/TextTable.h"
#include "common/Theme.h"
#include "device/edits/SpeakerPositionEdits.h"
#include "device/edits/SpeakerTypes.h"
#include "device/model/DelayUnits.h"
#include "device/model/Limits.h"
#include "device/model/MacModel.h"
#include "ui_DialogOutSettings.h"
#include "unshown/SpeakerMap.h"
#include "unshown/UIOSCH.h"

#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QWheelEvent>

#include <algorithm>
#include <iterator>

namespace E = SpeakerPositionEdits;

namespace {

// Delay entry beside each speaker position, in dialog coordinates.
const QRect kEntryRect[SpeakerMap::kCount] = {
    {170, 40, 80, 40},  {170, 80, 80, 40},  {170, 120, 80, 40}, {170, 160, 80, 40},
    {170, 200, 80, 40}, {570, 40, 80, 40},  {570, 80, 80, 40},  {570, 120, 80, 40},
    {570, 160, 80, 40}, {570, 200, 80, 40}, {170, 300, 80, 40}, {170, 340, 80, 40},
    {170, 380, 80, 40}, {170, 420, 80, 40}, {170, 460, 80, 40}, {570, 300, 80, 40},
    {570, 340, 80, 40}, {570, 380, 80, 40}, {570, 420, 80, 40}, {570, 460, 80, 40},
    {370, 20, 80, 21},  {370, 80, 80, 21},  {370, 460, 80, 21}, {370, 400, 80, 21},
    {290, 520, 80, 40}, {450, 520, 80, 40}, {370, 520, 80, 40}, {130, 250, 80, 40},
    {610, 250, 80, 40},
};

QString groupBoxStyle()
{
    // The border colour Theme::PositionGroupBorder fills %1.
    return QStringLiteral(
               "QGroupBox{border:1px solid %1;border-radius:5px;margin-top:1ex;font-family:仿宋;"
               "font-weight:bold;font-size:13px;}"
               "QGroupBox::title{subcontrol-origin:margin;subcontrol-position:top left;left:10px;"
               "padding: 0 3px;}")
        .arg(Theme::PositionGroupBorder);
}
} // namespace

DialogOutSettings::DialogOutSettings(QWidget *parent)
    : QDialog(parent), ui(new Ui::DialogOutSettings)
{
    ui->setupUi(this);
    setWindowTitle(translateText(QStringLiteral("通道设置")));
    setWindowFlags(Qt::Dialog);
    setFixedSize(800, 675);

    m_map = new SpeakerMap(this, SpeakerMap::OutSettings);
    QVector<QWidget *> companions;
    QFont entryFont = font();
    entryFont.setPointSize(11);
    // Entries are made in code, one per position, named by position, e.g. index 0 becomes
    // leSpeakDelay1.
    for (int i = 0; i < SpeakerMap::kCount; ++i) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QStringLiteral("leSpeakDelay%1").arg(i + 1));
        e->setGeometry(kEntryRect[i]);
        e->setFont(entryFont);
        e->setAlignment(Qt::AlignCenter);
        e->setStyleSheet(
            QStringLiteral(
                "background-color:%1;border-color:%2;border-width:1px;border-style: solid;")
                .arg(Theme::ClearEntry, Theme::ClearEntryBorder));
        m_entries[i] = e;
        companions << e;
    }
    // Only after all entries exist, because setUpEntries reads m_entries.
    setUpEntries();
    m_map->setCompanions(companions);
    // The picture lies beneath the form's children.
    m_map->background()->lower();

    ui->gbSpeak->setStyleSheet(groupBoxStyle());
    ui->groupBox->setStyleSheet(groupBoxStyle());
    ui->gbDelayUnit->setStyleSheet(Theme::greyButton());
    ui->cbDelayUnit->setStyleSheet(Theme::transparent());
    m_groupSelected = Theme::choiceButton(true);
    m_groupNormal = Theme::choiceButton(false);

    UIOSCH *rows[16] = {ui->OutCh1,  ui->OutCh2,  ui->OutCh3,  ui->OutCh4,
                        ui->OutCh5,  ui->OutCh6,  ui->OutCh7,  ui->OutCh8,
                        ui->OutCh9,  ui->OutCh10, ui->OutCh11, ui->OutCh12,
                        ui->OutCh13, ui->OutCh14, ui->OutCh15, ui->OutCh16};
    for (int k = 0; k < 16; ++k) {
        m_rows[k] = rows[k];
        rows[k]->setChannel(k);
    }
    const int outs = Limits::outputsInUse();
    // Only these four counts hide rows; any other count leaves all 16 rows shown.
    if (outs == 6 || outs == 8 || outs == 10 || outs == 12)
        for (int k = outs; k < 16; ++k)
            m_rows[k]->hide();
    for (UIOSCH *r : m_rows) {
        connect(r, &UIOSCH::send_Signals_Fun_ChannelChange, this,
                &DialogOutSettings::rec_Signals_Fun_ChannelChange);
        connect(r, &UIOSCH::send_Signals_Fun_PhaseChange, this,
                &DialogOutSettings::rec_Signals_Fun_PhaseChange);
        connect(r, &UIOSCH::send_Signals_Fun_VolChange, this,
                &DialogOutSettings::rec_Signals_Fun_VolChange);
    }
    for (QPushButton *b :
         {ui->btnGroup1, ui->btnGroup2, ui->btnGroup3, ui->btnGroup4, ui->btnGroup5})
        connect(b, &QPushButton::clicked, this, &DialogOutSettings::btnGroupClicked);
    for (int pos = 1; pos <= SpeakerMap::kCount; ++pos)
        connect(m_map->button(pos), &QPushButton::clicked, this, &DialogOutSettings::speakClicked);

    // Return in an entry commits that entry only: no button of the dialog
    // (group, speaker or row buttons) may take it as the default one.
    for (QPushButton *b : findChildren<QPushButton *>()) {
        b->setDefault(false);
        b->setAutoDefault(false);
    }

    // The first group button starts highlighted.
    showGroupMode(0);
    updateUI();
}

// A delay is typed with Return only: a focus loss keeps the typing and the
// keys are the entry's own. Taking the focus, however given, picks the
// position; a press on the focused entry picks it again once a release
// elsewhere had dropped it. The wheel steps the picked position.
void DialogOutSettings::setUpEntries()
{
    EntryGroup::Options o;
    o.keysAllowed = [] { return false; };
    o.focusOutCommits = [] { return false; };
    // A press is skipped while an entry is active, when nothing holds the focus, or when the focus
    // is outside the delay entries.
    o.pressSkipped = [this] {
        const QWidget *fw = focusWidget();
        return m_entryActive || !fw || !fw->hasFocus()
            || std::find(std::begin(m_entries), std::end(m_entries), fw) == std::end(m_entries);
    };
    o.pressFocuses = false;
    o.pressSelects = false;
    o.wheelAllowed = [this] { return m_entryActive; };
    o.zeroWheel = EntryGroup::ZeroWheel::StepDown;
    // The group reads and writes the picked position through this pointer, so the wheel acts on
    // m_selectedPos.
    m_delayEntries.reset(new EntryGroup(o, &m_selectedPos));
    for (int pos = 1; pos <= SpeakerMap::kCount; ++pos) {
        EntryGroup::Field f;
        f.entry = m_entries[pos - 1];
        f.id = pos;
        // The bool passed to commit is ignored; every commit goes through commitEntry.
        f.commit = [this, pos](bool) { commitEntry(pos); };
        f.step = [this, pos](bool up) { stepEntry(pos, up); };
        f.focusGained = [this, pos] { entryFocused(pos); };
        // Gaining the focus and being focused both pick the position.
        f.focused = f.focusGained;
        f.focusLost = [this, pos] {
            // Only the entry that holds the grab releases it.
            if (m_grabber == m_entries[pos - 1])
                releaseGrab();
        };
        m_delayEntries->add(f);
    }
}

DialogOutSettings::~DialogOutSettings()
{
    // Released before teardown so that no keyboard grab outlives the entries.
    releaseGrab();
    delete m_map;
    delete ui;
}

int DialogOutSettings::currentOut() const { return gMac.curOutCh; }

QLineEdit *DialogOutSettings::entry(int pos) const
{
    // Position 0, meaning none picked, yields null, like any other value outside 1..kCount.
    return pos >= 1 && pos <= SpeakerMap::kCount ? m_entries[pos - 1] : nullptr;
}

void DialogOutSettings::showSpeaker(int pos) { m_map->showSpeaker(pos); }

void DialogOutSettings::setSpeakerIcon(int pos, bool pressed, quint8 soundOn)
{
    m_map->setSpeakerIcon(pos, pressed, soundOn);
}

void DialogOutSettings::placeSpeakers()
{
    m_map->placeOutputs();
    // Unlike the delay dialog, placing the speakers here also redraws the group highlight.
    m_map->highlightGroup();
}

void DialogOutSettings::updateUI()
{
    setWindowTitle(translateText(QStringLiteral("通道设置")));
    ui->lbgroup->setText(translateText(QStringLiteral("延时群组")));
    ui->btnGroup1->setText(translateText(QStringLiteral("前声场")));
    ui->btnGroup2->setText(translateText(QStringLiteral("后声场")));
    ui->btnGroup3->setText(translateText(QStringLiteral("超低")));
    ui->btnGroup4->setText(translateText(QStringLiteral("全声场")));
    ui->btnGroup5->setText(translateText(QStringLiteral("无")));
    {
        // Blocks the box's signals while its items are renamed, so relabelling cannot reach
        // on_cbDelayUnit_currentIndexChanged.
        const QSignalBlocker block(ui->cbDelayUnit);
        ui->cbDelayUnit->setItemText(0, translateText(QStringLiteral("毫秒")));
        ui->cbDelayUnit->setItemText(1, translateText(QStringLiteral("厘米")));
        ui->cbDelayUnit->setItemText(2, translateText(QStringLiteral("英寸")));
    }
    for (UIOSCH *r : m_rows)
        r->updateUI();
    ui->TitleQW->updateLanguage();
    selectRow(currentOut());
    refreshOtherUnits();
    ui->lbChannelSpeakType->setText(speakerTypeName(outSpeakerType(currentOut())));
    // Each output in use writes into the entry of its speaker type. If two outputs share a type,
    // the later one's text stays; an output of type 0 shows nothing.
    for (int out = 0; out < Limits::outputsInUse(); ++out)
        showOutputDelay(out, delayText(out));
    placeSpeakers();
}

QString DialogOutSettings::delayText(int out) const
{
    return E::delayText(out, ui->cbDelayUnit->currentIndex());
}

void DialogOutSettings::setEntryText(int pos, const QString &text)
{
    if (QLineEdit *e = entry(pos))
        e->setText(text);
}

void DialogOutSettings::showOutputDelay(int out, const QString &text)
{
    // entry() returns null for type 0, so setEntryText then does nothing.
    setEntryText(outSpeakerType(out), text);
}

void DialogOutSettings::selectRow(int ch)
{
    for (UIOSCH *r : m_rows)
        r->setSelected(false);
    if (ch >= 0 && ch < 16)
        m_rows[ch]->setSelected(true);
}

void DialogOutSettings::selectSpeakerType(int pos)
{
    // Runs before the pos check, so pos 0 clears the focus from every entry.
    clearEntryFocus(entry(pos));
    if (pos == 0)
        return;
    // The picked position decides the current output.
    gMac.curOutCh = quint16(outChOfSpeakerType(pos));
    placeSpeakers();
    selectRow(currentOut());
}

void DialogOutSettings::clearEntryFocus(QObject *keep)
{
    for (QLineEdit *e : m_entries)
        if (e != keep)
            e->clearFocus();
}

void DialogOutSettings::entryFocused(int pos)
{
    m_selectedPos = pos;
    m_entryActive = true;
    // m_selectedPos and m_entryActive are set first, so the wheel is live as soon as the position
    // is picked.
    selectSpeakerType(pos);
    // The entry keeps its focus; the grab lasts only while it has it and is
    // shown, so no key meant for another window reaches it.
    QLineEdit *e = m_entries[pos - 1];
    if (e->isVisible() && e->hasFocus() && isVisible()) {
        // Any earlier grab is released first, so at most one entry grabs at a time.
        releaseGrab();
        e->grabKeyboard();
        m_grabber = e;
    }
}

void DialogOutSettings::releaseGrab()
{
    if (m_grabber)
        m_grabber->releaseKeyboard();
    m_grabber = nullptr;
}

bool DialogOutSettings::isOutsideSelectedEntry(int x, int y) const
{
    QLineEdit *e = entry(m_selectedPos);
    if (!e)
        return true;
    const QRect g = e->geometry();
    // Edges count as inside on all four sides. Example: an entry at (170, 40) of size 80 by 40
    // covers x 170..250 and y 40..80, so x = 251 is outside. With no picked entry every point is
    // outside.
    return !(x >= g.x() && x <= g.x() + g.width() && y >= g.y() && y <= g.y() + g.height());
}

void DialogOutSettings::showGroupMode(int mode)
{
    QPushButton *b[5] = {ui->btnGroup1, ui->btnGroup2, ui->btnGroup3, ui->btnGroup4, ui->btnGroup5};
    for (QPushButton *x : b)
        x->setStyleSheet(m_groupNormal);
    // A mode outside 0..4 leaves every group button unhighlighted.
    if (mode >= 0 && mode < 5)
        b[mode]->setStyleSheet(m_groupSelected);
}

void DialogOutSettings::updateOtherUnits(int unit)
{
    // Both labels show the current output's delay in the two units not chosen: unit 0 (ms) shows
    // cm and inch, 1 (cm) shows ms and inch, 2 (inch) shows cm and ms. Any other index leaves the
    // labels as they are.
    const int d = E::outDelay(currentOut());
    const QString ms = QString::asprintf("%.3f", delaySamplesToMs(d));
    const QString cm = QString::asprintf("%d", delaySamplesToCm(d));
    const QString inch = QString::asprintf("%d", delaySamplesToInch(d));
    const QString tMs = translateText(QStringLiteral("毫秒"));
    const QString tCm = translateText(QStringLiteral("厘米"));
    const QString tIn = translateText(QStringLiteral("英寸"));
    switch (unit) {
    case 0:
        ui->lbDelayVal1->setText(cm);
        ui->lbDelayUnit1->setText(tCm);
        ui->lbDelayVal2->setText(inch);
        ui->lbDelayUnit2->setText(tIn);
        break;
    case 1:
        ui->lbDelayVal1->setText(ms);
        ui->lbDelayUnit1->setText(tMs);
        ui->lbDelayVal2->setText(inch);
        ui->lbDelayUnit2->setText(tIn);
        break;
    case 2:
        ui->lbDelayVal1->setText(cm);
        ui->lbDelayUnit1->setText(tCm);
        ui->lbDelayVal2->setText(ms);
        ui->lbDelayUnit2->setText(tMs);
        break;
    default: break;
    }
}

void DialogOutSettings::refreshOtherUnits() { updateOtherUnits(ui->cbDelayUnit->currentIndex()); }

void DialogOutSettings::commitEntry(int pos)
{
    QLineEdit *e = entry(pos);
    // A rejected value changes nothing, and the entry keeps the typed text.
    if (!e || !E::commitPositionDelay(pos, ui->cbDelayUnit->currentIndex(), e->text()))
        return;
    // The entry is rewritten from the model, so it shows the value as stored, in the current unit.
    setEntryText(pos, delayText(outChOfSpeakerType(pos)));
    refreshOtherUnits();
    // Group members show their new delay too.
    for (int out = 0; out < Limits::outputsInUse(); ++out) {
        const int t = outSpeakerType(out);
        // An output whose type maps back to that output gets its entry rewritten too, so group
        // members that took the new delay redraw.
        if (t != pos && E::outputOfType(t) == out)
            setEntryText(t, delayText(out));
    }
    emit send_Signals_Fun_DelayChange();
}

void DialogOutSettings::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    const QPoint p = event->localPos().toPoint();
    // Leaving the picked entry ends its activity: the wheel stops editing, and pressSkipped no
    // longer blocks a new press on the focused entry.
    if (isOutsideSelectedEntry(p.x(), p.y()))
        m_entryActive = false;
}

// The EntryGroup decides whether a wheel event steps the picked position.
void DialogOutSettings::wheelEvent(QWheelEvent *event) { m_delayEntries->wheel(event); }

void DialogOutSettings::stepEntry(int pos, bool up)
{
    // A position that no output carries is not stepped.
    if (E::outputOfType(pos) < 0)
        return;
    E::stepPositionDelay(pos, up);
    setEntryText(pos, delayText(outChOfSpeakerType(pos)));
    for (int out = 0; out < gMac.OutMaxCh; ++out) {
        const int t = outSpeakerType(out);
        if (t != pos && E::outputOfType(t) == out)
            setEntryText(t, delayText(out));
    }
    refreshOtherUnits();
    emit send_Signals_Fun_DelayChange();
}

void DialogOutSettings::showEvent(QShowEvent *event)
{
    // A new showing starts without a picked position: the wheel edits nothing
    // until the user picks one.
    m_selectedPos = 0;
    m_entryActive = false;
    QDialog::showEvent(event);
}

void DialogOutSettings::hideEvent(QHideEvent *event)
{
    // The grab must not outlive the dialog's showing.
    releaseGrab();
    m_entryActive = false;
    // Otherwise the next showing hands the focus back to the entry and picks
    // its position again.
    clearEntryFocus(nullptr);
    QDialog::hideEvent(event);
}

void DialogOutSettings::speakClicked()
{
    const int pos = m_map->positionOf(sender());
    if (pos == 0 || !E::toggleTypeMute(pos))
        return;
    placeSpeakers();
    selectRow(currentOut());
    emit send_Signals_Fun_VolChange(currentOut());
}

void DialogOutSettings::btnGroupClicked()
{
    QObject *s = sender();
    // Any sender other than buttons 2 to 5, button 1 included, gives group 0.
    int g = 0;
    if (s == ui->btnGroup2)
        g = 1;
    else if (s == ui->btnGroup3)
        g = 2;
    else if (s == ui->btnGroup4)
        g = 3;
    else if (s == ui->btnGroup5)
        g = 4;
    // The group is written to the model first; the buttons and map are then redrawn from it.
    E::setSpeakerGroup(g);
    showGroupMode(g);
    placeSpeakers();
    emit send_Signals_Fun_ChannelChange(currentOut());
}

void DialogOutSettings::rec_Signals_Fun_ChannelChange(int ch)
{
    // The row's channel becomes current before the redraw, so the map, the selected row, the type
    // label and the unit labels all follow it.
    gMac.curOutCh = quint16(ch);
    placeSpeakers();
    selectRow(ch);
    ui->lbChannelSpeakType->setText(speakerTypeName(outSpeakerType(currentOut())));
    refreshOtherUnits();
    emit send_Signals_Fun_ChannelChange(ch);
}

void DialogOutSettings::rec_Signals_Fun_PhaseChange(int ch)
{
    gMac.curOutCh = quint16(ch);
    placeSpeakers();
    selectRow(ch);
    // The phase signal goes out first, then the general channel change.
    emit send_Signals_Fun_PhaseChange(ch);
    emit send_Signals_Fun_ChannelChange(ch);
}

void DialogOutSettings::rec_Signals_Fun_VolChange(int ch)
{
    gMac.curOutCh = quint16(ch);
    placeSpeakers();
    selectRow(ch);
    emit send_Signals_Fun_VolChange(ch);
    emit send_Signals_Fun_ChannelChange(ch);
}

void DialogOutSettings::on_cbDelayUnit_currentIndexChanged(int index)
{
    // The unit index is the same one delayText passes on, so every entry is rewritten in the new
    // unit together with the two other-unit labels.
    updateOtherUnits(index);
    for (int out = 0; out < Limits::outputsInUse(); ++out)
        showOutputDelay(out, delayText(out));
}
