// The main window's side of the link against the emulated amplifier: an
// amplifier that may not be opened, and edits made on its pages, which reach
// the amplifier without waiting for the idle pause.
#include "HidEmu.h"
#include "LinkTiming.h"
#include "MainWindowFixture.h"
#include "app/UIUSBDevSelect.h"
#include "device/link/COMThread.h"
#include "device/link/FrameCodec.h"
#include "device/model/MacModel.h"
#include "device/model/ModelAccess.h"
#include "kit/Frames.h"
#include "output/UIOutCh.h"
#include "output/UIOutChItem.h"
#include <QComboBox>
#include <QEventLoop>
#include <QLineEdit>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QtTest>
#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;
using Ms = std::chrono::milliseconds;

// Waits, without letting events run, until the amplifier has received more
// than `seen` frames; *f is frame number `seen`.
bool catchFrame(int seen, EmuFrame *f)
{
    const Clock::time_point end = Clock::now() + Ms(linktime::pollMs);
    while (hidemu::stats().frames <= seen) {
        if (Clock::now() > end)
            return false;
        QThread::usleep(100);
    }
    *f = hidemu::frames().at(size_t(seen));
    return true;
}

// The window's thread goes back to its event loop and waits there.
void runLoop(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace

class TestLinkWindow : public QObject {
    Q_OBJECT

private slots:
    void refusedOpenIsExplained_data()
    {
        QTest::addColumn<int>("amps");
        QTest::addColumn<bool>("english");
        QTest::addColumn<QString>("text");
        const QString zh = QStringLiteral(
            "已找到设备，但无法打开（没有访问权限）！请按 README 中 “Letting a normal user open the amplifier” 一节设置。");
        const QString en = QStringLiteral(
            "The device was found but could not be opened (no access)! See \"Letting a normal user open the amplifier\" in the README.");
        QTest::newRow("one amplifier") << 1 << false << zh;
        QTest::newRow("two amplifiers, English") << 2 << true << en;
    }

    // An amplifier that is attached but may not be opened (no permission
    // yet): the connect button, or the device choice with two, says so; once
    // opening works the window connects without a restart.
    void refusedOpenIsExplained()
    {
        QFETCH(int, amps);
        QFETCH(bool, english);
        QFETCH(QString, text);
        MainWindowFixture fx;
        hidemu::setAmplifierCount(amps);
        for (int a = 0; a < amps; ++a)
            hidemu::setOpenRefused(a, true);
        MainWindow *w = fx.start();
        if (english)
            w->setLanguageEnglish();
        QVERIFY(MainWindowFixture::waitUntil([] { return hidemu::stats(0).refusedOpens >= 2; },
                                             linktime::failMs));
        w->recUITitleBar_Signals_Connect();
        if (amps > 1) {
            auto *choice = fx.find<UIUSBDevSelect>(QStringLiteral("UIUSBDevSelect"));
            QVERIFY(choice && choice->isVisible());
            QVERIFY(!fx.messageVisible());
            MainWindowFixture::click(fx.find<QPushButton>(QStringLiteral("btnOK"), choice));
            QVERIFY(!choice->isVisible());
        }
        QCOMPARE(fx.messageText(), text);
        QVERIFY(!gMac.usbConnected);

        for (int a = 0; a < amps; ++a)
            hidemu::setOpenRefused(a, false);
        QVERIFY(fx.waitForSync());
        QVERIFY(gMac.usbConnected);
    }

    void choiceOpensTheChosenAmplifier_data()
    {
        QTest::addColumn<int>("lateMs");
        QTest::newRow("window at once") << 0;
        QTest::newRow("window late") << 400;
    }

    // Two amplifiers; the first listed may not be opened, so the automatic
    // search keeps trying it, and each try sets the device index back to
    // the first. A slow bus scan keeps the search in mid-try when the user
    // chooses the second one. Whether the window reacts at once or after
    // the search's next try, the second amplifier is opened, synced and kept.
    void choiceOpensTheChosenAmplifier()
    {
        QFETCH(int, lateMs);
        MainWindowFixture fx;
        hidemu::setAmplifierCount(2);
        hidemu::setOpenRefused(0, true);
        hidemu::setLatencyMs(1);
        MainWindow *w = fx.start();
        QVERIFY(MainWindowFixture::waitUntil([] { return hidemu::stats(0).refusedOpens >= 2; },
                                             linktime::failMs));
        hidemu::setEnumerateDelayMs(300);
        QTest::qWait(400);
        w->recUITitleBar_Signals_Connect();
        auto *choice = fx.find<UIUSBDevSelect>(QStringLiteral("UIUSBDevSelect"));
        QVERIFY(choice && choice->isVisible());
        if (lateMs > 0) {
            // The window is busy when the choice is made: it handles it later.
            QVERIFY(QObject::disconnect(choice, SIGNAL(usbDevSelected()), w,
                                        SLOT(recUsbDevSelected())));
            QObject::connect(choice, SIGNAL(usbDevSelected()), w, SLOT(recUsbDevSelected()),
                             Qt::QueuedConnection);
        }
        auto *combo = fx.find<QComboBox>(QStringLiteral("cbCon"), choice);
        QVERIFY(combo);
        QCOMPARE(combo->count(), 2);
        combo->setCurrentIndex(1);
        MainWindowFixture::click(fx.find<QPushButton>(QStringLiteral("btnOK"), choice));
        if (lateMs > 0)
            QThread::msleep(lateMs);
        QVERIFY(fx.waitForSync());
        QTest::qWait(700); // the search would have had two more tries
        QCOMPARE(hidemu::openHandleCount(1), 1);
        QCOMPARE(hidemu::openHandleCount(0), 0);
        QCOMPARE(hidemu::stats(1).opens, 1);
        QVERIFY(gMac.usbConnected);
        QVERIFY(!fx.messageVisible());
        const std::vector<EmuFrame> got = hidemu::frames(1);
        QVERIFY(!got.empty());
        QCOMPARE(int(got.front().channelId), int(SOFTWARE_VERSION));
    }

    // A volume typed into an output strip in the pause after a status poll
    // goes out at once, not when the pause is over.
    void stripEditEndsThePause()
    {
        MainWindowFixture fx;
        hidemu::setLatencyMs(1);
        fx.start();
        QVERIFY(fx.waitForSync());
        auto *row = fx.window()->findChild<UIOutCh *>();
        QVERIFY(row);
        auto *vol = row->strip(2)->findChild<QLineEdit *>(QStringLiteral("leOutVol"));
        QVERIFY(vol);
        MainWindowFixture::click(vol);
        QTest::qWait(linktime::quietMs(2));
        const quint16 before =
            withModel([](MacModel &m) { return m.workSet.output[2].u16(OutParam::Volume); });
        const Ms pause(COMThread::IdlePauseMs);
        for (int attempt = 0; attempt < 5; ++attempt) {
            const int seen = hidemu::stats().frames;
            EmuFrame poll;
            QVERIFY(catchFrame(seen, &poll));
            QVERIFY(kit::isStatusPoll(poll));
            QThread::usleep(6000);
            const Clock::time_point typed = Clock::now();
            if (typed >= poll.at + pause - Ms(10))
                continue; // too late for this pause; take the next one
            MainWindowFixture::typeAndReturn(
                vol, before == 479 ? QStringLiteral("-11.9") : QStringLiteral("-12.1"));
            runLoop(1);
            EmuFrame sent;
            QVERIFY(catchFrame(seen + 1, &sent));
            QCOMPARE(int(sent.frameType), int(FRAME_WRITE));
            QCOMPARE(int(sent.channelId), 2);
            const auto waited = std::chrono::duration_cast<Ms>(sent.at - typed);
            QVERIFY2(waited < pause * 3 / 5, qPrintable(QString("%1 ms").arg(waited.count())));
            return;
        }
        QFAIL("no pause was caught in time");
    }
};

QTEST_MAIN(TestLinkWindow)
#include "tst_linkwindow.moc"
