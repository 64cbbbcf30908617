// The link when the amplifier misbehaves: silence, rejected firmware, a
// source change on the amplifier, unplugging, broken answers, failing opens
// and writes.
#include "HidEmu.h"
#include "LinkCheck.h"
#include "LinkController.h"
#include "device/link/CommandBuilders.h"
#include "device/link/FrameCodec.h"
#include "device/edits/SystemRecordEdits.h"
#include "device/link/LinkReset.h"
#include "device/link/LinkStatus.h"
#include "device/model/ModelAccess.h"
#include "LinkTiming.h"
#include "kit/Frames.h"
#include <QElapsedTimer>
#include <QThread>
#include <QtTest>
#include <cstring>
#include <mutex>

namespace {

int nonPollFrames()
{
    int n = 0;
    for (const EmuFrame &f : hidemu::frames())
        n += !kit::isStatusPoll(f);
    return n;
}

QString diffAll(int amp = 0)
{
    MacData work, image;
    withModel([&](MacModel &m) {
        work = m.workSet;
        image = m.devImage;
    });
    QString d = diffAmplifier(hidemu::memory(amp), work);
    if (!d.isEmpty())
        return "amplifier/working set: " + d;
    d = diffSets(work, image);
    return d.isEmpty() ? d : "working set/device image: " + d;
}

// The frames the amplifier got through its n-th open.
std::vector<EmuFrame> framesOnLink(int link)
{
    std::vector<EmuFrame> out;
    for (const EmuFrame &f : hidemu::frames())
        if (f.link == link)
            out.push_back(f);
    return out;
}

// Frames after the factory-reset write, or none if it was never received.
std::vector<EmuFrame> framesAfterReset()
{
    const std::vector<EmuFrame> all = hidemu::frames();
    std::vector<EmuFrame> out;
    bool seen = false;
    for (const EmuFrame &f : all) {
        if (seen)
            out.push_back(f);
        seen = seen || (f.frameType == FRAME_WRITE && f.channelId == RESTORE_FACTORY_DEVICE);
    }
    return out;
}

bool anyWrite(const std::vector<EmuFrame> &frames)
{
    for (const EmuFrame &f : frames)
        if (f.frameType == FRAME_WRITE) {
            qWarning("write after the reset: type %d record %d item %d", f.dataType, f.channelId,
                     f.dataId);
            return true;
        }
    return false;
}

// Waits without handling any event, as a window busy with something else.
bool busyUntil(const std::function<bool()> &pred, int timeoutMs)
{
    QElapsedTimer t;
    t.start();
    while (!pred()) {
        if (t.elapsed() > timeoutMs)
            return pred();
        QThread::msleep(2);
    }
    return true;
}

// A new link starts with its connection sync, whole and with nothing between.
bool syncComesFirst(const std::vector<EmuFrame> &f)
{
    if (f.size() < 33 || f[0].dataType != SYSTEM_TYPE || f[0].channelId != SOFTWARE_VERSION)
        return false;
    for (size_t k = 0; k < 33; ++k)
        if (f[k].frameType != FRAME_READ || kit::isStatusPoll(f[k]))
            return false;
    return true;
}

// What the amplifier's main-source record holds before its factory reset.
void setPreResetSource()
{
    hidemu::editMemory([](EmuMemory &m) {
        const uint8_t rec[8] = {4, 99, 7, 0, 0, 0, 0, 0};
        std::memcpy(m.system[2], rec, 8);
    });
}

void expectFactorySource()
{
    const uint8_t factory[8] = {1, 46, 0, 0, 0, 0, 0, 0};
    QVERIFY(std::memcmp(hidemu::memory().system[2], factory, 8) == 0);
}

void editOutputVolume(int ch)
{
    withModel([ch](MacModel &m) {
        OutputChannel &o = m.workSet.output[ch];
        o.setU16(OutParam::Volume, quint16(o.u16(OutParam::Volume) ^ 0x3C));
    });
}

// Debug lines written from any thread while it lives.
class LogCapture {
public:
    LogCapture()
    {
        std::lock_guard<std::mutex> lock(mutex());
        lines().clear();
        previous() = qInstallMessageHandler(&LogCapture::handle);
    }
    ~LogCapture() { qInstallMessageHandler(previous()); }

