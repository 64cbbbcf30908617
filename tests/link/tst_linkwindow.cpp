// The main window's side of the link against the emulated amplifier: edits
// made on its pages reach the amplifier without waiting for the idle pause.
#include "HidEmu.h"
#include "MainWindowFixture.h"
#include "device/COMThread.h"
#include "device/FrameCodec.h"
#include "device/MacModel.h"
#include "output/UIOutCh.h"
#include "output/UIOutChItem.h"
#include <QEventLoop>
#include <QLineEdit>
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
