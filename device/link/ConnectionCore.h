#pragma once
#include <QtGlobal>
#include "device/link/WorkerEvent.h"

class COMThread;

// What the main window does about the link, without any widget: the connect
// button's three states, the reactions to the transport's connect and failure
// signals and to the worker's events. The window owns one, calls it and then
// shows what the result asks for (messages, progress, refreshes, icons).
class ConnectionCore {
public:
    enum ButtonResult {
        ButtonIgnored,      // a message is still showing
        ButtonSuspended,    // was connected: dropped, no automatic reconnection
        ButtonResumed,      // was suspended: connected again, sync queued
        ButtonNoDevice,     // nothing attached
        ButtonOpening,      // the one amplifier is being opened
        ButtonOpenRefused,  // the one amplifier is listed but may not be opened
        ButtonChooseDevice, // several attached: the user picks one
    };

    enum ChoiceResult {
        ChoiceGone,    // the index is no longer listed: nothing done
        ChoiceOpening, // being opened
        ChoiceRefused, // listed, but may not be opened
    };

    enum ConnectResult {
        ConnectIgnored, // not the current link's, or that link was taken already
        ConnectNoSync,  // connected during a firmware upgrade: no sync
        ConnectSynced,  // connected and a connection sync queued
    };

    enum LinkLostResult {
        LinkLostOld,   // a newer link is open already: nothing changed
        LinkLostQuiet, // disconnected; the window was not connected
        LinkLostTell,  // disconnected; show "USB disconnected"
    };

    struct EventResult {
        bool tellLinkLost = false;     // show "USB disconnected"
        bool disconnected = false;     // the window left the connected state
        bool syncDone = false;         // refresh everything
        bool upgradeAnswer = false;    // hand the event to the upgrade dialog
        bool factoryResetDone = false; // the amplifier acknowledged the reset
        int percent = -1;              // progress to show, 0..100; -1 none
        bool progressDone = false;     // hide the progress panel
        bool sourceChanged = false;    // redraw the main-source selector
    };

    explicit ConnectionCore(COMThread *worker);

    COMThread *worker() const { return mWorker; }

    ButtonResult connectButton(bool messageShowing);
    // The device list's choice: opens exactly the entry `index`.
    ChoiceResult openChosen(int index);
    // The transport announced an open link. Announcements arrive late and
    // repeat: only the current link's is taken, and only once. On
    // ConnectSynced the window shows progress.
    ConnectResult onUsbConnect();
    // A failed write or read on link `link` (gMac.linkId once the loss was
    // counted). Signals arrive late: a loss reported after the transport has
    // opened a newer link must not send that link back to searching.
    LinkLostResult onLinkLost(quint32 link);
    EventResult onWorkerEvent(WorkerEvent type, quint16 frameType, quint16 dataType,
                              quint16 channelId);

    // Called each time the window's thread has handled its events: an edit
    // of the working set made meanwhile ends the worker's idle pause, so the
    // compare pass sends it now rather than after the pause. Sends nothing.
    void lookForEdits();

    void setConnected();
    void setDisconnected();
    // Marks the start of a transfer whose frames are queued already: the
    // worker reports progress against the current queue length.
    // Returns true when the queued list already ran out before the display
    // started: the worker then reports no more progress, so the caller ends it.
    bool beginTransfer();

    // Preset-group recall and store; false (nothing queued) without a link.
    bool callGroup(int group);
    bool saveGroup(int group);

    // Share of a transfer done, truncated and kept within 0..100.
    static int progressPercent(int total, int left);

private:
    void clearLinkFlags();

    COMThread *mWorker;
    // The link whose announcement was taken last; -1 none yet.
    qint64 mTakenLink = -1;
};
