/*
 * Builds one output's delay-and-limiter strip and keeps its widgets in step with the working set
 * through the delay edits. Refresh methods (updateUI, updateDelaySlider, updateLed) read
 * readDelayStrip(channel) and push values into widgets under QSignalBlocker, so a programmatic
 * change never re-enters an edit slot. Delay, mute, polarity and limiter-slider edits write
 * through the delay edits, re-read the stored value, show it, and emit UpdateChannelData. Limiter
 * entry and step edits emit UpdateChannelUI only when this strip is not the current output. The
 * six entries are handed to an EntryGroup, whose per-field callbacks share typing[] with showText
 * so an outside refresh never overwrites text being typed.
 */
#include "delay/UIDelayItemI.h"
#include "common/Theme.h"
#include "ui_UIDelayItemI.h"

#include "common/EntryGroup.h"
#include "common/IconCache.h"
#include "common/SheetBevel.h"
#include "common/TextTable.h"
#include "device/edits/DelayEdits.h"
#include "device/edits/SpeakerTypes.h"
#include "device/model/DelayUnits.h"
#include "device/model/MacModel.h"

#include <QDebug>
#include <QRegExpValidator>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QStyle>
#include <QWheelEvent>
#include <algorithm>

namespace {

// Two-state looks are one style sheet with a property selector: switching
// the property re-polishes that widget alone, not the strip's whole tree.
QString box(const QString &name, const QString &look)
{
    // An ID selector matches only the widget with that object name, so the sheet does not spread
    // to its children.
    return QStringLiteral(
               "#%1{background-color:%2;color:%3;border-color:%4;border-radius:5px;border-width:1px;"
               "border-style: solid;}")
        .arg(name, look, Theme::lower(Theme::Text), Theme::Muted);
}
// Unselected frame plus the look="1" variant that setSelected switches on through setLook.
const QString kFrame = box(QStringLiteral("gbCon"), Theme::Surface)
    + QStringLiteral(
          "#gbCon[look=\"1\"]{background-color:%1;color:%2;border-color:%3;border-radius:5px;"
          "border-width:1px;border-style: solid;}")
          .arg(Theme::lower(Theme::AccentShade), Theme::lower(Theme::Text),
               Theme::lower(Theme::Accent));
const QString kClear =
    QStringLiteral("background-color:%1;").arg(Theme::lower(Theme::ClearWhiteHex));
const QString kPressBox = box(QStringLiteral("gbPress"), Theme::Surface);
const QString kTitleButton = Theme::greyButton();
const QString kPlainButton = Theme::plainButton();
// The lit look is shown while the output's polarity is inverted, through setLook in
// updatePhaseButton.
const QString kPhase = QStringLiteral("QPushButton{%1}QPushButton[look=\"1\"]{%2}")
                           .arg(Theme::plainButton(), Theme::litButton());
// Group buttons turn lit (look="1") when the strip's output belongs to that group number.
const QString kGroup =
    QStringLiteral(
        "QPushButton{background-color:%1;color:%2;border-color:%3;border-radius:3px;border-width:0px;"
        "border-style: solid;}"
        "QPushButton[look=\"1\"]{background-color:%4;color:%2;border-color:%5;border-radius:3px;"
        "border-width:0px;border-style: solid;}")
        .arg(Theme::Panel, Theme::lower(Theme::Text), Theme::GroupButtonBorder,
             Theme::lower(Theme::Accent), Theme::GroupButtonLitBorder);
// Both gradient stops use the same colour, so the entries paint flat.
const QString kEntry =
    QStringLiteral(
        "background: qradialgradient(cx:0.5, cy:0.5, radius: 1, fx:0.8, fy:0.8, stop:0.3 %1, stop:1 %1);"
        "color:%2;border-color:%3;border-radius:3px;border-width:0px;border-style: solid;")
        .arg(Theme::Black, Theme::lower(Theme::Text), Theme::Muted);
// Shared by the delay slider and the three limiter sliders; the sub-page (left of the handle)
// takes the accent colour.
const QString kSlider =
    QStringLiteral(
        "QSlider::groove:horizontal{background-color:%1;height: 3px;border-radius: 5px;left: 6px; right: 6px;}"
        "QSlider::handle:horizontal{border-image:url(\":/images/sbh.png\");width:14;margin: -6px -4px -6px -4px;}"
        "QSlider::handle:horizontal:hover{border-image:url(\":/images/sbh.png\");width:14;"
        "margin: -6px -4px -6px -4px;}"
        "QSlider::sub-page:horizontal{background:%2;}")
        .arg(Theme::SliderGroove, Theme::lower(Theme::Accent));

// curDelayEdit codes of the six entries, in field order.
constexpr int kFieldKind[6] = {0, 1, 2, 4, 5, 6};
// Log prefixes for typed text, indexed like fields[].
const char *const kTextLog[6] = {
    "leMS_textChanged:",         "leCM_textChanged:",         "leINCH_textChanged:",
    "lePressVal_1_textChanged:", "lePressVal_2_textChanged:", "lePressVal_3_textChanged:"};

// Maps a curDelayEdit code to its field index by linear search. For example, code 5 is found at
// index 4 (lePressVal_2). A code not in the table, such as 3, falls back to field 0, the ms entry.
int fieldOfKind(int delayEdit)
{
    const int *end = kFieldKind + 6;
    const int *it = std::find(kFieldKind, end, delayEdit);
    return it == end ? 0 : int(it - kFieldKind);
}

} // namespace

