#include "LinkController.h"
#include "device/CommandBuilders.h"
#include "device/FrameCodec.h"
#include "device/USBThread.h"
#include "presets/PresetFile.h"
#include <QElapsedTimer>
#include <QTest>
#include <mutex>

LinkController::LinkController(QObject *parent)
    : QObject(parent)
{
    worker = new COMThread(this);
    connect(worker, &COMThread::usb_connect, this, &LinkController::usbconnect);
    connect(worker, &COMThread::usb_disconnect, this, &LinkController::usbdisconnect);
    connect(worker, &COMThread::usb_send_error, this, &LinkController::usbsenderror);
    connect(worker, &COMThread::update, this, &LinkController::updateUI);
    // The whole-device file is written here, off the USB thread.
    connect(worker, &COMThread::wholeReadFinished, this, [](const QString &path) {
        if (!writeWholeFile(path))
            qDebug() << "whole-device file not written:" << path;
    });
}

LinkController::~LinkController()
{
    worker->stop();
    worker->wait();
}

bool LinkController::waitUntil(const std::function<bool()> &pred, int timeoutMs)
{
    QElapsedTimer t;
    t.start();
    while (!pred()) {
        if (t.elapsed() > timeoutMs)
            return pred();
        QTest::qWait(5);
    }
    return true;
}

int LinkController::count(int type) const
{
    int n = 0;
    for (const Event &e : events)
        n += e.type == type;
    return n;
}

int LinkController::countAck(int channelId) const
{
    int n = 0;
    for (const Event &e : events)
        n += e.type == EventAnswer && e.frameType == FRAME_ACK && e.dataType == SYSTEM_TYPE
             && e.channelId == channelId;
    return n;
}

void LinkController::clearLog()
{
    events.clear();
    connects = sendErrors = syncsStarted = factoryResetConfirmed = 0;
}

void LinkController::setConnected()
{
    gMac.usbConnected = 1;
}

void LinkController::setDisconnected()
{
    worker->setUsbSearching();
    gMac.transferring = 0;
    gMac.usbConnected = 0;
    gMac.syncDone = 0;
}

void LinkController::showProgress()
{
    if (gMac.usbConnected)
        gMac.transferring = 1;
    std::lock_guard<std::recursive_mutex> lock(gMac.macMutex);
    gMac.transferTotal = gMac.sendQueue.size();
}

void LinkController::usbconnect(QString)
{
    ++connects;
    setConnected();
    if (!gMac.iapMode) {
        ++syncsStarted;
        syncInitList();
        showProgress();
    }
}

void LinkController::usbdisconnect()
{
    setDisconnected();
    gMac.autoConnectOff = 0;
}

void LinkController::usbsenderror()
{
    ++sendErrors;
    setDisconnected();
    gMac.autoConnectOff = 0;
}

void LinkController::connectButton()
{
    if (gMac.usbConnected) {
        gMac.autoConnectOff = 1;
        setDisconnected();
        return;
    }
    if (gMac.autoConnectOff) {
        worker->setUsbReading();
        gMac.autoConnectOff = 0;
        setConnected();
        ++syncsStarted;
        syncInitList();
        showProgress();
        return;
    }
    if (worker->transport()->deviceCount() >= 1) {
        worker->transport()->selectDevice(0);
        worker->requestOpenUsb();
    }
}

void LinkController::updateUI(quint16 Type, quint16 FrameType, quint16 UserID, quint16 DataType,
                              quint16 ChannelID, quint16 DataID)
{
    events.append({Type, FrameType, UserID, DataType, ChannelID, DataID});
    switch (Type) {
    case EventCommFailure:
        if (gMac.iapMode)
            break;
        gMac.autoConnectOff = 1;
        setDisconnected();
        break;
    case EventSyncDone:
        gMac.transferring = 0;
        break;
    case EventAnswer:
        if (DataType == SYSTEM_TYPE && FrameType == FRAME_ACK && ChannelID == RESTORE_FACTORY_DEVICE)
            ++factoryResetConfirmed;
        break;
    case EventProgress:
        maxQueueSeen = qMax(maxQueueSeen, int(FrameType));
        if (FrameType == 0)
            gMac.transferring = 0;
        break;
    case EventSourceChanged: {
        std::lock_guard<std::recursive_mutex> lock(gMac.macMutex);
        if (gMac.workSet.mainSourceRec[0] != quint8(gMac.polledSource))
            gMac.workSet.mainSourceRec[0] = quint8(gMac.polledSource);
        break;
    }
    case EventVersionRejected:
        gMac.autoConnectOff = 1;
        setDisconnected();
        break;
    default:
        break;
    }
}
