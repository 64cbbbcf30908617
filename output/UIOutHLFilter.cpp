/*
 * Runs the crossover panel for the output gMac.curOutCh: high- and low-pass type, slope and
 * frequency, plus the delay-unit buttons and the link, lock and reset actions. updateUI shows
 * stored values with signals blocked. The combo slots and the frequency entries store through
 * OutputEdits, emit sendDataChange and copy the setting to the linked partner. Typed frequency
 * text is kept per entry together with the output it was typed for, so a change of output before
 * the commit still stores it on that output. A 100 ms timer counts down the auto-hide of the
 * message dialog.
 */
#include "output/UIOutHLFilter.h"

#include "common/DialogACK.h"
#include "common/DialogRunner.h"
#include "common/DialogShowMsg.h"
#include "common/EntryGroup.h"
#include "common/IconCache.h"
#include "common/TextTable.h"
#include "common/Theme.h"
#include "device/edits/OutputEdits.h"
#include "device/edits/SpeakerTypes.h"
#include "device/model/MacModel.h"
#include "output/DialogOutLink.h"
#include "output/DialogOutSpeakType.h"
#include "ui_UIOutHLFilter.h"

#include <QDebug>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QWheelEvent>

namespace {

// Sheets for the two filter groups, the options box, the combos and the frequency entries, built
// once.
const QString kGroup =
    QStringLiteral(
        "QGroupBox{border:1px solid %1;border-radius:3px;background-color:%2;margin-top:10px;}"
        "QGroupBox::title{subcontrol-origin:margin;subcontrol-position:top center;padding:1px 1px 1px 1px;"
        "color:white;font-size:10px;}")
        .arg(Theme::Muted, Theme::lower(Theme::ClearBackdrop));
const QString kOpsGroup =
    QStringLiteral("QGroupBox{border:1px solid %1;border-radius:5px;margin-top:1ex;"
                   "font-family:\"仿宋\";font-size:13px;}"
                   "QGroupBox::title{subcontrol-position:top center;}")
        .arg(Theme::GroupBorder);
const QString kCombo =
    QStringLiteral(
        "QComboBox{ background-color:%1;color:%2;border-radius:2px;border-color:%3;border-width:1px;"
        "border-style: solid;}QComboBox QAbstractItemView {border-radius:1px;padding-left:0px;"
        "padding-right:0px;margin-top:2px;outline: 0px solid %4;background-color:%5;"
        "selection-background-color:%6;}")
        .arg(Theme::Surface, Theme::lower(Theme::Text), Theme::lower(Theme::Border), Theme::Black,
             Theme::lower(Theme::Backdrop), Theme::lower(Theme::Accent));
const QString kEntry =
    QStringLiteral("background-color:%1;color:%2;border-color:%3;border-radius:3px;"
                   "border-width:1px;border-style: solid;")
        .arg(Theme::Black, Theme::lower(Theme::FrequencyText), Theme::lower(Theme::Border));
const QString kLabel = Theme::transparent();
const QString kDelayGroup = Theme::page();
const QString kButton = Theme::greyButton();
const QString kButtonSelected = Theme::accentButton();

// Takes a UTF-8 literal and returns its text in the current language.
QString tr8(const char *zh) { return translateText(QString::fromUtf8(zh)); }

} // namespace

