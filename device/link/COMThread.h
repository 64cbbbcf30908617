#pragma once
#include "device/link/LinkWake.h"
#include "device/link/WorkerEvent.h"
#include "device/model/MacModel.h"
#include <QByteArray>
#include <QString>
#include <QThread>
#include <atomic>

class USBThread;

// The protocol worker: sends the queued frames one at a time, each after the
// previous one was answered, repeats unanswered frames, keeps the amplifier in
// step with the working set when idle and reports events through update().
class COMThread : public QThread {
    Q_OBJECT
public:
    enum : int {
        WaitStepMs = 10,
        AnswerTicks = 100, // steps of WaitStepMs before a frame is sent again
        UpgradeAnswerTicks = 400,
        MaxSends = 3,
        IdlePauseMs = 50, // from one status poll to the next
        DisconnectedPauseMs = 10,
        EmptyPauseMs = 1,
        ErasePauseMs = 2000,
    };

    explicit COMThread(QObject *parent = nullptr);
    ~COMThread() override;

    void stop();
    // Sends a frame (or any byte run) as 64-byte reports; stops at the first
    // report that fails. False when a report failed.
    bool sendData(const QByteArray &bytes);
    bool requestOpenUsb();
    void setUsbReading();
    void setUsbSearching();
    // See USBThread::setUsbSearchingOnLink.
    bool setUsbSearchingOnLink(quint32 link);
    void emitCommFailure();
    // The link of the latest event 0 (three unanswered sends), or -1 before
    // any: the window's thread handles the event late, when a newer link
    // may have replaced that one.
    qint64 failureLink() const { return failedLink.load(); }
    // The working set was edited: ends the idle pause, so the compare pass
    // sends the change now instead of after the pause. Any thread.
    void wakeForEdit();
    static bool isIapErasePacket(const QByteArray &frame);

    USBThread *transport() const { return usbThread; }

signals:
    void update(WorkerEvent Type, quint16 FrameType, quint16 UserID, quint16 DataType,
                quint16 ChannelID, quint16 DataID);
    void usb_connect(QString dev_str);
    void usb_disconnect();
    void usb_send_error(quint32 link);
    // The last answer of a whole-device read has been stored in
    // gMac.wholeDeviceBuf: whoever owns the link writes the whole-device file
    // to `path` (writeWholeFile). Relayed from the transport, so it arrives on
    // the thread that owns this object, never on the USB thread.
    void wholeReadFinished(QString path);

public slots:
    void rec_Usbconnect(QString dev_str);
    void rec_Usbdisconnect();
    void rec_Usbsenderror(quint32 link);
    void rec_WholeReadFinished(QString path);

protected:
    void run() override;

private:
    enum WaitResult { Answered, Failed, Stopped };

    void sendHead(const QByteArray &head, quint64 seq);
    void idlePass();
    void idlePause();
    WaitResult waitAnswer(const QByteArray &frame, int ticks, quint32 link);
    void emitEvent(WorkerEvent type);
    void emitAnswer(WorkerEvent type);
    void reportFailure(quint32 link);
    void finishFrame(quint32 link);
    bool pause(int ms);
    void holdAfterFailure();

    Flag quitFlag{0};
    Flag editNoted{0};
    std::atomic<bool> runEnded{false}; // see USBThread
    qint32 waitTicks = 0;
    qint32 RetryCnt = 0;
    USBThread *usbThread = nullptr;
    std::atomic<qint64> failedLink{-1};
    // The link the last sync completed on; idle passes run only on it.
    quint32 syncLinkId = ~0u;
    // When the next status poll is due.
    LinkWake::Clock::time_point pollDue;
};
