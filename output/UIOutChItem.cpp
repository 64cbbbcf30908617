/*
 * Builds the control strip for one output and keeps it in step with the shared model gMac and the
 * OutputEdits helpers. The refresh methods (updateUI and the update* calls) only display stored
 * values. They write entry texts and the slider with signals blocked, so a redraw never stores
 * anything. User actions come from buttons, the slider, the speaker-type menu, and three entries
 * driven through an EntryGroup. Each action writes to OutputEdits or gMac and then emits
 * sendOutItem_singals_Update, so the owning row can make an output current and refresh the other
 * strips. Volume changes also shift every synced output by the change actually stored.
 */
#include "output/UIOutChItem.h"

#include "common/EntryGroup.h"
#include "common/TextTable.h"
#include "common/Theme.h"
#include "device/edits/DelayEdits.h"
#include "device/edits/OutputEdits.h"
#include "device/edits/SpeakerTypes.h"
#include "device/model/MacModel.h"
#include "ui_UIOutChItem.h"

#include <QDebug>
#include <QMenu>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QWheelEvent>

namespace {

// Sheets are built once and shared by every strip. Theme::setSheet skips a sheet equal to the one
// already set, so passing the same string on each refresh costs little.
const QString kChNormal = Theme::channelButton(false);
const QString kChSelected = Theme::channelButton(true);
// Puts one colour into both gradient stops and the border, so the lamp looks flat in that colour.
QString led(QLatin1String colour)
{
    return QStringLiteral(
               "background: qradialgradient(cx:0.5, cy:0.5, radius: 1, fx:0.4, fy:0.4,  stop:0.5 %1, "
               "stop:1 %1);border-color:%1;border-radius:1px;border-width:1px;border-style: solid;")
        .arg(colour);
}
const QString kLedOff = led(Theme::LedOff);
const QString kLedOn = led(Theme::LedOn);
const QString kEdit = Theme::numberEntry();
const QString kGreyButton = Theme::plainButton();
const QString kPhaseInverted = Theme::litButton();
// %1 fills both gradient stops, %2 is the lowered text colour and %3 the border. The on look uses
// the accent for fill and border; the off look uses a surface fill with a muted border.
QString syncButton(const QString &fill, const QString &border)
{
    return QStringLiteral(
               "background: qradialgradient(cx:0.5, cy:0.5, radius: 1, fx:0.8, fy:0.8, stop:0.3 %1, "
               "stop:1 %1);color:%2;border-color:%3;border-radius:3px;border-width:1px;"
               "border-style: solid;")
        .arg(fill, Theme::lower(Theme::Text), border);
}
const QString kSyncOff = syncButton(Theme::Surface, Theme::Muted);
const QString kSyncOn = syncButton(Theme::lower(Theme::Accent), Theme::lower(Theme::Accent));
// Both looks of the strip's frame in one sheet, chosen by a property: a new
// sheet on the frame would re-polish every widget inside it.
const QString kAllLooks = Theme::stripFrame(false)
    + Theme::stripFrame(true).replace(QLatin1String("#gbAll"),
                                      QLatin1String("#gbAll[selected=\"true\"]"));
const QString kTransparent = Theme::transparent();
const QString kSlider = Theme::verticalSlider();
// In the speaker-type popup, the backdrop colour %2 is reused for each item's background and
// border, so items show no edge until selected, when %4 fills them.
const QString kMenu =
    QStringLiteral(
        "QMenu{color:%1;background-color:%2;border:none;}"
        "QMenu::item{color:%3;background-color:%2;width:96px;height:23px;padding-left:20px;"
        "border:2px solid %2;}"
        "QMenu::item:selected{color:%1;background-color:%4;}"
        "QMenu::separator{height:1px;background-color:%5;margin-left:5px;margin-right:5px;}"
        "QMenu::indicator:unchecked{border:1px solid %6;}")
        .arg(Theme::MenuText, Theme::lower(Theme::Backdrop), Theme::MenuItemText,
             Theme::lower(Theme::MenuHighlight), Theme::MenuSeparator, Theme::MenuCheckBorder);

// Texts are applied only when they differ, as sheets are (Theme::setSheet).
void setEditText(QLineEdit *le, const QString &text)
{
    // Skipping an equal text keeps QLineEdit from resetting the cursor and, where signals are not
    // blocked, from firing textChanged for no real change.
    if (le->text() != text)
        le->setText(text);
}

// Function-static icons load on the first call and are then shared by every strip.
const QIcon &speakerIcon(bool on)
{
    static const QIcon iconOn(QStringLiteral(":/images/speakon.png"));
    static const QIcon iconOff(QStringLiteral(":/images/speakoff.png"));
    return on ? iconOn : iconOff;
}

// gMac.OutMaxCh is clamped to 1..16. A stored 0 becomes 1, so moving left from output 0 lands on
// outs - 1 = 0 instead of a negative index.
int outputsInUse() { return qBound(1, int(gMac.OutMaxCh), 16); }

} // namespace

