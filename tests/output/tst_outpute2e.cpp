// End to end: a strip edit and a crossover edit on the output EQ page reach
// the emulated amplifier as the right write frames.
#include "MainWindowFixture.h"
#include "device/model/MacModel.h"
#include "kit/Frames.h"
#include "output/UIOutCh.h"
#include "output/UIOutChItem.h"

#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace {

// Write frames for output records received from index `from` on.
std::vector<EmuFrame> outputWrites(size_t from)
{
    // Keeps only write frames carrying output records; kit::framesSince already leaves out status
    // polls, so the count reflects the edit alone.
    std::vector<EmuFrame> out;
    for (const EmuFrame &f : kit::framesSince(from, kit::isStatusPoll))
        if (f.frameType == FRAME_WRITE && f.dataType == OUTPUT_TYPE)
            out.push_back(f);
    return out;
}

// Little-endian 16-bit read at byte off: 479 arrives as 0xDF followed by 0x01.
int u16(const std::vector<uint8_t> &d, int off)
{
    return d[size_t(off)] | (d[size_t(off) + 1] << 8);
}

} // namespace

// End-to-end tests that drive the main window against the emulated amplifier; each test starts its
// own fixture and waits for the initial sync, so the frames examined later come from the edit.
class TestOutputE2E : public QObject {
    Q_OBJECT

private slots:
    // Every visible strip has its controls on the same rows as OUT1.
    void stripsLineUp()
    {
        MainWindowFixture fx;
        MainWindow *w = fx.start();
        QVERIFY(fx.waitForSync());
        auto *row = w->findChild<UIOutCh *>();
        const char *const parts[] = {"btnCH",    "btnSpeakType", "btnLink",
                                     "btnMute",  "btnPhase",     "btnDelayType",
                                     "leOutVol", "sbOutVol",     "leDelayVal"};
        // A widget's rectangle in main window coordinates, so that strips at different places
        // compare directly.
        auto rectOf = [w](QWidget *x) { return QRect(x->mapTo(w, QPoint(0, 0)), x->size()); };
        UIOutChItem *first = row->strip(0);
        // Strips 1..7 are compared with strip 0: same top and height, and each named control lies
        // inside its strip at the same top and height as in strip 0.
        for (int ch = 1; ch < 8; ++ch) {
            UIOutChItem *s = row->strip(ch);
            QVERIFY(s->isVisible());
            QCOMPARE(rectOf(s).top(), rectOf(first).top());
            QCOMPARE(s->height(), first->height());
            for (const char *part : parts) {
                QWidget *a = first->findChild<QWidget *>(QLatin1String(part));
                QWidget *b = s->findChild<QWidget *>(QLatin1String(part));
                QVERIFY2(rectOf(s).contains(rectOf(b)), part);
                QCOMPARE(rectOf(b).top(), rectOf(a).top());
                QCOMPARE(b->height(), a->height());
            }
        }
    }

    void stripVolumeReachesAmplifier()
    {
        MainWindowFixture fx;
        fx.start();
        QVERIFY(fx.waitForSync());
        auto *row = fx.window()->findChild<UIOutCh *>();
        QVERIFY(row);
        // Frames recorded up to here belong to the start-up sync; only later ones are examined.
        const size_t from = hidemu::frames().size();
        auto *vol = row->strip(2)->findChild<QLineEdit *>(QStringLiteral("leOutVol"));
        // Clicking the field first selects output 2, as the check on curOutCh confirms.
        MainWindowFixture::click(vol);
        MainWindowFixture::typeAndReturn(vol, QStringLiteral("-12.1"));
        QCOMPARE(int(gMac.curOutCh), 2);
        // Waits up to five seconds for the first write, then 300 ms more, so a second, extra write
        // would be caught by the count.
        QVERIFY(MainWindowFixture::waitUntil([&] { return !outputWrites(from).empty(); }, 5000));
        QTest::qWait(300);
        const std::vector<EmuFrame> writes = outputWrites(from);
        QCOMPARE(int(writes.size()), 1);
        const EmuFrame &f = writes.front();
        QCOMPARE(int(f.channelId), 2);
        QCOMPARE(int(f.dataId), 31); // parameter bytes p+0..p+7
        QCOMPARE(int(f.data.size()), 8);
        // -12.1 dB is raw 479, as in the typed-volume tests.
        QCOMPARE(u16(f.data, OutParam::Volume), 479);
        // The emulator keeps the record's parameters from byte 248, after the 248 band bytes, so
        // the volume lands at 248 + OutParam::Volume, low byte first.
        QCOMPARE(int(hidemu::memory().output[0][2][248 + OutParam::Volume]), 479 & 0xff);
        QCOMPARE(int(hidemu::memory().output[0][2][248 + OutParam::Volume + 1]), 479 >> 8);
    }

    void crossoverFrequencyReachesAmplifier()
    {
        MainWindowFixture fx;
        fx.start();
        QVERIFY(fx.waitForSync());
        auto *row = fx.window()->findChild<UIOutCh *>();
        // Clicking strip 3's channel button selects output 3 for the crossover fields.
        MainWindowFixture::click(row->strip(3)->findChild<QPushButton *>(QStringLiteral("btnCH")));
        QCOMPARE(int(gMac.curOutCh), 3);
        const int lp = gMac.workSet.output[3].u16(OutParam::LpFreq);
        // The HP frequency is never stored above LP, so LP must be at least 500 for 500 to be
        // stored as typed.
        QVERIFY(lp >= 500);
        const size_t from = hidemu::frames().size();
        auto *freq = fx.find<QLineEdit>(QStringLiteral("leFreqH"));
        MainWindowFixture::click(freq);
        MainWindowFixture::typeAndReturn(freq, QStringLiteral("500"));
        QVERIFY(MainWindowFixture::waitUntil([&] { return !outputWrites(from).empty(); }, 5000));
        QTest::qWait(300);
        const std::vector<EmuFrame> writes = outputWrites(from);
        QCOMPARE(int(writes.size()), 1);
        const EmuFrame &f = writes.front();
        QCOMPARE(int(f.channelId), 3);
        QCOMPARE(int(f.dataId), 32); // crossover bytes p+8..p+15
        // The frame's first u16 is the new HP frequency; the one at offset 4 is LP, sent
        // unchanged.
        QCOMPARE(u16(f.data, 0), 500);
        QCOMPARE(u16(f.data, 4), lp);
        QCOMPARE(int(hidemu::memory().output[0][3][248 + OutParam::HpFreq]), 500 & 0xff);
    }
};

QTEST_MAIN(TestOutputE2E)
#include "tst_outpute2e.moc"
