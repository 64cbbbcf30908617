/*
 * Builds and runs the main-volume bar: the page buttons, the volume slider with its value label
 * and mute button, the main-source combo, the name of the group being played, and the preset call
 * and save dialogs. Every handler reads or writes the shared device model gMac and its working-set
 * helpers, and busy() blocks edits while a transfer or firmware upgrade runs. updateUI() redraws
 * everything from the model, and setSliderQuietly keeps those redraws from looping back into the
 * slider's change handler. masterMode decides whether the slider and label carry the master volume
 * or the subwoofer level. A 100 ms timer ticks the message countdown.
 */
#include "presets/UIMMainVol.h"

#include "common/DialogShowMsg.h"
#include "common/IconCache.h"
#include "common/MessageCountdown.h"
#include "common/TextFit.h"
#include "common/TextTable.h"
#include "common/Theme.h"
#include "device/edits/SystemRecordEdits.h"
#include "device/model/MacModel.h"
#include "presets/DialogEffCall.h"
#include "presets/DialogEffSave.h"
#include "presets/InputSourceDialog.h"
#include "presets/PresetNames.h"
#include "ui_UIMMainVol.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDebug>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QTimer>

namespace {

// Style sheets are built once, during static initialisation, and every panel instance reuses them.
const QString kTransparent = Theme::transparent();
// Borderless label look: a clear background with the given text colour.
QString label(const QString &colour)
{
    return QStringLiteral("background-color:%1;color:%2;border-width:0px;")
        .arg(Theme::Clear, colour);
}
// The value label is green for any nonzero master volume and for the subwoofer level, and red when
// the master volume is 0 (see showMasterVolume).
const QString kGreenLabel = label(Theme::lower(Theme::Accent));
const QString kRedLabel = label(Theme::Alarm);
// Rounded, 1 px bordered button look on the backdrop colour; the source combo uses it through
// kFunNormal.
QString funButton(const QString &text, const QString &border)
{
    return QStringLiteral("background-color:%1;color:%2;border-color:%3;"
                          "border-radius:3px;border-width:1px;border-style: solid;")
        .arg(Theme::lower(Theme::Backdrop), text, border);
}
const QString kFunNormal = funButton(Theme::lower(Theme::Text), Theme::lower(Theme::Border));
// The page buttons: the one of the page shown is checked.
QString funButtons()
{
    // %4, the accent, appears twice, so a checked page button gets both accent text and an accent
    // border while the others keep the normal text and border colours.
    return QStringLiteral("QPushButton{background-color:%1;color:%2;border-color:%3;"
                          "border-radius:3px;border-width:1px;border-style: solid;}"
                          "QPushButton:checked{color:%4;border-color:%4;}")
        .arg(Theme::lower(Theme::Backdrop), Theme::lower(Theme::Text), Theme::lower(Theme::Border),
             Theme::lower(Theme::Accent));
}
const QString kFunButtons = funButtons();
const QString kEffButton = Theme::textButton();
// The 3 px groove has 6 px side margins. The 14 px handle image comes from :/images/sbh.png, and
// its negative margins let it stand over the groove. The part left of the handle is painted in the
// accent colour.
const QString kSlider =
    QStringLiteral(
        "QSlider::groove:horizontal{height:3px;background:%1;border-radius:5px;"
        "margin-left:6px;margin-right:6px;}"
        "QSlider::handle:horizontal{width:14px;margin:-6px -4px -6px -4px;image:url(:/images/sbh.png);}"
        "QSlider::handle:horizontal:hover{width:14px;margin:-6px -4px -6px -4px;"
        "image:url(:/images/sbh.png);}"
        "QSlider::sub-page:horizontal{background:%2;border-radius:5px;}")
        .arg(Theme::VolumeGroove, Theme::lower(Theme::Accent));

// Combo items in order: index 0..2 stand for main-source values 1..3 (see updateMainSource and
// on_cbInputSource_currentIndexChanged).
const char *const kSources[3] = {"高电平", "蓝牙", "低电平"};

// What a caption needs, from its font: asking the widget's size hint would
// polish it before the window has set the panel's style sheet.
int neededWidth(const QWidget *w)
{
    // Buttons are measured by captionWidth, so all caption buttons share one rule.
    if (const auto *b = qobject_cast<const QAbstractButton *>(w))
        return captionWidth(b);
    if (const auto *l = qobject_cast<const QLabel *>(w))
        return l->fontMetrics().horizontalAdvance(l->text()) + 2 * l->margin();
    // Example: with a widest item of 60 px, a 1 px frame and a 16 px scroll-bar extent, the combo
    // needs 60 + 2 + 16 + 12 = 90 px.
    if (const auto *c = qobject_cast<const QComboBox *>(w)) {
        int widest = 0;
        for (int i = 0; i < c->count(); ++i)
            widest = qMax(widest, c->fontMetrics().horizontalAdvance(c->itemText(i)));
        // the frame and the drop-down arrow
        return widest + 2 * c->style()->pixelMetric(QStyle::PM_ComboBoxFrameWidth)
            + c->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 12;
    }
    // Any other widget needs nothing, so qMax in keepCaptionsWhole leaves its form width in force.
    return 0;
}

} // namespace

