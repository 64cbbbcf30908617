/*
 * Turns link events from the window, the transport and the worker into changes of gMac's link
 * flags, and into result codes the window acts on. usbConnected, syncDone, transferring and
 * autoConnectOff are the shared state: setConnected and clearLinkFlags write the first three, and
 * autoConnectOff decides whether the transport's search may reopen a device by itself. Link ids
 * reported by the transport are compared with gMac.linkId, so late reports about a replaced link
 * change nothing. Frames are only queued through the command builders; sending them is left to the
 * worker.
 */
#include "device/link/ConnectionCore.h"
#include "device/link/COMThread.h"
#include "device/link/CommandBuilders.h"
#include "device/link/FrameCodec.h"
#include "device/link/USBThread.h"
#include <QDebug>
#include <mutex>

ConnectionCore::ConnectionCore(COMThread *worker) : mWorker(worker) {}

void ConnectionCore::setConnected() { gMac.usbConnected = 1; }

void ConnectionCore::lookForEdits()
{
    // Edits go out only from the compare pass of a synced link.
    if (!gMac.usbConnected || !gMac.syncDone || gMac.iapMode || gMac.factoryResetPending)
        return;
    // Only a real difference wakes the worker, so an idle link with no edits keeps its pause.
    if (workSetDiffers())
        mWorker->wakeForEdit();
}

void ConnectionCore::setDisconnected()
{
    mWorker->setUsbSearching();
    clearLinkFlags();
}

void ConnectionCore::clearLinkFlags()
{
    gMac.transferring = 0;
    gMac.usbConnected = 0;
    gMac.syncDone = 0;
}

bool ConnectionCore::beginTransfer()
{
    // transferring is set without the lock, and only with a link. The total is the queue length at
    // this moment, so frames queued after this call are not counted.
    if (gMac.usbConnected)
        gMac.transferring = 1;
    std::lock_guard<std::recursive_mutex> lock(gMac.macMutex);
    gMac.transferTotal = gMac.sendQueue.size();
    // The worker drops a frame before it looks at transferring, so an empty
    // queue here means its last progress report was skipped.
    if (gMac.transferTotal == 0 && gMac.usbConnected) {
        gMac.transferring = 0;
        return true;
    }
    return false;
}

ConnectionCore::ButtonResult ConnectionCore::connectButton(bool messageShowing)
{
    if (messageShowing)
        return ButtonIgnored;
    if (gMac.usbConnected) {
        // autoConnectOff = 1 keeps the search from reopening the device the user has just dropped.
        gMac.autoConnectOff = 1;
        setDisconnected();
        return ButtonSuspended;
    }
    // A suspended link resumes without reopening the device: reading is switched back on and a
    // fresh connection sync is queued.
    if (gMac.autoConnectOff) {
        mWorker->setUsbReading();
        gMac.autoConnectOff = 0;
        setConnected();
        syncInitList();
        return ButtonResumed;
    }
    // Neither connected nor suspended: the attached count picks the result. For example, 0 gives
    // ButtonNoDevice, 1 is opened directly, and 2 or more go to the user's choice.
    const int count = mWorker->transport()->deviceCount();
    if (count <= 0)
        return ButtonNoDevice;
    // A listed amplifier that does not open is one the user may not open
    // (no permission yet); the search keeps trying it.
    if (count == 1)
        return mWorker->requestOpenUsb() ? ButtonOpening : ButtonOpenRefused;
    return ButtonChooseDevice;
}

ConnectionCore::ChoiceResult ConnectionCore::openChosen(int index)
{
    USBThread *usb = mWorker->transport();
    UsbDevEntry entry;
    // The list may have changed since the user saw it, so the index is checked against the current
    // count and entry.
    if (index < 0 || index >= usb->deviceCount() || !usb->deviceEntry(index, &entry))
        return ChoiceGone;
    qDebug() << "USB选择连接 curPath：" << entry.path;
    // Chosen and opened in one step: the automatic search cannot set the
    // index back to its own first device in between.
    return usb->openDevice(index) ? ChoiceOpening : ChoiceRefused;
}

ConnectionCore::ConnectResult ConnectionCore::onUsbConnect()
{
    const quint32 link = mWorker->transport()->announcedLink();
    const quint32 current = gMac.linkId.load();
    // Two cases are ignored: an announcement for a link other than gMac.linkId, and a repeat for
    // the link already taken. mTakenLink starts at -1, so the first link is never mistaken for a
    // repeat.
    if (link != current || qint64(link) == mTakenLink) {
        qDebug() << "USB link" << link << "announced, link" << current << "current: ignored";
        return ConnectIgnored;
    }
    mTakenLink = link;
    setConnected();
    // During a firmware upgrade the queue holds the upgrade frames, and syncInitList would empty
    // it, so no sync is queued.
    if (gMac.iapMode)
        return ConnectNoSync;
    syncInitList();
    return ConnectSynced;
}