// fields[] and limiterSliders[] are filled first because the later loops and setUpEntries read
// them by index.
UIDelayItemI::UIDelayItemI(QWidget *parent) : QWidget(parent), ui(new Ui::UIDelayItemI)
{
    ui->setupUi(this);
    fields[0] = ui->leMS;
    fields[1] = ui->leCM;
    fields[2] = ui->leINCH;
    fields[3] = ui->lePressVal_1;
    fields[4] = ui->lePressVal_2;
    fields[5] = ui->lePressVal_3;
    limiterSliders[0] = ui->sbPress_1;
    limiterSliders[1] = ui->sbPress_2;
    limiterSliders[2] = ui->sbPress_3;

    ui->gbCon->setStyleSheet(kFrame);
    // Inner containers and unit labels get a plain background so the frame's look shows through
    // behind them.
    for (QWidget *w : std::initializer_list<QWidget *>{
             ui->gbG, ui->gbTitle, ui->gbOut, ui->gbSB, ui->gbDelayVal, ui->gbDelayUnit,
             ui->lbUnitMS, ui->lbUnitCM, ui->lbUnitINCH, ui->gbPress_1, ui->gbPress_2,
             ui->gbPress_3, ui->gbPressTitle_1, ui->gbPressTitle_2, ui->gbPressTitle_3,
             ui->gbPressAdj_1, ui->gbPressAdj_2, ui->gbPressAdj_3})
        w->setStyleSheet(kClear);
    ui->gbPress->setStyleSheet(kPressBox);
    ui->btnCH->setStyleSheet(kTitleButton);
    ui->btnSpeakType->setStyleSheet(kTitleButton);
    ui->btnMute->setStyleSheet(kPlainButton);
    ui->btnPhase->setStyleSheet(kPhase);
    // Turning off default and auto-default keeps these buttons from being the target of Return
    // pressed elsewhere.
    for (QPushButton *b : {ui->btnG_1, ui->btnG_2, ui->btnG_3, ui->btnG_4, ui->btnG_5}) {
        b->setStyleSheet(kGroup);
        b->setDefault(false);
        b->setAutoDefault(false);
    }
    ui->lePhase->setStyleSheet(kEntry);
    ui->lePhase->setContextMenuPolicy(Qt::NoContextMenu);

    const QIcon inc(QStringLiteral(":/images/delay_inc_button_press.png"));
    const QIcon sub(QStringLiteral(":/images/delay_sub_button_press.png"));
    for (QPushButton *b : {ui->btnInc, ui->btnPressInc_1, ui->btnPressInc_2, ui->btnPressInc_3})
        b->setIcon(inc);
    for (QPushButton *b : {ui->btnSub, ui->btnPressSub_1, ui->btnPressSub_2, ui->btnPressSub_3})
        b->setIcon(sub);
    icons[SpeakOn] = IconCache::icon(QStringLiteral(":/images/speakon.png"));
    icons[SpeakOff] = IconCache::icon(QStringLiteral(":/images/speakoff.png"));
    icons[LedOn] = IconCache::icon(QStringLiteral(":/images/eq_reset_press.png"));
    icons[LedOff] = IconCache::icon(QStringLiteral(":/images/eq_reset_normal.png"));
    // ledIcon starts as LedOff, matching the icon just set, so the first setIconOnce with LedOff
    // skips. muteIcon stays -1, so the first refresh always sets the mute icon.
    ledIcon = LedOff;
    ui->btnLED->setIcon(icons[LedOff]);
    for (QPushButton *b :
         {ui->btnInc, ui->btnSub, ui->btnPressInc_1, ui->btnPressInc_2, ui->btnPressInc_3,
          ui->btnPressSub_1, ui->btnPressSub_2, ui->btnPressSub_3, ui->btnLED})
        SheetBevel::keepCached(b);

    // The ms entry takes digits with an optional plus sign and decimal point, for example "+12.5".
    // The cm and inch entries take digits only.
    ui->leMS->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[+]?[0-9]*\\.?[0-9]+")), ui->leMS));
    for (QLineEdit *le : {ui->leCM, ui->leINCH})
        le->setValidator(new QRegExpValidator(QRegExp(QStringLiteral("[0-9]+$")), le));
    for (int i = 3; i < FieldCount; ++i)
        fields[i]->setValidator(
            new QRegExpValidator(QRegExp(QStringLiteral("[°0-9]+$")), fields[i]));
    for (int i = 0; i < FieldCount; ++i) {
        // Delay entries allow six characters, for example "20.000". Limiter entries allow three.
        fields[i]->setMaxLength(i < 3 ? 6 : 3);
        fields[i]->setStyleSheet(kEntry);
        fields[i]->setContextMenuPolicy(Qt::NoContextMenu);
    }
    setUpEntries();

    {
        // Ranges are set under a blocker because a range change can move the value and fire the
        // auto-connected valueChanged slot, which would write a delay or limiter for a channel not
        // yet set.
        const QSignalBlocker block(ui->slider);
        ui->slider->setRange(0, outDelayMax());
    }
    for (int k = 0; k < 3; ++k) {
        const QSignalBlocker block(limiterSliders[k]);
        // Threshold runs 0..145; release and attack run 0..256.
        limiterSliders[k]->setRange(0, k == 0 ? 145 : 256);
    }
    // A page step of 1 makes a click on the groove move one unit, like a single step.
    for (QSlider *s : {ui->slider, ui->sbPress_1, ui->sbPress_2, ui->sbPress_3}) {
        s->setSingleStep(1);
        s->setPageStep(1);
        s->setTracking(true);
        s->setStyleSheet(kSlider);
    }

    // Built and wired like the rest, but not offered on this strip.
    ui->gbG->hide();
    ui->btnSpeakType->hide();
    ui->lePhase->hide();
}