// setupUi also connects the on_<object>_<signal> slots by name, which is how the click, value and
// index handlers below get called.
UIMMainVol::UIMMainVol(QWidget *parent) : QWidget(parent), ui(new Ui::UIMMainVol)
{
    ui->setupUi(this);
    msgDialog = new DialogShowMsg(this);
    // The countdown shows its messages through msgDialog. The destructor deletes it explicitly.
    countdown = new MessageCountdown(msgDialog);

    ui->gbCon->setStyleSheet(
        QStringLiteral("QGroupBox{border:none;border-radius:0px;background-color:%1;}"
                       "QGroupBox::title{subcontrol-origin:margin;"
                       "subcontrol-position:top center;}")
            .arg(Theme::lower(Theme::Backdrop)));
    ui->btnMainVol->setStyleSheet(kTransparent);
    ui->lbEF->setStyleSheet(kTransparent);
    ui->lbCurEFFTitle->setStyleSheet(kTransparent);
    ui->btnEF->setStyleSheet(kTransparent);
    // The filter swallows hover events on the mute button; see eventFilter.
    ui->btnMainVol->installEventFilter(this);
    // btnEF stays hidden, yet showEFButton still keeps its icon in step with the loudness flag.
    ui->btnEF->hide();

    callDialog = new DialogEffCall(this);
    saveDialog = new DialogEffSave(this);
    // String-based connects: a signature mismatch shows up only at run time, as a warning.
    connect(callDialog, SIGNAL(callGroup(int)), this, SLOT(recCallEff(int)));
    connect(saveDialog, SIGNAL(saveGroup(int)), this, SLOT(recSaveEff(int)));

    QFont font(QStringLiteral("Microsoft YaHei"), 16);
    font.setBold(true);
    ui->lbMainVol->setFont(font);
    ui->lbMainVol->setStyleSheet(kGreenLabel);
    ui->btnMainVolTitle->setStyleSheet(
        QStringLiteral("QPushButton{text-align:right;background-color:%1;color:%2;}")
            .arg(Theme::Clear, Theme::lower(Theme::Text)));
    ui->lbCurEFFName->setStyleSheet(kGreenLabel);
    {
        // The blocker keeps setItemText from firing currentIndexChanged, which would write a main
        // source into the working set during construction.
        const QSignalBlocker block(ui->cbInputSource);
        for (int i = 0; i < 3; ++i)
            ui->cbInputSource->setItemText(i, translateText(QString::fromUtf8(kSources[i])));
    }
    ui->cbInputSource->setStyleSheet(kFunNormal);

    {
        // Changing the range can clamp the value and emit valueChanged. Blocking it keeps
        // on_sbMainVol_valueChanged from sending a volume before the panel has read the model.
        const QSignalBlocker block(ui->sbMainVol);
        ui->sbMainVol->setMinimum(0);
        // The range is 0..gMac.MainVolMax, and one key or page press moves the slider by exactly
        // one.
        ui->sbMainVol->setMaximum(gMac.MainVolMax);
        ui->sbMainVol->setSingleStep(1);
        ui->sbMainVol->setPageStep(1);
    }
    ui->sbMainVol->setStyleSheet(kSlider);

    iconSoundOn = IconCache::icon(QStringLiteral(":/images/mutepress.png"));
    iconMuted = IconCache::icon(QStringLiteral(":/images/mutenormal.png"));
    iconMuteHover = IconCache::icon(QStringLiteral(":/images/mutemove.png"));
    iconSwitchOff = IconCache::icon(QStringLiteral(":/images/switch1_normal.png"));
    iconSwitchOn = IconCache::icon(QStringLiteral(":/images/switch1_press.png"));
    ui->btnEffectCall->setStyleSheet(kEffButton);
    ui->btnEffectSave->setStyleSheet(kEffButton);
    ui->btnConnect->setAttribute(Qt::WA_TranslucentBackground);
    ui->btnConnect->setStyleSheet(QStringLiteral("border-style: none;"));
    ui->btnConnect->setStyleSheet(kTransparent);
    ui->btnConnect->setIconSize(QSize(20, 20));
    ui->btnConnect->setIcon(IconCache::icon(QStringLiteral(":/images/disconnect.png")));

    // The Designer minimum widths are recorded before any translated caption is set.
    // keepCaptionsWhole never lets a caption fall below these.
    for (QWidget *w : std::initializer_list<QWidget *>{
             ui->btnFun_0, ui->btnFun_1, ui->btnFun_2, ui->btnFun_3, ui->btnMainVolTitle,
             ui->lbMainS, ui->cbInputSource, ui->lbEF, ui->lbCurEFFTitle, ui->btnEffectCall,
             ui->btnEffectSave})
        mCaptionWidths.append({w, w->minimumWidth()});

    const std::pair<QPushButton *, Page> pageButtons[] = {{ui->btnFun_0, Page::Input},
                                                          {ui->btnFun_1, Page::Mixer},
                                                          {ui->btnFun_2, Page::Eq},
                                                          {ui->btnFun_3, Page::Delay}};
    for (const auto &[button, page] : pageButtons) {
        // The press reaches the window before the click does, unless busy. page = page copies the
        // structured binding, because a lambda cannot capture a structured binding before C++20.
        connect(button, &QPushButton::pressed, this, [this, page = page] {
            if (!busy())
                emit pagePressed(page);
        });
    }

    sourceDialog = new InputSourceDialog(this);
    connect(sourceDialog, SIGNAL(updateSource()), this, SLOT(updateMainSource()));

    // With lastLanguage starting at 255, this first call applies and measures the captions, unless
    // the model's language is itself 255.
    updateUI();

    timer = new QTimer(this);
    connect(timer, SIGNAL(timeout()), this, SLOT(timeoutSlot()));
    // Each 100 ms tick advances the message countdown.
    timer->start(100);
}

