#pragma once
#include "device/link/COMThread.h"
#include "device/link/ConnectionCore.h"
#include <QObject>
#include <QVector>
#include <functional>
#include <memory>

// The link without its window: the worker and the program's own connection
// logic (ConnectionCore, which the main window owns and calls the same way),
// plus a record of what happened for the tests to check.
class LinkController : public QObject {
    Q_OBJECT
public:
    struct Event {
        WorkerEvent type;
        quint16 frameType, userId, dataType, channelId, dataId;
    };

    explicit LinkController(QObject *parent = nullptr);
    ~LinkController() override;

    void start() { worker->start(); }
    // The connect button; with several amplifiers the first is chosen.
    void connectButton();
    // What the progress display does to the link: mark the transfer.
    void showProgress();
    // Processes events until pred() holds or the time is up.
    static bool waitUntil(const std::function<bool()> &pred, int timeoutMs);

    int count(WorkerEvent type) const;
    int countAck(int channelId) const; // event 3 acknowledgements of a system record
    void clearLog();

    COMThread *worker = nullptr;
    std::unique_ptr<ConnectionCore> core;
    QVector<Event> events;
    int connects = 0;
    int sendErrors = 0;
    int syncsStarted = 0;
    int factoryResetConfirmed = 0;
    int maxQueueSeen = 0;
    // A window busy with something else: it handles a failed write this
    // much later than the signal was sent.
    int lateByMs = 0;
    // The same for the worker's report of three unanswered sends.
    int failureLateByMs = 0;

public slots:
    void usbconnect(QString dev_str);
    void usbdisconnect();
    void usbsenderror(quint32 link);
    void updateUI(WorkerEvent Type, quint16 FrameType, quint16 UserID, quint16 DataType,
                  quint16 ChannelID, quint16 DataID);
};