UIDelayItemI::~UIDelayItemI() { delete ui; }

// Refreshes at once so the strip never shows another channel's values.
void UIDelayItemI::setChannel(int ch)
{
    channel = ch;
    updateUI();
}

// ---- refresh -------------------------------------------------------------

void UIDelayItemI::setIconOnce(QPushButton *b, int &shown, int icon)
{
    // shown holds the icon index last set on b. A value of -1 means nothing has been set yet, so
    // the first call always sets the icon.
    if (shown == icon)
        return;
    shown = icon;
    b->setIcon(icons[icon]);
}

// A missing property (never set) always applies the look. Unpolish and polish are needed because
// Qt does not re-evaluate a style sheet's property selectors when a dynamic property changes.
void UIDelayItemI::setLook(QWidget *w, bool on)
{
    const int look = on ? 1 : 0;
    const QVariant old = w->property("look");
    if (old.isValid() && old.toInt() == look)
        return;
    w->setProperty("look", look);
    w->style()->unpolish(w);
    w->style()->polish(w);
    w->update();
}

// A refresh from outside leaves an entry the user is typing in alone; the
// strip's own commits always show the canonical text.
void UIDelayItemI::showText(int field, const QString &text, bool own)
{
    QLineEdit *le = fields[field];
    // A commit by the strip itself ends the typing state. An outside refresh skips only while the
    // field both has typed text and holds focus.
    if (own)
        typing[field] = false;
    else if (typing[field] && le->hasFocus())
        return;
    // Skipping equal text avoids resetting the cursor and selection.
    if (le->text() == text)
        return;
    // Blocking keeps this programmatic change off the entry's text signals, so the typed callback
    // does not mark the field as being typed.
    const QSignalBlocker block(le);
    le->setText(text);
}