    int count(const QString &part) const
    {
        std::lock_guard<std::mutex> lock(mutex());
        int n = 0;
        for (const QString &l : lines())
            n += l.contains(part);
        return n;
    }
    int total() const
    {
        std::lock_guard<std::mutex> lock(mutex());
        return lines().size();
    }

private:
    static void handle(QtMsgType, const QMessageLogContext &, const QString &msg)
    {
        std::lock_guard<std::mutex> lock(mutex());
        lines().append(msg);
    }
    static std::mutex &mutex()
    {
        static std::mutex m;
        return m;
    }
    static QStringList &lines()
    {
        static QStringList l;
        return l;
    }
    static QtMessageHandler &previous()
    {
        static QtMessageHandler h = nullptr;
        return h;
    }
};

} // namespace

class TestLinkFaults : public QObject {
    Q_OBJECT

    LinkController *ctl = nullptr;

    bool waitFor(const std::function<bool()> &pred, int ms)
    {
        return LinkController::waitUntil(pred, ms);
    }
    bool connectAndSync(int timeoutMs = linktime::syncMs)
    {
        ctl->start();
        return waitFor([this] { return ctl->count(WorkerEvent::SyncDone) >= 1; }, timeoutMs);
    }
    void expectInStep(int amp = 0)
    {
        QString d;
        QVERIFY2(waitFor(
                     [&] {
                         d = diffAll(amp);
                         return d.isEmpty();
                     },
                     linktime::inStepMs),
                 qPrintable(d));
    }

private slots:
    void init()
    {
        hidemu::reset();
        resetMacModel();
        ctl = new LinkController;
    }

    void cleanup()
    {
        delete ctl;
        ctl = nullptr;
        checkEmulatorClean();
    }

    // Three sends, event 0 once, the frame still at the head; then the user
    // reconnects and a new sync brings everything back in step.
    void threeUnansweredSends()
    {
        hidemu::setLatencyMs(1);
        QVERIFY(connectAndSync());
        hidemu::setAnswerFilter([](const EmuFrame &f) { return f.frameType != FRAME_WRITE; });
        ctl->clearLog();
        editOutputVolume(4);

        QVERIFY(
            waitFor([&] { return ctl->count(WorkerEvent::CommFailure) >= 1; }, linktime::failedMs));
        QTest::qWait(linktime::quietMs(3));
        QCOMPARE(ctl->count(WorkerEvent::CommFailure), 1);
        QCOMPARE(ctl->count(WorkerEvent::Answer), 0);
        int writes = 0;
        for (const EmuFrame &f : hidemu::frames())
            if (f.frameType == FRAME_WRITE) {
                ++writes;
                QCOMPARE(int(f.channelId), 4);
                QCOMPARE(int(f.dataId), 31);
            }
        QCOMPARE(writes, 3);
        QByteArray head;
        QVERIFY(peekSendHead(&head, nullptr));
        QCOMPARE(quint8(head[4]), quint8(FRAME_WRITE));
        QCOMPARE(quint8(head[7]), quint8(OUTPUT_TYPE));
        QCOMPARE(quint8(head[8]), quint8(4));
        QCOMPARE(quint8(head[9]), quint8(31));
        QCOMPARE(int(gMac.usbConnected), 0);
        QCOMPARE(int(gMac.autoConnectOff), 1);
        // Suspended: nothing more goes out.
        const size_t count = hidemu::frames().size();
        QTest::qWait(linktime::quietMs(3));
        QCOMPARE(hidemu::frames().size(), count);

        hidemu::setAnswerFilter(nullptr);
        ctl->connectButton();
        QVERIFY(
            waitFor([&] { return ctl->count(WorkerEvent::SyncDone) >= 1; }, linktime::failedMs));
        QCOMPARE(hidemu::stats().opens, 1); // the suspended handle was read again
        expectInStep();
    }

