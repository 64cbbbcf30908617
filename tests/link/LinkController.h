#pragma once
#include "device/COMThread.h"
#include <QObject>
#include <QVector>
#include <functional>

// Plays the main window's part for the link tests: connects, queues the sync
// list on every connection, reacts to the worker's events and records them.
class LinkController : public QObject {
    Q_OBJECT
public:
    struct Event {
        quint16 type, frameType, userId, dataType, channelId, dataId;
    };

    explicit LinkController(QObject *parent = nullptr);
    ~LinkController() override;

    void start() { worker->start(); }
    // The connect button: suspend, resume or open, as the main window does.
    void connectButton();
    // The progress display: marks the transfer so the worker reports progress.
    void showProgress();
    // Processes events until pred() holds or the time is up.
    static bool waitUntil(const std::function<bool()> &pred, int timeoutMs);

    int count(int type) const;
    int countAck(int channelId) const;   // event 3 acknowledgements of a system record
    void clearLog();

    COMThread *worker = nullptr;
    QVector<Event> events;
    int connects = 0;
    int sendErrors = 0;
    int syncsStarted = 0;
    int factoryResetConfirmed = 0;
    int maxQueueSeen = 0;

public slots:
    void usbconnect(QString dev_str);
    void usbdisconnect();
    void usbsenderror();
    void updateUI(quint16 Type, quint16 FrameType, quint16 UserID, quint16 DataType,
                  quint16 ChannelID, quint16 DataID);

private:
    void setConnected();
    void setDisconnected();
};
