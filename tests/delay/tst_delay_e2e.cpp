// The delay page in the running program: edits reach the emulated amplifier
// and its indicator lamps follow the status poll.
#include "MainWindowFixture.h"
#include "delay/UIDelayItemI.h"
#include "delay/UIMDelay.h"
#include "device/model/MacModel.h"
#include "kit/Frames.h"

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include "common/PageStack.h"
#include <QtTest>
#include <cstring>

namespace {

constexpr int kParam = 248; // parameter block of an output record

// Delay of output ch as the emulator holds it: a little-endian 16-bit value, low byte at kParam+4
// and high byte at kParam+5; bytes 121 and 0 give 121.
int ampDelay(int ch)
{
    const EmuMemory m = hidemu::memory();
    return m.output[0][ch][kParam + 4] | m.output[0][ch][kParam + 5] << 8;
}

// The threshold is a single byte at kParam+38 of the same record.
int ampThreshold(int ch) { return hidemu::memory().output[0][ch][kParam + 38]; }

// True when any captured frame is a write of output data to channel ch with data id item; the
// order of the frames is ignored.
bool wroteItem(const std::vector<EmuFrame> &frames, int ch, int item)
{
    for (const EmuFrame &f : frames)
        if (f.frameType == FRAME_WRITE && f.dataType == OUTPUT_TYPE && f.channelId == ch
            && f.dataId == item)
            return true;
    return false;
}

} // namespace

class TestDelayEndToEnd : public QObject {
    Q_OBJECT

private slots:
    void delayAndLimiterReachTheAmplifier()
    {
        MainWindowFixture fx;
        MainWindow *w = fx.start();
        // Edits are made only after waitForSync succeeds.
        QVERIFY(fx.waitForSync());
        w->showPage(Page::Delay);
        UIMDelay *page = fx.find<UIMDelay>(QStringLiteral("UIMDelay"));
        QVERIFY(page);
        QCOMPARE(w->findChild<PageStack *>()->currentWidget(), page);
        QCOMPARE(gMac.curPage, quint16(PAGE_FUN_DELAY));

        UIDelayItemI *strip = fx.find<UIDelayItemI>(QStringLiteral("delayCH_3"), page);
        // Marks the current end of the frame log so that only frames sent after the edits are
        // inspected below.
        const size_t from = hidemu::frames().size();
        // 87 cm on OUT3 becomes 121 samples, the higher of the two counts that show as 87 cm; 300
        // lies above the threshold range and is stored as 145.
        MainWindowFixture::typeAndReturn(fx.find<QLineEdit>(QStringLiteral("leCM"), strip),
                                         QStringLiteral("87"));
        MainWindowFixture::typeAndReturn(fx.find<QLineEdit>(QStringLiteral("lePressVal_1"), strip),
                                         QStringLiteral("300"));
        // Editing a strip makes its output current; OUT3 is index 2.
        QCOMPARE(int(gMac.curOutCh), 2);

        // Writes reach the emulator asynchronously, so its memory is polled for up to 5000 ms; on
        // failure the message shows the values last seen.
        QVERIFY2(
            MainWindowFixture::waitUntil(
                [] { return ampDelay(2) == 121 && ampThreshold(2) == 145; }, 5000),
            qPrintable(
                QStringLiteral("delay %1, threshold %2").arg(ampDelay(2)).arg(ampThreshold(2))));
        // Status polls are dropped so that only the frames caused by the edits remain.
        const std::vector<EmuFrame> sent = kit::framesSince(from, kit::isStatusPoll);
        QVERIFY(wroteItem(sent, 2, 31)); // p+0..7: the delay
        QVERIFY(wroteItem(sent, 2, 35)); // p+32..39: the threshold
        // No output other than index 2 received an output write.
        for (const EmuFrame &f : sent)
            QVERIFY2(f.channelId == 2 || f.dataType != OUTPUT_TYPE, "only output 3 was edited");
    }

