/*
 * Runs the narrow top-function bar. It creates its dialogs once in the constructor, forwards their
 * results upward as its own signals, and mirrors the master volume, mute, link and lock state kept
 * in gMac and OutputEdits. updateUI redraws every caption from stored state and then refreshes
 * five of the dialogs, while slider moves and clicks write state first and redraw only what they
 * touch. Link and lock changes go through setLink and setLock, and each of them emits
 * sendSignalsUpdateChByUITopFun so the owner refreshes the channel views.
 */
#include "unshown/UITopFun.h"

#include "common/DialogACK.h"
#include "common/DialogRunner.h"
#include "common/IconCache.h"
#include "common/TextTable.h"
#include "common/Theme.h"
#include "device/edits/OutputEdits.h"
#include "device/edits/SpeakerTypes.h"
#include "device/edits/SystemRecordEdits.h"
#include "device/model/Limits.h"
#include "device/model/MacModel.h"
#include "output/DialogOutLink.h"
#include "output/DialogOutSpeakType.h"
#include "presets/DialogEffCall.h"
#include "presets/DialogEffSave.h"
#include "presets/InputSourceDialog.h"
#include "unshown/AssistSourceDialog.h"
#include "unshown/DialogMixCh.h"
#include "ui_UITopFun.h"

#include <QDebug>
#include <QEvent>
#include <QSignalBlocker>

namespace {

// Locking is refused while this is false.
bool anyOutputConfigured() { return OutputEdits::hasOutSpeakerType(); }

} // namespace

UITopFun::UITopFun(QWidget *parent) : QWidget(parent), ui(new Ui::UITopFun)
{
    ui->setupUi(this);
    setAttribute(Qt::WA_StyledBackground);
    ui->gbFCon->setStyleSheet(Theme::page());

    inputSourceDialog = new InputSourceDialog(this);
    assistSourceDialog = new AssistSourceDialog(this);
    effCallDialog = new DialogEffCall(this);
    effSaveDialog = new DialogEffSave(this);
    mixChDialog = new DialogMixCh(this);
    ackDialog = new DialogACK(this);
    outSpeakTypeDialog = new DialogOutSpeakType(this);
    outLinkDialog = new DialogOutLink(this);

    // These connects are string-based, so they are checked only at run time: a renamed signal or
    // slot gives a warning, not a build error.
    connect(outLinkDialog, SIGNAL(sendClickOK()), this, SLOT(recDialogOutLinkRes()));
    connect(outSpeakTypeDialog, SIGNAL(send_Signals_Fun_SpeakTypeChange()), this,
            SLOT(recDialogOutSpeakType_Signals_Fun_SpeakTypeChange()));
    connect(inputSourceDialog, SIGNAL(updateSource()), this, SLOT(updateMainSource()));
    connect(assistSourceDialog, SIGNAL(updateSource()), this, SLOT(updateMixSource()));
    connect(effCallDialog, SIGNAL(callGroup(int)), this, SLOT(recCallEff(int)));
    connect(effSaveDialog, SIGNAL(saveGroup(int)), this, SLOT(recSaveEff(int)));

    for (QPushButton *b :
         {ui->btnEffectCall, ui->btnEffectSave, ui->btnLink, ui->btnReset, ui->btnLock})
        b->setStyleSheet(Theme::greyButton());
    // Lets eventFilter swap the mute icon when the pointer enters or leaves the button.
    ui->btnMainVol->installEventFilter(this);
    QFont font(QStringLiteral("Microsoft YaHei"), 16);
    font.setBold(true);
    ui->lbMainVol->setFont(font);
    ui->btnEffectCall->setIcon(IconCache::icon(QStringLiteral(":/images/effect_call.png")));
    ui->btnEffectCall->setIconSize(QSize(16, 16));
    ui->btnEffectSave->setIcon(IconCache::icon(QStringLiteral(":/images/effect_save.png")));
    ui->btnEffectSave->setIconSize(QSize(16, 16));

    {
        // Any value change caused by setting the range stays silent, so construction never writes
        // the master volume.
        const QSignalBlocker block(ui->hsMainVol);
        ui->hsMainVol->setMaximum(gMac.MainVolMax);
        ui->hsMainVol->setMinimum(0);
    }
    ui->hsMainVol->setStyleSheet(Theme::verticalSlider(Theme::lower(Theme::Accent), 5, true));
    ui->hsMainVol->setSingleStep(1);
    ui->hsMainVol->setPageStep(1);

    iconMutePress = IconCache::icon(QStringLiteral(":/images/mutepress.png"));
    iconMuteNormal = IconCache::icon(QStringLiteral(":/images/mutenormal.png"));
    iconMuteMove = IconCache::icon(QStringLiteral(":/images/mutemove.png"));

    updateUI();
}

UITopFun::~UITopFun() { delete ui; }

void UITopFun::updateUI()
{
    const int volume = masterVolume();
    ui->lbMainVol->setText(QString::number(volume));
    {
        // A refresh shows the volume; it must not unmute.
        const QSignalBlocker block(ui->hsMainVol);
        ui->hsMainVol->setValue(volume);
    }
    // A non-zero mute flag picks the pressed icon; on_btnMainVol_clicked uses the same rule.
    ui->btnMainVol->setIcon(mainMuteFlag() != 0 ? iconMutePress : iconMuteNormal);

    ui->lbMainVolT->setText(translateText(QStringLiteral("总音量")));
    ui->btnEffectCall->setText(translateText(QStringLiteral("调用")));
    ui->btnEffectSave->setText(translateText(QStringLiteral("保存")));
    ui->btnLink->setText(translateText(QStringLiteral("联调")));
    ui->btnReset->setText(translateText(QStringLiteral("加密")));
    ui->btnLock->setText(
        translateText(gMac.outConfigLocked ? QStringLiteral("解锁") : QStringLiteral("锁定")));

    inputSourceDialog->updateUI();
    assistSourceDialog->updateUI();
    effCallDialog->updateUI();
    effSaveDialog->updateUI();
    mixChDialog->updateUI();
}