    void rejectedVersion_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<int>("variant");
        QTest::newRow("own family") << "KEVU-EV1.00" << true << 0;
        QTest::newRow("second variant") << "KEVU-DV2.10" << true << 1;
        QTest::newRow("foreign tag") << "KEVU-XV1.00" << false << 0;
        QTest::newRow("six characters") << "KEVU-E" << false << 0;
    }

    void rejectedVersion()
    {
        QFETCH(QString, version);
        QFETCH(bool, accepted);
        QFETCH(int, variant);
        hidemu::setVersionText(version.toStdString());
        hidemu::setLatencyMs(1);
        ctl->start();
        if (accepted) {
            QVERIFY(
                waitFor([&] { return ctl->count(WorkerEvent::SyncDone) >= 1; }, linktime::syncMs));
            QCOMPARE(ctl->count(WorkerEvent::VersionRejected), 0);
            QCOMPARE(int(gMac.deviceVariant), variant);
            return;
        }
        QVERIFY(waitFor([&] { return ctl->count(WorkerEvent::VersionRejected) >= 1; },
                        linktime::failMs));
        QCOMPARE(int(ctl->events[0].type), int(WorkerEvent::Answer));
        QCOMPARE(int(ctl->events[0].channelId), int(SOFTWARE_VERSION));
        QCOMPARE(int(ctl->events[1].type), int(WorkerEvent::VersionRejected));
        QTest::qWait(linktime::quietMs(3));
        QCOMPARE(ctl->count(WorkerEvent::SyncDone), 0);
        QCOMPARE(int(gMac.firmwareOk), 0);
        QCOMPARE(int(gMac.usbConnected), 0);
        QCOMPARE(int(gMac.autoConnectOff), 1);
        const size_t count = hidemu::frames().size();
        QVERIFY(count < 33);
        QTest::qWait(linktime::quietMs(4));
        QCOMPARE(hidemu::frames().size(), count);
    }

    void sourceChangeReportedOnce()
    {
        hidemu::setLatencyMs(1);
        QVERIFY(connectAndSync());
        // The first poll reports the amplifier's source against none yet.
        QVERIFY(
            waitFor([&] { return ctl->count(WorkerEvent::SourceChanged) >= 1; }, linktime::pollMs));
        ctl->clearLog();

        hidemu::setMainSource(3);
        QVERIFY(
            waitFor([&] { return ctl->count(WorkerEvent::SourceChanged) >= 1; }, linktime::pollMs));
        QTest::qWait(linktime::quietMs(5));
        QCOMPARE(ctl->count(WorkerEvent::SourceChanged), 1);
        for (const LinkController::Event &e : ctl->events)
            if (e.type == WorkerEvent::SourceChanged) {
                QCOMPARE(int(e.frameType), int(FRAME_DATA));
                QCOMPARE(int(e.dataType), int(SYSTEM_TYPE));
                QCOMPARE(int(e.channelId), int(LED_DATA));
            }
        QCOMPARE(mainSource(), 3);
        expectInStep();
    }

    void unplugDuringSync_data()
    {
        QTest::addColumn<bool>("writesFail");
        QTest::newRow("write fails at once") << true;
        QTest::newRow("removal noticed late") << false;
    }

    void unplugDuringSync()
    {
        QFETCH(bool, writesFail);
        hidemu::setLatencyMs(5);
        ctl->start();
        QVERIFY(waitFor([&] { return hidemu::frames().size() >= 10; }, linktime::failMs));
        hidemu::unplug(0, writesFail);

        if (writesFail) {
            // A failed write is reported once and the dead handle is closed.
            QVERIFY(waitFor([&] { return ctl->sendErrors >= 1; }, linktime::failMs));
            QTest::qWait(linktime::quietMs(6));
            QCOMPARE(ctl->sendErrors, 1);
            QCOMPARE(ctl->count(WorkerEvent::CommFailure), 0);
            QCOMPARE(hidemu::openHandleCount(), 0);
            hidemu::plug(0);
        } else {
            // Writes vanish: three sends, event 0, the frame stays queued.
            QVERIFY(waitFor([&] { return ctl->count(WorkerEvent::CommFailure) >= 1; },
                            linktime::failedMs));
            QCOMPARE(ctl->count(WorkerEvent::CommFailure), 1);
            QVERIFY(sendQueueLength() > 0);
            QCOMPARE(int(gMac.autoConnectOff), 1);
            hidemu::plug(0);
            // The user presses connect: the old handle is dead, the write
            // fails, the transport opens the amplifier again.
            ctl->connectButton();
        }
        QCOMPARE(ctl->count(WorkerEvent::SyncDone), 0);
        QVERIFY(waitFor([&] { return ctl->count(WorkerEvent::SyncDone) >= 1; }, linktime::syncMs));
        QCOMPARE(ctl->sendErrors, 1);
        QCOMPARE(hidemu::openHandleCount(), 1);
        QCOMPARE(hidemu::stats().opens, 2);
        expectInStep();
    }

    void answerFaults_data()
    {
        QTest::addColumn<int>("fault");
        QTest::addColumn<int>("frames");
        QTest::addColumn<QString>("version");
        QTest::newRow("bad checksum") << 0 << 34 << "KEVU-EV1.00";
        QTest::newRow("bad tail") << 1 << 34 << "KEVU-EV1.00";
        QTest::newRow("short report") << 2 << 34 << "KEVU-EV1.00";
        QTest::newRow("two silent sends") << 3 << 35 << "KEVU-EV1.00";
        QTest::newRow("error answer") << 4 << 33 << "";
        QTest::newRow("short answer") << 5 << 33 << "KEVU-EV1";
    }

    // The first frame of the sync (the version read) meets the fault.
    void answerFaults()
    {
        QFETCH(int, fault);
        QFETCH(int, frames);
        QFETCH(QString, version);
        switch (fault) {
        case 0: hidemu::badChecksumNext(1); break;
        case 1: hidemu::badTailNext(1); break;
        case 2: hidemu::shortReportNext(1); break;
        case 3: hidemu::silenceNext(2); break;
        case 4: hidemu::nakNext(1); break;
        default: hidemu::shortAnswerNext(1); break;
        }
        QVERIFY(connectAndSync(linktime::syncMs + linktime::pollMs));
        QCOMPARE(nonPollFrames(), frames);
        QCOMPARE(ctl->count(WorkerEvent::Answer), 33);
        QCOMPARE(ctl->count(WorkerEvent::CommFailure), 0);
        QCOMPARE(ctl->count(WorkerEvent::VersionRejected), 0);
        QCOMPARE(LinkStatus::firmwareVersionText(), version);
        expectInStep();
    }

    // The queue is emptied and refilled while the worker waits for its head;
    // the late answer removes nothing of the new list, whose identical first
    // frame is still sent.
    void refilledQueueKeepsItsHead()
    {
        hidemu::setLatencyMs(1);
        QVERIFY(connectAndSync());
        QTest::qWait(linktime::quietMs(2));
        auto isVersionRead = [](const EmuFrame &f) {
            return f.frameType == FRAME_READ && f.dataType == SYSTEM_TYPE
                && f.channelId == SOFTWARE_VERSION;
        };
        hidemu::setAnswerFilter([=](const EmuFrame &f) { return !isVersionRead(f); });
        ctl->clearLog();
        const size_t mark = hidemu::frames().size();
        auto versionReads = [&] {
            const std::vector<EmuFrame> all = hidemu::frames();
            int n = 0;
            for (size_t k = mark; k < all.size(); ++k)
                n += isVersionRead(all[k]);
            return n;
        };
        syncInitList();
        ctl->showProgress();
        QVERIFY(waitFor([&] { return versionReads() >= 1; }, linktime::pollMs));
        syncInitList();
        ctl->showProgress();
        hidemu::setAnswerFilter(nullptr);
        QVERIFY(
            waitFor([&] { return ctl->count(WorkerEvent::SyncDone) >= 1; }, linktime::failedMs));
        QCOMPARE(versionReads(), 3);
        const std::vector<EmuFrame> all = hidemu::frames();
        int sent = 0;
        for (size_t k = mark; k < all.size(); ++k)
            sent += !kit::isStatusPoll(all[k]);
        QCOMPARE(sent, 35); // the first head twice, then the whole new list
        expectInStep();
    }

    // The amplifier restarts after its reset answer and is back well before
    // an answer time-out: nothing of before reaches it, and the new link
    // starts with the sync.
    void factoryResetShortRestart()
    {
        hidemu::setLatencyMs(1);
        hidemu::setRestartMs(500);
        setPreResetSource();
        QVERIFY(connectAndSync());
        QTest::qWait(linktime::quietMs(2));
        ctl->clearLog();
        const int resetLink = hidemu::stats().opens;
        sendRestoreFactory();
        QVERIFY(waitFor([&] { return ctl->factoryResetConfirmed == 1; }, linktime::failMs));
        QVERIFY(waitFor([&] { return ctl->count(WorkerEvent::SyncDone) >= 1; }, linktime::syncMs));
        QTest::qWait(linktime::quietMs(4));
        QVERIFY(!anyWrite(framesAfterReset()));
        QVERIFY(hidemu::stats().opens > resetLink);
        QVERIFY(syncComesFirst(framesOnLink(hidemu::stats().opens)));
        QCOMPARE(ctl->count(WorkerEvent::CommFailure), 0);
        expectFactorySource();
        expectInStep();
    }

    // The amplifier keeps its link over the restart: the first status poll
    // reports the factory source, which must not turn the old rest of the
    // record into a write. The next sync makes the model follow the amplifier.
    void pollAfterResetSendsNothing()
    {
        hidemu::setLatencyMs(1);
        hidemu::setRestartDropsLink(false);
        hidemu::setRestartMs(20);
        setPreResetSource();
        QVERIFY(connectAndSync());
        QVERIFY(
            waitFor([&] { return ctl->count(WorkerEvent::SourceChanged) >= 1; }, linktime::pollMs));
        ctl->clearLog();
        sendRestoreFactory();
        QVERIFY(waitFor([&] { return ctl->factoryResetConfirmed == 1; }, linktime::failMs));
        QVERIFY(
            waitFor([&] { return ctl->count(WorkerEvent::SourceChanged) >= 1; }, linktime::pollMs));
        QTest::qWait(linktime::quietMs(4));
        QVERIFY(!anyWrite(framesAfterReset()));

        ctl->connectButton(); // the user reconnects
        ctl->connectButton();
        QVERIFY(
            waitFor([&] { return ctl->count(WorkerEvent::SyncDone) >= 1; }, linktime::failedMs));
        QTest::qWait(linktime::quietMs(4));
        QVERIFY(!anyWrite(framesAfterReset()));
        expectFactorySource();
        expectInStep();
    }

    void unplugReplugWithinTimeout_data()
    {
        QTest::addColumn<int>("lateByMs");
        QTest::newRow("window at once") << 0;
        QTest::newRow("window a few ms late") << 30;
    }

    // Unplugged while a status poll waits for its answer and back long before
    // the time-out: the poll is not repeated on the new link, which starts
    // with the sync. The repeat's failed write makes the transport open the
    // amplifier again at once; the window hears of the failure only after
    // that, and must leave the new link alone: one open, one sync.
    void unplugReplugWithinTimeout()
    {
        QFETCH(int, lateByMs);
        ctl->lateByMs = lateByMs;
        hidemu::setLatencyMs(1);
        QVERIFY(connectAndSync());
        QTest::qWait(linktime::quietMs(2));
        hidemu::setAnswerFilter([](const EmuFrame &f) { return !kit::isStatusPoll(f); });
        const size_t mark = hidemu::frames().size();
        QVERIFY(waitFor([&] { return hidemu::frames().size() > mark; }, linktime::pollMs));
        hidemu::unplug(0, true);
        QTest::qWait(linktime::quietMs(3));
        hidemu::plug(0);
        hidemu::setAnswerFilter(nullptr);
        // A slow sync, so an old poll repeated at the next time-out would land in it.
        hidemu::setLatencyMs(40);
        ctl->clearLog();
        QVERIFY(waitFor([&] { return ctl->count(WorkerEvent::SyncDone) >= 1; }, linktime::syncMs));
        QCOMPARE(ctl->sendErrors, 1);
        QCOMPARE(ctl->count(WorkerEvent::CommFailure), 0);
        QTest::qWait(linktime::answerMs + linktime::quietMs(4));
        QCOMPARE(hidemu::stats().opens, 2);
        QCOMPARE(ctl->count(WorkerEvent::SyncDone), 1);
        QVERIFY(syncComesFirst(framesOnLink(hidemu::stats().opens)));
        expectInStep();
    }

    // The amplifier leaves unnoticed while a status poll waits and is back
    // before its last time-out. The worker reports the failure of the old
    // link; the window, busy for a moment, handles it only after the next
    // write has failed and the transport has opened the amplifier again.
    // That failure must leave the new link alone: it syncs and stays up.
    void staleFailureLeavesNewLink()
    {
        hidemu::setLatencyMs(1);
        QVERIFY(connectAndSync());
        QTest::qWait(linktime::quietMs(2));
        ctl->failureLateByMs = 2000;
        hidemu::setAnswerFilter([](const EmuFrame &f) { return !kit::isStatusPoll(f); });
        const size_t mark = hidemu::frames().size();
        QVERIFY(waitFor([&] { return hidemu::frames().size() > mark; }, linktime::pollMs));
        hidemu::unplug(0, false);
        QVERIFY(waitFor([&] { return hidemu::stats().swallowedWrites >= 2; }, linktime::inStepMs));
        hidemu::plug(0);
        hidemu::setAnswerFilter(nullptr);
        ctl->clearLog();
        QVERIFY(waitFor([&] { return ctl->count(WorkerEvent::SyncDone) >= 1; }, linktime::syncMs));
        QCOMPARE(ctl->count(WorkerEvent::CommFailure), 1);
        QCOMPARE(ctl->sendErrors, 1);
        QCOMPARE(hidemu::stats().opens, 2);
        QTest::qWait(linktime::answerMs + linktime::quietMs(4));
        QCOMPARE(ctl->count(WorkerEvent::SyncDone), 1);
        QCOMPARE(ctl->count(WorkerEvent::CommFailure), 1);
        QVERIFY(gMac.usbConnected);
        QVERIFY(!gMac.autoConnectOff);
        QVERIFY(syncComesFirst(framesOnLink(2)));
        expectInStep();
    }

    // The search opens the first amplifier while the window is busy; before
    // the window gets to that announcement, the user's choice opens the
    // second. The announcement of the replaced link starts no second sync.
    void staleAnnouncementStartsNoSync()
    {
        delete ctl;
        hidemu::setAmplifierCount(2);
        hidemu::setOpenRefused(0, true);
        hidemu::setLatencyMs(1);
        ctl = new LinkController;
        ctl->start();
        QVERIFY(waitFor([] { return hidemu::stats(0).refusedOpens >= 1; }, linktime::failMs));
        hidemu::setOpenRefused(0, false);
        QVERIFY(busyUntil([] { return hidemu::stats(0).opens == 1; }, linktime::failMs));
        QCOMPARE(ctl->core->openChosen(1), ConnectionCore::ChoiceOpening);
        QCOMPARE(ctl->syncsStarted, 1);
        QVERIFY(waitFor([&] { return ctl->count(WorkerEvent::SyncDone) >= 1; }, linktime::syncMs));
        QTest::qWait(linktime::quietMs(6));
        QCOMPARE(ctl->connects, 2);
        QCOMPARE(ctl->syncsStarted, 1);
        QCOMPARE(ctl->count(WorkerEvent::SyncDone), 1);
        QCOMPARE(hidemu::openHandleCount(0), 0);
        QCOMPARE(hidemu::openHandleCount(1), 1);
        QVERIFY(hidemu::frames(0).empty());
        const std::vector<EmuFrame> got = hidemu::frames(1);
        QVERIFY(syncComesFirst(got));
        int versionReads = 0;
        for (const EmuFrame &f : got)
            versionReads += f.dataType == SYSTEM_TYPE && f.channelId == SOFTWARE_VERSION;
        QCOMPARE(versionReads, 1);
        expectInStep(1);
    }

    // Reports that reached the computer while the link was suspended (here
    // the start of a long frame) are drained at the resume: the sync gets
    // every answer on the first send.
    void resumeDrainsLeftoverReports()
    {
        hidemu::setLatencyMs(1);
        QVERIFY(connectAndSync());
        QTest::qWait(linktime::quietMs(2));
        ctl->connectButton(); // suspend
        QCOMPARE(int(gMac.usbConnected), 0);
        QTest::qWait(linktime::quietMs(1));
        EmuFrame longAnswer;
        longAnswer.frameType = FRAME_DATA;
        longAnswer.devAddr = 1;
        longAnswer.dataType = OUTPUT_TYPE;
        longAnswer.channelId = 1;
        longAnswer.dataId = WHOLE_RECORD;
        longAnswer.data.assign(296, 0x5A);
        hidemu::injectReport(longAnswer.pack(), 0); // its first report only
        QTest::qWait(linktime::quietMs(1));
        const size_t mark = hidemu::frames().size();
        ctl->clearLog();
        ctl->connectButton(); // resume
        QVERIFY(
            waitFor([&] { return ctl->count(WorkerEvent::SyncDone) >= 1; }, linktime::failedMs));
        int sent = 0;
        const std::vector<EmuFrame> all = hidemu::frames();
        for (size_t k = mark; k < all.size(); ++k)
            sent += !kit::isStatusPoll(all[k]);
        QCOMPARE(sent, 33);
        QCOMPARE(int(ctl->events.first().type), int(WorkerEvent::Answer));
        QCOMPARE(int(ctl->events.first().channelId), int(SOFTWARE_VERSION));
        expectInStep();
    }

    void refusedOpen_data()
    {
        QTest::addColumn<int>("amps");
        QTest::newRow("one amplifier") << 1;
        QTest::newRow("two amplifiers") << 2;
    }

    // Amplifiers that are listed but may not be opened yet (no permission):
    // the connect button and the device choice report the refusal, the log
    // tells of each device once however often the search tries it, and the
    // link comes up by itself once opening works.
    void refusedOpen()
    {
        QFETCH(int, amps);
        delete ctl;
        hidemu::setAmplifierCount(amps);
        for (int a = 0; a < amps; ++a)
            hidemu::setOpenRefused(a, true);
        LogCapture log;
        ctl = new LinkController;
        ctl->start();
        QVERIFY(waitFor([&] { return hidemu::stats(0).refusedOpens >= 5; }, linktime::failMs));
        if (amps == 1) {
            QCOMPARE(ctl->core->connectButton(false), ConnectionCore::ButtonOpenRefused);
        } else {
            QCOMPARE(ctl->core->connectButton(false), ConnectionCore::ButtonChooseDevice);
            QCOMPARE(ctl->core->openChosen(1), ConnectionCore::ChoiceRefused);
        }
        QVERIFY(waitFor([&] { return hidemu::stats(0).refusedOpens >= 8; }, linktime::failMs));
        QCOMPARE(int(gMac.usbConnected), 0);
        QCOMPARE(log.count("==========================:->"), amps);
        QCOMPARE(log.count("打开USB失败"), amps);
        QVERIFY2(log.total() < 20 * amps, qPrintable(QString::number(log.total())));

        for (int a = 0; a < amps; ++a)
            hidemu::setOpenRefused(a, false);
        QVERIFY(waitFor([&] { return ctl->count(WorkerEvent::SyncDone) >= 1; }, linktime::syncMs));
        QCOMPARE(ctl->connects, 1);
        QCOMPARE(hidemu::stats(0).opens, 1);
        QCOMPARE(log.count("open_usb USB设备打开成功!"), 1);
        expectInStep();
    }

    void failingOpensAndWrites()
    {
        hidemu::failOpensNext(2);
        QVERIFY(connectAndSync());
        QCOMPARE(ctl->connects, 1);
        QCOMPARE(hidemu::stats().opens, 1);

        ctl->clearLog();
        hidemu::failWritesNext(1);
        editOutputVolume(2);
        QVERIFY(waitFor([&] { return ctl->count(WorkerEvent::SyncDone) >= 1; }, linktime::syncMs));
        QCOMPARE(ctl->sendErrors, 1);
        QCOMPARE(ctl->count(WorkerEvent::CommFailure), 0);
        QCOMPARE(hidemu::openHandleCount(), 1);
        expectInStep();
    }
};

QTEST_GUILESS_MAIN(TestLinkFaults)
#include "tst_linkfaults.moc"
