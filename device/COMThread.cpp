#include "device/COMThread.h"
#include "device/CommandBuilders.h"
#include "device/FirmwarePackets.h"
#include "device/FrameCodec.h"
#include "device/USBThread.h"
#include <QDebug>
#include <mutex>

COMThread::COMThread(QObject *parent)
    : QThread(parent)
{
    usbThread = new USBThread(this);
    // Connected before the start, so no early signal is lost.
    connect(usbThread, &USBThread::usb_connect, this, &COMThread::rec_Usbconnect);
    connect(usbThread, &USBThread::usb_disconnect, this, &COMThread::rec_Usbdisconnect);
    connect(usbThread, &USBThread::usb_send_error, this, &COMThread::rec_Usbsenderror);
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
}

bool COMThread::sendData(const QByteArray &bytes)
{
    if (bytes.isEmpty()) {
        qDebug() << "sendData bytes.isEmpty()!";
        return false;
    }
    // After a failed report the link is gone; the rest would only fail again.
    const QList<QByteArray> reports = splitIntoReports(bytes);
    for (const QByteArray &r : reports)
        if (!usbThread->sendDataWithSignals(r))
            return false;
    return true;
}

bool COMThread::requestOpenUsb()
{
    return usbThread->open_usb();
}

void COMThread::setUsbReading()
{
    usbThread->setUsbReading();
}

void COMThread::setUsbSearching()
{
    usbThread->setUsbSearching();
}

void COMThread::emitCommFailure()
{
    emit update(0, 0, 0, 0, 0, 0);
}

bool COMThread::isIapErasePacket(const QByteArray &frame)
{
    return frame.size() > 8 && quint8(frame[7]) == SYSTEM_TYPE && quint8(frame[8]) == IAP_ERASE;
}

void COMThread::rec_Usbconnect(QString dev_str)
{
    emit usb_connect(dev_str);
}

void COMThread::rec_Usbdisconnect()
{
    emit usb_disconnect();
}

void COMThread::rec_Usbsenderror()
{
    emit usb_send_error();
}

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
            qDebug() << "COMThread quit-------------------------------------------------------------------------------------》";
            runEnded.store(true, std::memory_order_release);
            return;
        }
        if (!gMac.usbConnected) {
            msleep(DisconnectedPauseMs);
            continue;
        }
        QByteArray head;
        quint64 seq = 0;
        if (peekSendHead(&head, &seq)) {
            sendHead(head, seq);
            continue;
        }
        if (gMac.syncDone && !gMac.iapMode) {
            idlePass();
            continue;
        }
        msleep(EmptyPauseMs);
    }
}

COMThread::WaitResult COMThread::waitAnswer(const QByteArray &frame, int ticks)
{
    for (;;) {
        // Checked before every sleep: an answer that came while the frame was
        // still being written counts like any other.
        if (gMac.frameReceived)
            return Answered;
        msleep(WaitStepMs);
        if (quitFlag)
            return gMac.frameReceived ? Answered : Stopped;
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
        if (gMac.frameReceived)
            return Answered;
        sendData(frame);
    }
}

void COMThread::emitAnswer(int type)
{
    const FrameHead h = lastRxHead();
    emit update(quint16(type), quint16(h.frameType), quint16(h.userId), quint16(h.dataType),
                quint16(h.channelId), quint16(h.dataId));
}

void COMThread::sendHead(const QByteArray &head, quint64 seq)
{
    gMac.frameReceived = 0;
    waitTicks = 0;
    RetryCnt = 0;

    if (isIapPreamble(head)) {
        // The raw wake-up report of an upgrade needs no answer.
        sendData(head);
        removeSendHead(seq);
        // Counts as answered, so a rejected version is reported here too.
        if (!gMac.firmwareOk)
            emit update(6, 0, 0, 0, 0, 0);
        finishFrame();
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

    sendData(head);
    const WaitResult r = waitAnswer(head, gMac.iapMode ? int(UpgradeAnswerTicks) : int(AnswerTicks));
    if (r == Failed) {
        emitCommFailure();
        logPacketHead("RetryCnt 3 发送失败", head);
        holdAfterFailure();
        return;
    }
    if (r == Answered) {
        emitAnswer(3);
        // Only the frame that was sent; a queue cleared and refilled meanwhile
        // keeps its new head.
        removeSendHead(seq);
        if (!gMac.firmwareOk)
            emit update(6, 0, 0, 0, 0, 0);
    }
    finishFrame();
}

void COMThread::finishFrame()
{
    if (gMac.transferring)
        emit update(4, quint16(sendQueueLength()), 0, 0, 0, 0);
    bool synced = false;
    {
        std::lock_guard<std::recursive_mutex> lock(gMac.macMutex);
        if (gMac.sendQueue.isEmpty() && !gMac.syncDone) {
            // Replies already went into the device image as they arrived, so
            // an edit made during the list still differs and is sent next pass.
            gMac.syncDone = 1;
            synced = true;
        }
    }
    if (synced)
        emit update(2, 0, 0, 0, 0, 0);
}

void COMThread::idlePass()
{
    gMac.frameQueued = 0;
    sendChangedData(1);
    if (gMac.frameQueued) {
        msleep(IdlePauseMs);
        return;
    }
    const QByteArray poll = packLedPoll();
    gMac.frameReceived = 0;
    waitTicks = 0;
    RetryCnt = 0;
    sendData(poll);
    const WaitResult r = waitAnswer(poll, AnswerTicks);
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
            emitAnswer(5);
    } else if (r == Failed) {
        emitCommFailure();
        logPacketHead("灯包 3 发送失败", poll);
        holdAfterFailure();
    }
    msleep(IdlePauseMs);
}
