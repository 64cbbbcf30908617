#include "device/link/USBThread.h"
#include "device/link/CommandBuilders.h"
#include "device/link/FrameCodec.h"
#include "device/link/LinkWake.h"
#include <algorithm>
#include <chrono>
#include <QDebug>
#include <cstring>
#include <cwchar>
#include <iterator>

namespace {

using HandleLock = std::lock_guard<std::mutex>;

// Longest pause of the read loop while nothing is awaited.
constexpr int kIdleWaitMs = 100;

void copyWide(wchar_t *dst, const wchar_t *src)
{
    dst[0] = L'\0';
    if (!src)
        return;
    std::wcsncpy(dst, src, 255);
    dst[255] = L'\0';
}

QString wideText(const wchar_t *s) { return QString::fromWCharArray(s); }

void logEntry(int index, const UsbDevEntry &e)
{
    qDebug() << index << "==========================:->";
    qDebug() << "path path:" << e.path;
    qDebug() << "path VID:" << Qt::hex << e.vendorId;
    qDebug() << "path PID:" << Qt::hex << e.productId;
    qDebug() << "path serial_number:" << wideText(e.serialNumber);
    qDebug() << "path release_number:" << Qt::hex << e.releaseNumber;
    qDebug() << "path manufacturer_string:" << wideText(e.manufacturer);
    qDebug() << "path product_string:" << wideText(e.product);
    qDebug() << "path usage_page:" << Qt::hex << e.usagePage;
    qDebug() << "path usage:" << Qt::hex << e.usage;
    qDebug() << "path interface_number:" << e.interfaceNumber;
    qDebug() << "==========================:<-";
}

} // namespace

USBThread::USBThread(QObject *parent) : QThread(parent)
{
    if (hid_init() == 0)
        qDebug() << "USBThread hid_init success!";
    else
        qDebug() << "USBThread hid_init fail!";
    {
        HandleLock lock(handleMutex);
        usbDevCount = 0;
        usbDevIndex = 0;
    }
    check_usb();
    enumClock.start();
    lastEnumMs = enumClock.elapsed();
}

USBThread::~USBThread()
{
    stopUsbThread();
    wait();
    (void)runEnded.load(std::memory_order_acquire);
    HandleLock lock(handleMutex);
    dropHandleLocked();
}

void USBThread::dropHandleLocked()
{
    if (usbthread_handle) {
        hid_close(usbthread_handle);
        usbthread_handle = nullptr;
    }
}

USBThread::WriteTurn::WriteTurn(USBThread *thread) : t(thread)
{
    std::lock_guard<std::mutex> lock(t->turnMutex);
    ++t->writers;
}

USBThread::WriteTurn::~WriteTurn()
{
    {
        std::lock_guard<std::mutex> lock(t->turnMutex);
        --t->writers;
        ++t->writesDone;
    }
    t->turnCv.notify_all();
}

void USBThread::waitForWrite(int ms, quint64 seen)
{
    std::unique_lock<std::mutex> lock(turnMutex);
    turnCv.wait_for(lock, std::chrono::milliseconds(ms),
                    [&] { return writesDone != seen || quitFlag.load(); });
}

void USBThread::waitWhileWriting()
{
    std::unique_lock<std::mutex> lock(turnMutex);
    turnCv.wait_for(lock, std::chrono::milliseconds(50), [&] { return writers == 0; });
}

void USBThread::backOff()
{
    const int ms = qMin(ReadTimeoutMs << qMin(readFailures, 5), int(BackoffMaxMs));
    ++readFailures;
    const quint32 link = gMac.linkId.load();
    LinkWake::waitUntil(LinkWake::Clock::now() + std::chrono::milliseconds(ms),
                        [&] { return quitFlag.load() || gMac.linkId.load() != link; });
}