ConnectionCore::LinkLostResult ConnectionCore::onLinkLost(quint32 link)
{
    if (!mWorker->setUsbSearchingOnLink(link)) {
        qDebug() << "USB link" << link << "lost, link" << gMac.linkId.load() << "open since";
        return LinkLostOld;
    }
    const bool tell = gMac.usbConnected != 0;
    clearLinkFlags();
    // Unlike the button's suspend, a lost link leaves automatic reconnection on.
    gMac.autoConnectOff = 0;
    return tell ? LinkLostTell : LinkLostQuiet;
}

int ConnectionCore::progressPercent(int total, int left)
{
    if (total <= 0)
        return 0;
    // Example: total 40 and left 10 give 75. A left larger than total gives a negative value,
    // which is clamped to 0.
    const int percent = int(double(total - left) / double(total) * 100.0);
    return qBound(0, percent, 100);
}

ConnectionCore::EventResult ConnectionCore::onWorkerEvent(WorkerEvent type, quint16 frameType,
                                                          quint16 dataType, quint16 channelId)
{
    EventResult r;
    switch (type) {
    case WorkerEvent::CommFailure: {
        qDebug() << "2：通信失败";
        if (gMac.iapMode)
            break;
        // The failure belongs to the link its frame went out on; one that a
        // newer link has replaced since changes nothing.
        const qint64 failed = mWorker->failureLink();
        const bool tell = gMac.usbConnected != 0;
        const quint8 autoOff = gMac.autoConnectOff;
        // Before the transport searches, so that it opens nothing by itself.
        gMac.autoConnectOff = 1;
        bool current = true;
        // A negative failureLink means no link is recorded for the failure, so the search starts
        // unconditionally.
        if (failed < 0)
            mWorker->setUsbSearching();
        else
            current = mWorker->setUsbSearchingOnLink(quint32(failed));
        // The failure was on an older link: the saved autoConnectOff is put back and the newer
        // link stays as it is.
        if (!current) {
            gMac.autoConnectOff = autoOff;
            qDebug() << "USB link" << failed << "failed, link" << gMac.linkId.load()
                     << "open since";
            break;
        }
        // For the current link autoConnectOff stays 1, so after a communication failure the device
        // is not reopened automatically.
        clearLinkFlags();
        r.tellLinkLost = tell;
        r.disconnected = true;
        break;
    }
    case WorkerEvent::Connected: setConnected(); break;
    case WorkerEvent::SyncDone: {
        qDebug() << "数据同步完成!";
        gMac.transferring = 0;
        std::lock_guard<std::recursive_mutex> lock(gMac.macMutex);
        // dataEncrypted is 1 for any value of the first output's EncMarker parameter other than
        // 0x20. It is read under gMac.macMutex like the other working-set accesses here.
        gMac.dataEncrypted = gMac.workSet.output[0].param[OutParam::EncMarker] != 0x20 ? 1 : 0;
        r.syncDone = true;
        break;
    }
    case WorkerEvent::Answer:
        // The end acknowledgement clears iapMode, so the end channels are checked as well; this
        // way the final answer of either upgrade still reaches the dialog.
        r.upgradeAnswer = gMac.iapMode || channelId == IAP_END || channelId == DSP_IAP_END;
        r.factoryResetDone = dataType == SYSTEM_TYPE && frameType == FRAME_ACK
            && channelId == RESTORE_FACTORY_DEVICE;
        break;
    case WorkerEvent::Progress:
        // frameType 0 marks the end of the transfer; any other value asks for the share done of
        // the current total.
        if (frameType == 0) {
            r.percent = 100;
            r.progressDone = true;
            gMac.transferring = 0;
        } else {
            // The DSP stage of an upgrade sets the total on the transport thread.
            std::lock_guard<std::recursive_mutex> lock(gMac.macMutex);
            // A zero total means no transfer was counted, so percent stays -1 and nothing is
            // shown.
            if (gMac.transferTotal != 0)
                r.percent = progressPercent(gMac.transferTotal, gMac.sendQueue.size());
        }
        break;
    case WorkerEvent::SourceChanged: {
        std::lock_guard<std::recursive_mutex> lock(gMac.macMutex);
        // Only a real change sets sourceChanged, so repeated polls of the same source cause no
        // redraw.
        if (gMac.workSet.mainSourceRec[0] != quint8(gMac.polledSource)) {
            gMac.workSet.mainSourceRec[0] = quint8(gMac.polledSource);
            r.sourceChanged = true;
        }
        break;
    }
    case WorkerEvent::VersionRejected:
        qDebug() << "5：固件版本不对通信失败";
        // autoConnectOff = 1 stops the search from reopening the device whose version was refused.
        gMac.autoConnectOff = 1;
        setDisconnected();
        r.disconnected = true;
        r.tellLinkLost = true;
        break;
    default: break;
    }
    return r;
}

bool ConnectionCore::callGroup(int group)
{
    qDebug() << "音效调用:" << group;
    if (!gMac.usbConnected)
        return false;
    // curGroup is set before the recall is queued; saveGroup leaves it unchanged.
    gMac.curGroup = group;
    sendCallEff(group);
    return true;
}

bool ConnectionCore::saveGroup(int group)
{
    qDebug() << "音效调用:" << group;
    if (!gMac.usbConnected)
        return false;
    sendSaveEff(group);
    return true;
}