void UITopFun::on_hsMainVol_valueChanged(int value)
{
    // The label is read back from masterVolume instead of being taken from value. Every move also
    // switches to the pressed mute icon.
    setMasterVolume(value);
    ui->lbMainVol->setText(QString::number(masterVolume()));
    ui->btnMainVol->setIcon(iconMutePress);
}

void UITopFun::on_btnMainVol_clicked()
{
    // toggleMainMute returns the new flag, and the icon follows it as in updateUI.
    const int flag = toggleMainMute();
    qDebug() << "MainvolMuteFlg" << flag;
    ui->btnMainVol->setIcon(flag != 0 ? iconMutePress : iconMuteNormal);
}

bool UITopFun::eventFilter(QObject *obj, QEvent *event)
{
    // Enter and Leave are swallowed for any watched object. When the mute flag is zero the icon is
    // left as it is; otherwise the hover icon shows while the pointer is inside.
    if (event->type() == QEvent::Enter || event->type() == QEvent::Leave) {
        if (obj == ui->btnMainVol && mainMuteFlag() != 0)
            ui->btnMainVol->setIcon(event->type() == QEvent::Enter ? iconMuteMove : iconMutePress);
        return true;
    }
    return QWidget::eventFilter(obj, event);
}

void UITopFun::on_btnEffectCall_clicked()
{
    // Only one preset dialog is shown at a time, because the other is hidden first. Both are shown
    // without blocking.
    effSaveDialog->hide();
    effCallDialog->show();
    effCallDialog->updateUI();
}

void UITopFun::on_btnEffectSave_clicked()
{
    effCallDialog->hide();
    effSaveDialog->show();
    effSaveDialog->updateUI();
}

// Forwards the chosen group unchanged; the owner does the recall.
void UITopFun::recCallEff(int group) { emit callEff(group); }

void UITopFun::recSaveEff(int group) { emit saveEff(group); }

void UITopFun::setLock(bool on)
{
    // The flag is stored before the caption and icon change, and the signal asks the owner to
    // refresh the channel views.
    OutputEdits::setLockFlag(on);
    ui->btnLock->setText(translateText(on ? QStringLiteral("解锁") : QStringLiteral("锁定")));
    ui->btnLock->setIcon(IconCache::icon(on ? QStringLiteral(":/images/outlockpress.png")
                                            : QStringLiteral(":/images/outlocknormal.png")));
    emit sendSignalsUpdateChByUITopFun();
}

void UITopFun::setLink(bool on)
{
    // Only the flags: linking here copies nothing and pairs nothing.
    OutputEdits::setLinkFlag(on);
    // Link drags lock with it: on locks and off unlocks. One setLink therefore emits the refresh
    // signal twice, once from setLock and once below.
    setLock(on);
    ui->btnLink->setIcon(IconCache::icon(on ? QStringLiteral(":/images/outlinkpress.png")
                                            : QStringLiteral(":/images/outlinknormal.png")));
    emit sendSignalsUpdateChByUITopFun();
}

int UITopFun::ask(const QString &message)
{
    // Returns DialogRunner::exec's result; callers treat 1 as a confirmation.
    ackDialog->setMsg(MessageKind::Alarm, translateText(QStringLiteral("提示")),
                      translateText(message));
    return DialogRunner::exec(ackDialog);
}

void UITopFun::on_btnLink_clicked()
{
    // While link is on, a click turns it off at once, without asking. Otherwise the pair dialog
    // opens only when hasOutPair() holds, and its OK comes back through recDialogOutLinkRes.
    if (gMac.outLinkOn != 0) {
        setLink(false);
    } else if (hasOutPair()) {
        outLinkDialog->show();
        outLinkDialog->updateLanguage();
    } else {
        ask(QStringLiteral("没有左右通道可以联调！"));
    }
}

void UITopFun::on_btnLock_clicked()
{
    if (gMac.outConfigLocked != 0) {
        // A confirmed unlock also drops link, and setLink(false) then calls setLock(false) a
        // second time.
        if (ask(QStringLiteral("确定解锁输出配置吗?")) == 1) {
            setLock(false);
            setLink(false);
        }
    } else if (!anyOutputConfigured()) {
        // A message only; its result is ignored and nothing changes.
        ask(QStringLiteral("所有输出配置为空，输出配置不能锁定。"));
    } else if (ask(QStringLiteral("确定锁定输出配置吗?")) == 1) {
        setLock(true);
    }
}

void UITopFun::on_btnReset_clicked() { emit sendUITopFun_Signals_Encrypt(); }

// OK in the link dialog turns link on, which also locks.
void UITopFun::recDialogOutLinkRes() { setLink(true); }

void UITopFun::recDialogOutSpeakType_Signals_Fun_SpeakTypeChange()
{
    emit sendSignalsUpdateChByUITopFun();
}

// Both source dialogs store their bytes before they signal; the compare pass
// sends them.
void UITopFun::updateMainSource() {}
// Kept as a slot so the string-based updateSource connection in the constructor still finds it.
void UITopFun::updateMixSource() {}
