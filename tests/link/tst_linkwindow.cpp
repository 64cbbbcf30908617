// The main window's side of the link against the emulated amplifier: an
// amplifier that may not be opened, and edits made on its pages, which reach
// the amplifier without waiting for the idle pause.
#include "HidEmu.h"
#include "MainWindowFixture.h"
#include "app/UIUSBDevSelect.h"
#include "device/link/COMThread.h"
#include "device/link/FrameCodec.h"
#include "device/model/MacModel.h"
#include "output/UIOutCh.h"
#include "output/UIOutChItem.h"
#include <QEventLoop>
#include <QLineEdit>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QtTest>
#include <chrono>
#include <mutex>

namespace {

using Clock = std::chrono::steady_clock;
using Ms = std::chrono::milliseconds;

bool isPoll(const EmuFrame &f)
{
    return f.frameType == FRAME_READ && f.dataType == SYSTEM_TYPE && f.channelId == LED_DATA;
}

// Waits, without letting events run, until the amplifier has received more
// than `seen` frames; *f is frame number `seen`.
bool catchFrame(int seen, EmuFrame *f)
{
    const Clock::time_point end = Clock::now() + Ms(2000);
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
        const QString zh = QStringLiteral("已找到设备，但无法打开（没有访问权限）！请按 README 中 “Letting a normal user open the amplifier” 一节设置。");
        const QString en = QStringLiteral("The device was found but could not be opened (no access)! See \"Letting a normal user open the amplifier\" in the README.");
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
        QVERIFY(MainWindowFixture::waitUntil([] { return hidemu::stats(0).refusedOpens >= 2; }, 3000));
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
        QTest::qWait(100);
        quint16 before = 0;
        {
            std::lock_guard<std::recursive_mutex> lock(gMac.macMutex);
            before = gMac.workSet.output[2].u16(OutParam::Volume);
        }
        const Ms pause(COMThread::IdlePauseMs);
        for (int attempt = 0; attempt < 5; ++attempt) {
            const int seen = hidemu::stats().frames;
            EmuFrame poll;
            QVERIFY(catchFrame(seen, &poll));
            QVERIFY(isPoll(poll));
            QThread::usleep(6000);
            const Clock::time_point typed = Clock::now();
            if (typed >= poll.at + pause - Ms(10))
                continue;   // too late for this pause; take the next one
            MainWindowFixture::typeAndReturn(vol, before == 479 ? QStringLiteral("-11.9")
                                                                : QStringLiteral("-12.1"));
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
