#include "device/link/COMThread.h"
#include "device/link/CommandBuilders.h"
#include "device/link/FirmwarePackets.h"
#include "device/link/FrameCodec.h"
#include "device/link/LinkWake.h"
#include "device/link/USBThread.h"
#include <QDebug>
#include <mutex>

COMThread::COMThread(QObject *parent) : QThread(parent)
{
    qRegisterMetaType<WorkerEvent>("WorkerEvent");
    usbThread = new USBThread(this);
    // Connected before the start, so no early signal is lost.
    connect(usbThread, &USBThread::usb_connect, this, &COMThread::rec_Usbconnect);
    connect(usbThread, &USBThread::usb_disconnect, this, &COMThread::rec_Usbdisconnect);
    connect(usbThread, &USBThread::usb_send_error, this, &COMThread::rec_Usbsenderror);
    connect(usbThread, &USBThread::wholeReadFinished, this, &COMThread::rec_WholeReadFinished);
    usbThread->start();
}

COMThread::~COMThread()
{
    stop();
    wait();
    usbThread->wait();
    (void)runEnded.load(std::memory_order_acquire);
}

void COMThread::stop()
{
    quitFlag = 1;
    usbThread->stopUsbThread();
    LinkWake::notify();
}

bool COMThread::sendData(const QByteArray &bytes)
{
    if (bytes.isEmpty()) {
        qDebug() << "sendData bytes.isEmpty()!";
        return false;
    }
    // After a failed report the link is gone; the rest would only fail again.
    // The transport starts no read between the reports of one frame.
    const USBThread::WriteTurn turn(usbThread);
    const QList<QByteArray> reports = splitIntoReports(bytes);
    for (const QByteArray &r : reports)
        if (!usbThread->sendDataWithSignals(r))
            return false;
    return true;
}

bool COMThread::requestOpenUsb() { return usbThread->open_usb(); }

void COMThread::setUsbReading() { usbThread->setUsbReading(); }

void COMThread::setUsbSearching() { usbThread->setUsbSearching(); }

bool COMThread::setUsbSearchingOnLink(quint32 link)
{
    return usbThread->setUsbSearchingOnLink(link);
}

void COMThread::wakeForEdit()
{
    if (!editNoted.exchange(1))
        LinkWake::notify();
}

void COMThread::emitCommFailure() { reportFailure(gMac.linkId.load()); }

void COMThread::reportFailure(quint32 link)
{
    // Noted before the event is queued, so the window finds it there.
    failedLink = link;
    emitEvent(WorkerEvent::CommFailure);
}

void COMThread::emitEvent(WorkerEvent type) { emit update(type, 0, 0, 0, 0, 0); }

namespace {
bool isUpgradeFrame(const QByteArray &frame)
{
    return frame.size() > 8 && quint8(frame[7]) == SYSTEM_TYPE && quint8(frame[8]) >= IAP_ENTER
        && quint8(frame[8]) <= DSP_IAP_END;
}
} // namespace

bool COMThread::isIapErasePacket(const QByteArray &frame)
{
    return frame.size() > 8 && quint8(frame[7]) == SYSTEM_TYPE && quint8(frame[8]) == IAP_ERASE;
}

void COMThread::rec_Usbconnect(QString dev_str) { emit usb_connect(dev_str); }

void COMThread::rec_Usbdisconnect() { emit usb_disconnect(); }

void COMThread::rec_Usbsenderror(quint32 link) { emit usb_send_error(link); }

void COMThread::rec_WholeReadFinished(QString path) { emit wholeReadFinished(path); }

bool COMThread::pause(int ms)
{
    for (int waited = 0; waited < ms; waited += WaitStepMs) {
        if (quitFlag)
            return false;
        msleep(WaitStepMs);
    }
    return !quitFlag;
}