void USBThread::run()
{
    quint8 report[ReportSize];
    while (!quitFlag) {
        const int state = linkState;
        if (state == Reading) {
            waitWhileWriting();
            quint64 writesSeen = 0;
            {
                std::lock_guard<std::mutex> lock(turnMutex);
                writesSeen = writesDone;
            }
            int n = 0;
            bool haveHandle = false;
            bool newLink = false;
            quint32 readLink = 0;
            {
                HandleLock lock(handleMutex);
                readLink = gMac.linkId.load();
                // Taken with the handle, so no report of a new link is fed on
                // top of what the one before left behind.
                newLink = rxResetPending.exchange(false);
                if (usbthread_handle) {
                    haveHandle = true;
                    n = hid_read_timeout(usbthread_handle, readBuf, ReportSize, ReadTimeoutMs);
                    if (n >= ReportSize)
                        std::memcpy(report, readBuf, ReportSize);
                }
            }
            if (newLink)
                resetReceiver();
            if (!haveHandle) {
                // Logged once per loss; the handle comes back with the next open.
                if (!missingHandleLogged)
                    qDebug() << "USB hid_read_timeout usbthread_handle == nullptr";
                missingHandleLogged = true;
                backOff();
                continue;
            }
            missingHandleLogged = false;
            if (n < 0) {
                // The amplifier is gone but no write has failed yet.
                backOff();
                continue;
            }
            readFailures = 0;
            if (n < ReportSize) {
                // Nothing (or a short report): read again right after the next
                // write, or after the usual pause. The amplifier only answers,
                // so while the last frame is answered and none is half read the
                // pause may be long: a write still ends it at once.
                const bool awaited = !gMac.frameReceived.load() || gMac.rxInFrame;
                waitForWrite(awaited ? int(ReadTimeoutMs) : kIdleWaitMs, writesSeen);
                continue;
            }
            const quint64 answersBefore = answersReceived();
            gMac.rxBusy = 1;
            for (quint8 b : report)
                parseRxByte(b);
            // A frame that goes on in the next report (an answer's copy, say)
            // keeps the worker waiting until it is complete.
            gMac.rxBusy = gMac.rxInFrame ? 1 : 0;
            LinkWake::notify();
            QString wholePath;
            if (takeFinishedWholeRead(&wholePath))
                emit wholeReadFinished(wholePath);
            // Only while the link the report came from is still the current one.
            if (!gMac.usbConnected && !gMac.autoConnectOff && noteAnnouncement(readLink))
                emit usb_connect(QString());
            // The worker sends its next frame right after an answer; a read
            // started now would keep the handle from it for a whole time-out.
            // With the answer whole nothing comes before that write (the
            // amplifier only answers), so the wait is as long as at idle.
            if (answersReceived() != answersBefore) {
                const bool awaited = !gMac.frameReceived.load() || gMac.rxInFrame;
                waitForWrite(awaited ? int(ReadTimeoutMs) : kIdleWaitMs, writesSeen);
            }
        } else if (state == Searching) {
            readFailures = 0;
            const qint64 now = enumClock.elapsed();
            if (now - lastEnumMs < EnumIntervalMs) {
                msleep(50);
                continue;
            }
            lastEnumMs = now;
            if (gMac.autoConnectOff)
                continue;
            // The first device found is taken.
            if (check_usb())
                openEntry(OpenBySearch, 0);
        } else {
            msleep(50);
        }
    }
    qDebug() << "USB quit";
    runEnded.store(true, std::memory_order_release);
}