UIOutChItem::UIOutChItem(QWidget *parent) : QWidget(parent), ui(new Ui::UIOutChItem)
{
    qRegisterMetaType<Report>(); // known by name to queued connections and signal spies
    ui->setupUi(this);
    setAttribute(Qt::WA_StyledBackground);

    ui->btnSpeakType->setStyleSheet(kLedOff);
    ui->btnCH->setStyleSheet(kChNormal);
    // All three entries share the number look and have no context menu. The phase entry starts
    // hidden.
    for (QLineEdit *le : {ui->leOutVol, ui->leDelayVal, ui->lePhase}) {
        le->setStyleSheet(kEdit);
        le->setContextMenuPolicy(Qt::NoContextMenu);
    }
    ui->lePhase->hide();

    ui->btnPhase->setStyleSheet(kGreyButton);
    ui->btnMute->setStyleSheet(kGreyButton);
    ui->btnLink->setStyleSheet(kSyncOff);
    ui->sbOutVol->setStyleSheet(kSlider);
    // The slider works in raw volume steps from 0 to volumeMax, one step per arrow or page key.
    // These are the same raw values that stripValues reports.
    ui->sbOutVol->setRange(0, OutputEdits::volumeMax());
    ui->sbOutVol->setSingleStep(1);
    ui->sbOutVol->setPageStep(1);

    ui->btnDelayType->setStyleSheet(kTransparent);
    ui->btnDelayType->setEnabled(false);
    ui->gbVol->setStyleSheet(kTransparent);
    ui->gbPM->setStyleSheet(kTransparent);

    // Validators only limit which characters can be typed, for example "-12.5dB". Parsing and
    // range checks happen in OutputEdits when the commit methods run.
    ui->leOutVol->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[-dB.0-9]+$")), this));
    ui->leDelayVal->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[.0-9]+$")), this));
    ui->lePhase->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[\u00B00-9]+$")), this));
    // Length limits are 7 characters for volume, 6 for delay and 4 for phase.
    ui->leOutVol->setMaxLength(7);
    ui->leDelayVal->setMaxLength(6);
    ui->lePhase->setMaxLength(4);

    setUpEntries();

    buildSpeakerTypeActions();
    ch = 0;
}