UIMMainVol::~UIMMainVol()
{
    // The countdown is deleted by hand. The dialogs and the timer are QObject children of this
    // widget and go with it.
    delete countdown;
    delete ui;
}

// True during a firmware upgrade (iapMode) or a transfer. Every editing handler returns early on
// it.
bool UIMMainVol::busy() { return gMac.iapMode || gMac.transferring; }

void UIMMainVol::updateUI()
{
    showCurrentGroupName();
    showEFButton();
    // In subwoofer mode the panel stays there only while findSubwooferLevel() succeeds. Otherwise
    // it drops back to master mode and re-reads the master volume.
    if (!masterMode && findSubwooferLevel()) {
        // Stay on the subwoofers: the slider must not carry the master value
        // into the next nudge.
        showSubwooferLevel();
    } else {
        masterMode = true;
        showMasterVolume();
        setSliderQuietly(masterVolume());
    }
    showMuteIcon();
    qDebug() << "UIMMainVol gMac.var.language：" << gMac.var.language;
    // Captions are set and re-measured only when the language changes, so the periodic refreshes
    // leave them alone.
    if (lastLanguage != gMac.var.language) {
        lastLanguage = gMac.var.language;
        applyCaptions();
    }
    updateMainSource();
}

// Sets every caption of the bar from its source text, then widens any caption that no longer fits.
// "&&" shows a single ampersand, because a lone & would mark a mnemonic.
void UIMMainVol::applyCaptions()
{
    // The title follows masterMode, so a language change keeps the mode's caption.
    ui->btnMainVolTitle->setText(
        translateText(masterMode ? QStringLiteral("总音量") : QStringLiteral("超低音")));
    ui->btnFun_0->setText(translateText(QStringLiteral("输入")));
    ui->btnFun_1->setText(translateText(QStringLiteral("混音")));
    ui->btnFun_2->setText(translateText(QStringLiteral("EQ")));
    ui->btnFun_3->setText(translateText(QStringLiteral("延时&&压限")));
    ui->lbMainS->setText(translateText(QStringLiteral("主音源")));
    ui->lbEF->setText(translateText(QStringLiteral("当前音效")));
    {
        const QSignalBlocker block(ui->cbInputSource);
        for (int i = 0; i < 3; ++i)
            ui->cbInputSource->setItemText(i, translateText(QString::fromUtf8(kSources[i])));
    }
    ui->lbCurEFFTitle->setText(translateText(QStringLiteral("预置音效")));
    ui->btnEffectCall->setText(translateText(QStringLiteral("调用")));
    ui->btnEffectSave->setText(translateText(QStringLiteral("保存")));
    keepCaptionsWhole();
}