bool USBThread::check_usb()
{
    hid_device_info *list = hid_enumerate(VendorId, ProductId);
    UsbDevEntry found[MaxDevices];
    std::memset(found, 0, sizeof found);
    int count = 0;
    for (hid_device_info *p = list; p && count < MaxDevices; p = p->next) {
        // The list comes from outside; take only what was asked for.
        if (p->vendor_id != VendorId || p->product_id != ProductId)
            continue;
        UsbDevEntry &e = found[count];
        if (p->path) {
            std::strncpy(e.path, p->path, 255);
            e.path[255] = '\0';
        }
        e.vendorId = p->vendor_id;
        e.productId = p->product_id;
        copyWide(e.serialNumber, p->serial_number);
        e.releaseNumber = p->release_number;
        copyWide(e.manufacturer, p->manufacturer_string);
        copyWide(e.product, p->product_string);
        e.usagePage = p->usage_page;
        e.usage = p->usage;
        e.interfaceNumber = p->interface_number;
        ++count;
    }
    if (list)
        hid_free_enumeration(list);
    bool changed = false;
    {
        HandleLock lock(handleMutex);
        std::memcpy(usbDevTable, found, sizeof found);
        usbDevCount = count;
        if (count <= 1)
            usbDevIndex = 0;
        // The search looks every 200 ms; the log shows the list when it changes.
        changed = count != loggedCount || std::memcmp(loggedTable, found, sizeof found) != 0;
        if (changed) {
            std::memcpy(loggedTable, found, sizeof found);
            loggedCount = count;
            std::fill(std::begin(refusalLogged), std::end(refusalLogged), false);
        }
    }
    if (changed)
        for (int i = 0; i < count; ++i)
            logEntry(i, found[i]);
    return count > 0;
}

bool USBThread::openEntry(OpenBy by, int chosen)
{
    const bool announce = by != OpenQuiet;
    const char *who = announce ? "open_usb" : "openUsbWithSignals";
    QByteArray path;
    bool ok = false;
    bool logIt = true;
    {
        HandleLock lock(handleMutex);
        // The search decided to open before it enumerated; a link opened
        // meanwhile (the user's choice) or a suspension since wins.
        if (by == OpenBySearch && (linkState != Searching || gMac.autoConnectOff))
            return false;
        if (chosen >= 0)
            usbDevIndex = chosen;
        const int index = usbDevIndex;
        const bool listed = index >= 0 && index < usbDevCount;
        if (listed)
            path = QByteArray(usbDevTable[index].path);
        hid_device *h = path.isEmpty() ? nullptr : hid_open_path(path.constData());
        // Whatever was queued or is awaited belongs to the link being
        // replaced. Counted with the handle change, under the same lock, so
        // a link number always names one handle; a failed open that replaced
        // nothing changes no link.
        if (usbthread_handle || h)
            markLinkChanged();
        // The handle being replaced is closed, never just forgotten.
        dropHandleLocked();
        usbthread_handle = h;
        ok = h != nullptr;
        // A link lost in mid-answer leaves half a frame in the receiver.
        if (ok)
            rxResetPending = true;
        if (ok && announce)
            lastAnnounced = gMac.linkId.load();
        linkState = ok ? Reading : Searching;
        if (listed) {
            // A listed device that refuses is tried again every 200 ms.
            logIt = ok || !refusalLogged[index];
            refusalLogged[index] = !ok;
        }
    }
    if (logIt)
        qDebug() << (QString(who) + " curPath:") << path;
    if (!ok) {
        if (!logIt)
            return false;
        if (announce)
            qDebug() << "open_usb 打开USB失败:" << path;
        else
            qDebug() << "openUsbWithSignals 打开USB失败!";
        return false;
    }
    qDebug() << (announce ? "open_usb USB设备打开成功!" : "openUsbWithSignals USB设备打开成功!");
    if (announce)
        emit usb_connect(QString());
    return true;
}

bool USBThread::open_usb() { return openEntry(OpenAsked, -1); }

bool USBThread::openUsbWithSignals() { return openEntry(OpenQuiet, -1); }

bool USBThread::openDevice(int index) { return openEntry(OpenAsked, index); }

bool USBThread::noteAnnouncement(quint32 link)
{
    HandleLock lock(handleMutex);
    if (gMac.linkId.load() != link)
        return false;
    lastAnnounced = link;
    return true;
}

