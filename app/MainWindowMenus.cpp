// Menu commands of the top bar and the service flows behind them.
#include "app/MainWindow.h"

#include "app/DialogAboutUs.h"
#include "app/DialogDeciphering.h"
#include "app/DialogEncryption.h"
#include "app/DialogNoiseT.h"
#include "app/DialogShutDownDelay.h"
#include "app/DialogUpgrade.h"
#include "app/UITitleBar.h"
#include "common/DialogACK.h"
#include "common/DialogRunner.h"
#include "common/Setting.h"
#include "common/TextTable.h"
#include "device/edits/OutputEdits.h"
#include "device/edits/ServiceEdits.h"
#include "device/link/CommandBuilders.h"
#include "device/link/ServiceCommands.h"
#include "device/model/ChannelRecords.h"
#include "device/model/MacModel.h"
#include "eq/UIMEQ.h"
#include "output/DialogOutLink.h"

#include <QDebug>
#include <QPushButton>
#include <cstring>

namespace {
// Calls translateText on every use instead of keeping one result, so each message title is looked
// up under whatever language is set at the moment it is shown.
QString tips() { return translateText(QStringLiteral("提示")); }
} // namespace

// Maps each title-bar command to its handler. Commands without a case here, such as Language and
// Lock, do nothing; Lock reaches lockMenu only through recUIMSYS_Signals_Fun_MenuOPT below.
void MainWindow::recUITitleBar_Signals_MenuOpt(MenuCommand opt)
{
    switch (opt) {
    case MenuCommand::Encrypt: encryptionMenu(); break;
    case MenuCommand::FactoryReset: restoreFactory(); break;
    case MenuCommand::ShutdownDelay: showShutDownDelayDialog(); break;
    case MenuCommand::Upgrade: showUpgradeDialog(); break;
    case MenuCommand::Chinese: setLanguageChinese(); break;
    case MenuCommand::English: setLanguageEnglish(); break;
    case MenuCommand::About: showAboutDialog(); break;
    case MenuCommand::NoiseGate: showNoiseGateDialog(); break;
    case MenuCommand::Link: linkMenu(); break;
    case MenuCommand::LoadLocalScene: loadLocalScene(); break;
    case MenuCommand::SaveLocalScene: saveLocalScene(); break;
    case MenuCommand::LoadWholeScene: loadWholeScene(); break;
    case MenuCommand::SaveWholeScene: saveWholeScene(); break;
    default: break;
    }
}

// Refuses without a USB connection, then asks for confirmation before anything is sent.
void MainWindow::restoreFactory()
{
    if (!gMac.usbConnected) {
        showMsg(MessageKind::Usb, tips(), translateText(QStringLiteral("设备未连接！")));
        return;
    }
    mDialogACK->setMsg(MessageKind::Alarm, tips(),
                       translateText(QStringLiteral("是否恢复出厂设置? 所有数据会丢失！")));
    // Only a dialog result of exactly 1 sends the reset; any other result sends nothing.
    if (DialogRunner::exec(mDialogACK) == 1)
        sendRestoreFactory();
}

// Shared by both branches of encryptionMenu: the password state is sent to the device first, then
// every page is redrawn from the new state.
void MainWindow::applyEncryptionResult()
{
    sendEncryptionWord();
    refreshAll();
}

// Works as a toggle keyed on soundDataEncrypted(): unencrypted data gets the dialog that sets a
// six-digit password, encrypted data gets the one that clears it. In each branch only that
// dialog's own success code leads to sending, so a cancelled or failed entry changes nothing.
void MainWindow::encryptionMenu()
{
    if (!gMac.usbConnected) {
        showMsg(MessageKind::Usb, tips(), translateText(QStringLiteral("设备未连接！")));
        return;
    }
    if (!soundDataEncrypted()) {
        mDialogEncryption->setup(DialogEncryption::Mode::Sound,
                                 translateText(QStringLiteral("输入加密密码")),
                                 translateText(QStringLiteral("请输入6位数字密码！")));
        if (DialogRunner::exec(mDialogEncryption) == DialogEncryption::ResultSoundSet)
            applyEncryptionResult();
        // Without this return the decrypt dialog would open right after an encryption password was
        // set.
        return;
    }
    mDialogDeciphering->setup(DialogDeciphering::Mode::Sound,
                              translateText(QStringLiteral("输入解密密码")),
                              translateText(QStringLiteral("请输入6位数字密码解密！")));
    if (DialogRunner::exec(mDialogDeciphering) == DialogDeciphering::ResultSoundCleared)
        applyEncryptionResult();
}

// Outputs come back from the backup before refreshAll, so the pages show the restored values; only
// after that are the changes sent and the effect saved.
void MainWindow::recEncryptionCleanMsg()
{
    qDebug() << "清除加密数据，配置默认";
    restoreOutputsFromBackup();
    refreshAll();
    sendChangedData(0);
    recSaveEff(0);
}

void MainWindow::showUpgradeDialog()
{
    if (!gMac.usbConnected) {
        showMsg(MessageKind::Usb, tips(), translateText(QStringLiteral("设备未连接！")));
        return;
    }
    // Centres the dialog on the stored window centre: with windowCenterX 640 and a dialog 400
    // pixels wide, x = 640 - 200 = 440.
    const int x = gMac.windowCenterX - mDialogUpgrade->width() / 2;
    const int y = gMac.windowCenterY - mDialogUpgrade->height() / 2;
    mDialogUpgrade->show();
    mDialogUpgrade->move(x, y);
    mDialogUpgrade->updateLanguage();
}