// Example: a caption with a form width of 60 whose text now needs 84 px gets 84. If a later text
// needs only 40, it returns to 60 and never goes below.
void UIMMainVol::keepCaptionsWhole()
{
    // The bar is crowded at the window's start width: the layout gives a
    // caption no more than its minimum, so a text longer than the form's
    // width (another language, a wider font) raises that minimum.
    for (const auto &c : mCaptionWidths)
        c.first->setMinimumWidth(qMax(c.second, neededWidth(c.first)));
}

// Records the page whose button is checked, so a refused click in funClicked can restore it.
void UIMMainVol::updateFunButtons(Page page)
{
    shownPage = page;
    QPushButton *const buttons[4] = {ui->btnFun_0, ui->btnFun_1, ui->btnFun_2, ui->btnFun_3};
    // The look follows the checked state: no sheet is set on a switch, which
    // would re-polish the buttons each time.
    for (int i = 0; i < 4; ++i) {
        Theme::setSheet(buttons[i], kFunButtons);
        // Button i is checked only when int(page) equals i. Every other button is unchecked, so at
        // most one stays checked.
        buttons[i]->setChecked(i == int(page));
        // Keeps keyboard focus, and its focus frame, off the page buttons.
        buttons[i]->setFocusPolicy(Qt::NoFocus);
    }
}

void UIMMainVol::updateMainSourceUI() { updateMainSource(); }

// The icon comes from IconCache, so repeated calls reuse the loaded image.
void UIMMainVol::setConnectIcon(bool connected)
{
    ui->btnConnect->setIcon(IconCache::icon(connected ? QStringLiteral(":/images/connected.png")
                                                      : QStringLiteral(":/images/disconnect.png")));
}

void UIMMainVol::timeoutSlot() { countdown->tick(); }

// Messages go through the countdown rather than straight to msgDialog.
void UIMMainVol::showMsg(MessageKind type, const QString &title, const QString &text)
{
    countdown->show(type, title, text);
}

// Relays the call dialog's chosen group to the window; recSaveEff does the same for saving.
void UIMMainVol::recCallEff(int group) { emit callEff(group); }