void UIDelayItemI::updateUI()
{
    // A full refresh of every widget from one snapshot of the stored strip.
    const DelayStripView v = readDelayStrip(channel);
    // lastLanguage starts at 255, so the first refresh always sets the three limiter titles. After
    // that they change only when the language changes.
    if (gMac.var.language != lastLanguage) {
        lastLanguage = gMac.var.language;
        ui->lbPressTitle_1->setText(translateText(QStringLiteral("压限门槛(dB)")));
        ui->lbPressTitle_2->setText(translateText(QStringLiteral("压限释放(MS)")));
        ui->lbPressTitle_3->setText(translateText(QStringLiteral("压限启动(MS)")));
    }
    // The label is 1-based: channel 2 shows "OUT3".
    const QString name = QString::asprintf("OUT%d", channel + 1);
    if (ui->btnCH->text() != name)
        ui->btnCH->setText(name);
    const QString type = speakerTypeName(v.speakerType);
    if (ui->btnSpeakType->text() != type)
        ui->btnSpeakType->setText(type);
    updateGroupButtons();
    // own is false here, so an entry the user is typing in keeps its text.
    updateDelayText(v.delay, false);
    {
        const QSignalBlocker block(ui->slider);
        ui->slider->setValue(v.delay);
    }
    updatePhaseButton(v.polarity);
    setIconOnce(ui->btnMute, muteIcon, v.on ? SpeakOn : SpeakOff);
    setIconOnce(ui->btnLED, ledIcon, v.led ? LedOn : LedOff);
    // Both the entry and the slider of each limiter are refreshed. Neither counts as the strip's
    // own commit.
    for (int k = 0; k < 3; ++k)
        updateLimiter(Limiter(k), v.limiter[k], true, true, false);
}

// Refreshes only the lamp, from outLedLit rather than the full strip snapshot.
void UIDelayItemI::updateLed()
{
    setIconOnce(ui->btnLED, ledIcon, outLedLit(channel) ? LedOn : LedOff);
}

// Used when another output's edit may have changed this output's delay, for example through a
// shared delay group.
void UIDelayItemI::updateDelaySlider()
{
    const quint16 delay = readDelayStrip(channel).delay;
    updateDelayText(delay, false);
    const QSignalBlocker block(ui->slider);
    ui->slider->setValue(delay);
}

// One stored sample count is shown three ways. The ms view has three decimals, and the cm and inch
// views are whole numbers from the model conversions.
void UIDelayItemI::updateDelayText(quint16 delay, bool own)
{
    showText(0, QString::asprintf("%.3f", delaySamplesToMs(delay)), own);
    showText(1, QString::asprintf("%d", delaySamplesToCm(delay)), own);
    showText(2, QString::asprintf("%d", delaySamplesToInch(delay)), own);
}

