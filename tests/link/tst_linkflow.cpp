// The link doing its ordinary work against the emulated amplifier: connection
// sync, edits, preset groups, whole-device read, factory reset, firmware
// upgrade and a stress run.
#include "HidEmu.h"
#include "LinkCheck.h"
#include "LinkController.h"
#include "device/link/CommandBuilders.h"
#include "device/link/FirmwarePackets.h"
#include "device/link/FrameCodec.h"
#include "device/link/LinkReset.h"
#include "device/model/ChannelRecords.h"
#include "device/model/ModelAccess.h"
#include "LinkTiming.h"
#include "kit/Frames.h"
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>
#include <atomic>
#include <chrono>
#include <cstring>
#include <memory>

namespace {

// Amplifier vs working set, then working set vs device image.
QString diffAll()
{
    // Both sets are copied inside one withModel call, so they come from the same moment; the
    // slower comparisons then run outside the model lock.
    MacData work, image;
    withModel([&](MacModel &m) {
        work = m.workSet;
        image = m.devImage;
    });
    // An empty string means no difference. The amplifier check comes first, and a mismatch there
    // is returned without checking the device image.
    QString d = diffAmplifier(hidemu::memory(), work);
    if (!d.isEmpty())
        return "amplifier/working set: " + d;
    d = diffSets(work, image);
    // Returns the empty string only when both comparisons found nothing; otherwise it prefixes the
    // pair that disagrees.
    return d.isEmpty() ? d : "working set/device image: " + d;
}

// The 8 bytes of the item an edit kind touches, and the edit itself.
struct EditCase {
    // The address the test expects on the single write frame that the edit produces: data type,
    // channel and data id.
    int dataType, channel, dataId;
};

// Changes one item of the working set under the model lock and returns where its write should
// land. Each change XORs with a nonzero mask, so the new value always differs from the old one.
// For example, a volume of 0x0100 becomes 0x0155. Any kind other than 0 to 5 edits the master
// volume record.
EditCase applyEdit(int kind)
{
    return withModel([kind](MacModel &m) -> EditCase {
        MacData &w = m.workSet;
        switch (kind) {
        case 0:
            // The 16-bit volume is read, flipped and written back through the accessors rather
            // than as raw bytes.
            w.output[3].setU16(OutParam::Volume, quint16(w.output[3].u16(OutParam::Volume) ^ 0x55));
            return {OUTPUT_TYPE, 3, 31};
        case 1: w.output[0].band[20].gain ^= 0x11; return {OUTPUT_TYPE, 0, 20};
        case 2: w.output[7].param[OutParam::Threshold] ^= 0x0F; return {OUTPUT_TYPE, 7, 35};
        case 3: w.input[2].band[5].q ^= 0x07; return {INPUT_TYPE, 2, 5};
        case 4: w.input[9].blockB[0] ^= 0x40; return {INPUT_TYPE, 9, 16};
        case 5: w.input[0].blockA[4] ^= 0x03; return {INPUT_TYPE, 0, 15};
        // This default also catches kind 6, which is the last row of editBecomesOneWrite_data.
        default: w.mainVolumeRec[0] ^= 0x05; return {SYSTEM_TYPE, MAIN_VOLUME_DATA, 0};
        }
    });
}

using Clock = std::chrono::steady_clock;
using Ms = std::chrono::milliseconds;

// Waits, without letting events run, until the amplifier has received more
// than `seen` frames; *at is when frame number `seen` arrived.
bool catchFrame(int seen, Clock::time_point *at)
{
    // The deadline is one poll interval from now. The loop only sleeps in 100 µs steps, so queued
    // events on this thread do not run while it waits.
    const Clock::time_point end = Clock::now() + Ms(linktime::pollMs);
    // Once the count exceeds `seen`, frame index `seen` exists in the emulator's log.
    while (hidemu::stats().frames <= seen) {
        if (Clock::now() > end)
            return false;
        QThread::usleep(100);
    }
    *at = hidemu::frames().at(size_t(seen)).at;
    return true;
}

} // namespace

// Each test gets a fresh LinkController from init, which cleanup deletes again, so counts and
// event logs never carry over between tests.
class TestLinkFlow : public QObject {
    Q_OBJECT

    LinkController *ctl = nullptr;

    // Starts the link and waits for the first SyncDone event. It returns false if that event has
    // not arrived within timeoutMs.
    bool connectAndSync(int timeoutMs = linktime::syncMs)
    {
        ctl->start();
        return LinkController::waitUntil([this] { return ctl->count(WorkerEvent::SyncDone) >= 1; },
                                         timeoutMs);
    }

private slots:
    // The emulator and the model are reset before the controller is built, so the new controller
    // starts against clean state.
    void init()
    {
        hidemu::reset();
        resetMacModel();
        ctl = new LinkController;
    }

    void cleanup()
    {
        // The controller is deleted before the emulator check, so the check sees the emulator
        // after the link's teardown.
        delete ctl;
        ctl = nullptr;
        checkEmulatorClean();
    }

    // lateDuplicateMs is -1 in every row except "late duplicates". Rows with exact false are those
    // where the test does not pin down the frame order.
    void connectionSync_data()
    {
        QTest::addColumn<int>("latency");
        QTest::addColumn<bool>("split");
        QTest::addColumn<bool>("merged");
        QTest::addColumn<int>("lateDuplicateMs");
        QTest::addColumn<bool>("exact");
        QTest::newRow("immediate answers") << 0 << false << false << -1 << true;
        QTest::newRow("1 ms") << 1 << false << false << -1 << true;
        QTest::newRow("25 ms") << 25 << false << false << -1 << true;
        QTest::newRow("split across reports") << 0 << true << false << -1 << true;
        QTest::newRow("merged into reports") << 1 << false << true << -1 << true;
        QTest::newRow("split and merged") << 0 << true << true << -1 << false;
        QTest::newRow("late duplicates") << 0 << false << false << 4 << false;
    }