void COMThread::holdAfterFailure()
{
    // Outside an upgrade the main window drops the link on event 0; give it
    // the time of one answer wait to do so instead of sending the head a
    // fourth time at once. During an upgrade the head is tried again.
    if (gMac.iapMode)
        return;
    for (int t = 0; t < AnswerTicks && gMac.usbConnected && !quitFlag; ++t)
        msleep(WaitStepMs);
}

void COMThread::run()
{
    for (;;) {
        if (quitFlag) {
            qDebug()
                << "COMThread quit-------------------------------------------------------------------------------------》";
            runEnded.store(true, std::memory_order_release);
            return;
        }
        if (!gMac.usbConnected) {
            msleep(DisconnectedPauseMs);
            continue;
        }
        // A frame goes out only on the link it was queued for. The upgrade
        // re-opens the amplifier on purpose, so its frames follow the link.
        if (!gMac.iapMode)
            dropFramesOfEarlierLinks();
        QByteArray head;
        quint64 seq = 0;
        if (peekSendHead(&head, &seq)) {
            sendHead(head, seq);
            continue;
        }
        if (gMac.syncDone && !gMac.iapMode) {
            if (gMac.linkId.load() == syncLinkId) {
                idlePass();
                continue;
            }
            // A new link that has not been synced yet: neither a poll nor a
            // change goes out before its connection sync.
            msleep(DisconnectedPauseMs);
            continue;
        }
        msleep(EmptyPauseMs);
    }
}

COMThread::WaitResult COMThread::waitAnswer(const QByteArray &frame, int ticks, quint32 link)
{
    // An answer counts once the report that carried it has been fed whole.
    const auto answered = [] { return gMac.frameReceived.load() && !gMac.rxBusy.load(); };
    const auto woken = [&] { return answered() || quitFlag.load() || gMac.linkId.load() != link; };
    for (;;) {
        // Checked before every wait: an answer that came while the frame was
        // still being written counts like any other.
        if (answered())
            return Answered;
        // One wait step; the receiver ends it as soon as an answer is in.
        LinkWake::waitUntil(LinkWake::Clock::now() + std::chrono::milliseconds(WaitStepMs), woken);
        if (answered())
            return Answered;
        if (quitFlag)
            return Stopped;
        // The link the frame went out on is gone: its answer cannot come, and
        // the frame must not be repeated on another link.
        if (gMac.linkId.load() != link)
            return Stopped;
        if (waitTicks + 1 <= ticks) {
            ++waitTicks;
            continue;
        }
        waitTicks = 0;
        if (!gMac.usbConnected)
            return gMac.frameReceived ? Answered : Stopped;
        ++RetryCnt;
        if (RetryCnt >= MaxSends)
            return Failed;
        if (answered())
            return Answered;
        sendData(frame);
    }
}

void COMThread::emitAnswer(WorkerEvent type)
{
    const FrameHead h = lastRxHead();
    emit update(type, quint16(h.frameType), quint16(h.userId), quint16(h.dataType),
                quint16(h.channelId), quint16(h.dataId));
}

void COMThread::sendHead(const QByteArray &head, quint64 seq)
{
    gMac.frameReceived = 0;
    waitTicks = 0;
    RetryCnt = 0;

    if (isIapPreamble(head)) {
        // The raw wake-up report of an upgrade needs no answer.
        const quint32 link = gMac.linkId.load();
        sendData(head);
        removeSendHead(seq);
        // Counts as answered, so a rejected version is reported here too.
        if (!gMac.firmwareOk)
            emitEvent(WorkerEvent::VersionRejected);
        finishFrame(link);
        return;
    }

    if (isIapErasePacket(head)) {
        qDebug() << "在进入iap包后，要等一会再发擦除包";
        if (!pause(ErasePauseMs))
            return;
        usbThread->openUsbWithSignals();
        // A stray report during the pause is not the erase frame's answer.
        gMac.frameReceived = 0;
    }

    const quint32 link = gMac.linkId.load();
    sendData(head);
    const WaitResult r =
        waitAnswer(head, gMac.iapMode ? int(UpgradeAnswerTicks) : int(AnswerTicks), link);
    if (r == Failed) {
        reportFailure(link);
        logPacketHead("RetryCnt 3 发送失败", head);
        holdAfterFailure();
        return;
    }
    if (r == Answered) {
        emitAnswer(WorkerEvent::Answer);
        // Only the frame that was sent; a queue cleared and refilled meanwhile
        // keeps its new head.
        removeSendHead(seq);
        if (!gMac.firmwareOk)
            emitEvent(WorkerEvent::VersionRejected);
        // The upgrade moves a synced connection to the re-opened link.
        if (gMac.syncDone && isUpgradeFrame(head))
            syncLinkId = link;
    }
    finishFrame(link);
}