// Shows a limiter value; a stored release or attack of 0 reads as 1 but is
// not written back.
void UIDelayItemI::updateLimiter(Limiter k, int stored, bool entry, bool slider, bool own)
{
    // The entry and slider flags let a caller skip the widget the change came from.
    const int shown = limiterShown(k, stored);
    if (entry)
        showText(3 + int(k), QString::number(shown), own);
    if (slider) {
        QSlider *s = limiterSliders[int(k)];
        const QSignalBlocker block(s);
        s->setValue(shown);
    }
}

// Group numbers 1..5 light button i+1. Any other value returned by outDelayGroupOf lights none.
void UIDelayItemI::updateGroupButtons()
{
    QPushButton *buttons[5] = {ui->btnG_1, ui->btnG_2, ui->btnG_3, ui->btnG_4, ui->btnG_5};
    const int g = outDelayGroupOf(channel);
    for (int i = 0; i < 5; ++i)
        setLook(buttons[i], g == i + 1);
}

void UIDelayItemI::updatePhaseButton(quint8 polarity)
{
    // Any nonzero polarity byte counts as inverted.
    const bool inverted = polarity != 0;
    setLook(ui->btnPhase, inverted);
    const QString text = translateText(inverted ? QStringLiteral("反相") : QStringLiteral("正相"));
    if (ui->btnPhase->text() != text)
        ui->btnPhase->setText(text);
}

// Resolves through fieldOfKind, so an unknown code gives the ms entry.
QLineEdit *UIDelayItemI::fieldFor(int delayEdit) const { return fields[fieldOfKind(delayEdit)]; }

// A strip that is not on screen never takes the keyboard.
void UIDelayItemI::setSelected(bool on)
{
    // The look is applied before the early return, so deselection and off-screen strips still
    // update their frame.
    setLook(ui->gbCon, on);
    // Not shown, or shown out of sight for a moment while its page is being
    // switched away from or to: no room on screen.
    if (!on || channel != gMac.curOutCh || visibleRegion().isEmpty())
        return;
    // Focus goes to the entry for the kind last chosen in any strip, kept in gMac.delayItemFocus.
    QLineEdit *le = fieldFor(gMac.delayItemFocus);
    if (!le->hasFocus())
        le->setFocus(Qt::OtherFocusReason);
}

// ---- edits ---------------------------------------------------------------

void UIDelayItemI::on_btnCH_clicked() { emit sendDelayItem_Signals_Fun_UpdateChannelUI(channel); }

// Emits the same channel-selection signal as the channel button.
void UIDelayItemI::on_btnSpeakType_clicked()
{
    emit sendDelayItem_Signals_Fun_UpdateChannelUI(channel);
}

// Calls the global toggleDelayGroup, then refreshes this strip's buttons. The UI signal lets the
// page re-highlight every strip in the group.
void UIDelayItemI::toggleDelayGroup(int group)
{
    ::toggleDelayGroup(channel, group);
    updateGroupButtons();
    emit sendDelayItem_Signals_Fun_UpdateChannelUI(channel);
}

void UIDelayItemI::on_btnG_1_clicked() { toggleDelayGroup(1); }
void UIDelayItemI::on_btnG_2_clicked() { toggleDelayGroup(2); }
void UIDelayItemI::on_btnG_3_clicked() { toggleDelayGroup(3); }
void UIDelayItemI::on_btnG_4_clicked() { toggleDelayGroup(4); }
void UIDelayItemI::on_btnG_5_clicked() { toggleDelayGroup(5); }

