// The USB transport on its own against the emulated amplifier: the device
// table, opening and closing, failed writes, automatic connection and reads.
#include "HidEmu.h"
#include "LinkController.h"
#include "device/link/FrameCodec.h"
#include "device/link/LinkReset.h"
#include "device/link/LinkStatus.h"
#include "device/link/USBThread.h"
#include "LinkTiming.h"
#include <QtTest>
#include <cwchar>

namespace {

QByteArray versionRead()
{
    EmuFrame f;
    f.frameType = FRAME_READ;
    f.devAddr = 1;
    f.dataType = SYSTEM_TYPE;
    f.channelId = SOFTWARE_VERSION;
    f.data.assign(8, 0);
    const std::vector<uint8_t> bytes = f.pack();
    QByteArray r(reinterpret_cast<const char *>(bytes.data()), int(bytes.size()));
    // Pads the packed frame with zeros to one 64-byte report, the size of every send in this file;
    // the packed frame must fit in 64 bytes for this to work.
    r.append(64 - r.size(), '\0');
    return r;
}

} // namespace

// Drives USBThread on its own, with no window, and checks the results through the emulator's
// counters and the globals in gMac.
class TestUsbThread : public QObject {
    Q_OBJECT

private slots:
    // Runs before every test, so counters such as stats().writes and frames() hold only the
    // current test's traffic.
    void init()
    {
        hidemu::reset();
        resetMacModel();
    }

    void cleanup()
    {
        // Runs after every test: a test fails if it left a handle open or if the emulator recorded
        // any rule violation, and the first violation's text becomes the failure message.
        QCOMPARE(hidemu::openHandleCount(), 0);
        const auto v = hidemu::violations();
        QVERIFY2(v.empty(), v.empty() ? "" : v.front().c_str());
        // Some tests set these two flags; clearing them here gives the next test upgrade mode off
        // and automatic connection allowed.
        gMac.iapMode = 0;
        gMac.autoConnectOff = 0;
    }

    void deviceTable_data()
    {
        QTest::addColumn<int>("amps");
        QTest::addColumn<int>("listed");
        QTest::newRow("none") << 0 << 0;
        QTest::newRow("one") << 1 << 1;
        QTest::newRow("two") << 2 << 2;
        // Eleven attached amplifiers still give a table of ten entries.
        QTest::newRow("eleven") << 11 << 10;
    }

    // Only amplifiers are listed (the foreign device never), at most ten.
    void deviceTable()
    {
        QFETCH(int, amps);
        QFETCH(int, listed);
        hidemu::setAmplifierCount(amps);
        USBThread t;
        // The table is already filled right after construction; check_usb reports whether it holds
        // any amplifier and leaves the count unchanged.
        QCOMPARE(t.deviceCount(), listed);
        QCOMPARE(t.check_usb(), listed > 0);
        QCOMPARE(t.deviceCount(), listed);
        for (int i = 0; i < listed; ++i) {
            UsbDevEntry e;
            QVERIFY(t.deviceEntry(i, &e));
            QCOMPARE(QByteArray(e.path), QByteArray(hidemu::pathOf(i).c_str()));
            QCOMPARE(int(e.vendorId), 0x0483);
            QCOMPARE(int(e.productId), 0x5750);
        }
        UsbDevEntry e;
        // Both the index equal to the count and a negative index fail, so valid indexes are
        // exactly 0 to deviceCount() - 1.
        QVERIFY(!t.deviceEntry(listed, &e));
        QVERIFY(!t.deviceEntry(-1, &e));
    }

    void nullTextFields()
    {
        hidemu::setAmplifierCount(2);
        // Amplifier 1 reports null serial, manufacturer and product strings; its entry gets empty
        // wide strings, and its path is still filled in.
        hidemu::setNullTextFields(1, true);
        USBThread t;
        QCOMPARE(t.deviceCount(), 2);
        UsbDevEntry a, b;
        QVERIFY(t.deviceEntry(0, &a));
        QVERIFY(t.deviceEntry(1, &b));
        QVERIFY(std::wcslen(a.serialNumber) > 0);
        QCOMPARE(int(std::wcslen(b.serialNumber)), 0);
        QCOMPARE(int(std::wcslen(b.manufacturer)), 0);
        QCOMPARE(int(std::wcslen(b.product)), 0);
        QCOMPARE(QByteArray(b.path), QByteArray(hidemu::pathOf(1).c_str()));
    }

