// The window's connection logic on its own: progress figures and what each
// worker event does to the link state.
#include "HidEmu.h"
#include "LinkController.h"
#include "device/link/CommandBuilders.h"
#include "device/link/FirmwarePackets.h"
#include "device/link/FrameCodec.h"
#include "device/link/LinkReset.h"
#include <QtTest>
#include <atomic>
#include <mutex>
#include <thread>

class TestConnectionCore : public QObject {
    Q_OBJECT
private slots:
    void progressPercent_data()
    {
        QTest::addColumn<int>("total");
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("percent");
        QTest::newRow("quarter left") << 40 << 10 << 75;
        QTest::newRow("one of three") << int(WorkerEvent::Answer) << 2 << 33;
        QTest::newRow("done") << 40 << 0 << 100;
        QTest::newRow("queue grew past the total") << 10 << 25 << 0;
        QTest::newRow("negative left") << 10 << -5 << 100;
        QTest::newRow("no total") << int(WorkerEvent::CommFailure) << 0 << 0;
    }

    void progressPercent()
    {
        QFETCH(int, total);
        QFETCH(int, left);
        QFETCH(int, percent);
        QCOMPARE(ConnectionCore::progressPercent(total, left), percent);
    }

    void events_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("upgrading");
        QTest::addColumn<int>("channel");
        QTest::addColumn<bool>("tell");
        QTest::addColumn<bool>("connectedAfter");
        QTest::addColumn<bool>("autoOffAfter");
        QTest::addColumn<bool>("upgradeAnswer");
        QTest::newRow("failure") << int(WorkerEvent::CommFailure) << false << 0 << true << false
                                 << true << false;
        QTest::newRow("failure while upgrading")
            << int(WorkerEvent::CommFailure) << true << 0 << false << true << false << false;
        QTest::newRow("version rejected")
            << int(WorkerEvent::VersionRejected) << false << 0 << true << false << true << false;
        QTest::newRow("answer while upgrading")
            << int(WorkerEvent::Answer) << true << 56 << false << true << false << true;
        QTest::newRow("end record answer")
            << int(WorkerEvent::Answer) << false << 57 << false << true << false << true;
        QTest::newRow("ordinary answer")
            << int(WorkerEvent::Answer) << false << 5 << false << true << false << false;
        QTest::newRow("unknown type") << 9 << false << 0 << false << true << false << false;
    }

    void events()
    {
        QFETCH(int, type);
        QFETCH(bool, upgrading);
        QFETCH(int, channel);
        QFETCH(bool, tell);
        QFETCH(bool, connectedAfter);
        QFETCH(bool, autoOffAfter);
        QFETCH(bool, upgradeAnswer);
        hidemu::reset();
        resetMacModel();
        LinkController ctl;
        gMac.usbConnected = 1;
        gMac.iapMode = upgrading;
        const ConnectionCore::EventResult r =
            ctl.core->onWorkerEvent(WorkerEvent(type), FRAME_ACK, SYSTEM_TYPE, quint16(channel));
        QCOMPARE(r.tellLinkLost, tell);
        QCOMPARE(bool(gMac.usbConnected), connectedAfter);
        QCOMPARE(bool(gMac.autoConnectOff), autoOffAfter);
        QCOMPARE(r.upgradeAnswer, upgradeAnswer);
        gMac.iapMode = 0;
    }

    void progressEventsClampAndFinish()
    {
        hidemu::reset();
        resetMacModel();
        LinkController ctl;
        gMac.transferTotal = 4;
        for (int i = 0; i < 6; ++i)
            queueCommand(FRAME_READ, 0, SYSTEM_TYPE, 5, 0, 8);
        QCOMPARE(ctl.core->onWorkerEvent(WorkerEvent::Progress, 6, 0, 0).percent, 0);
        gMac.transferring = 1;
        const ConnectionCore::EventResult last =
            ctl.core->onWorkerEvent(WorkerEvent::Progress, 0, 0, 0);
        QCOMPARE(last.percent, 100);
        QVERIFY(last.progressDone);
        QVERIFY(!gMac.transferring);
        clearSendQueue();
    }

    // The DSP stage of an upgrade queues its list on the transport thread and
    // sets the transfer total there, while this thread turns progress events
    // into percentages. Only the relaxed flag orders the two here, which is
    // no synchronisation: a total read without the lock is a race.
    void progressWhileTheTransportSetsTheTotal()
    {
        hidemu::reset();
        resetMacModel();
        LinkController ctl;
        gMac.firmwareImage = QByteArray(96, char(0x01));
        std::atomic<bool> queued{false};
        std::thread transport([&queued] {
            syncProgramPackage(DSP_IAP_PROGRAM);
            queued.store(true, std::memory_order_relaxed);
        });
        while (!queued.load(std::memory_order_relaxed))
            std::this_thread::yield();
        // Preamble, enter, two packets, end: nothing sent yet.
        QCOMPARE(ctl.core->onWorkerEvent(WorkerEvent::Progress, 5, 0, 0).percent, 0);
        transport.join();
        QCOMPARE(sendQueueLength(), 5);
        clearSendQueue();
        gMac.iapMode = 0;
    }

    // A short list can run out before the progress display starts; that
    // display must end at once instead of waiting for a report that never comes.
    void progressOfAListThatAlreadyRanOut()
    {
        hidemu::reset();
        resetMacModel();
        LinkController ctl;
        gMac.usbConnected = 1;
        QVERIFY(ctl.core->beginTransfer());
        QVERIFY(!gMac.transferring);
        queueCommand(FRAME_READ, 0, SYSTEM_TYPE, 5, 0, 8);
        QVERIFY(!ctl.core->beginTransfer());
        QVERIFY(gMac.transferring);
        QCOMPARE(gMac.transferTotal, 1);
        clearSendQueue();
        gMac.transferring = 0;
        gMac.usbConnected = 0;
    }
};

QTEST_MAIN(TestConnectionCore)
#include "tst_connectioncore.moc"