void UIDelayItemI::delayStep(bool up)
{
    // stepOutDelay returns the delay it stored, and that value is shown. own is true, so even a
    // focused entry shows the canonical text.
    const quint16 delay = stepOutDelay(channel, up);
    updateDelayText(delay, true);
    {
        // Blocked so setting the slider does not fire on_slider_valueChanged and write the delay a
        // second time.
        const QSignalBlocker block(ui->slider);
        ui->slider->setValue(delay);
    }
    emit sendDelayItem_Signals_Fun_UpdateChannelData(channel);
}

void UIDelayItemI::on_btnInc_clicked() { delayStep(true); }
void UIDelayItemI::on_btnSub_clicked() { delayStep(false); }

void UIDelayItemI::on_slider_valueChanged(int value)
{
    // setOutDelay returns the delay it stored, and that value, not the raw slider position, feeds
    // the texts.
    updateDelayText(setOutDelay(channel, value), true);
    emit sendDelayItem_Signals_Fun_UpdateChannelData(channel);
}

void UIDelayItemI::applyDelayEntry(int unit)
{
    // unit 0..2 is both the field index and the unit passed to enterOutDelay.
    if (!enterOutDelay(channel, unit, fields[unit]->text()))
        return; // empty or unreadable: the field keeps its text
    // The stored delay is re-read rather than parsed here, so all three views and the slider agree
    // with what was kept.
    const quint16 delay = readDelayStrip(channel).delay;
    updateDelayText(delay, true);
    {
        const QSignalBlocker block(ui->slider);
        ui->slider->setValue(delay);
    }
    emit sendDelayItem_Signals_Fun_UpdateChannelData(channel);
}

void UIDelayItemI::on_btnMute_clicked()
{
    toggleOutMute(channel);
    // The icon follows the re-read state, not an assumed toggle.
    setIconOnce(ui->btnMute, muteIcon, readDelayStrip(channel).on ? SpeakOn : SpeakOff);
    emit sendDelayItem_Signals_Fun_UpdateChannelData(channel);
}

void UIDelayItemI::on_btnPhase_clicked()
{
    toggleOutPolarity(channel);
    updatePhaseButton(readDelayStrip(channel).polarity);
    emit sendDelayItem_Signals_Fun_UpdateChannelData(channel);
}

void UIDelayItemI::limiterSlider(Limiter k, int value)
{
    setLimiterFromSlider(channel, k, value);
    // slider is false, so the slider being dragged is not reset. Only the entry follows the stored
    // value.
    updateLimiter(k, readDelayStrip(channel).limiter[int(k)], true, false, true);
    emit sendDelayItem_Signals_Fun_UpdateChannelData(channel);
}

void UIDelayItemI::on_sbPress_1_valueChanged(int value)
{
    limiterSlider(Limiter::Threshold, value);
}
void UIDelayItemI::on_sbPress_2_valueChanged(int value) { limiterSlider(Limiter::Release, value); }
void UIDelayItemI::on_sbPress_3_valueChanged(int value) { limiterSlider(Limiter::Attack, value); }

void UIDelayItemI::limiterCommit(Limiter k)
{
    if (k == Limiter::Threshold)
        qDebug() << "lePressVal_1_returnPress";
    // enterLimiter reports whether it stored a value.
    const bool stored = enterLimiter(channel, k, fields[3 + int(k)]->text());
    // The entry is rewritten even when nothing was stored, so unreadable text is replaced by the
    // current value. The slider moves only when a value was stored.
    updateLimiter(k, readDelayStrip(channel).limiter[int(k)], true, stored, true);
    // The UI signal goes out only for a stored value on a strip that is not the current output,
    // which moves the selection to this output.
    if (stored && channel != gMac.curOutCh)
        emit sendDelayItem_Signals_Fun_UpdateChannelUI(channel);
}

void UIDelayItemI::limiterStep(Limiter k, bool up)
{
    // Both widgets are refreshed, since a step button has no widget of its own to keep.
    stepLimiter(channel, k, up);
    updateLimiter(k, readDelayStrip(channel).limiter[int(k)], true, true, true);
    if (channel != gMac.curOutCh)
        emit sendDelayItem_Signals_Fun_UpdateChannelUI(channel);
}