UIOutHLFilter::UIOutHLFilter(QWidget *parent) : QWidget(parent), ui(new Ui::UIOutHLFilter)
{
    qRegisterMetaType<Report>(); // known by name to queued connections and signal spies
    ui->setupUi(this);
    setAttribute(Qt::WA_StyledBackground);

    ui->gBh->setTitle(tr8("高通"));
    ui->gBl->setTitle(tr8("低通"));
    ui->gBh->setStyleSheet(kGroup);
    ui->gBl->setStyleSheet(kGroup);
    ui->gbDelay->setStyleSheet(kDelayGroup);
    ui->gbO->setStyleSheet(kOpsGroup);
    // The options box starts hidden.
    ui->gbO->hide();
    for (QWidget *w : {ui->cbTypeH, ui->cbTypeL, ui->cbDBH, ui->cbDBL})
        w->setStyleSheet(kCombo);

    // A single validator, owned by the panel, serves both frequency entries. It allows digits and
    // the letters of "Hz".
    auto *validator =
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[Hz0-9]+$")), this);
    for (QLineEdit *le : {ui->leFreqH, ui->leFreqL}) {
        le->setStyleSheet(kEntry);
        le->setContextMenuPolicy(Qt::NoContextMenu);
        le->setMaxLength(7);
        le->setValidator(validator);
    }
    setMouseTracking(true);
    setUpEntries();

    for (QWidget *w : {ui->lbHT, ui->lbHS, ui->lbHF, ui->lbLT, ui->lbLS, ui->lbLF})
        w->setStyleSheet(kLabel);

    // The dialogs are created once with the panel as parent and reused.
    ackDialog = new DialogACK(this);
    msgDialog = new DialogShowMsg(this);
    linkDialog = new DialogOutLink(this);
    connect(linkDialog, SIGNAL(sendClickOK()), this, SLOT(recDialogOutLinkRes()));
    resetDialog = new DialogOutSpeakType(this);
    connect(resetDialog, SIGNAL(send_Signals_Fun_SpeakTypeChange()), this,
            SLOT(recDialogOutSpeakType_Signals_Fun_SpeakTypeChange()));

    for (QPushButton *b :
         {ui->btnLink, ui->btnLock, ui->btnReset, ui->btnMS, ui->btnCM, ui->btnINCH})
        b->setStyleSheet(kButton);
    ui->btnLink->setIcon(IconCache::icon(QStringLiteral(":/images/outlinknormal.png")));
    ui->btnLock->setIcon(IconCache::icon(QStringLiteral(":/images/outlocknormal.png")));
    ui->btnReset->setIcon(IconCache::icon(QStringLiteral(":/images/outreset.png")));

    // Ticks every 100 ms, so the 20 ticks set by showMsg come to about two seconds.
    timer = new QTimer(this);
    timer->setInterval(100);
    connect(timer, SIGNAL(timeout()), this, SLOT(timeoutSlot()));
    timer->start();

    updateUI();
    updateDelayUnitButtons();
}

UIOutHLFilter::~UIOutHLFilter() { delete ui; }

// Retitles every caption in the current language. Items 0 to 2 of both type combos are the three
// filter types, in order. The lock caption follows the stored lock flag.
void UIOutHLFilter::captions()
{
    ui->gBh->setTitle(tr8("高通"));
    ui->gBl->setTitle(tr8("低通"));
    ui->lbHT->setText(tr8("类型:"));
    ui->lbHS->setText(tr8("斜率:"));
    ui->lbHF->setText(tr8("频率:"));
    ui->lbLT->setText(tr8("类型:"));
    ui->lbLS->setText(tr8("斜率:"));
    ui->lbLF->setText(tr8("频率:"));
    const char *const types[3] = {" 宁克-锐", " 贝塞尔", " 巴特沃斯"};
    for (QComboBox *cb : {ui->cbTypeH, ui->cbTypeL})
        for (int i = 0; i < 3; ++i)
            cb->setItemText(i, tr8(types[i]));
    ui->cbDBL->setItemText(OutputEdits::SlopeOff, tr8("关闭"));
    ui->cbDBH->setItemText(OutputEdits::SlopeOff, tr8("关闭"));
    ui->btnLink->setText(tr8("联调"));
    ui->btnLock->setText(gMac.outConfigLocked ? tr8("解锁") : tr8("锁定"));
    ui->btnReset->setText(tr8("重置"));
    ui->lbDelayTitle->setText(tr8("延时单位"));
    ui->btnMS->setText(tr8("毫秒"));
    ui->btnCM->setText(tr8("厘米"));
    ui->btnINCH->setText(tr8("英寸"));
}

void UIOutHLFilter::updateUI()
{
    // Text typed for an earlier output is stored before the panel shows the current one.
    flushPendingEdits();
    if (lastLanguage != gMac.var.language) {
        lastLanguage = gMac.var.language;
        const QSignalBlocker b1(ui->cbDBH);
        const QSignalBlocker b2(ui->cbDBL);
        captions();
    }
    const OutputEdits::Crossover c = OutputEdits::crossover(gMac.curOutCh);
    // Every choice is set with its signals blocked: a refresh shows, it never
    // stores. A byte outside its range shows as a blank choice and stays.
    auto show = [](QComboBox *cb, int code, int max) {
        // A code above max, or below 0, gives index -1, which shows as a blank choice. The slots
        // ignore index -1.
        const int index = code >= 0 && code <= max ? code : -1;
        if (cb->currentIndex() == index)
            return;
        const QSignalBlocker block(cb);
        cb->setCurrentIndex(index);
    };
    show(ui->cbTypeL, c.lpType, OutputEdits::TypeMax);
    show(ui->cbTypeH, c.hpType, OutputEdits::TypeMax);
    show(ui->cbDBL, c.lpSlope, OutputEdits::SlopeOff);
    show(ui->cbDBH, c.hpSlope, OutputEdits::SlopeOff);
    showLPFreq(quint16(c.lpFreq));
    showHPFreq(quint16(c.hpFreq));
}