    void lampsFollowTheStatusPoll()
    {
        MainWindowFixture fx;
        MainWindow *w = fx.start();
        QVERIFY(fx.waitForSync());
        UIMDelay *page = fx.find<UIMDelay>(QStringLiteral("UIMDelay"));
        // The lamps are checked while the delay page is hidden, so their refresh must not depend
        // on the page being shown.
        QVERIFY(!page->isVisible()); // another page is showing
        auto lampLit = [&](int n) {
            QPushButton *b = fx.find<QPushButton>(
                QStringLiteral("btnLED"),
                fx.find<UIDelayItemI>(QStringLiteral("delayCH_%1").arg(n), page));
            // The lit reference image is built once per process; a lamp counts as lit when its
            // 20x20 icon equals it pixel for pixel.
            static const QImage lit =
                QIcon(QStringLiteral(":/images/eq_reset_press.png")).pixmap(20, 20).toImage();
            return b->icon().pixmap(20, 20).toImage() == lit;
        };
        // In this test bit n-1 of statusBits drives the lamp of OUT n: 0x1 for OUT1, 0x2 for OUT2,
        // 0x10 for OUT5.
        const int bits = hidemu::memory().statusBits;
        QVERIFY(MainWindowFixture::waitUntil([&] { return lampLit(2) == bool(bits & 2); }, 5000));
        // XOR with 0x12 flips OUT2 and OUT5 and leaves OUT1 alone; for example 0x03 becomes 0x11,
        // turning OUT2 off and OUT5 on.
        hidemu::editMemory([bits](EmuMemory &m) { m.statusBits = uint8_t(bits ^ 0x12); });
        QVERIFY(MainWindowFixture::waitUntil([&] { return lampLit(2) != bool(bits & 2); }, 5000));
        QCOMPARE(lampLit(5), !(bits & 0x10));
        QCOMPARE(lampLit(1), bool(bits & 1));
        QVERIFY(!page->isVisible());
        Q_UNUSED(w);
    }

    // An amplifier of the second variant: outputs 5 to 8 are not offered.
    void secondVariantShowsFourOutputs()
    {
        MainWindowFixture fx;
        // The version text is set before start, so it is already in place when the program reads
        // the device; deviceVariant 1 is checked right after.
        hidemu::setVersionText("KEVU-DV1.00");
        MainWindow *w = fx.start();
        QVERIFY(fx.waitForSync());
        QCOMPARE(int(gMac.deviceVariant), 1);
        w->showPage(Page::Delay);
        UIMDelay *page = fx.find<UIMDelay>(QStringLiteral("UIMDelay"));
        // Strips delayCH_1 to delayCH_4 must be visible and delayCH_5 to delayCH_8 hidden.
        for (int n = 1; n <= 8; ++n)
            QCOMPARE(fx.find<UIDelayItemI>(QStringLiteral("delayCH_%1").arg(n), page)->isVisible(),
                     n <= 4);
        int speakers = 0;
        // Counts the visible buttons named speak...; each bool adds 0 or 1.
        for (QPushButton *b : page->findChildren<QPushButton *>())
            speakers += b->objectName().startsWith(QLatin1String("speak")) && b->isVisible();
        QCOMPARE(speakers, 4);
    }

    // Pictures of the page in the window: QUENDRAL_SHOTS=<folder>.
    void screenshots()
    {
        const QString dir = qEnvironmentVariable("QUENDRAL_SHOTS");
        // Skipped unless a folder is given, so normal runs write no files.
        if (dir.isEmpty())
            QSKIP("QUENDRAL_SHOTS not set");
        QDir().mkpath(dir);
        // Two variants, two languages and three units give twelve pictures, each named by variant
        // number, language and unit.
        for (int variant = 0; variant < 2; ++variant) {
            MainWindowFixture fx;
            hidemu::setVersionText(variant ? "KEVU-DV1.00" : "KEVU-EV1.00");
            MainWindow *w = fx.start();
            QVERIFY(fx.waitForSync());
            w->showPage(Page::Delay);
            for (int lang = 0; lang < 2; ++lang) {
                if (lang)
                    w->setLanguageEnglish();
                else
                    w->setLanguageChinese();
                for (int unit = 0; unit < 3; ++unit) {
                    // The unit index and the focus index follow the same order, ms, cm, inch,
                    // which is also the order of the name list used for the file.
                    gMac.delayUnit = quint16(unit);
                    gMac.delayItemFocus = unit;
                    // The page is shown again so it redraws with the new unit before the grab, and
                    // the short wait lets pending events run.
                    w->showPage(Page::Delay);
                    QTest::qWait(100);
                    w->grab().save(QStringLiteral("%1/window_v%2_%3_%4.png")
                                       .arg(dir)
                                       .arg(variant + 1)
                                       .arg(lang ? "en" : "zh")
                                       .arg(QStringList{"ms", "cm", "inch"}[unit]));
                }
            }
        }
    }
};

QTEST_MAIN(TestDelayEndToEnd)
#include "tst_delay_e2e.moc"
