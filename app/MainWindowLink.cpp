// Connection handling and the worker's events.
#include "app/MainWindow.h"

#include "app/DialogUpgrade.h"
#include "app/RateOfProgressQW.h"
#include "app/UITitleBar.h"
#include "app/UIUSBDevSelect.h"
#include "common/DialogACK.h"
#include "common/DialogShowMsg.h"
#include "common/TextTable.h"
#include "common/Theme.h"
#include "device/link/COMThread.h"
#include "device/link/ConnectionCore.h"
#include "device/model/MacModel.h"
#include "eq/UIMinput.h"
#include "presets/UIMMainVol.h"

#include <QAbstractEventDispatcher>
#include <QDebug>
#include <QDialog>
#include <QVector>
#include <algorithm>

namespace {
QString tips() { return translateText(QStringLiteral("提示")); }

// The amplifier is listed but this user may not open it yet; the README's
// section on the permission step tells what to do.
QString refusedText()
{
    return translateText(QStringLiteral(
        "已找到设备，但无法打开（没有访问权限）！请按 README 中 “Letting a normal user open the amplifier” 一节设置。"));
}
} // namespace

void MainWindow::showMsg(MessageKind type, const QString &title, const QString &text)
{
    if (!mDialogShowMsg)
        mDialogShowMsg = new DialogShowMsg(this);
    if (mDialogShowMsg->isHidden())
        mDialogShowMsg->show();
    mDialogShowMsg->setMsg(type, title, text);
    msgCountdown = 20;
}

void MainWindow::RecSignals_ShowMsg(MessageKind type, QString title, QString msg)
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
        placeProgress();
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

// The panel is a child of the window, so a dialog of the window (a window of
// its own, like the preset-group dialog a recall or save starts from) would
// hide it. It keeps its usual place unless an open dialog covers that; then
// it takes the nearest place below or above the dialogs that is clear of them.
void MainWindow::placeProgress()
{
    const QSize size = mRateOfProgressQW->size();
    const QPoint usual((width() - size.width()) / 2 + 11, (height() - size.height()) / 2 + 56);
    QVector<QRect> dialogs;
    for (QDialog *d : findChildren<QDialog *>())
        if (d->isWindow() && d->isVisible())
            dialogs << QRect(mapFromGlobal(d->frameGeometry().topLeft()),
                             d->frameGeometry().size());
    const auto clear = [&](const QPoint &at) {
        const QRect r(at, size);
        return rect().contains(r)
            && std::none_of(dialogs.cbegin(), dialogs.cend(),
                            [&](const QRect &d) { return d.intersects(r); });
    };
    constexpr int gap = 6;
    QVector<QPoint> places{usual};
    for (const QRect &d : dialogs)
        places << QPoint(usual.x(), d.bottom() + 1 + gap)
               << QPoint(usual.x(), d.top() - gap - size.height());
    std::stable_sort(places.begin(), places.end(), [&](const QPoint &a, const QPoint &b) {
        return qAbs(a.y() - usual.y()) < qAbs(b.y() - usual.y());
    });
    const auto it = std::find_if(places.cbegin(), places.cend(), clear);
    mRateOfProgressQW->move(it != places.cend() ? *it : usual);
}

void MainWindow::watchWorkSetEdits()
{
    // Pages edit the working set while this thread handles an event; one
    // look once the events are handled finds every edit, whichever page or
    // dialog made it. The dispatcher reports that on both kinds of loop:
    // before it blocks, and when events are processed without waiting.
    QAbstractEventDispatcher *d = QAbstractEventDispatcher::instance(thread());
    if (!d)
        return;
    const auto look = [this] { mConn->lookForEdits(); };
    connect(d, &QAbstractEventDispatcher::aboutToBlock, this, look);
    connect(d, &QAbstractEventDispatcher::awake, this, look);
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
    showDisconnected();
}

void MainWindow::showDisconnected()
{
    mUITitleBar->setConnectIcon(false);
    mUIMMainVol->setConnectIcon(gMac.usbConnected != 0);
    if (mRateOfProgressQW->isVisible())
        mRateOfProgressQW->hide();
}

void MainWindow::usbconnect(QString dev_str)
{
    qDebug() << "MainWindow USB连接成功：" << dev_str;
    // A late or repeated announcement changes nothing.
    const ConnectionCore::ConnectResult r = mConn->onUsbConnect();
    if (r == ConnectionCore::ConnectIgnored)
        return;
    setConnected();
    if (r == ConnectionCore::ConnectSynced)
        showProgress();
}