void UIOutHLFilter::recDataChange() { updateUI(); }

void UIOutHLFilter::flushPendingEdits()
{
    // An entry is flushed only if it was typed for an output other than the current one. For
    // example, "1200" typed on output 2 and then output 5 selected calls commitFreq(entry, 2,
    // "1200"). That stores the value on output 2 and copies it to that output's partner, without
    // emitting or changing the shown text.
    for (int e : {HpEntry, LpEntry}) {
        if (!edited[e] || editedFor[e] == gMac.curOutCh)
            continue;
        edited[e] = false;
        commitFreq(e, editedFor[e], editedText[e]);
    }
}

void UIOutHLFilter::showHPFreq(quint16 freq)
{
    // The formatted text goes into the member freqTextBuf, and the entry is rewritten only when
    // its text differs.
    freqTextBuf = OutputEdits::freqText(freq);
    if (ui->leFreqH->text() == freqTextBuf)
        return;
    const QSignalBlocker block(ui->leFreqH);
    ui->leFreqH->setText(freqTextBuf);
}

void UIOutHLFilter::showLPFreq(quint16 freq)
{
    freqTextBuf = OutputEdits::freqText(freq);
    if (ui->leFreqL->text() == freqTextBuf)
        return;
    const QSignalBlocker block(ui->leFreqL);
    ui->leFreqL->setText(freqTextBuf);
}

void UIOutHLFilter::on_cbTypeH_currentIndexChanged(int index)
{
    // Stores the change, tells listeners, then copies the setting to the current output's linked
    // partner. The three slots below follow the same order.
    if (index < 0)
        return;
    OutputEdits::setHpType(gMac.curOutCh, index);
    emit sendDataChange();
    OutputEdits::copyToLinkedPartner(gMac.curOutCh);
}

void UIOutHLFilter::on_cbTypeL_currentIndexChanged(int index)
{
    if (index < 0)
        return;
    OutputEdits::setLpType(gMac.curOutCh, index);
    emit sendDataChange();
    OutputEdits::copyToLinkedPartner(gMac.curOutCh);
}

void UIOutHLFilter::on_cbDBH_currentIndexChanged(int index)
{
    if (index < 0)
        return;
    OutputEdits::setHpSlope(gMac.curOutCh, index);
    emit sendDataChange();
    OutputEdits::copyToLinkedPartner(gMac.curOutCh);
}

void UIOutHLFilter::on_cbDBL_currentIndexChanged(int index)
{
    if (index < 0)
        return;
    OutputEdits::setLpSlope(gMac.curOutCh, index);
    emit sendDataChange();
    OutputEdits::copyToLinkedPartner(gMac.curOutCh);
}

void UIOutHLFilter::commitFreq(int entry, int ch, const QString &text)
{
    // shown tells whether ch is the output on display. Only then is the entry rewritten with the
    // value the setter returned, and sendDataChange emitted. The partner copy happens in both
    // cases.
    const bool shown = ch == gMac.curOutCh;
    const OutputEdits::Crossover stored = OutputEdits::crossover(gMac.curOutCh);
    int freq = 0;
    // Unparsable text puts back the current output's stored frequency.
    if (!OutputEdits::freqFromText(text, freq)) {
        if (entry == HpEntry)
            showHPFreq(quint16(stored.hpFreq));
        else
            showLPFreq(quint16(stored.lpFreq));
        return;
    }
    const int value =
        entry == HpEntry ? OutputEdits::setHpFreq(ch, freq) : OutputEdits::setLpFreq(ch, freq);
    if (shown) {
        if (entry == HpEntry)
            showHPFreq(quint16(value));
        else
            showLPFreq(quint16(value));
        emit sendDataChange();
    }
    OutputEdits::copyToLinkedPartner(ch);
}

