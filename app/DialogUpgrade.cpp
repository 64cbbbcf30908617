/*
 * Runs the firmware-update dialog. Load reads a .bin file into the FirmwareFile image and logs its
 * path and size. Upgrade starts the transfer with syncProgramPackage(IAP_PROGRAM), and
 * showUpgradeState turns the worker's IAP replies into log lines, progress and a final message.
 * imageLoaded and gMac.iapMode gate both buttons, so nothing is loaded or sent while an upgrade
 * runs. Messages go through one DialogShowMsg, which the 100 ms timer hides after about two
 * seconds.
 */
#include "app/DialogUpgrade.h"

#include "common/DialogRunner.h"
#include "common/DialogShowMsg.h"
#include "common/Setting.h"
#include "common/TextTable.h"
#include "common/Theme.h"
#include "device/link/FirmwareFile.h"
#include "device/link/FirmwarePackets.h"
#include "device/link/FrameCodec.h"
#include "device/model/MacModel.h"
#include "ui_DialogUpgrade.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextCursor>
#include <QTimer>

DialogUpgrade::DialogUpgrade(QWidget *parent) : QDialog(parent), ui(new Ui::DialogUpgrade)
{
    ui->setupUi(this);
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint);
    setFixedSize(size());
    ui->titleBar->setTitle(translateText(QStringLiteral("固件更新")));
    ui->titleBar->setMaxButtonHidden(true);
    ui->titleBar->setMinButtonHidden(true);
    setStyleSheet(Theme::window());
    ui->gbCon->setStyleSheet(Theme::content());
    ui->BtnLoad->setStyleSheet(Theme::button());
    ui->BtnMCU->setStyleSheet(Theme::button());
    ui->tbProgramInfo->setStyleSheet(
        QStringLiteral(
            "background-color:%1;color:%2;border-color: %3;border-width:1px;border-style: solid;")
            .arg(Theme::Surface, Theme::lower(Theme::Text), Theme::BoxBorder));
    ui->lbp->setStyleSheet(Theme::clearValue());
    ui->hsProgress->setStyleSheet(Theme::progressSlider(Theme::Surface));
    ui->lbp->setText(QStringLiteral("0"));
    ui->hsProgress->setMaximum(100);
    ui->hsProgress->setValue(0);
    // The progress slider only displays; the user cannot drag it.
    ui->hsProgress->setEnabled(false);
    updateLanguage();
    mDialogShowMsg = new DialogShowMsg(this);
    mSetting = new Setting(this);
    mTimer = new QTimer(this);
    // Ticks every 100 ms, and each tick only counts down msgCountdown.
    mTimer->setInterval(100);
    connect(mTimer, &QTimer::timeout, this, &DialogUpgrade::timeoutSlot);
    mTimer->start();
}

DialogUpgrade::~DialogUpgrade()
{
    mTimer->stop();
    delete ui;
}

void DialogUpgrade::updateLanguage()
{
    if (lastLanguage == gMac.var.language)
        return;
    lastLanguage = gMac.var.language;
    setWindowTitle(translateText(QStringLiteral("固件更新")));
    ui->titleBar->setTitle(translateText(QStringLiteral("固件更新")));
    ui->BtnLoad->setText(translateText(QStringLiteral("加载固件")));
    ui->BtnMCU->setText(translateText(QStringLiteral("升级")));
}

void DialogUpgrade::timeoutSlot()
{
    // A countdown of 0 means no message is being timed.
    if (msgCountdown == 0)
        return;
    // Example: showMsg sets 20, so the twentieth tick, about 2 s later, hides the message.
    if (--msgCountdown == 0)
        mDialogShowMsg->hide();
}

void DialogUpgrade::showMsg(MessageKind type, const QString &title, const QString &text)
{
    mDialogShowMsg->setMsg(type, title, text);
    msgCountdown = 20;
    // A message that arrives while another is being waited for replaces its
    // text; it never starts a second modal loop on the same dialog.
    if (mDialogShowMsg->isVisible())
        return;
    DialogRunner::exec(mDialogShowMsg);
    // Reset once the wait returns, so a tick cannot hide a later message early.
    msgCountdown = 0;
}

void DialogUpgrade::appendLog(bool clear, const QString &text)
{
    if (clear) {
        ui->tbProgramInfo->clear();
        return;
    }
    ui->tbProgramInfo->setTextColor(Theme::color(Theme::FirmwareNote));
    // The whole text is rebuilt for each line with a CRLF appended, and the cursor is then moved
    // to the end so the newest line stays in view.
    ui->tbProgramInfo->setPlainText(ui->tbProgramInfo->toPlainText() + text
                                    + QStringLiteral("\r\n"));
    QTextCursor cursor = ui->tbProgramInfo->textCursor();
    cursor.movePosition(QTextCursor::End);
    ui->tbProgramInfo->setTextCursor(cursor);
}