void MainWindow::linkLost(quint32 link)
{
    // A loss that a newer link has already replaced leaves that link alone.
    const ConnectionCore::LinkLostResult r = mConn->onLinkLost(link);
    if (r == ConnectionCore::LinkLostOld)
        return;
    if (r == ConnectionCore::LinkLostTell)
        showMsg(MessageKind::Usb, tips(), translateText(QStringLiteral("USB连接已断开!")));
    showDisconnected();
}

void MainWindow::usbdisconnect()
{
    qDebug() << "3：读取USB设备数据失败";
    linkLost(gMac.linkId.load());
}

void MainWindow::usbsenderror(quint32 link)
{
    qDebug() << "4：写入USB设备数据失败";
    linkLost(link);
    qDebug() << "USB发送失败";
}

void MainWindow::recUITitleBar_Signals_Connect()
{
    switch (mConn->connectButton(msgCountdown != 0)) {
    case ConnectionCore::ButtonIgnored:
    case ConnectionCore::ButtonOpening: break;
    case ConnectionCore::ButtonSuspended:
        setDisconnected();
        showMsg(MessageKind::Usb, tips(), translateText(QStringLiteral("USB连接已断开!")));
        break;
    case ConnectionCore::ButtonResumed:
        setConnected();
        showProgress();
        break;
    case ConnectionCore::ButtonNoDevice:
        showMsg(MessageKind::Usb, tips(), translateText(QStringLiteral("未连接设备!")));
        break;
    case ConnectionCore::ButtonOpenRefused: showMsg(MessageKind::Usb, tips(), refusedText()); break;
    case ConnectionCore::ButtonChooseDevice: showUsbDevSelectDialog(); break;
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
    // The panel's own record of the choice: the automatic search resets
    // usbDevIndex whenever it enumerates.
    if (mConn->openChosen(mDialogUSBDevSelect->chosenIndex()) == ConnectionCore::ChoiceRefused)
        showMsg(MessageKind::Usb, tips(), refusedText());
}

void MainWindow::rec_Signals_InputSourceChange()
{
    if (mUIMinput)
        mUIMinput->updateUI();
}

void MainWindow::recCallEff(int group)
{
    if (!mConn->callGroup(group)) {
        showMsg(MessageKind::Usb, tips(), translateText(QStringLiteral("设备未连接！")));
        return;
    }
    showProgress();
}

void MainWindow::recSaveEff(int group)
{
    if (!mConn->saveGroup(group)) {
        showMsg(MessageKind::Usb, tips(), translateText(QStringLiteral("设备未连接！")));
        return;
    }
    showProgress();
}

void MainWindow::updateUI(WorkerEvent Type, quint16 FrameType, quint16 UserID, quint16 DataType,
                          quint16 ChannelID, quint16 DataID)
{
    const ConnectionCore::EventResult r =
        mConn->onWorkerEvent(Type, FrameType, DataType, ChannelID);
    if (Type == WorkerEvent::Connected)
        setConnected();
    if (r.tellLinkLost && Type == WorkerEvent::CommFailure)
        showMsg(MessageKind::Usb, tips(), translateText(QStringLiteral("USB连接已断开!")));
    // The core has dropped the link already (only the one that failed).
    if (r.disconnected)
        showDisconnected();
    if (r.tellLinkLost && Type == WorkerEvent::VersionRejected)
        showMsg(MessageKind::Usb, tips(), translateText(QStringLiteral("USB连接已断开!")));
    if (r.syncDone)
        refreshAll();
    if (r.upgradeAnswer)
        mDialogUpgrade->showUpgradeState(WorkerEvent::Answer, FrameType & 0xFF, UserID & 0xFF,
                                         DataType & 0xFF, ChannelID & 0xFF, DataID & 0xFF);
    if (r.factoryResetDone)
        showMsg(MessageKind::Success, tips(),
                translateText(QStringLiteral("恢复出厂设置成功！等待重启，重新连接！")));
    if (r.percent >= 0) {
        mRateOfProgressQW->setValue(r.percent);
        if (r.progressDone)
            mRateOfProgressQW->hide();
        else
            placeProgress(); // a dialog may have opened or moved since
    }
    if (r.sourceChanged)
        mUIMMainVol->updateMainSourceUI();
}