void UIMMainVol::recSaveEff(int group) { emit saveEff(group); }

// Example: source 2 selects index 1. A source of 0 or 4 leaves the combo as it is. An index change
// here, which is not blocked, runs on_cbInputSource_currentIndexChanged, which writes the same
// source back and emits the change signal.
void UIMMainVol::updateMainSource()
{
    const int source = mainSource();
    if (source >= 1 && source <= 3)
        ui->cbInputSource->setCurrentIndex(source - 1);
}

// While busy, the click is refused. A checkable button has already toggled itself, so the check
// marks are redrawn for shownPage.
void UIMMainVol::funClicked(Page page)
{
    if (busy()) {
        updateFunButtons(shownPage); // the click toggled the button
        return;
    }
    // curFunId and the checked button follow the page before the window is told through
    // pageChosen.
    curFunId = page;
    updateFunButtons(page);
    emit pageChosen(page);
}

void UIMMainVol::on_btnFun_0_clicked() { funClicked(Page::Input); }
void UIMMainVol::on_btnFun_1_clicked() { funClicked(Page::Mixer); }
void UIMMainVol::on_btnFun_2_clicked() { funClicked(Page::Eq); }
void UIMMainVol::on_btnFun_3_clicked() { funClicked(Page::Delay); }

// The slider's value goes to the subwoofer or to the master volume, depending on masterMode.
void UIMMainVol::on_sbMainVol_valueChanged(int value)
{
    if (busy())
        return;
    if (!masterMode) {
        setSubwooferVolume(value);
        return;
    }
    // setMasterVolume returns true when setting the volume also lifted a mute, and the mute button
    // then shows the sound-on icon.
    const bool unmuted = setMasterVolume(value);
    showMasterVolume();
    // The label and slider are re-read from the model, so they show what the working set holds.
    // Blocking stops this from re-entering the handler.
    setSliderQuietly(masterVolume());
    if (unmuted)
        ui->btnMainVol->setIcon(iconSoundOn);
}

// Does nothing in master mode or when the model reports no output channels.
void UIMMainVol::setSubwooferVolume(int value)
{
    if (masterMode || gMac.OutMaxCh == 0)
        return;
    // A zero result means nothing was set: the label keeps its value and no signal goes out.
    if (::setSubwooferVolume(value) == 0)
        return;
    ui->lbMainVol->setText(QString::number(value));
    emit subwooferVolumeChanged();
}

void UIMMainVol::on_btnMainVol_clicked()
{
    if (busy())
        return;
    // The returned flag is only logged. The icon is re-read from the model by showMuteIcon.
    const int flag = toggleMainMute();
    qDebug() << "MainvolMuteFlg" << flag;
    showMuteIcon();
}

// Switches the slider between the master volume and the subwoofer level, and renames the title to
// match.
void UIMMainVol::on_btnMainVolTitle_clicked()
{
    if (busy())
        return;
    if (masterMode) {
        // With no subwoofer level found, the panel stays in master mode and nothing changes.
        if (!findSubwooferLevel())
            return;
        masterMode = false;
        showSubwooferLevel();
        // The new title may be longer, so the caption widths are checked again.
        ui->btnMainVolTitle->setText(translateText(QStringLiteral("超低音")));
        keepCaptionsWhole();
    } else {
        masterMode = true;
        showMasterVolume();
        setSliderQuietly(masterVolume());
        ui->btnMainVolTitle->setText(translateText(QStringLiteral("总音量")));
        keepCaptionsWhole();
    }
}

// Index -1, such as a cleared combo, writes no source but still emits the change signal.
void UIMMainVol::on_cbInputSource_currentIndexChanged(int index)
{
    if (index >= 0 && index <= 2)
        setMainSource(index + 1);
    emit send_Signals_InputSourceChange();
}

void UIMMainVol::on_btnConnect_clicked() { emit send_Signals_Connect(); }