void UIOutHLFilter::commitEntry(int e)
{
    qDebug() << (e == HpEntry ? "UIOutHLFilter::leFreqH_returnPress()"
                              : "UIOutHLFilter::leFreqL_returnPress()");
    // Text typed for another output is committed to that output instead of using the entry's
    // current text.
    const bool elsewhere = edited[e] && editedFor[e] != gMac.curOutCh;
    const QString typed = (e == HpEntry ? ui->leFreqH : ui->leFreqL)->text();
    commitFreq(e, elsewhere ? editedFor[e] : gMac.curOutCh, elsewhere ? editedText[e] : typed);
}

void UIOutHLFilter::stepHPFreq(bool up)
{
    // Steps from hpStepPos, which the focused callback sets from the stored frequency.
    const int value = OutputEdits::stepHpFreq(gMac.curOutCh, hpStepPos, up);
    showHPFreq(quint16(value));
    emit sendDataChange();
    OutputEdits::copyToLinkedPartner(gMac.curOutCh);
}

void UIOutHLFilter::stepLPFreq(bool up)
{
    const int value = OutputEdits::stepLpFreq(gMac.curOutCh, lpStepPos, up);
    showLPFreq(quint16(value));
    emit sendDataChange();
    OutputEdits::copyToLinkedPartner(gMac.curOutCh);
}

// The two frequency entries: they step on the frequency grid and answer
// only while the panel's page has the keys; Left / Right step too.
void UIOutHLFilter::setUpEntries()
{
    EntryGroup::Options o;
    o.keyArrived = [](int key) { qDebug() << "UIOutHLFilter KeyPress:" << key; };
    // Keys and the wheel act only while the crossover page is current.
    o.keysAllowed = [] { return gMac.curPage == PAGE_FUN_CROSSOVER; };
    o.keysRefused = [] { qDebug() << "curPage:" << gMac.curPage; };
    o.focusAfterKey = true;
    o.wheelAllowed = o.keysAllowed;
    o.horizontalWheel = true;
    o.zeroWheel = EntryGroup::ZeroWheel::StepDown;
    o.wheelFocuses = true;
    // activeEntry holds the id of the entry last chosen in the panel.
    entries.reset(new EntryGroup(o, &activeEntry));
    for (int e : {HpEntry, LpEntry}) {
        const bool hp = e == HpEntry;
        EntryGroup::Field f;
        f.entry = hp ? ui->leFreqH : ui->leFreqL;
        f.id = e;
        f.step = [this, hp](bool up) { hp ? stepHPFreq(up) : stepLPFreq(up); };
        f.commit = [this, e](bool fromFocusOut) {
            // Typing already handed to its output when the output changed
            // is not stored again.
            if (fromFocusOut && !edited[e])
                return;
            commitEntry(e);
            // Clearing the flag after a focus-out commit stops the flush from storing the same
            // text again later.
            if (fromFocusOut)
                edited[e] = false;
        };
        // Gaining focus makes the crossover page current and places the step position at the
        // stored frequency, so the first step starts from it.
        f.focused = [this, hp] {
            gMac.curPage = PAGE_FUN_CROSSOVER;
            const OutputEdits::Crossover c = OutputEdits::crossover(gMac.curOutCh);
            if (hp)
                hpStepPos = OutputEdits::freqToIndex(c.hpFreq);
            else
                lpStepPos = OutputEdits::freqToIndex(c.lpFreq);
        };
        f.typed = [this, e, hp](const QString &text) {
            qDebug() << (hp ? "leFreqH_textChanged:" : "leFreqL_textChanged:") << text;
            // Records the text and the output it belongs to, for commitEntry and
            // flushPendingEdits.
            edited[e] = true;
            editedFor[e] = gMac.curOutCh;
            editedText[e] = text;
        };
        f.focusLost = [hp] {
            qDebug() << (hp ? "UIOutHLFilter FocusOut leFreqH" : "UIOutHLFilter FocusOut leFreqL");
        };
        entries->add(f);
    }
}

void UIOutHLFilter::wheelEvent(QWheelEvent *event) { entries->wheel(event); }

void UIOutHLFilter::on_btnMS_clicked()
{
    // Each unit button stores its unit (0 ms, 1 cm, 2 inch), relights the buttons and reports the
    // current output.
    gMac.delayUnit = 0;
    updateDelayUnitButtons();
    emit sendUIOutHLFilter_singals_Update(Report::DelayUnit, gMac.curOutCh);
}

void UIOutHLFilter::on_btnCM_clicked()
{
    gMac.delayUnit = 1;
    updateDelayUnitButtons();
    emit sendUIOutHLFilter_singals_Update(Report::DelayUnit, gMac.curOutCh);
}

