#include "LinkController.h"
#include "device/CommandBuilders.h"
#include "device/FrameCodec.h"
#include "device/USBThread.h"
#include <QElapsedTimer>
#include <QTest>
#include <cstring>
#include <mutex>

LinkController::LinkController(QObject *parent)
    : QObject(parent)
{
    worker = new COMThread(this);
    connect(worker, &COMThread::usb_connect, this, &LinkController::usbconnect);
    connect(worker, &COMThread::usb_disconnect, this, &LinkController::usbdisconnect);
    connect(worker, &COMThread::usb_send_error, this, &LinkController::usbsenderror);
    connect(worker, &COMThread::update, this, &LinkController::updateUI);
}

LinkController::~LinkController()
{
    worker->stop();
    worker->wait();
}

void LinkController::resetModel()
{
    {
        // What an earlier connection read; initMacData leaves it alone.
        std::lock_guard<std::recursive_mutex> lock(gMac.macMutex);
        MacData &w = gMac.workSet;
        std::memset(w.mcuVersion, 0, sizeof w.mcuVersion);
        std::memset(w.softwarePassword, 0, sizeof w.softwarePassword);
        std::memset(w.lockPassword, 0, sizeof w.lockPassword);
        std::memset(w.groupNameRaw, 0, sizeof w.groupNameRaw);
        for (QString &n : w.groupName)
            n.clear();
        gMac.mcuVersionText.clear();
        gMac.softwarePasswordText.clear();
        gMac.superPasswordText.clear();
        gMac.curGroup = 0;
        gMac.deviceVariant = 0;
    }
    initMacData();
    clearSendQueue();
    gMac.usbConnected = 0;
    gMac.autoConnectOff = 0;
    gMac.syncDone = 0;
    gMac.frameReceived = 0;
    gMac.frameQueued = 0;
    gMac.iapMode = 0;
    gMac.transferring = 0;
    gMac.wholeReadActive = 0;
    gMac.firmwareOk = 1;
    std::lock_guard<std::recursive_mutex> lock(gMac.macMutex);
    gMac.lastSource = 0;
    gMac.polledSource = 0;
    gMac.transferTotal = 0;
    gMac.firmwareImage.clear();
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
        n += e.type == 3 && e.frameType == FRAME_ACK && e.dataType == SYSTEM_TYPE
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
    case 0:
        if (gMac.iapMode)
            break;
        gMac.autoConnectOff = 1;
        setDisconnected();
        break;
    case 2:
        gMac.transferring = 0;
        break;
    case 3:
        if (DataType == SYSTEM_TYPE && FrameType == FRAME_ACK && ChannelID == RESTORE_FACTORY_DEVICE)
            ++factoryResetConfirmed;
        break;
    case 4:
        maxQueueSeen = qMax(maxQueueSeen, int(FrameType));
        if (FrameType == 0)
            gMac.transferring = 0;
        break;
    case 5: {
        std::lock_guard<std::recursive_mutex> lock(gMac.macMutex);
        if (gMac.workSet.mainSourceRec[0] != quint8(gMac.polledSource))
            gMac.workSet.mainSourceRec[0] = quint8(gMac.polledSource);
        break;
    }
    case 6:
        gMac.autoConnectOff = 1;
        setDisconnected();
        break;
    default:
        break;
    }
}