// The volume, delay and phase entries; the wheel steps the one last chosen in
// any strip.
void UIOutChItem::setUpEntries()
{
    EntryGroup::Options o;
    // Arrow keys act only while the output page owns the keyboard; otherwise the refusal is logged
    // with the current page.
    o.keysAllowed = [] { return gMac.focusOwner == PAGE_FUN_OUTPUT; };
    o.keysRefused = [] { qDebug() << "Not in PAGE_FUN_OUTPUT!->" << gMac.curPage; };
    // Side keys change the selected output instead of stepping a value.
    o.sideKeys = EntryGroup::SideKeys::Move;
    o.moveSideways = [this](bool right) { moveToNeighbour(right); };
    o.horizontalWheel = true;
    o.zeroWheel = EntryGroup::ZeroWheel::StepDown;
    // Storing the group's field in gMac.outItemFocus means setSelected reads the same index when
    // it hands the keyboard to a strip.
    entries.reset(new EntryGroup(o, &gMac.outItemFocus));

    // One row per entry: its id, the log text for choosing and typing, and the member functions
    // that step and commit it. The loop below wraps each row into the group's callbacks.
    struct EntryRow {
        int id;
        const char *chosenLog;
        void (UIOutChItem::*step)(bool);
        void (UIOutChItem::*commit)(bool);
        const char *typedLog;
    };
    const EntryRow rows[3] = {
        {VolumeField, "调节音量", &UIOutChItem::stepVolume, &UIOutChItem::commitVolume,
         "leOutVol_textChanged:"},
        {DelayField, "调节延时", &UIOutChItem::stepDelay, &UIOutChItem::commitDelay,
         "leDelayVal_textChanged:"},
        {PhaseField, "调节相位", &UIOutChItem::stepPhase, &UIOutChItem::commitPhase, nullptr},
    };
    for (const EntryRow &s : rows) {
        EntryGroup::Field f;
        f.entry = edit(s.id);
        f.id = s.id;
        // The member pointers are captured by value, so the lambdas stay valid after the rows
        // table goes out of scope.
        f.step = [this, step = s.step](bool up) { (this->*step)(up); };
        f.commit = [this, commit = s.commit](bool fromFocusOut) { (this->*commit)(fromFocusOut); };
        // Choosing an entry reports this strip as selected (only if it is not already the current
        // output) and marks the output page current.
        f.chosen = [this, log = s.chosenLog] {
            qDebug() << log;
            reportSelected();
            gMac.curPage = PAGE_FUN_OUTPUT;
        };
        // Any typing makes the output page the keyboard owner. The phase row has no typing log,
        // hence the null check.
        f.typed = [log = s.typedLog](const QString &text) {
            if (log)
                qDebug() << log << text;
            gMac.focusOwner = PAGE_FUN_OUTPUT;
        };
        entries->add(f);
    }
}

// Left / Right run through the outputs in use and wrap around.
void UIOutChItem::moveToNeighbour(bool right)
{
    // With 8 outputs, Right from output 7 gives 0 and Left from output 0 gives 7.
    const int outs = outputsInUse();
    if (right) {
        gMac.curOutCh = gMac.curOutCh + 1 >= outs ? quint16(0) : quint16(gMac.curOutCh + 1);
        qDebug() << "UIOutChItem Key_Right";
    } else {
        gMac.curOutCh = gMac.curOutCh == 0 ? quint16(outs - 1) : quint16(gMac.curOutCh - 1);
        qDebug() << "UIOutChItem Key_Left";
    }
    // The report carries the new output rather than this strip's ch, so the row selects the
    // neighbour.
    emit sendOutItem_singals_Update(Report::Used, gMac.curOutCh);
}

void UIOutChItem::wheelEvent(QWheelEvent *event) { entries->wheel(event); }

UIOutChItem::~UIOutChItem() { delete ui; }

// Only outputs 0 to 7 hide the phase entry here; for the others its visibility is left as it was.
void UIOutChItem::setChannel(int c)
{
    ch = c;
    if (ch >= 0 && ch < 8)
        ui->lePhase->hide();
}

int UIOutChItem::channel() const { return ch; }

// Deletes the old actions, then builds one per speaker type in the current language. An action's
// index in the list is the type code that actionsSlot stores. The 36 types are 0..35, which
// matches the menu's 0 plus groups 1..35.
void UIOutChItem::buildSpeakerTypeActions()
{
    qDeleteAll(speakerTypeActions);
    speakerTypeActions.clear();
    for (int t = 0; t < 36; ++t) {
        auto *a = new QAction(speakerTypeName(t), this);
        connect(a, SIGNAL(triggered()), this, SLOT(actionsSlot()));
        speakerTypeActions.append(a);
    }
}

void UIOutChItem::updateUI()
{
    ui->btnCH->setText(QString::asprintf("OUT%d", ch + 1));
    // The channel button is lit only when this strip is the current output.
    Theme::setSheet(ui->btnCH, gMac.curOutCh == ch ? kChSelected : kChNormal);
    updatePhase();
    showSync();
    const OutputEdits::StripValues v = OutputEdits::stripValues(ch);
    showMute(v.on);
    showPolarity(v.inverted);
    updateDelay();
    updateVolume();
    // Captions and menu actions are rebuilt only after a language change. lastLanguage starts at
    // 255, so the first call rebuilds them unless the language value is 255.
    if (lastLanguage != gMac.var.language) {
        lastLanguage = gMac.var.language;
        ui->btnLink->setText(translateText(QStringLiteral("同步")));
        buildSpeakerTypeActions();
    }
}

