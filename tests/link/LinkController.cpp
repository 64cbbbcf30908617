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
    core = std::make_unique<ConnectionCore>(worker);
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

void LinkController::showProgress()
{
    core->beginTransfer();
}

void LinkController::usbconnect(QString)
{
    ++connects;
    if (core->onUsbConnect()) {
        ++syncsStarted;
        showProgress();
    }
}

void LinkController::usbdisconnect()
{
    core->onLinkLost();
}

void LinkController::usbsenderror()
{
    ++sendErrors;
    core->onLinkLost();
}

void LinkController::connectButton()
{
    switch (core->connectButton(false)) {
    case ConnectionCore::ButtonResumed:
        ++syncsStarted;
        showProgress();
        break;
    case ConnectionCore::ButtonChooseDevice:
        core->openChosen(0);
        break;
    default:
        break;
    }
}

void LinkController::updateUI(quint16 Type, quint16 FrameType, quint16 UserID, quint16 DataType,
                              quint16 ChannelID, quint16 DataID)
{
    events.append({Type, FrameType, UserID, DataType, ChannelID, DataID});
    if (Type == EventProgress)
        maxQueueSeen = qMax(maxQueueSeen, int(FrameType));
    const ConnectionCore::EventResult r = core->onWorkerEvent(Type, FrameType, DataType, ChannelID);
    if (r.factoryResetDone)
        ++factoryResetConfirmed;
}