void COMThread::finishFrame(quint32 link)
{
    if (gMac.transferring) {
        // Saturated: a wrapped count of a long upgrade would read as "nothing left".
        emit update(WorkerEvent::Progress, quint16(qMin(sendQueueLength(), 0xFFFF)), 0, 0, 0, 0);
    }
    bool synced = false;
    {
        std::lock_guard<std::recursive_mutex> lock(gMac.macMutex);
        // A rejected version leaves the list unfinished: the pages must not
        // refresh from an amplifier the window is about to drop.
        if (gMac.sendQueue.isEmpty() && !gMac.syncDone && gMac.firmwareOk) {
            // Replies already went into the device image as they arrived, so
            // an edit made during the list still differs and is sent next pass.
            gMac.syncDone = 1;
            gMac.factoryResetPending = 0;
            syncLinkId = link;
            synced = true;
        }
    }
    if (synced)
        emitEvent(WorkerEvent::SyncDone);
}

void COMThread::idlePass()
{
    gMac.frameQueued = 0;
    // Edits noted from here on end the pause; earlier ones are sent now.
    editNoted = 0;
    // The flag now tells of frames queued from here on; one queued since the
    // loop found the queue empty is in the queue itself.
    if (sendQueueLength() > 0)
        return;
    // A freshly reset amplifier gets nothing from the working set before the
    // next sync has read what it holds now.
    if (!gMac.factoryResetPending) {
        sendChangedData(1);
        // The changes go out on the next pass, without waiting.
        if (gMac.frameQueued)
            return;
    }
    // A pass that an edit woke sends the changes only: the status poll keeps
    // its rhythm of one per pause.
    if (LinkWake::Clock::now() < pollDue) {
        idlePause();
        return;
    }
    const QByteArray poll = packLedPoll();
    gMac.frameReceived = 0;
    waitTicks = 0;
    RetryCnt = 0;
    const quint32 link = gMac.linkId.load();
    sendData(poll);
    const WaitResult r = waitAnswer(poll, AnswerTicks, link);
    if (r == Answered) {
        bool changed = false;
        {
            std::lock_guard<std::recursive_mutex> lock(gMac.macMutex);
            if (gMac.polledSource != gMac.lastSource) {
                gMac.lastSource = gMac.polledSource;
                changed = true;
            }
        }
        if (changed)
            emitAnswer(WorkerEvent::SourceChanged);
    } else if (r == Failed) {
        reportFailure(link);
        logPacketHead("灯包 3 发送失败", poll);
        holdAfterFailure();
    }
    pollDue = LinkWake::Clock::now() + std::chrono::milliseconds(IdlePauseMs);
    idlePause();
}

void COMThread::idlePause()
{
    // Ends early when something was queued or an edit was noted since the
    // compare pass (also while the poll was out: neither flag is cleared
    // after that pass). A reset amplifier gets no edits, so they wait.
    LinkWake::waitUntil(pollDue, [this] {
        return gMac.frameQueued.load() || quitFlag.load()
            || (editNoted.load() && !gMac.factoryResetPending.load());
    });
}