    // A second open replaces the handle and closes the first.
    void openReplacesAndCloses()
    {
        USBThread t;
        QSignalSpy connects(&t, &USBThread::usb_connect);
        QVERIFY(t.open_usb());
        QVERIFY(t.open_usb());
        QCOMPARE(connects.count(), 2);
        QCOMPARE(connects.at(0).at(0).toString(), QString());
        QCOMPARE(hidemu::openHandleCount(), 1);
        QCOMPARE(t.linkStateNow(), int(USBThread::Reading));
        // With a handle already open, this call emits no further usb_connect and adds no handle.
        QVERIFY(t.openUsbWithSignals());
        QCOMPARE(connects.count(), 2);
        QCOMPARE(hidemu::openHandleCount(), 1);
        t.close_usb();
        QCOMPARE(hidemu::openHandleCount(), 0);
        QCOMPARE(t.linkStateNow(), int(USBThread::Searching));
    }

    void openFailure()
    {
        USBThread t;
        QSignalSpy connects(&t, &USBThread::usb_connect);
        QVERIFY(t.open_usb());
        // Only the next open fails; the earlier handle is still closed, no usb_connect is emitted
        // and the link falls back to Searching.
        hidemu::failOpensNext(1);
        QVERIFY(!t.open_usb());
        QCOMPARE(connects.count(), 1);
        QVERIFY(!t.hasHandle());
        QCOMPARE(hidemu::openHandleCount(), 0);
        QCOMPARE(t.linkStateNow(), int(USBThread::Searching));
        // An index past the table opens nothing.
        t.selectDevice(5);
        QVERIFY(!t.open_usb());
        QCOMPARE(hidemu::openHandleCount(), 0);
    }

    // The report dumps never show the password digits that a whole output
    // record carries in a later report of its frame.
    void reportDumpsHidePasswords()
    {
        USBThread t;
        QVERIFY(t.open_usb());
        EmuFrame f;
        f.frameType = FRAME_WRITE;
        f.devAddr = 1;
        f.dataType = OUTPUT_TYPE;
        f.channelId = 0;
        // The record is 296 bytes. Data byte 284 sits at least 284 bytes into the packed frame, so
        // it lands in the fifth 64-byte report or a later one, never in the first.
        f.data.assign(296, 0);
        f.data[248 + 36] = '8';
        f.data[248 + 37] = '6';
        const std::vector<uint8_t> bytes = f.pack();
        QByteArray frame(reinterpret_cast<const char *>(bytes.data()), int(bytes.size()));
        // Pads to whole reports: 310 bytes would get 10 zeros to reach 320, and an exact multiple
        // gets none because the outer % 64 turns 64 into 0.
        frame.append((64 - frame.size() % 64) % 64, '\0');
        for (int at = 0; at < frame.size(); at += 64) {
            QVERIFY(t.sendDataWithSignals(frame.mid(at, 64)));
            const QString text = t.writeBufferText();
            // "38 36" is the hex of the characters '8' and '6'. Every report's dump is checked,
            // not only the one that holds them.
            QVERIFY2(!text.contains("38 36"), qPrintable(text));
        }
        t.close_usb();
    }

    void failedWriteReportedOnce_data()
    {
        QTest::addColumn<bool>("upgrading");
        QTest::newRow("connected") << false;
        QTest::newRow("firmware upgrade") << true;
    }

    void failedWriteReportedOnce()
    {
        QFETCH(bool, upgrading);
        USBThread t;
        QSignalSpy errors(&t, &USBThread::usb_send_error);
        QVERIFY(t.open_usb());
        QVERIFY(t.sendDataWithSignals(versionRead()));
        gMac.iapMode = upgrading ? 1 : 0;
        // Only the next write fails, but with the handle closed after that failure the two later
        // sends return false as well; usb_send_error fires once, and never while iapMode is 1.
        hidemu::failWritesNext(1);
        QVERIFY(!t.sendDataWithSignals(versionRead()));
        QVERIFY(!t.sendDataWithSignals(versionRead()));
        QVERIFY(!t.sendDataWithSignals(versionRead()));
        QCOMPARE(errors.count(), upgrading ? 0 : 1);
        QCOMPARE(hidemu::openHandleCount(), 0); // the failed handle is closed
        // During an upgrade the state stays Reading although the handle is gone; otherwise it
        // drops to Searching.
        QCOMPARE(t.linkStateNow(), upgrading ? int(USBThread::Reading) : int(USBThread::Searching));
        // The re-open of an upgrade brings the link back.
        QVERIFY(t.openUsbWithSignals());
        QVERIFY(t.sendDataWithSignals(versionRead()));
        // Only the first and last sends are counted; the three failed sends add neither writes nor
        // frames.
        QCOMPARE(hidemu::stats().writes, 2);
        QCOMPARE(hidemu::stats().frames, 2);
    }