void UIOutHLFilter::on_btnINCH_clicked()
{
    gMac.delayUnit = 2;
    updateDelayUnitButtons();
    emit sendUIOutHLFilter_singals_Update(Report::DelayUnit, gMac.curOutCh);
}

void UIOutHLFilter::updateDelayUnitButtons()
{
    // Lights only the button matching gMac.delayUnit; a unit outside 0..2 lights none.
    QPushButton *const buttons[3] = {ui->btnMS, ui->btnCM, ui->btnINCH};
    for (int u = 0; u < 3; ++u) {
        Theme::setSheet(buttons[u], u == gMac.delayUnit ? kButtonSelected : kButton);
    }
}

void UIOutHLFilter::showMsg(MessageKind type, const QString &title, const QString &text)
{
    msgDialog->setMsg(type, title, text);
    // Starts a 20-tick auto-hide countdown. A dialog result of 0 stops the countdown.
    msgCountdown = 20;
    if (DialogRunner::exec(msgDialog) == 0)
        msgCountdown = 0;
}

void UIOutHLFilter::timeoutSlot()
{
    // Idle while the countdown is 0 or below; the dialog is hidden on the tick that brings it to
    // 0.
    if (msgCountdown <= 0)
        return;
    if (--msgCountdown == 0)
        msgDialog->hide();
}

void UIOutHLFilter::on_btnLink_clicked()
{
    // An active link is switched off directly. Otherwise the link dialog opens only if hasOutPair
    // finds a pair, and its OK arrives at recDialogOutLinkRes.
    if (gMac.outLinkOn) {
        setLink(false);
        return;
    }
    if (hasOutPair()) {
        linkDialog->show();
        linkDialog->updateLanguage();
        return;
    }
    showMsg(MessageKind::Alarm, tr8("提示"), tr8("没有左右通道可以联调！"));
}

void UIOutHLFilter::recDialogOutLinkRes()
{
    // Turns link and lock on, pairs outputs by speaker type and copies settings in
    // gMac.linkDirection. A further data change is sent only if at least one pair was copied.
    setLink(true);
    OutputEdits::pairOutputsBySpeakerType();
    if (OutputEdits::copySpeakerPairs(gMac.linkDirection) > 0)
        emit sendDataChange();
}

void UIOutHLFilter::setLink(bool on)
{
    // The lock flag follows the link flag. Both setLink and setLock emit sendDataChange, so one
    // call here emits twice.
    OutputEdits::setLinkFlag(on);
    setLock(on);
    ui->btnLink->setIcon(IconCache::icon(on ? QStringLiteral(":/images/outlinkpress.png")
                                            : QStringLiteral(":/images/outlinknormal.png")));
    emit sendDataChange();
}

void UIOutHLFilter::setLock(bool on)
{
    OutputEdits::setLockFlag(on);
    ui->btnLock->setText(on ? tr8("解锁") : tr8("锁定"));
    ui->btnLock->setIcon(IconCache::icon(on ? QStringLiteral(":/images/outlockpress.png")
                                            : QStringLiteral(":/images/outlocknormal.png")));
    emit sendDataChange();
}

void UIOutHLFilter::on_btnLock_clicked()
{
    // Unlocking asks for confirmation, with 1 taken as yes, and also switches the link off.
    if (gMac.outConfigLocked) {
        ackDialog->setMsg(MessageKind::Alarm, tr8("提示"), tr8("确定解锁输出配置吗?"));
        if (DialogRunner::exec(ackDialog) == 1) {
            setLock(false);
            setLink(false);
        }
        return;
    }
    // Locking needs at least one output with a speaker type; otherwise a message explains why it
    // is refused.
    if (OutputEdits::hasOutSpeakerType()) {
        ackDialog->setMsg(MessageKind::Alarm, tr8("提示"), tr8("确定锁定输出配置吗?"));
        if (DialogRunner::exec(ackDialog) == 1)
            setLock(true);
        return;
    }
    showMsg(MessageKind::Alarm, tr8("提示"), tr8("所有输出配置为空，输出配置不能锁定。"));
}

void UIOutHLFilter::on_btnReset_clicked()
{
    // sendDataChange is emitted after the dialog whatever its result.
    resetDialog->updateLanguage();
    DialogRunner::exec(resetDialog);
    emit sendDataChange();
}

// Passes the reset dialog's speaker-type change on as a data change.
void UIOutHLFilter::recDialogOutSpeakType_Signals_Fun_SpeakTypeChange() { emit sendDataChange(); }