// Without a USB connection a message is shown instead of the dialog.
void UIMMainVol::on_btnEffectCall_clicked()
{
    if (!gMac.usbConnected) {
        showMsg(MessageKind::Usb, translateText(QStringLiteral("提示")),
                translateText(QStringLiteral("设备未连接！")));
        return;
    }
    // Hiding the save dialog first keeps at most one of the two preset dialogs on screen. updateUI
    // runs after show.
    saveDialog->hide();
    callDialog->show();
    callDialog->updateUI();
}

void UIMMainVol::on_btnEffectSave_clicked()
{
    if (!gMac.usbConnected) {
        showMsg(MessageKind::Usb, translateText(QStringLiteral("提示")),
                translateText(QStringLiteral("设备未连接！")));
        return;
    }
    callDialog->hide();
    saveDialog->show();
    saveDialog->updateUI();
}

// Flips the loudness flag in the model and redraws the switch icon from it.
void UIMMainVol::on_btnEF_clicked()
{
    toggleLoudness();
    showEFButton();
}

// Only btnMainVol installs this filter.
bool UIMMainVol::eventFilter(QObject *watched, QEvent *event)
{
    // Enter events are swallowed, so the button gets no hover handling of its own.
    if (event->type() == QEvent::Enter)
        return true;
    if (event->type() == QEvent::Leave) {
        // On leave, the button shows the sound-on icon again whenever the mute flag is set. Leave
        // is swallowed as well.
        if (watched == ui->btnMainVol && mainMuteFlag())
            ui->btnMainVol->setIcon(iconSoundOn);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// The label shows the model's master volume, red at 0 and green otherwise. The slider is not
// touched here.
void UIMMainVol::showMasterVolume()
{
    const int v = masterVolume();
    ui->lbMainVol->setText(QString::number(v));
    ui->lbMainVol->setStyleSheet(v ? kGreenLabel : kRedLabel);
}

// The model keeps the subwoofer volume at ten times the displayed level. Example: 250 shows 25 and
// puts the slider at 25, without firing its handler.
void UIMMainVol::showSubwooferLevel()
{
    const int level = gMac.subVolume / 10;
    ui->lbMainVol->setText(QString::number(level));
    ui->lbMainVol->setStyleSheet(kGreenLabel);
    setSliderQuietly(level);
}

// Group 0 clears the name. Groups 1..6 show their name. Any other value leaves the label
// unchanged.
void UIMMainVol::showCurrentGroupName()
{
    const int g = gMac.curGroup;
    if (g == 0) {
        ui->lbCurEFFName->setText(QString());
    } else if (g >= 1 && g <= 6) {
        QString name = groupName(g);
        // An unnamed group shows its translated default caption from presetDefaultName.
        if (name.isEmpty())
            name = translateText(presetDefaultName(g));
        // A name of 16 bytes is wider than the label's place: it takes two
        // lines or a smaller font rather than being cut.
        QLabel *label = ui->lbCurEFFName;
        const FittedText fitted = fitText(name, font(), label->minimumSize());
        // When the text fits, the label goes back to a default QFont and loses its tooltip,
        // undoing an earlier shrink.
        label->setFont(fitted.changed ? fitted.font : QFont());
        label->setToolTip(fitted.changed ? name : QString());
        label->setText(fitted.text);
    }
}

void UIMMainVol::showEFButton()
{
    // The icon follows the model's loudness flag, drawn at 40 x 21.
    ui->btnEF->setIcon(loudnessFlag() ? iconSwitchOn : iconSwitchOff);
    ui->btnEF->setIconSize(QSize(40, 21));
}

void UIMMainVol::showMuteIcon()
{
    // A set mainMuteFlag() shows iconSoundOn, and a clear one shows iconMuted.
    ui->btnMainVol->setIcon(mainMuteFlag() ? iconSoundOn : iconMuted);
}

// Moves the slider without emitting valueChanged, so a redraw from the model is never sent back as
// an edit.
void UIMMainVol::setSliderQuietly(int value)
{
    const QSignalBlocker block(ui->sbMainVol);
    ui->sbMainVol->setValue(value);
}
