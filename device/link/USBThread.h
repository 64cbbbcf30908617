#pragma once
#include "device/model/MacModel.h"
#include <QByteArray>
#include <QElapsedTimer>
#include <QString>
#include <QThread>
#include <atomic>
#include <condition_variable>
#include <hidapi.h>
#include <mutex>

// The only contact with the USB bus: enumerates and opens the amplifier, reads
// its 64-byte input reports into the frame receiver and writes output reports
// for the protocol worker. Every hidapi call on the handle and every change of
// the device table is serialised by handleMutex; signals are emitted without it.
class USBThread : public QThread {
    Q_OBJECT
public:
    enum : quint16 { VendorId = 0x0483, ProductId = 0x5750 };
    enum : int { Searching = 0, Reading = 1 };
    enum : int { ReportSize = 64, ReadTimeoutMs = 5, EnumIntervalMs = 200, MaxDevices = 10 };

    // Held by the writer for a whole frame: the transport starts no read
    // while a frame is being written, and reads at once when it is done.
    class WriteTurn {
    public:
        explicit WriteTurn(USBThread *t);
        ~WriteTurn();
        WriteTurn(const WriteTurn &) = delete;
        WriteTurn &operator=(const WriteTurn &) = delete;

    private:
        USBThread *t;
    };

    explicit USBThread(QObject *parent = nullptr);
    ~USBThread() override;

    bool check_usb();
    bool open_usb();
    bool openUsbWithSignals();
    // Opens entry `index` (the user's choice) and announces it like
    // open_usb; the index is stored and opened under one lock.
    bool openDevice(int index);
    // Writes one output report (report ID 0 + 64 bytes). False when it failed.
    bool sendDataWithSignals(const QByteArray &bytes);
    void setUsbReading();
    void setUsbSearching();
    // Back to searching only while `link` (gMac.linkId) is still the current
    // link; false, changing nothing, once a newer link has been opened.
    bool setUsbSearchingOnLink(quint32 link);
    void stopUsbThread();
    void close_usb();
    void sendLedPoll();
    QString readBufferText();
    QString writeBufferText();

    // Device table access for other threads, under handleMutex.
    int deviceCount();
    bool deviceEntry(int index, UsbDevEntry *out);
    void selectDevice(int index);

    int linkStateNow() const { return linkState.load(); }
    // The link (gMac.linkId) of the latest usb_connect. Only a link that is
    // still current when announced is recorded.
    quint32 announcedLink() const { return lastAnnounced.load(); }
    bool hasHandle();

signals:
    void usb_connect(QString dev_str);
    void usb_disconnect();
    // A write failed outside an upgrade; `link` is gMac.linkId once the loss
    // is counted, so a handler can tell whether a newer link was opened since.
    void usb_send_error(quint32 link);
    // The last answer of a whole-device read is stored (see COMThread).
    void wholeReadFinished(QString path);

protected:
    void run() override;

private:
    enum OpenBy { OpenAsked, OpenQuiet, OpenBySearch };
    // Opens entry `index` (-1: usbDevIndex). The search's open gives way to
    // a link opened while it was enumerating.
    bool openEntry(OpenBy by, int index);
    // Records `link` as announced while it is still current.
    bool noteAnnouncement(quint32 link);
    void dropHandleLocked();
    // Waits up to ms for a frame write to finish (or returns at once when one
    // finished since `seen`); a read started meanwhile would hold the handle.
    void waitForWrite(int ms, quint64 seen);
    void waitWhileWriting();
    // Pause after a failed read: doubles up to BackoffMaxMs while the link
    // stays dead; a new link or the quit request ends it at once.
    void backOff();

    Flag quitFlag{0};
    // Released as the last step of run(), acquired before destruction, so the
    // end of the thread is ordered before the object goes away.
    std::atomic<bool> runEnded{false};
    quint8 readBuf[ReportSize] = {};
    quint8 writeReport[ReportSize + 1] = {};
    quint8 reportId = 0;
    qint64 lastEnumMs = 0; // monotonic, see enumClock
    QElapsedTimer enumClock;
    hid_device *usbthread_handle = nullptr;
    std::atomic<qint32> linkState{Searching};
    std::mutex handleMutex;
    bool missingHandleLogged = false; // transport thread only
    // What the log last showed, under handleMutex: the search repeats every
    // 200 ms, the log tells only of changes. A device listed but refused
    // (no permission yet) is logged once until the list changes or it opens.
    UsbDevEntry loggedTable[MaxDevices] = {};
    int loggedCount = -1;
    bool refusalLogged[MaxDevices] = {};
    int readFailures = 0; // transport thread only
    std::atomic<bool> rxResetPending{false};
    std::atomic<quint32> lastAnnounced{0};

    enum : int { BackoffMaxMs = 100 };
    std::mutex turnMutex;
    std::condition_variable turnCv;
    int writers = 0;        // under turnMutex
    quint64 writesDone = 0; // under turnMutex
};