// Both the text and the slider come from the stored raw value with signals blocked, so
// on_sbOutVol_valueChanged does not fire and store again.
void UIOutChItem::updateVolume()
{
    const int raw = OutputEdits::stripValues(ch).volume;
    {
        const QSignalBlocker block(ui->leOutVol);
        setEditText(ui->leOutVol, OutputEdits::volumeText(raw));
    }
    if (ui->sbOutVol->value() != raw) {
        const QSignalBlocker block(ui->sbOutVol);
        ui->sbOutVol->setValue(raw);
    }
}

void UIOutChItem::updateDelay()
{
    const int unit = gMac.delayUnit;
    // Units 0, 1 and 2 are the three the crossover panel's buttons set. Any other value leaves the
    // delay text as it was.
    if (unit > 2)
        return;
    const int samples = OutputEdits::stripValues(ch).delay;
    {
        const QSignalBlocker block(ui->leDelayVal);
        setEditText(ui->leDelayVal, OutputEdits::delayText(samples, unit));
    }
    ui->btnDelayType->setText(translateText(QStringLiteral("延时")));
}

void UIOutChItem::updatePhase()
{
    // Not blocked on purpose: a changed phase text hands the arrow keys to
    // the strips, which is how they get them after start.
    setEditText(ui->lePhase, OutputEdits::phaseText(OutputEdits::stripValues(ch).phase));
}

void UIOutChItem::updateLed()
{
    const bool on = outLedLit(ch);
    Theme::setSheet(ui->btnSpeakType, on ? kLedOn : kLedOff);
}

// Any id other than Delay or Phase maps to the volume entry, so an unexpected focus index still
// reaches a real widget.
QLineEdit *UIOutChItem::edit(int field) const
{
    switch (field) {
    case DelayField: return ui->leDelayVal;
    case PhaseField: return ui->lePhase;
    default: return ui->leOutVol;
    }
}

void UIOutChItem::setSelected(bool on)
{
    // Text selections are cleared in every entry whether the strip is being selected or
    // deselected.
    for (QLineEdit *le : {ui->leOutVol, ui->leDelayVal, ui->lePhase})
        le->deselect();
    if (!on) {
        Theme::setSheet(ui->btnCH, kChNormal);
        showFrame(false);
        return;
    }
    Theme::setSheet(ui->btnCH, kChSelected);
    showFrame(true);
    if (gMac.focusOwner != PAGE_FUN_OUTPUT)
        return;
    int field = gMac.outItemFocus;
    // A stored focus index outside Delay and Phase, such as the value the delay-type button
    // writes, is reset to Volume before it is used.
    if (field != DelayField && field != PhaseField) {
        gMac.outItemFocus = VolumeField;
        field = VolumeField;
    }
    QLineEdit *target = edit(field);
    // A strip or page that is not on screen never takes the keyboard.
    if (target->isVisible())
        target->setFocus(Qt::OtherFocusReason);
}

void UIOutChItem::showFrame(bool selected)
{
    // The frame's sheet is constant. Only the dynamic "selected" property flips, and Qt re-reads
    // property selectors only after unpolish and polish. An unchanged property returns early,
    // before that repolish.
    Theme::setSheet(ui->gbAll, kAllLooks);
    const QVariant want(selected);
    if (ui->gbAll->property("selected") == want)
        return;
    ui->gbAll->setProperty("selected", want);
    ui->gbAll->style()->unpolish(ui->gbAll);
    ui->gbAll->style()->polish(ui->gbAll);
    ui->gbAll->update();
}

bool UIOutChItem::isFrameSelected() const { return ui->gbAll->property("selected").toBool(); }

// Only the channel button lights up, not the frame, so a link partner looks different from the
// selected strip.
void UIOutChItem::setLinkHighlight(bool on)
{
    Theme::setSheet(ui->btnCH, on ? kChSelected : kChNormal);
}