void DialogUpgrade::on_BtnLoad_clicked()
{
    // No file is loaded during an upgrade, so the image being sent is not replaced.
    if (gMac.iapMode)
        return;
    QString folder = QDir::currentPath() + QLatin1Char('/');
    const QString last = mSetting->read(QStringLiteral("SETTINGS_FILEPATHLAST"));
    if (!last.isEmpty()) {
        const int slash = last.lastIndexOf(QLatin1Char('/'));
        // Starts in the folder of the last chosen file, e.g. /data/fw/a.bin gives /data/fw/. A
        // stored value with no slash is used whole as the folder, and with nothing stored the
        // working directory is used.
        folder = (slash >= 0 ? last.left(slash) : last) + QLatin1Char('/');
    }
    const QString path =
        DialogRunner::openFileName(this, translateText(QStringLiteral("读取文件")), folder,
                                   translateText(QStringLiteral("程序文件(*.bin *.BIN)")));
    if (path.isEmpty())
        return;
    // The path is remembered before reading, so even a file that fails to open sets the next start
    // folder.
    mSetting->write(QStringLiteral("SETTINGS_FILEPATHLAST"), path);

    QByteArray bytes;
    const FirmwareFile::Load r = FirmwareFile::read(path, bytes);
    if (r != FirmwareFile::Load::Ok) {
        // A failed read clears imageLoaded, so Upgrade refuses until a good file is loaded.
        imageLoaded = false;
        showMsg(MessageKind::Alert, translateText(QStringLiteral("打开失败")),
                r == FirmwareFile::Load::TooLarge
                    ? translateText(QStringLiteral("固件文件过大！"))
                    : translateText(
                        QStringLiteral("抱歉!未能打开此文件, 这可能是由于没有足够的权限造成的。")));
        return;
    }
    // Empties the log so it holds only the new file's lines.
    appendLog(true, QString());
    appendLog(false, translateText(QStringLiteral("文件路径：")) + path);
    appendLog(false,
              translateText(QStringLiteral("文件大小：")) + QString::number(bytes.size())
                  + translateText(QStringLiteral("字节")));
    // The image built from the raw bytes is kept in FirmwareFile, where the upgrade sends from.
    FirmwareFile::setImage(FirmwareFile::imageOf(bytes));
    imageLoaded = true;
}

void DialogUpgrade::on_BtnMCU_clicked()
{
    if (gMac.iapMode)
        return;
    const bool empty = !FirmwareFile::hasImage();
    // The image is used up by an upgrade; without a fresh one nothing is sent.
    if (!imageLoaded || empty) {
        imageLoaded = false;
        showMsg(MessageKind::Alert, translateText(QStringLiteral("提示")),
                translateText(QStringLiteral("未加载程序！")));
        return;
    }
    // Without a USB link the bar is reset, and nothing is sent or shown.
    if (!gMac.usbConnected) {
        ui->hsProgress->setMaximum(100);
        ui->hsProgress->setValue(0);
        return;
    }
    // Starts the transfer. showMsg may then wait in a modal loop, and updateProgress afterwards
    // draws whatever progress exists by then.
    syncProgramPackage(IAP_PROGRAM);
    showMsg(MessageKind::Alert, translateText(QStringLiteral("提示")),
            translateText(QStringLiteral("升级时间较长，请勿断电！")));
    updateProgress();
}

void DialogUpgrade::updateProgress()
{
    const FirmwareFile::Progress progress = FirmwareFile::upgradeProgress();
    const int total = progress.total;
    const int left = progress.left;
    // With no total yet, the bar shows empty and the label 0%.
    if (total <= 0) {
        ui->hsProgress->setMaximum(100);
        ui->hsProgress->setValue(0);
        ui->lbp->setText(QStringLiteral("0%"));
        return;
    }
    // Example: total 200 and left 50 give done 150 and 75%. qBound keeps a negative left, or one
    // larger than total, inside 0..total.
    const int done = qBound(0, total - left, total);
    ui->hsProgress->setMaximum(total);
    ui->hsProgress->setValue(done);
    ui->lbp->setText(QString::asprintf("%d%%", qBound(0, int(double(done) / total * 100.0), 100)));
}

void DialogUpgrade::showUpgradeState(WorkerEvent Type, quint16 FrameType, quint16 UserID,
                                     quint16 DataType, quint16 ChannelID, quint16 DataID)
{
    Q_UNUSED(Type)
    Q_UNUSED(UserID)
    Q_UNUSED(DataID)
    if (DataType != SYSTEM_TYPE)
        return;
    const QString tips = translateText(QStringLiteral("提示"));
    // ChannelID names the IAP step that answered; other system channels are ignored.
    switch (ChannelID) {
    case IAP_ENTER:
        appendLog(false, translateText(QStringLiteral("已进入IAP程序!")));
        appendLog(false, translateText(QStringLiteral("准备擦除FLASH...")));
        break;
    case IAP_ERASE:
        appendLog(false, translateText(QStringLiteral("擦除FLASH成功!")));
        appendLog(false, translateText(QStringLiteral("开始更新程序......")));
        break;
    case IAP_PROGRAM:
    // Each program-packet reply redraws the bar from FirmwareFile's counts.
    case DSP_IAP_PROGRAM: updateProgress(); break;
    case IAP_END:
    case DSP_IAP_END:
        // The end of either upgrade clears iapMode, which lets Load and Upgrade run again whatever
        // the outcome.
        gMac.iapMode = 0;
        // A reply that is neither NAK nor ACK ends IAP mode without a log line or message.
        if (FrameType == FRAME_NAK) {
            appendLog(false, translateText(QStringLiteral("本次升级失败！")));
            showMsg(MessageKind::Alert, tips, translateText(QStringLiteral("本次升级失败！")));
        } else if (FrameType == FRAME_ACK) {
            appendLog(false, translateText(QStringLiteral("升级成功！")));
            // On success the bar is forced to full, whatever the counts last showed.
            ui->hsProgress->setMaximum(100);
            ui->hsProgress->setValue(100);
            ui->lbp->setText(QStringLiteral("100%"));
            showMsg(MessageKind::Success, tips, translateText(QStringLiteral("升级成功！")));
        }
        break;
    case DSP_IAP_ENTER:
        appendLog(false, translateText(QStringLiteral("进入DSP IAP程序 OK!")));
        break;
    default: break;
    }
}