    void automaticConnectionTakesFirst()
    {
        hidemu::setAmplifierCount(2);
        USBThread t;
        int connects = 0;
        QObject ctx;
        // The counter rises through a queued connection into ctx, which lives on this thread, so
        // it changes only while this thread processes events.
        connect(
            &t, &USBThread::usb_connect, &ctx, [&] { ++connects; }, Qt::QueuedConnection);
        t.start();
        QVERIFY(LinkController::waitUntil([&] { return connects >= 1; },
                                          linktime::answerMs + linktime::quietMs(10)));
        // The automatic search opens the first listed amplifier once and never opens the second.
        QCOMPARE(hidemu::stats(0).opens, 1);
        QCOMPARE(hidemu::stats(1).opens, 0);
        t.stopUsbThread();
        t.wait();
    }

    // After the user disconnected nothing is enumerated or opened, even when
    // an amplifier is plugged in.
    void noAutomaticConnectionWhenSuppressed()
    {
        hidemu::setAmplifierCount(1);
        // The amplifier is unplugged before the thread starts and plugged in after, so it appears
        // while suppression is already in force.
        hidemu::unplug(0);
        gMac.autoConnectOff = 1;
        USBThread t;
        t.start();
        hidemu::plug(0);
        // Three enumeration periods give the thread several chances, and none of them may open a
        // device or fill the table.
        QTest::qWait(3 * linktime::enumMs);
        QCOMPARE(hidemu::stats().opens, 0);
        QCOMPARE(t.deviceCount(), 0);
        // Clearing the flag alone lets the running thread open the amplifier, with no restart.
        gMac.autoConnectOff = 0;
        QVERIFY(LinkController::waitUntil([&] { return hidemu::stats().opens == 1; },
                                          linktime::answerMs + linktime::quietMs(10)));
        t.stopUsbThread();
        t.wait();
    }

    void readsFeedReceiver_data()
    {
        QTest::addColumn<bool>("shortReport");
        QTest::newRow("full report") << false;
        QTest::newRow("short report dropped") << true;
    }

    void readsFeedReceiver()
    {
        QFETCH(bool, shortReport);
        // Suppression keeps the started thread from opening a device on its own; the test opens
        // the handle itself before start.
        gMac.autoConnectOff = 1;
        USBThread t;
        QVERIFY(t.open_usb());
        t.start();
        if (shortReport)
            hidemu::shortReportNext(1);
        // Written from this thread while the transport reads on its own.
        QVERIFY(t.sendDataWithSignals(versionRead()));
        if (shortReport) {
            QTest::qWait(linktime::quietMs(4));
            // The shortened answer report is dropped, so no frame is completed during the quiet
            // wait.
            QCOMPARE(int(gMac.frameReceived), 0);
        } else {
            QVERIFY(LinkController::waitUntil([] { return gMac.frameReceived == 1; },
                                              linktime::answerMs));
            const FrameHead h = lastRxHead();
            QCOMPARE(h.frameType, int(FRAME_DATA));
            QCOMPARE(h.channelId, int(SOFTWARE_VERSION));
            // The version answer is decoded into the firmware text that LinkStatus reports.
            QCOMPARE(LinkStatus::firmwareVersionText(), QString("KEVU-EV1.00"));
        }
        t.stopUsbThread();
        t.wait();
    }

    // A link lost in the middle of an answer leaves half a frame in the
    // receiver; the answers of the next link must not be taken as its rest.
    void reopenedLinkStartsWithEmptyReceiver()
    {
        gMac.autoConnectOff = 1;
        USBThread t;
        QVERIFY(t.open_usb());
        t.start();
        // Start and head of a 296-byte output answer whose rest never comes.
        std::vector<uint8_t> half = {0x13,        0x13, 0x13, 0xEE, FRAME_DATA, 1,    0,
                                     OUTPUT_TYPE, 0,    119,  0,    0,          0x28, 0x01};
        hidemu::injectReport(half, 0);
        // rxBusy reaching 1 shows that the receiver holds the partial frame before the link is
        // dropped.
        QVERIFY(LinkController::waitUntil([] { return gMac.rxBusy == 1; }, linktime::answerMs));
        hidemu::unplug();
        hidemu::plug();
        QVERIFY(t.open_usb());
        QVERIFY(t.sendDataWithSignals(versionRead()));
        QVERIFY(
            LinkController::waitUntil([] { return gMac.frameReceived == 1; }, linktime::answerMs));
        // The version answer was parsed as a new frame, not as the missing rest of the output
        // answer.
        QCOMPARE(lastRxHead().channelId, int(SOFTWARE_VERSION));
        t.stopUsbThread();
        t.wait();
    }
};

QTEST_GUILESS_MAIN(TestUsbThread)
#include "tst_usbthread.moc"