    void connectionSync()
    {
        QFETCH(int, latency);
        QFETCH(bool, split);
        QFETCH(bool, merged);
        QFETCH(int, lateDuplicateMs);
        QFETCH(bool, exact);
        // All emulator behaviour is set before connectAndSync starts the link, so the whole sync
        // runs under it.
        hidemu::setLatencyMs(latency);
        hidemu::setSplitAnswers(split);
        hidemu::setMergedAnswers(merged);
        hidemu::setLateDuplicateMs(lateDuplicateMs);

        QVERIFY(connectAndSync());
        QCOMPARE(ctl->connects, 1);

        if (exact) {
            const std::vector<EmuFrame> f = hidemu::frames();
            // 33 frames make up the sync: 9 system reads, 10 input records, 6 group names and 8
            // output records.
            QVERIFY(f.size() >= 33);
            // The system reads must go out first and in exactly this channel order, each carrying
            // 8 data bytes.
            static const int sys[9] = {4, 18, 19, 2, 52, 5, 6, 7, 8};
            for (int k = 0; k < 9; ++k) {
                QCOMPARE(int(f[k].frameType), int(FRAME_READ));
                QCOMPARE(int(f[k].dataType), int(SYSTEM_TYPE));
                QCOMPARE(int(f[k].channelId), sys[k]);
                QCOMPARE(int(f[k].data.size()), 8);
            }
            // Frames 9 to 18 read the whole record of input channels 0 to 9, in order.
            for (int i = 0; i < 10; ++i) {
                QCOMPARE(int(f[9 + i].dataType), int(INPUT_TYPE));
                QCOMPARE(int(f[9 + i].channelId), i);
                QCOMPARE(int(f[9 + i].dataId), int(WHOLE_RECORD));
            }
            // Frames 19 to 24 read the group names, with userId running from 1 to 6 on channel 0.
            for (int g = 0; g < 6; ++g) {
                QCOMPARE(int(f[19 + g].dataType), int(SYSTEM_TYPE));
                QCOMPARE(int(f[19 + g].channelId), 0);
                QCOMPARE(int(f[19 + g].userId), g + 1);
            }
            // Frames 25 to 32 read output channels 0 to 7. After these, only status polls may
            // follow.
            for (int j = 0; j < 8; ++j) {
                QCOMPARE(int(f[25 + j].dataType), int(OUTPUT_TYPE));
                QCOMPARE(int(f[25 + j].channelId), j);
            }
            for (size_t k = 33; k < f.size(); ++k)
                QVERIFY(kit::isStatusPoll(f[k]));
            // One event 3 per answered frame, however fast the answer came,
            // and the sync ends with 3, 4 (nothing left), 2.
            QCOMPARE(ctl->count(WorkerEvent::Answer), 33);
            // There is exactly one SyncDone, and the largest queue length seen is 32, one fewer
            // than the 33 sync frames.
            QCOMPARE(ctl->count(WorkerEvent::SyncDone), 1);
            QCOMPARE(ctl->maxQueueSeen, 32);
            // Finds the position of the last SyncDone. The check at2 >= 2 guarantees that the two
            // events before it exist.
            int at2 = -1;
            for (int k = 0; k < ctl->events.size(); ++k)
                if (ctl->events[k].type == WorkerEvent::SyncDone)
                    at2 = k;
            QVERIFY(at2 >= 2);
            // The event just before SyncDone must be a Progress with frameType 0. The one before
            // that must be the Answer to the last sync read, output channel 7.
            QCOMPARE(int(ctl->events[at2 - 1].type), int(WorkerEvent::Progress));
            QCOMPARE(int(ctl->events[at2 - 1].frameType), 0);
            QCOMPARE(int(ctl->events[at2 - 2].type), int(WorkerEvent::Answer));
            QCOMPARE(int(ctl->events[at2 - 2].dataType), int(OUTPUT_TYPE));
            QCOMPARE(int(ctl->events[at2 - 2].channelId), 7);
        }

        QString d;
        // Polls until all three copies agree. d keeps the last difference so that a timeout prints
        // what still differs.
        QVERIFY2(LinkController::waitUntil(
                     [&] {
                         d = diffAll();
                         return d.isEmpty();
                     },
                     linktime::inStepMs),
                 qPrintable(d));

        // The amplifier memory is copied only after the sets agree, so the checks below compare
        // settled data.
        const EmuMemory amp = hidemu::memory();
        {
            MacData work;
            QString mcuVersion;
            int group = 0;
            withModel([&](MacModel &m) {
                work = m.workSet;
                mcuVersion = m.mcuVersionText;
                group = m.curGroup;
            });
            // Each group name must match the amplifier's 16 raw bytes and also decode to the
            // emulator's name for that group.
            for (int g = 1; g <= 6; ++g) {
                QVERIFY(std::memcmp(work.groupNameRaw[g], amp.groupName[g], 16) == 0);
                QCOMPARE(work.groupName[g], QString("Emu 1/%1").arg(g));
            }
            QVERIFY(std::memcmp(work.softwarePassword, amp.softwarePassword, 8) == 0);
            QVERIFY(std::memcmp(work.lockPassword, amp.lockPassword, 8) == 0);
            QCOMPARE(mcuVersion, QString("KEVU-EV1.00"));
            QCOMPARE(group, 1);
        }
        // After a normal sync the firmware version must be flagged as accepted, and no
        // communication failure may have been reported.
        QCOMPARE(int(gMac.firmwareOk), 1);
        QCOMPARE(ctl->count(WorkerEvent::CommFailure), 0);

        // kit::framesSince drops frames that match the predicate, so an empty result means every
        // frame since mark was a status poll. At least two new frames are required, which shows
        // the link kept polling during the wait.
        if (exact) {
            // Connected and in step: only status polls go out.
            const size_t mark = hidemu::frames().size();
            QTest::qWait(linktime::quietMs(4));
            const std::vector<EmuFrame> all = hidemu::frames();
            QVERIFY(all.size() >= mark + 2);
            QVERIFY(kit::framesSince(mark, kit::isStatusPoll).empty());
        }
    }

