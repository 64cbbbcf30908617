// Connection handling and the worker's events.
#include "app/MainWindow.h"

#include "app/DialogACK.h"
#include "app/DialogShowMsg.h"
#include "app/DialogStyle.h"
#include "app/DialogUpgrade.h"
#include "app/RateOfProgressQW.h"
#include "app/TextTable.h"
#include "app/UITitleBar.h"
#include "app/UIUSBDevSelect.h"
#include "device/COMThread.h"
#include "device/ConnectionCore.h"
#include "device/MacModel.h"
#include "eq/UIMinput.h"
#include "presets/UIMMainVol.h"

#include <QDebug>

namespace {
QString tips()
{
    return translateText(QStringLiteral("提示"));
}
} // namespace

void MainWindow::showMsg(int type, const QString &title, const QString &text)
{
    if (!mDialogShowMsg)
        mDialogShowMsg = new DialogShowMsg(this);
    if (mDialogShowMsg->isHidden())
        mDialogShowMsg->show();
    mDialogShowMsg->setMsg(type, title, text);
    msgCountdown = 20;
}

void MainWindow::RecSignals_ShowMsg(int type, QString title, QString msg)
{
    showMsg(type, title, msg);
}

void MainWindow::showProgress()
{
    if (mDialogShowMsg->isVisible())
        mDialogShowMsg->close();
    if (mDialogACK->isVisible())
        mDialogACK->close();
    if (mRateOfProgressQW->isHidden()) {
        mRateOfProgressQW->show();
        mRateOfProgressQW->raise();
        mRateOfProgressQW->move((width() - mRateOfProgressQW->width()) / 2 + 11,
                                (height() - mRateOfProgressQW->height()) / 2 + 56);
    }
    if (lastLanguage != gMac.var.language) {
        lastLanguage = gMac.var.language;
        mRateOfProgressQW->setTitle(translateText(QStringLiteral("数据传输......")));
    }
    // Sets transferring (when connected) and the total from the queue.
    if (mConn->beginTransfer()) {
        mRateOfProgressQW->setValue(100);
        mRateOfProgressQW->hide();
        return;
    }
    mRateOfProgressQW->setValue(0);
}

void MainWindow::setConnected()
{
    mConn->setConnected();
    mUITitleBar->setConnectIcon(true);
    mUIMMainVol->setConnectIcon(gMac.usbConnected != 0);
}

void MainWindow::setDisconnected()
{
    mConn->setDisconnected();
    mUITitleBar->setConnectIcon(false);
    mUIMMainVol->setConnectIcon(gMac.usbConnected != 0);
    if (mRateOfProgressQW->isVisible())
        mRateOfProgressQW->hide();
}

void MainWindow::usbconnect(QString dev_str)
{
    qDebug() << "MainWindow USB连接成功：" << dev_str;
    const bool synced = mConn->onUsbConnect();
    setConnected();
    if (synced)
        showProgress();
}

void MainWindow::usbdisconnect()
{
    qDebug() << "3：读取USB设备数据失败";
    if (mConn->onLinkLost())
        showMsg(2, tips(), translateText(QStringLiteral("USB连接已断开!")));
    setDisconnected();
}

void MainWindow::usbsenderror()
{
    qDebug() << "4：写入USB设备数据失败";
    if (mConn->onLinkLost())
        showMsg(2, tips(), translateText(QStringLiteral("USB连接已断开!")));
    setDisconnected();
    qDebug() << "USB发送失败";
}

void MainWindow::recUITitleBar_Signals_Connect()
{
    switch (mConn->connectButton(msgCountdown != 0)) {
    case ConnectionCore::ButtonIgnored:
    case ConnectionCore::ButtonOpening:
        break;
    case ConnectionCore::ButtonSuspended:
        setDisconnected();
        showMsg(2, tips(), translateText(QStringLiteral("USB连接已断开!")));
        break;
    case ConnectionCore::ButtonResumed:
        setConnected();
        showProgress();
        break;
    case ConnectionCore::ButtonNoDevice:
        showMsg(2, tips(), translateText(QStringLiteral("未连接设备!")));
        break;
    case ConnectionCore::ButtonChooseDevice:
        showUsbDevSelectDialog();
        break;
    }
}

void MainWindow::showUsbDevSelectDialog()
{
    qDebug() << "showUsbDevSelectDialog";
    mDialogUSBDevSelect->show();
    mDialogUSBDevSelect->raise();
    mDialogUSBDevSelect->updateDeviceList();
}

void MainWindow::recUsbDevSelected()
{
    qDebug() << "mDialogUSBDevSelect Accepted";
    mConn->openChosen(usbDevIndex);
}

void MainWindow::rec_Signals_InputSourceChange()
{
    if (mUIMinput)
        mUIMinput->updateUI();
}

void MainWindow::recCallEff(int group)
{
    if (!mConn->callGroup(group)) {
        showMsg(2, tips(), translateText(QStringLiteral("设备未连接！")));
        return;
    }
    showProgress();
}

void MainWindow::recSaveEff(int group)
{
    if (!mConn->saveGroup(group)) {
        showMsg(2, tips(), translateText(QStringLiteral("设备未连接！")));
        return;
    }
    showProgress();
}

void MainWindow::updateUI(quint16 Type, quint16 FrameType, quint16 UserID, quint16 DataType,
                          quint16 ChannelID, quint16 DataID)
{
    const ConnectionCore::EventResult r = mConn->onWorkerEvent(Type, FrameType, DataType, ChannelID);
    if (Type == 1)
        setConnected();
    if (r.tellLinkLost && Type == 0)
        showMsg(2, tips(), translateText(QStringLiteral("USB连接已断开!")));
    if (r.disconnected)
        setDisconnected();
    if (r.tellLinkLost && Type == 6)
        showMsg(2, tips(), translateText(QStringLiteral("USB连接已断开!")));
    if (r.syncDone)
        refreshAll();
    if (r.upgradeAnswer)
        mDialogUpgrade->showUpgradeState(3, FrameType & 0xFF, UserID & 0xFF, DataType & 0xFF,
                                         ChannelID & 0xFF, DataID & 0xFF);
    if (r.factoryResetDone)
        showMsg(DialogStyle::MsgSuccess, tips(),
                translateText(QStringLiteral("恢复出厂设置成功！等待重启，重新连接！")));
    if (r.percent >= 0) {
        mRateOfProgressQW->setValue(r.percent);
        if (r.progressDone)
            mRateOfProgressQW->hide();
    }
    if (r.sourceChanged)
        mUIMMainVol->updateMainSourceUI();
}