// Needs a USB connection, unlike the About and noise-gate dialogs below, which open without one.
void MainWindow::showShutDownDelayDialog()
{
    if (!gMac.usbConnected) {
        showMsg(MessageKind::Usb, tips(), translateText(QStringLiteral("设备未连接！")));
        return;
    }
    mDialogShutDownDelay->show();
    mDialogShutDownDelay->updateUI();
}

void MainWindow::showAboutDialog()
{
    mDialogAboutUs->show();
    mDialogAboutUs->updateLanguage();
}

void MainWindow::showNoiseGateDialog()
{
    mDialogNoiseT->show();
    mDialogNoiseT->updateUI();
}

void MainWindow::setLanguageChinese()
{
    // Language 0 is Chinese. It is kept in gMac for this run and written as "0" to the settings
    // file so the choice survives a restart; refreshAll then redraws the texts.
    gMac.var.language = 0;
    mSetting->write(QStringLiteral("SETTINGS_LANGUAGE"), QStringLiteral("0"));
    refreshAll();
}

void MainWindow::setLanguageEnglish()
{
    // Language 1 is English, stored the same way as the Chinese choice above.
    gMac.var.language = 1;
    mSetting->write(QStringLiteral("SETTINGS_LANGUAGE"), QStringLiteral("1"));
    refreshAll();
}

// Turning link on takes two steps: this only opens DialogOutLink, and the flags change when
// recDialogOutLinkRes answers. Turning it off happens at once, with no dialog.
void MainWindow::linkMenu()
{
    if (!gMac.outLinkOn) {
        mDialogOutLink->show();
        mDialogOutLink->updateLanguage();
        return;
    }
    setOutLink(false);
}

void MainWindow::recDialogOutLinkRes()
{
    setOutLink(true);
    // Copies the channel pairs only after the link flags are set, in the direction linkDirection
    // reports; the second EQ update shows the copied values, since setOutLink already updated it
    // once before the copy.
    OutputEdits::copyChannelPairs(OutputEdits::linkDirection());
    mUIMEQ->updateUI();
}

void MainWindow::setOutLink(bool on)
{
    // Link and lock flags always move together, and the title-bar button follows them.
    OutputEdits::setLinkFlag(on);
    OutputEdits::setLockFlag(on);
    mUITitleBar->setLinkButton(on);
    mUIMEQ->updateUI();
}

// A hide request touches only a visible banner. For a show request the text is set only for Locked
// or Encrypted, so any other type keeps the previous text.
void MainWindow::showBanner(bool show, Banner type)
{
    if (!show) {
        if (encryptedBanner->isVisible())
            encryptedBanner->hide();
        return;
    }
    if (type == Banner::Locked)
        encryptedBanner->setText(translateText(QStringLiteral("设备已锁定!")));
    else if (type == Banner::Encrypted)
        encryptedBanner->setText(translateText(QStringLiteral("数据已加密!")));
    if (encryptedBanner->isHidden()) {
        // Geometry is set only when the banner is hidden, leaving 2 pixels at the sides and bottom
        // and 72 at the top: with lastWidth 1000 and lastHeight 700 it becomes (2, 72, 996, 626).
        encryptedBanner->setGeometry(2, 72, lastWidth - 4, lastHeight - 74);
        encryptedBanner->show();
        encryptedBanner->raise();
    }
}

void MainWindow::onENPageClicked()
{
    // Clicking the page opens the encryption flow only while gMac.dataEncrypted is set.
    // encryptionMenu itself then chooses the dialog by soundDataEncrypted().
    if (gMac.dataEncrypted)
        encryptionMenu();
}

void MainWindow::lockMenu()
{
    // Stays 0 unless one of the dialogs below runs and returns a code.
    int result = 0;
    if (deviceLocked()) {
        mDialogDeciphering->setup(DialogDeciphering::Mode::Lock,
                                  translateText(QStringLiteral("输入解锁密码")),
                                  translateText(QStringLiteral("请输入6位数字密码！")));
        result = DialogRunner::exec(mDialogDeciphering);
        if (result == DialogDeciphering::ResultLockCleared)
            setDeviceLocked(false);
    } else {
        mDialogEncryption->setup(DialogEncryption::Mode::Lock,
                                 translateText(QStringLiteral("输入锁定密码")),
                                 translateText(QStringLiteral("请输入6位数字密码！")));
        result = DialogRunner::exec(mDialogEncryption);
        if (result == DialogEncryption::ResultLockSet)
            setDeviceLocked(true);
    }
    // Either success code passes, whichever branch ran. The lock password is sent and the page
    // redrawn only after a lock was actually set or cleared.
    if (result != DialogDeciphering::ResultLockCleared && result != DialogEncryption::ResultLockSet)
        return;
    sendLockPassword();
    flashCurPage();
}

void MainWindow::recUIMSYS_Signals_Fun_UpdateLanguage()
{
    // Both the language and the automatic-language flag are written as decimal text before the
    // pages are redrawn.
    mSetting->write(QStringLiteral("SETTINGS_LANGUAGE"), QString::number(gMac.var.language));
    mSetting->write(QStringLiteral("SETTINGS_LANGUAGEAUTO"), QString::number(gMac.languageAuto));
    refreshAll();
}

void MainWindow::recUIMSYS_Signals_Fun_MenuOPT(MenuCommand command)
{
    // The only route by which Lock reaches lockMenu; other commands fall through and do nothing.
    switch (command) {
    case MenuCommand::Encrypt: encryptionMenu(); break;
    case MenuCommand::FactoryReset: restoreFactory(); break;
    case MenuCommand::Lock: lockMenu(); break;
    default: break;
    }
}