void UIOutChItem::showPolarity(bool inverted)
{
    if (inverted) {
        Theme::setSheet(ui->btnPhase, kPhaseInverted);
        ui->btnPhase->setText(translateText(QStringLiteral("反相")));
    } else {
        Theme::setSheet(ui->btnPhase, kGreyButton);
        ui->btnPhase->setText(translateText(QStringLiteral("正相")));
    }
}

void UIOutChItem::showMute(bool on)
{
    // muteIconOn starts at 1 to match the form's initial icon, so the first call swaps the icon
    // only for a muted output.
    if (muteIconOn == int(on))
        return;
    muteIconOn = int(on);
    ui->btnMute->setIcon(speakerIcon(on));
}

void UIOutChItem::showSync()
{
    // ch is checked to be within 0..15 before gMac.outVolLink is indexed.
    const bool synced = ch >= 0 && ch < 16 && gMac.outVolLink[ch];
    Theme::setSheet(ui->btnLink, synced ? kSyncOn : kSyncOff);
}

void UIOutChItem::reportSelected()
{
    // Only a change of output is reported; using the current strip again sends nothing from here.
    if (gMac.curOutCh != ch)
        emit sendOutItem_singals_Update(Report::Used, ch);
}

void UIOutChItem::actionsSlot()
{
    auto *a = qobject_cast<QAction *>(sender());
    const QString t = a ? a->text() : QString();
    qDebug() << t << "triggerred!";
    // The sender's index is the stored type code; for example, the action at index 3 sets type 3
    // for this output.
    const int k = speakerTypeActions.indexOf(a);
    if (k >= 0)
        setOutSpeakerType(ch, k);
    ui->btnSpeakType->setText(t);
    emit sendOutItem_singals_Update(Report::SpeakerType, ch);
}

void UIOutChItem::on_btnCH_clicked()
{
    gMac.focusOwner = PAGE_FUN_OUTPUT;
    emit sendOutItem_singals_Update(Report::Used, ch);
}

void UIOutChItem::on_btnMute_clicked()
{
    gMac.focusOwner = PAGE_FUN_OUTPUT;
    // toggleOn returns the new state, which drives the icon.
    const bool on = OutputEdits::toggleOn(ch);
    showMute(on);
    emit sendOutItem_singals_Update(Report::Used, ch);
}

void UIOutChItem::on_btnSpeakType_clicked() {}

void UIOutChItem::on_btnLink_clicked()
{
    gMac.focusOwner = PAGE_FUN_OUTPUT;
    if (ch >= 0 && ch < 16)
        gMac.outVolLink[ch] = gMac.outVolLink[ch] ? 0 : 1;
    showSync();
    emit sendOutItem_singals_Update(Report::Used, ch);
}

void UIOutChItem::on_btnPhase_clicked()
{
    gMac.focusOwner = PAGE_FUN_OUTPUT;
    qDebug() << "on_btnPhase_clicked";
    showPolarity(OutputEdits::togglePolarity(ch));
    emit sendOutItem_singals_Update(Report::Used, ch);
}

void UIOutChItem::on_sbOutVol_valueChanged(int value)
{
    gMac.focusOwner = PAGE_FUN_OUTPUT;
    // The text and the sync shift use the stored volume, not the slider value. For example, if old
    // is 40 and the stored value is 45, each synced output moves by +5.
    const int old = OutputEdits::setVolume(ch, value);
    const int now = OutputEdits::stripValues(ch).volume;
    {
        const QSignalBlocker block(ui->leOutVol);
        ui->leOutVol->setText(OutputEdits::volumeText(now));
    }
    shiftSyncedVolumes(now - old);
    reportSelected();
    if (gMac.outVolLink[ch])
        emit sendOutItem_singals_Update(Report::SyncedVolumes, ch);
}

void UIOutChItem::on_btnDelayType_clicked()
{
    gMac.outItemFocus = 4;
    // Cycles the unit 0, 1, 2, 0 and redraws this strip's delay in the new unit.
    gMac.delayUnit = quint16((gMac.delayUnit + 1) % 3);
    updateDelay();
    emit sendOutItem_singals_Update(Report::DelayUnit, ch);
}