    // Each row's kind selects the matching case in applyEdit.
    void editBecomesOneWrite_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("output volume") << 0;
        QTest::newRow("output band 20") << 1;
        QTest::newRow("output limiter threshold") << 2;
        QTest::newRow("input band Q") << 3;
        QTest::newRow("input block B") << 4;
        QTest::newRow("input block A") << 5;
        QTest::newRow("master volume record") << 6;
    }

    void editBecomesOneWrite()
    {
        QFETCH(int, kind);
        hidemu::setLatencyMs(1);
        QVERIFY(connectAndSync());
        // A short settle time after the sync, so the mark is taken once the link is idle.
        QTest::qWait(60);
        const size_t mark = hidemu::frames().size();
        // The Answer count is recorded before the edit so that the edit's own answer can be
        // counted on its own.
        const int events3 = ctl->count(WorkerEvent::Answer);

        const EditCase e = applyEdit(kind);
        QString d;
        QVERIFY2(LinkController::waitUntil(
                     [&] {
                         d = diffAll();
                         return d.isEmpty();
                     },
                     linktime::failMs),
                 qPrintable(d));
        QTest::qWait(linktime::quietMs(2));

        // Exactly one non-poll frame must follow the edit. It must be an 8-byte write to userId 0
        // at the address that applyEdit returned.
        const std::vector<EmuFrame> sent = kit::framesSince(mark, kit::isStatusPoll);
        QCOMPARE(int(sent.size()), 1);
        const EmuFrame &f = sent.front();
        QCOMPARE(int(f.frameType), int(FRAME_WRITE));
        QCOMPARE(int(f.userId), 0);
        QCOMPARE(int(f.dataType), e.dataType);
        QCOMPARE(int(f.channelId), e.channel);
        QCOMPARE(int(f.dataId), e.dataId);
        QCOMPARE(int(f.data.size()), 8);
        // The write must be answered exactly once, which means it was never sent again.
        QCOMPARE(ctl->count(WorkerEvent::Answer), events3 + 1);
        QCOMPARE(ctl->count(WorkerEvent::CommFailure), 0);
    }

    // An edit made after its record was read during the sync still reaches the
    // amplifier once the sync is over.
    void editDuringSyncIsSent()
    {
        // Volume 123 is planted in the amplifier's output channel 0 record of user 0. When it
        // shows up in the working set, the sync has read that record.
        hidemu::setLatencyMs(5);
        hidemu::editMemory([](EmuMemory &m) {
            const quint16 vol = 123;
            std::memcpy(&m.output[0][0][248 + OutParam::Volume], &vol, 2);
        });
        // The last read of the sync stays unanswered until the edit is made,
        // so the edit surely falls inside the sync.
        auto holdLast = std::make_shared<std::atomic<bool>>(true);
        // The filter returns false to withhold an answer. It holds back the sync's read of output
        // channel 7 for as long as the flag is set. The flag is shared and atomic because the
        // filter keeps its own copy of the pointer and is called outside this code.
        hidemu::setAnswerFilter([holdLast](const EmuFrame &f) {
            return !(*holdLast && f.frameType == FRAME_READ && f.dataType == OUTPUT_TYPE
                     && f.channelId == 7);
        });
        ctl->start();
        // Waits until the planted 123 reaches the working set, which proves that output channel 0
        // has already been read.
        QVERIFY(LinkController::waitUntil(
            [] {
                return withModel(
                    [](MacModel &m) { return m.workSet.output[0].u16(OutParam::Volume) == 123; });
            },
            linktime::syncMs));
        // Still syncing when the edit lands: checked and edited under one lock.
        const bool syncedAtEdit = withModel([](MacModel &m) {
            const bool synced = m.syncDone;
            m.workSet.output[0].setU16(OutParam::Volume, 321);
            return synced;
        });
        QVERIFY(!syncedAtEdit);
        *holdLast = false;
        QVERIFY(LinkController::waitUntil([this] { return ctl->count(WorkerEvent::SyncDone) >= 1; },
                                          linktime::syncMs));
        // The volume is read straight out of the emulator's memory, at the same offset that was
        // planted above.
        QVERIFY(LinkController::waitUntil(
            [] {
                quint16 vol = 0;
                const EmuMemory m = hidemu::memory();
                std::memcpy(&vol, &m.output[0][0][248 + OutParam::Volume], 2);
                return vol == 321;
            },
            linktime::failMs));
        QString d;
        QVERIFY2(LinkController::waitUntil(
                     [&] {
                         d = diffAll();
                         return d.isEmpty();
                     },
                     linktime::failMs),
                 qPrintable(d));
    }

    // The combination of a queued frame in the pause is not among the rows.
    void pauseEndsForWork_data()
    {
        QTest::addColumn<bool>("edit");       // else a frame is queued
        QTest::addColumn<bool>("duringPoll"); // else in the pause after the poll
        QTest::newRow("frame queued during the poll") << false << true;
        QTest::newRow("edit during the poll") << true << true;
        QTest::newRow("edit in the pause") << true << false;
    }

    // Work that turns up while the worker polls the status goes out as soon
    // as the poll is answered, and an edit made in the pause after the poll
    // ends it: neither waits for the rest of the 50 ms pause.
    void pauseEndsForWork()
    {
        QFETCH(bool, edit);
        QFETCH(bool, duringPoll);
        // With 30 ms latency there is a window between the poll and its answer to act in. The
        // pause rows use 1 ms, so the answer is in almost at once.
        const int latency = duringPoll ? 30 : 1;
        const Ms pause(COMThread::IdlePauseMs);
        // The sync runs at 1 ms latency. The test latency is set only after the link has gone
        // quiet.
        hidemu::setLatencyMs(1);
        QVERIFY(connectAndSync());
        QTest::qWait(linktime::quietMs(2));
        hidemu::setLatencyMs(latency);
        // Up to five polls are tried. Each attempt waits for the next frame, which must be a
        // status poll.
        for (int attempt = 0; attempt < 5; ++attempt) {
            const int seen = hidemu::stats().frames;
            Clock::time_point polled;
            QVERIFY(catchFrame(seen, &polled));
            QVERIFY(kit::isStatusPoll(hidemu::frames().at(size_t(seen))));
            // The worker can act on nothing before the poll's answer is in.
            const Clock::time_point answered = polled + Ms(latency);
            // In the pause rows the test sleeps 5 ms plus the latency, so it acts after the
            // answer. With latency 1 that is 6 ms.
            if (!duringPoll)
                QThread::usleep(1000 * 5 + 1000 * latency);
            const Clock::time_point acted = Clock::now();
            // A poll row is skipped if the answer may already be in. A pause row is skipped if
            // less than 10 ms of the pause is left; with a 50 ms pause the cutoff is 40 ms after
            // the poll. Otherwise the pause ending by itself could pass for the worker waking
            // early.
            if (duringPoll ? acted >= answered : acted >= polled + pause - Ms(10))
                continue; // too late for this poll; take the next one
            if (edit) {
                applyEdit(0);
                // The event that made the edit is handled: the thread goes
                // back to its loop, as the window's does.
                QCoreApplication::processEvents();
            } else
                queueCommand(FRAME_READ, 0, SYSTEM_TYPE, MAIN_VOLUME_DATA, 0, 8);
            Clock::time_point sent;
            // The next frame must be the new work, not another poll.
            QVERIFY(catchFrame(seen + 1, &sent));
            QVERIFY(!kit::isStatusPoll(hidemu::frames().at(size_t(seen + 1))));
            // The wait is counted from whichever came later, the action or the answer. It must
            // stay under 3/5 of the pause, which is 30 ms for a 50 ms pause.
            const auto waited = std::chrono::duration_cast<Ms>(sent - std::max(acted, answered));
            QVERIFY2(waited < pause * 3 / 5, qPrintable(QString("%1 ms").arg(waited.count())));
            QString d;
            QVERIFY2(LinkController::waitUntil(
                         [&] {
                             d = diffAll();
                             return d.isEmpty();
                         },
                         linktime::failMs),
                     qPrintable(d));
            // One attempt that passes is enough. QFAIL is reached only if all five polls were too
            // late.
            return;
        }
        QFAIL("no poll was caught in time");
    }

    // While idle the read loop reads once per status poll: an answered poll
    // leaves nothing to read before the next write, so it waits for that.
    void idleReadsOncePerPoll()
    {
        // The link is synced and then left idle for twenty pause lengths.
        QVERIFY(connectAndSync());
        QTest::qWait(linktime::quietMs(2));
        const hidemu::Stats before = hidemu::stats();
        QTest::qWait(COMThread::IdlePauseMs * 20);
        const hidemu::Stats after = hidemu::stats();
        const int polls = after.frames - before.frames;
        const int reads = after.reads - before.reads;
        // At least 5 polls are needed for the ratio to mean anything. Reads may exceed polls by a
        // quarter, using integer division, so 16 polls allow up to 20 reads.
        QVERIFY(polls >= 5);
        QVERIFY2(reads <= polls + polls / 4,
                 qPrintable(QString("%1 reads for %2 polls").arg(reads).arg(polls)));
    }

    void preambleNeedsNoAnswer_data()
    {
        QTest::addColumn<bool>("firmwareOk");
        QTest::newRow("accepted version") << true;
        QTest::newRow("rejected version") << false;
    }

    // The raw wake-up report of an upgrade goes out once and counts as
    // answered at once: no event 3, no repeat, and like every answered entry
    // it reports a rejected version.
    void preambleNeedsNoAnswer()
    {
        // The global flag is set before the preamble is queued, so the worker sees the tested
        // state when it handles the entry.
        QFETCH(bool, firmwareOk);
        hidemu::setLatencyMs(1);
        QVERIFY(connectAndSync());
        // The log is cleared so that the event counts below cover only the preamble.
        ctl->clearLog();
        const int before = hidemu::stats().preambles;
        gMac.firmwareOk = firmwareOk ? 1 : 0;
        enqueueFrame(iapPreamble());
        // The preamble must reach the emulator and the queue must empty. Because the preamble gets
        // no reply, an empty queue shows it was counted as answered.
        QVERIFY(LinkController::waitUntil(
            [&] { return hidemu::stats().preambles > before && sendQueueLength() == 0; },
            linktime::failMs));
        // In the rejected case, the test waits for the VersionRejected event before checking
        // counts.
        if (!firmwareOk)
            QVERIFY(LinkController::waitUntil(
                [&] { return ctl->count(WorkerEvent::VersionRejected) >= 1; }, linktime::failMs));
        // The quiet wait gives a repeat time to show up. The count must still have risen by
        // exactly one.
        QTest::qWait(linktime::quietMs(2));
        QCOMPARE(hidemu::stats().preambles, before + 1);
        QCOMPARE(ctl->count(WorkerEvent::Answer), 0);
        QCOMPARE(ctl->count(WorkerEvent::VersionRejected), firmwareOk ? 0 : 1);
        QCOMPARE(ctl->count(WorkerEvent::CommFailure), 0);
    }

    void storeAndRecallGroup()
    {
        hidemu::setLatencyMs(1);
        QVERIFY(connectAndSync());

        // Store: the edited current sound under a new name as group 2.
        withModel([](MacModel &m) {
            m.workSet.output[1].band[4].gain ^= 0x21;
            m.workSet.input[6].blockA[5] ^= 0x0C;
            std::memset(m.workSet.groupNameRaw[2], 0, 16);
            std::memcpy(m.workSet.groupNameRaw[2], "Stored two", 10);
        });
        QString d;
        // The store is started only after the edits are on the amplifier, so group 2 receives the
        // edited sound.
        QVERIFY2(LinkController::waitUntil(
                     [&] {
                         d = diffAll();
                         return d.isEmpty();
                     },
                     linktime::failMs),
                 qPrintable(d));
        size_t mark = hidemu::frames().size();
        // Storing to group 2 must produce 19 non-poll frames: the name, 10 inputs of 136 bytes and
        // 8 outputs of 296 bytes.
        sendSaveEff(2);
        ctl->showProgress();
        QVERIFY(LinkController::waitUntil(
            [&] {
                return kit::framesSince(mark, kit::isStatusPoll).size() >= 19
                    && sendQueueLength() == 0;
            },
            linktime::queueMs));
        std::vector<EmuFrame> sent = kit::framesSince(mark, kit::isStatusPoll);
        QCOMPARE(int(sent.size()), 19);
        QCOMPARE(int(sent[0].dataType), int(SYSTEM_TYPE));
        QCOMPARE(int(sent[0].channelId), int(USER_GROUP_NAME));
        QCOMPARE(int(sent[0].userId), 2);
        for (int i = 0; i < 10; ++i)
            QCOMPARE(int(sent[1 + i].data.size()), 136);
        for (int j = 0; j < 8; ++j)
            QCOMPARE(int(sent[11 + j].data.size()), 296);
        // The name is compared as a C string, which works because of the zero padding set up
        // above.
        EmuMemory amp = hidemu::memory();
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(amp.groupName[2])),
                 QByteArray("Stored two"));
        {
            const MacData work = withModel([](MacModel &m) { return m.workSet; });
            for (int i = 0; i < 10; ++i) {
                // Input slots are turned into their 136-byte wire layout before the comparison.
                // Output slots are compared byte for byte.
                quint8 wire[136];
                inputSlotToWire(work.input[i], wire);
                QVERIFY(std::memcmp(amp.input[2][i], wire, 136) == 0);
            }
            for (int j = 0; j < 8; ++j)
                QVERIFY(std::memcmp(amp.output[2][j], work.output[j].bytes(), 296) == 0);
        }

        // Recall group 3: its records become the working set and the
        // amplifier's current sound; the list ends like a sync (event 2).
        ctl->clearLog();
        mark = hidemu::frames().size();
        quint8 volume[8];
        // Mute is set in the working set, and that 8-byte record is kept as the value expected at
        // the end of the recall.
        withModel([&](MacModel &m) {
            m.workSet.mainVolumeRec[MainVol::MuteFlg] = 1;
            std::memcpy(volume, m.workSet.mainVolumeRec, 8);
        });
        // The recall is expected to start with a main volume write whose mute flag is 0. Then come
        // 18 reads of user 3 (10 inputs and 8 outputs), and last a main volume write carrying the
        // saved record, mute flag 1.
        sendCallEff(3);
        ctl->showProgress();
        QVERIFY(LinkController::waitUntil([&] { return ctl->count(WorkerEvent::SyncDone) >= 1; },
                                          linktime::queueMs));
        sent = kit::framesSince(mark, kit::isStatusPoll);
        QVERIFY(sent.size() >= 20);
        QCOMPARE(int(sent[0].frameType), int(FRAME_WRITE));
        QCOMPARE(int(sent[0].channelId), int(MAIN_VOLUME_DATA));
        QCOMPARE(int(sent[0].data[MainVol::MuteFlg]), 0);
        for (int k = 1; k <= 18; ++k) {
            QCOMPARE(int(sent[size_t(k)].frameType), int(FRAME_READ));
            QCOMPARE(int(sent[size_t(k)].userId), 3);
        }
        QCOMPARE(int(sent[19].channelId), int(MAIN_VOLUME_DATA));
        QVERIFY(std::memcmp(sent[19].data.data(), volume, 8) == 0);

        // After the recall settles, group 3's output records in the amplifier must equal the
        // working set.
        amp = hidemu::memory();
        QVERIFY2(LinkController::waitUntil(
                     [&] {
                         d = diffAll();
                         return d.isEmpty();
                     },
                     linktime::failMs),
                 qPrintable(d));
        const MacData work = withModel([](MacModel &m) { return m.workSet; });
        for (int j = 0; j < 8; ++j)
            QVERIFY(std::memcmp(amp.output[3][j], work.output[j].bytes(), 296) == 0);
    }

    void wholeDeviceRead()
    {
        hidemu::setLatencyMs(1);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // The file goes into a temporary directory, which is removed when dir goes out of scope at
        // the end of the test.
        const QString path = dir.filePath("whole-device.preset");
        QVERIFY(connectAndSync());
        withModel([&](MacModel &m) { m.wholeSavePath = path; });
        const size_t mark = hidemu::frames().size();
        readWholeDevice();
        ctl->showProgress();
        // The deadline is one sync plus one poll. The read must clear wholeReadActive and leave
        // the queue empty.
        QVERIFY(LinkController::waitUntil(
            [&] { return !gMac.wholeReadActive && sendQueueLength() == 0; },
            linktime::syncMs + linktime::pollMs));
        // 114 frames is 6 groups times 19 frames: one name, 10 inputs and 8 outputs.
        QCOMPARE(int(kit::framesSince(mark, kit::isStatusPoll).size()), 114);
        // Written on this thread when the worker's hand-off arrives.
        QVERIFY(LinkController::waitUntil([&] { return QFileInfo(path).size() > 0; },
                                          linktime::failMs));

        const EmuMemory amp = hidemu::memory();
        {
            // The buffer is copied under the lock into heap storage. Each group from 1 to 6 is
            // then compared with the emulator byte for byte; inputs are compared as raw 136-byte
            // records.
            auto buffer = std::make_unique<WholeDeviceBuffer>();
            withModel([&](MacModel &m) { *buffer = m.wholeDeviceBuf; });
            for (int g = 1; g <= 6; ++g) {
                const GroupImage &img = buffer->group[g];
                QVERIFY(std::memcmp(img.name, amp.groupName[g], 16) == 0);
                for (int i = 0; i < 10; ++i)
                    QVERIFY(std::memcmp(img.input[i], amp.input[g][i], 136) == 0);
                for (int j = 0; j < 8; ++j)
                    QVERIFY(std::memcmp(img.output[j].bytes(), amp.output[g][j], 296) == 0);
            }
        }
        QVERIFY(QFileInfo(path).size() > 0);
        QCOMPARE(ctl->count(WorkerEvent::CommFailure), 0);
    }

    void factoryReset()
    {
        // A short restart time, so the amplifier comes back within the sync deadline.
        hidemu::setRestartMs(100);
        QVERIFY(connectAndSync());
        ctl->clearLog();

        // The acknowledgement comes at once; its event must not be lost.
        sendRestoreFactory();
        QVERIFY(LinkController::waitUntil([&] { return ctl->factoryResetConfirmed == 1; },
                                          linktime::failMs));

        // The amplifier restarts: the next write fails, the transport finds it
        // again and the controller syncs the factory sound.
        QVERIFY(LinkController::waitUntil([&] { return ctl->count(WorkerEvent::SyncDone) >= 1; },
                                          linktime::syncMs));
        // Exactly one failed send is expected, from the write that met the restarting amplifier.
        // After that, only one handle may be open.
        QCOMPARE(ctl->factoryResetConfirmed, 1);
        QCOMPARE(ctl->sendErrors, 1);
        QVERIFY(ctl->syncsStarted >= 1);
        QCOMPARE(ctl->count(WorkerEvent::CommFailure), 0);
        QCOMPARE(hidemu::openHandleCount(), 1);

        // fill(2) builds the expected factory memory. Output channel 5 of group 0 is then checked
        // against it.
        EmuMemory factory;
        factory.fill(2);
        const EmuMemory amp = hidemu::memory();
        QVERIFY(std::memcmp(amp.output[0][5], factory.output[0][5], 296) == 0);
        QString d;
        QVERIFY2(LinkController::waitUntil(
                     [&] {
                         d = diffAll();
                         return d.isEmpty();
                     },
                     linktime::failMs),
                 qPrintable(d));
    }

    void firmwareUpgrade()
    {
        hidemu::setRestartMs(200);
        QVERIFY(connectAndSync());
        ctl->clearLog();
        const size_t mark = hidemu::frames().size();
        const int preamblesBefore = hidemu::stats().preambles;

        // 100 bytes with a wrapping pattern, so misplaced or dropped bytes show up in the
        // comparison.
        QByteArray image(100, '\0');
        for (int i = 0; i < image.size(); ++i)
            image[i] = char(i * 37 + 5);
        withModel([&](MacModel &m) { m.firmwareImage = image; });
        syncProgramPackage(56);
        // The worker may have taken the preamble already; the count it was
        // queued with stays.
        QCOMPARE(withModel([](MacModel &m) { return m.iapPacketCount; }), 7);

        // Preamble, enter, restart, erase, three packets, end, restart.
        QVERIFY(LinkController::waitUntil(
            [&] { return hidemu::upgrades() == 1 && !gMac.iapMode && ctl->countAck(IAP_END) == 1; },
            linktime::upgradeMs + linktime::queueMs));
        // The installed image is 144 bytes, which means three packets of 48 bytes. So the frames
        // seen are three program frames, one before them, one between, and one end frame.
        QCOMPARE(hidemu::stats().preambles - preamblesBefore, 1);
        QCOMPARE(ctl->countAck(IAP_ENTER), 1);
        QCOMPARE(ctl->countAck(IAP_ERASE), 1);
        QCOMPARE(ctl->countAck(IAP_PROGRAM), 3);
        const std::vector<EmuFrame> sent = kit::framesSince(mark, kit::isStatusPoll);
        const std::vector<int> records = {54, 55, 56, 56, 56, 57};
        QCOMPARE(int(sent.size()), int(records.size()));
        for (size_t k = 0; k < sent.size(); ++k)
            QCOMPARE(int(sent[k].channelId), records[k]);

        const std::vector<uint8_t> installed = hidemu::installedFirmware();
        // Bytes 0 to 99 must be the image and bytes 100 to 143 must be zero padding.
        QCOMPARE(int(installed.size()), 144);
        QVERIFY(std::memcmp(installed.data(), image.constData(), 100) == 0);
        for (size_t k = 100; k < installed.size(); ++k)
            QCOMPARE(int(installed[k]), 0);

        // Back in the application: the link comes back by itself and syncs,
        // and nothing goes out on it before the sync.
        QVERIFY(LinkController::waitUntil([&] { return ctl->count(WorkerEvent::SyncDone) >= 1; },
                                          linktime::syncMs));
        QCOMPARE(int(hidemu::mode()), int(EmuAmplifier::App));
        {
            // Only frames on the latest open handle are kept, that is, those whose link number
            // equals the open count. The first of them must be the software version read, and the
            // first 33 must contain no status poll.
            std::vector<EmuFrame> appLink;
            for (const EmuFrame &f : hidemu::frames())
                if (f.link == hidemu::stats().opens)
                    appLink.push_back(f);
            QVERIFY(appLink.size() >= 33);
            QCOMPARE(int(appLink[0].channelId), int(SOFTWARE_VERSION));
            for (size_t k = 0; k < 33; ++k)
                QVERIFY(!kit::isStatusPoll(appLink[k]));
        }
        QCOMPARE(ctl->count(WorkerEvent::CommFailure), 0);
        QCOMPARE(hidemu::openHandleCount(), 1);
        QString d;
        QVERIFY2(LinkController::waitUntil(
                     [&] {
                         d = diffAll();
                         return d.isEmpty();
                     },
                     linktime::failMs),
                 qPrintable(d));
    }

    // During an upgrade an answer is awaited 400 steps, not 100, before the
    // frame goes out again.
    void upgradeWaitsLongerForAnswers()
    {
        // setRestartDropsLink(false) keeps the same link open through the restart.
        hidemu::setRestartMs(100);
        hidemu::setRestartDropsLink(false);
        hidemu::setLatencyMs(1);
        QVERIFY(connectAndSync());
        auto enters = std::make_shared<std::atomic<int>>(0);
        // Every frame except IAP_ENTER is answered. For IAP_ENTER, fetch_add returns the previous
        // count, so only the first one, where the count was 0, goes unanswered.
        hidemu::setAnswerFilter([enters](const EmuFrame &f) {
            if (f.dataType != SYSTEM_TYPE || f.channelId != IAP_ENTER)
                return true;
            return enters->fetch_add(1) > 0; // the first one stays unanswered
        });
        ctl->clearLog();
        // 48 bytes fill exactly one packet.
        withModel([](MacModel &m) { m.firmwareImage = QByteArray(48, '\x33'); });
        syncProgramPackage(56);
        QVERIFY(LinkController::waitUntil([&] { return enters->load() >= 1; }, linktime::failMs));
        // An ordinary frame would have been sent again after 1.01 s.
        QTest::qWait(linktime::answerMs + linktime::quietMs(10));
        QCOMPARE(enters->load(), 1);
        // The repeat must come within the upgrade answer time plus one poll. After that the
        // upgrade must finish, and the enter frame must have been sent only twice.
        QVERIFY(LinkController::waitUntil([&] { return enters->load() >= 2; },
                                          linktime::upgradeAnswerMs + linktime::pollMs));
        QVERIFY(LinkController::waitUntil([&] { return ctl->countAck(IAP_END) == 1; },
                                          linktime::slack * linktime::upgradeAnswerMs));
        QCOMPARE(enters->load(), 2);
        QCOMPARE(ctl->countAck(IAP_ENTER), 1);
        QCOMPARE(hidemu::upgrades(), 1);
        QCOMPARE(ctl->count(WorkerEvent::CommFailure), 0);
    }

    // A report that arrives while the worker pauses before the erase frame
    // is not taken for the erase frame's answer.
    void strayReportBeforeErase()
    {
        hidemu::setRestartMs(100);
        hidemu::setRestartDropsLink(false);
        QVERIFY(connectAndSync());
        // The 30 ms latency keeps answers in flight while the stray report is injected.
        hidemu::setLatencyMs(30);
        ctl->clearLog();
        // 96 bytes make two packets of 48 bytes, which explains the two program answers in the
        // expected list.
        withModel([](MacModel &m) { m.firmwareImage = QByteArray(96, '\x5A'); });
        syncProgramPackage(56);
        QVERIFY(LinkController::waitUntil([&] { return ctl->countAck(IAP_ENTER) == 1; },
                                          linktime::failMs));
        // An acknowledgement on channel 99 that matches no frame the worker sent.
        EmuFrame stray;
        stray.frameType = FRAME_ACK;
        stray.devAddr = 1;
        stray.dataType = SYSTEM_TYPE;
        stray.channelId = 99;
        hidemu::injectAnswer(stray, 300);

        QVERIFY(LinkController::waitUntil([&] { return ctl->countAck(IAP_END) == 1; },
                                          linktime::upgradeMs));
        QVERIFY(!gMac.iapMode);
        // No answer may be logged for channel 99, and the answer channels must come in the order
        // of the frames sent.
        QCOMPARE(ctl->countAck(99), 0);
        QVector<int> acks;
        for (const LinkController::Event &e : ctl->events)
            if (e.type == WorkerEvent::Answer)
                acks.append(e.channelId);
        QCOMPARE(acks, QVector<int>({54, 55, 56, 56, 57}));
        QCOMPARE(hidemu::upgrades(), 1);
    }

    // Quitting during the pause before the erase frame ends the worker
    // without writing the erase frame.
    void quitDuringErasePause()
    {
        hidemu::setRestartMs(100);
        QVERIFY(connectAndSync());
        withModel([](MacModel &m) { m.firmwareImage = QByteArray(48, '\x11'); });
        syncProgramPackage(56);
        QVERIFY(LinkController::waitUntil([&] { return ctl->countAck(IAP_ENTER) == 1; },
                                          linktime::failMs));
        // Stops the worker and waits for it to end before the frame log is checked.
        ctl->worker->stop();
        ctl->worker->wait();
        for (const EmuFrame &f : hidemu::frames())
            QVERIFY(f.channelId != IAP_ERASE || f.dataType != SYSTEM_TYPE);
        // The global flag is cleared by hand so that it does not stay set for later tests.
        gMac.iapMode = 0;
    }

    // An image of 65536 packets or more: the progress events must not tell
    // of an empty queue while packets are still waiting.
    void longUpgradeIsNotReportedDone()
    {
        hidemu::setRestartMs(100);
        QVERIFY(connectAndSync());
        ctl->clearLog();
        // 65536 × 48 bytes gives exactly 65536 packets, a count that reads as 0 when kept in 16
        // bits.
        withModel([](MacModel &m) { m.firmwareImage = QByteArray(65536 * 48, '\x22'); });
        syncProgramPackage(56);
        ctl->showProgress();
        // Two program answers show that the transfer is under way. The worker is stopped long
        // before the queue could empty.
        QVERIFY(LinkController::waitUntil([&] { return ctl->countAck(IAP_PROGRAM) >= 2; },
                                          linktime::slack * linktime::upgradeAnswerMs));
        ctl->worker->stop();
        ctl->worker->wait();
        // A Progress event with frameType 0 would claim an empty queue, so none may appear.
        bool reportedDone = false;
        for (const LinkController::Event &e : ctl->events)
            reportedDone = reportedDone || (e.type == WorkerEvent::Progress && e.frameType == 0);
        QVERIFY(!reportedDone);
        // The transfer must still be marked active. Then the globals and the queue are cleared so
        // that later tests start clean.
        QCOMPARE(int(gMac.transferring), 1);
        gMac.iapMode = 0;
        gMac.transferring = 0;
        clearSendQueue();
    }

    void stress_data()
    {
        QTest::addColumn<int>("latency");
        QTest::addColumn<bool>("oddReports");
        QTest::newRow("1 ms answers") << 1 << false;
        QTest::newRow("split and merged answers") << 0 << true;
    }

    void stress()
    {
        QFETCH(int, latency);
        QFETCH(bool, oddReports);
        hidemu::setLatencyMs(latency);
        hidemu::setSplitAnswers(oddReports);
        hidemu::setMergedAnswers(oddReports);
        QVERIFY(connectAndSync());

        // A fixed seed makes the sequence of edits the same on every run.
        QRandomGenerator rng(20240611);
        QElapsedTimer t;
        t.start();
        int edits = 0;
        // Random edits run for 1.5 s, with 1 to 4 ms waits between them during which events run.
        while (t.elapsed() < 1500) {
            withModel([&](MacModel &m) {
                MacData &w = m.workSet;
                const quint8 v = quint8(rng.bounded(256));
                switch (rng.bounded(3)) {
                case 0: {
                    quint8 *slot = w.input[rng.bounded(10)].bytes();
                    const int k = rng.bounded(136);
                    // Maps 136 choices onto the input slot's bytes: 0 to 119 stay as they are, 120
                    // to 127 go to 248 to 255, and 128 to 135 go to 280 to 287. So k=125 writes
                    // byte 253 and k=130 writes byte 282.
                    slot[k < 120 ? k : (k < 128 ? 248 + k - 120 : 280 + k - 128)] = v;
                    break;
                }
                case 1: w.output[rng.bounded(8)].bytes()[rng.bounded(296)] = v; break;
                default: {
                    // One of five 8-byte system records, with a random byte in it.
                    quint8 *recs[5] = {w.mainSourceRec, w.mainVolumeRec, w.speakerTypeRec1,
                                       w.speakerTypeRec2, w.auxRec};
                    recs[rng.bounded(5)][rng.bounded(8)] = v;
                    break;
                }
                }
            });
            ++edits;
            QTest::qWait(1 + rng.bounded(4));
        }
        QString d;
        // Allows a full sync time for the last edits to drain before the sets must agree.
        QVERIFY2(LinkController::waitUntil(
                     [&] {
                         d = diffAll();
                         return d.isEmpty();
                     },
                     linktime::syncMs),
                 qPrintable(d));
        // More than 100 edits shows the loop really put the link under load.
        QVERIFY(edits > 100);
        QCOMPARE(ctl->count(WorkerEvent::CommFailure), 0);
        QCOMPARE(ctl->count(WorkerEvent::VersionRejected), 0);
        QCOMPARE(ctl->sendErrors, 0);
    }
};

QTEST_GUILESS_MAIN(TestLinkFlow)
#include "tst_linkflow.moc"
