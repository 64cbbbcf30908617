/*
 * Runs the link in tests without a window. The constructor wires the worker's signals to slots
 * that count what happened and pass each worker event on to ConnectionCore, which decides the link
 * state. Every worker event is logged in events before the core sees it, so tests can count events
 * by type or by acknowledged record. Optional sleeps in two slots make handling arrive late, as a
 * busy window would. start() runs the worker; the destructor stops it and waits for it to end.
 */
#include "LinkController.h"
#include "device/link/CommandBuilders.h"
#include "device/link/FrameCodec.h"
#include "device/link/USBThread.h"
#include "presets/PresetFile.h"
#include <QAbstractEventDispatcher>
#include <QElapsedTimer>
#include <QTest>
#include <QThread>
#include <cstring>
#include <mutex>

LinkController::LinkController(QObject *parent) : QObject(parent)
{
    worker = new COMThread(this);
    // The core is built on the worker, so the worker must exist first.
    core = std::make_unique<ConnectionCore>(worker);
    // As the main window does: a look for edits once events are handled.
    if (QAbstractEventDispatcher *d = QAbstractEventDispatcher::instance()) {
        const auto look = [this] { core->lookForEdits(); };
        // Hooking both signals runs the look on every pass of the event loop, including the passes
        // inside waitUntil's qWait.
        connect(d, &QAbstractEventDispatcher::aboutToBlock, this, look);
        connect(d, &QAbstractEventDispatcher::awake, this, look);
    }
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
    // Waiting after stop ends the thread before the worker and the core are destroyed.
    worker->wait();
}

bool LinkController::waitUntil(const std::function<bool()> &pred, int timeoutMs)
{
    QElapsedTimer t;
    t.start();
    while (!pred()) {
        if (t.elapsed() > timeoutMs)
            return pred();
        // qWait handles events, so the worker's queued signals reach the slots while waiting.
        QTest::qWait(5);
    }
    return true;
}

int LinkController::count(WorkerEvent type) const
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
        n += e.type == WorkerEvent::Answer && e.frameType == FRAME_ACK && e.dataType == SYSTEM_TYPE
            && e.channelId == channelId;
    return n;
}

void LinkController::clearLog()
{
    events.clear();
    connects = sendErrors = syncsStarted = factoryResetConfirmed = 0;
}

void LinkController::showProgress() { core->beginTransfer(); }

void LinkController::usbconnect(QString)
{
    ++connects;
    // Only a connect that the core reports as synced counts as a started sync and marks the
    // transfer.
    if (core->onUsbConnect() == ConnectionCore::ConnectSynced) {
        ++syncsStarted;
        showProgress();
    }
}

void LinkController::usbdisconnect() { core->onLinkLost(gMac.linkId.load()); }

void LinkController::usbsenderror(quint32 link)
{
    ++sendErrors;
    if (lateByMs > 0)
        QThread::msleep(lateByMs);
    core->onLinkLost(link);
}

void LinkController::connectButton()
{
    switch (core->connectButton(false)) {
    case ConnectionCore::ButtonResumed:
        ++syncsStarted;
        showProgress();
        break;
    // With several devices to choose from, the first (index 0) is opened.
    case ConnectionCore::ButtonChooseDevice: core->openChosen(0); break;
    default: break;
    }
}

void LinkController::updateUI(WorkerEvent Type, quint16 FrameType, quint16 UserID, quint16 DataType,
                              quint16 ChannelID, quint16 DataID)
{
    events.append({Type, FrameType, UserID, DataType, ChannelID, DataID});
    if (Type == WorkerEvent::CommFailure && failureLateByMs > 0)
        QThread::msleep(failureLateByMs);
    if (Type == WorkerEvent::Progress)
        maxQueueSeen = qMax(maxQueueSeen, int(FrameType));
    const ConnectionCore::EventResult r = core->onWorkerEvent(Type, FrameType, DataType, ChannelID);
    if (r.factoryResetDone)
        ++factoryResetConfirmed;
}