void UIDelayItemI::on_btnPressInc_1_clicked() { limiterStep(Limiter::Threshold, true); }
void UIDelayItemI::on_btnPressInc_2_clicked() { limiterStep(Limiter::Release, true); }
void UIDelayItemI::on_btnPressInc_3_clicked() { limiterStep(Limiter::Attack, true); }
void UIDelayItemI::on_btnPressSub_1_clicked() { limiterStep(Limiter::Threshold, false); }
void UIDelayItemI::on_btnPressSub_2_clicked() { limiterStep(Limiter::Release, false); }
void UIDelayItemI::on_btnPressSub_3_clicked() { limiterStep(Limiter::Attack, false); }

// ---- keys and wheel --------------------------------------------------------

void UIDelayItemI::stepKind(int delayEdit, bool up)
{
    // Codes 0..2 all step the delay, whichever unit is chosen. Unknown codes, such as 3, do
    // nothing.
    switch (delayEdit) {
    case 0:
    case 1:
    case 2: delayStep(up); break;
    case 4: limiterStep(Limiter::Threshold, up); break;
    case 5: limiterStep(Limiter::Release, up); break;
    case 6: limiterStep(Limiter::Attack, up); break;
    default: break;
    }
}

// The six entries; the wheel steps the kind last chosen in any strip, Left /
// Right walk the outputs without wrapping.
void UIDelayItemI::setUpEntries()
{
    EntryGroup::Options o;
    o.sideKeys = EntryGroup::SideKeys::Move;
    o.moveSideways = [this](bool right) {
        // last is the highest output index, floored at 0 so an OutMaxCh of 0 gives 0. At either
        // end the move stays put, for example Left at output 0 stays at 0.
        const int last = std::max(0, int(gMac.OutMaxCh) - 1);
        if (right) {
            gMac.curOutCh = quint16(std::min(int(gMac.curOutCh) + 1, last));
            qDebug() << "Key_Right";
        } else {
            // The result is also capped at last, so a current output beyond range is pulled back
            // into it.
            gMac.curOutCh = quint16(std::min(std::max(0, int(gMac.curOutCh) - 1), last));
            qDebug() << "Key_Left";
        }
        // Emits the new current output, not this strip's channel.
        emit sendDelayItem_Signals_Fun_UpdateChannelUI(gMac.curOutCh);
    };
    // Every strip's EntryGroup shares gMac.delayItemFocus, which is why the chosen kind carries
    // across strips.
    entries.reset(new EntryGroup(o, &gMac.delayItemFocus));
    for (int i = 0; i < FieldCount; ++i) {
        EntryGroup::Field f;
        f.entry = fields[i];
        f.id = kFieldKind[i];
        // The kind is captured by value so each field keeps its own code.
        f.step = [this, kind = kFieldKind[i]](bool up) { stepKind(kind, up); };
        // Fields 0..2 commit a delay in their unit. Fields 3..5 commit limiter i-3.
        f.commit = [this, i](bool) {
            if (i < 3)
                applyDelayEntry(i);
            else
                limiterCommit(Limiter(i - 3));
        };
        f.chosen = [this] { emit sendDelayItem_Signals_Fun_UpdateChannelUI(channel); };
        // Marks the field as holding uncommitted text, which showText respects on outside
        // refreshes.
        f.typed = [this, i](const QString &text) {
            qDebug().noquote() << kTextLog[i] << text;
            typing[i] = true;
        };
        // Losing focus ends the typing state, so the next refresh can overwrite the text.
        f.focusLost = [this, i] { typing[i] = false; };
        entries->add(f);
    }
}

// The wheel steps the kind chosen in the EntryGroup, not the widget under the pointer.
void UIDelayItemI::wheelEvent(QWheelEvent *event) { entries->wheel(event); }