bool USBThread::sendDataWithSignals(const QByteArray &bytes)
{
    int result = -1;
    bool raiseError = false;
    quint32 link = 0;
    {
        HandleLock lock(handleMutex);
        writeReport[0] = reportId;
        std::memset(writeReport + 1, 0, ReportSize);
        std::memcpy(writeReport + 1, bytes.constData(),
                    size_t(qMin(int(bytes.size()), int(ReportSize))));
        const bool hadHandle = usbthread_handle != nullptr;
        if (hadHandle)
            result = hid_write(usbthread_handle, writeReport, ReportSize + 1);
        else
            qDebug() << "USBThread sendDataWithSignals nullptr";
        if (result >= 0)
            return true;
        const bool linkWasUp = hadHandle || linkState == Reading;
        dropHandleLocked();
        qDebug() << "发送失败:" << result;
        if (hadHandle)
            markLinkChanged();
        link = gMac.linkId.load();
        if (!gMac.iapMode) {
            linkState = Searching;
            // Reported once when the link goes down, not again for every
            // write that finds it already down.
            raiseError = linkWasUp;
        }
    }
    if (raiseError)
        emit usb_send_error(link);
    return false;
}

void USBThread::setUsbReading()
{
    {
        // Answers that came while the link was suspended belong to frames of
        // before; they must not be taken for answers to the next ones.
        HandleLock lock(handleMutex);
        int drained = 0;
        if (usbthread_handle) {
            quint8 junk[ReportSize];
            while (drained < 4096 && hid_read_timeout(usbthread_handle, junk, ReportSize, 0) > 0)
                ++drained;
        }
        if (drained > 0)
            qDebug() << "setUsbReading drained reports:" << drained;
        // What was drained may have left half a frame behind.
        rxResetPending = true;
        markLinkChanged();
        linkState = Reading;
    }
}

void USBThread::setUsbSearching() { linkState = Searching; }

bool USBThread::setUsbSearchingOnLink(quint32 link)
{
    // Under the handle lock, so no open can slip in between the test and
    // the change.
    HandleLock lock(handleMutex);
    if (gMac.linkId.load() != link)
        return false;
    linkState = Searching;
    return true;
}

void USBThread::stopUsbThread()
{
    quitFlag = 1;
    LinkWake::notify();
    turnCv.notify_all();
}

void USBThread::close_usb()
{
    HandleLock lock(handleMutex);
    linkState = Searching;
    if (usbthread_handle) {
        qDebug() << "USBThread close_usb";
        dropHandleLocked();
    } else {
        qDebug() << "close_usb 关闭句柄为空！";
    }
}

void USBThread::sendLedPoll()
{
    if (gMac.usbConnected)
        return;
    QByteArray frame = packLedPoll();
    frame.append(ReportSize - qMin(int(frame.size()), int(ReportSize)), '\0');
    sendDataWithSignals(frame);
}

namespace {
// A report that does not start a frame cannot be told apart from the middle of
// a password-carrying record, so its bytes are never shown.
QString reportText(const quint8 *report)
{
    static const quint8 start[4] = {0x13, 0x13, 0x13, 0xEE};
    if (std::memcmp(report, start, 4) == 0)
        return hexString(QString(), report, USBThread::ReportSize);
    QString s;
    for (int i = 0; i < USBThread::ReportSize; ++i)
        s += QLatin1String("** ");
    return s;
}
} // namespace

QString USBThread::readBufferText()
{
    HandleLock lock(handleMutex);
    return reportText(readBuf);
}

QString USBThread::writeBufferText()
{
    HandleLock lock(handleMutex);
    return reportText(writeReport + 1);
}

int USBThread::deviceCount()
{
    HandleLock lock(handleMutex);
    return usbDevCount;
}

bool USBThread::deviceEntry(int index, UsbDevEntry *out)
{
    HandleLock lock(handleMutex);
    if (index < 0 || index >= usbDevCount || !out)
        return false;
    *out = usbDevTable[index];
    return true;
}

void USBThread::selectDevice(int index)
{
    HandleLock lock(handleMutex);
    usbDevIndex = index;
}

bool USBThread::hasHandle()
{
    HandleLock lock(handleMutex);
    return usbthread_handle != nullptr;
}