void UIOutChItem::commitVolume(bool fromFocusOut)
{
    qDebug() << "UIOutChItem::leOutVol_returnPress()";
    int level = 0;
    // Unparsable text puts back the stored volume's text and stores nothing.
    if (!OutputEdits::volumeFromText(ui->leOutVol->text(), level)) {
        updateVolume();
        return;
    }
    const int old = OutputEdits::setVolume(ch, level);
    updateVolume();
    const int now = OutputEdits::stripValues(ch).volume;
    // Synced outputs move only when the stored value actually changed.
    if (now != old)
        shiftSyncedVolumes(now - old);
    if (!fromFocusOut)
        reportSelected();
    if (gMac.outVolLink[ch])
        emit sendOutItem_singals_Update(Report::SyncedVolumes, ch);
}

void UIOutChItem::commitDelay(bool fromFocusOut)
{
    qDebug() << "UIOutChItem::leDelayVal_returnPress()";
    int samples = 0;
    // The text is read in the current delay unit and converted to samples before storing.
    if (!OutputEdits::delayFromText(ui->leDelayVal->text(), gMac.delayUnit, samples)) {
        updateDelay();
        return;
    }
    OutputEdits::setDelay(ch, samples);
    updateDelay();
    // Unlike volume and phase, a delay commit reports Used even when this strip is already the
    // current output.
    if (!fromFocusOut)
        emit sendOutItem_singals_Update(Report::Used, ch);
}

void UIOutChItem::commitPhase(bool fromFocusOut)
{
    qDebug() << "UIOutChItem::lePhase_returnPress()";
    int degrees = 0;
    if (!OutputEdits::phaseFromText(ui->lePhase->text(), degrees)) {
        updatePhase();
        return;
    }
    OutputEdits::setPhase(ch, degrees);
    updatePhase();
    if (!fromFocusOut)
        reportSelected();
}

void UIOutChItem::stepVolume(bool up)
{
    // The change OutputEdits returns is what the synced outputs are shifted by.
    const int change = OutputEdits::stepVolume(ch, up);
    shiftSyncedVolumes(change);
    updateVolume();
    reportSelected();
    if (gMac.outVolLink[ch])
        emit sendOutItem_singals_Update(Report::SyncedVolumes, ch);
}

// Delay and phase steps refresh only this strip and report nothing to the row.
void UIOutChItem::stepDelay(bool up)
{
    OutputEdits::stepDelay(ch, up);
    updateDelay();
}

void UIOutChItem::stepPhase(bool up)
{
    OutputEdits::stepPhase(ch, up);
    updatePhase();
}

void UIOutChItem::shiftSyncedVolumes(int change) { OutputEdits::shiftSyncedVolumes(ch, change); }

bool speakerTypeFree(const QString &name)
{
    // This name is accepted at once, whatever the outputs hold.
    if (name == QStringLiteral("空"))
        return true;
    // Names are compared, not codes. This strip's own type counts too, so the type it already
    // holds is not offered again.
    const int outs = qBound(0, int(gMac.OutMaxCh), 16);
    for (int i = 0; i < outs; ++i)
        if (speakerTypeName(outSpeakerType(i)) == name)
            return false;
    return true;
}

void UIOutChItem::showSpeakTypeMenu()
{
    // A new menu is built on each call and deleted when it closes. The actions belong to the strip
    // and survive the menu.
    auto *menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setStyleSheet(kMenu);
    // Type 0 sits at the top level; types 1 to 35 go into five submenus, each listing only the
    // free types.
    menu->addAction(speakerTypeActions.value(0));
    struct Group {
        const char *title;
        int first;
        int last;
    };
    const Group groups[] = {
        {"前置", 1, 10}, {"后置", 11, 20}, {"中置", 21, 26}, {"超低", 27, 31}, {"环绕", 32, 35}};
    for (const Group &g : groups) {
        QMenu *sub = menu->addMenu(translateText(QString::fromUtf8(g.title)));
        for (int t = g.first; t <= g.last; ++t)
            if (speakerTypeFree(speakerTypeName(t)))
                sub->addAction(speakerTypeActions.value(t));
    }
    // Places the popup just below the speaker-type button, in global coordinates.
    const QPoint at =
        mapToGlobal(QPoint(0, 0)) + ui->btnSpeakType->pos() + QPoint(0, ui->btnSpeakType->height());
    menu->popup(at);
}
