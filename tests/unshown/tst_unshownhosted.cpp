// The output-settings and delay dialogs hosted by the real main window: their
// edits reach the emulated amplifier for outputs 1-8 only.
#include "MainWindowFixture.h"
#include "delay/UIDelayItemI.h"
#include "device/edits/SpeakerPositionEdits.h"
#include "device/edits/SpeakerTypes.h"
#include "device/model/MacModel.h"
#include "device/model/ModelAccess.h"
#include "emulator/HidEmu.h"
#include "unshown/DialogDelayI.h"
#include "unshown/DialogOutSettings.h"

#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace {
// Reads a 16-bit value stored low byte first at offsets 252 and 253 of output ch's block in the
// emulator's first output bank. emuOn reads the single byte at offset 248 of the same block.
int emuDelay(int ch)
{
    const EmuMemory m = hidemu::memory();
    return m.output[0][ch][248 + 4] | (m.output[0][ch][248 + 5] << 8);
}
int emuOn(int ch) { return hidemu::memory().output[0][ch][248]; }
} // namespace

// Reads the delay from the working set, not from the emulator, to tell local changes apart from
// sent ones.
static int outDelay(int ch) { return SpeakerPositionEdits::outDelay(ch); }

class TestUnshownHosted : public QObject {
    Q_OBJECT

private slots:
    void hostedEditsReachAmplifier_data()
    {
        QTest::addColumn<int>("ch");
        QTest::newRow("output 1") << 0;
        QTest::newRow("output 8") << 7;
    }
    void hostedEditsReachAmplifier()
    {
        QFETCH(int, ch);
        MainWindowFixture fx;
        MainWindow *w = fx.start();
        // Waits for the fixture to report sync before any edit, then gives only output ch type 7.
        // The type-7 controls (leSpeakDelay7, speak7) are then expected to act on that output
        // alone.
        QVERIFY(fx.waitForSync());
        for (int n = 0; n < 16; ++n)
            setOutSpeakerType(n, n == ch ? 7 : 0);
        auto *d = new DialogOutSettings(w);
        d->findChild<QLineEdit *>("leSpeakDelay7")->setText("10");
        QTest::keyClick(d->findChild<QLineEdit *>("leSpeakDelay7"), Qt::Key_Return);
        // Entering 10 is expected to arrive as 480, and entering 1 later arrives as 48, so each
        // entered unit is 48 in the emulator.
        QVERIFY(MainWindowFixture::waitUntil([ch] { return emuDelay(ch) == 480; }, 5000));

        auto *dd = new DialogDelayI(w);
        dd->updateUI();
        // Reads the byte first, because the speak7 button is expected to flip it, 0 to 1 or
        // nonzero to 0.
        const int before = emuOn(ch);
        dd->findChild<QPushButton *>("speak7")->click();
        QVERIFY(MainWindowFixture::waitUntil([ch, before] { return emuOn(ch) == (before ? 0 : 1); },
                                             5000));
    }

    // Outputs 9 and 10 change the working set only.
    void outputsNineAndTenStayLocal()
    {
        MainWindowFixture fx;
        MainWindow *w = fx.start();
        QVERIFY(fx.waitForSync());
        auto *dd = new DialogDelayI(w);
        dd->updateUI();
        // Output 9 is index 8. Its emulator delay is recorded so it can be shown unchanged at the
        // end.
        const int emu9 = emuDelay(8);
        // The worker compares the working set meanwhile.
        const int ws9 = withModel([emu9](MacModel &m) {
            // Sets the working-set delay to a value different from the emulator's, 200 or 100, so
            // any send of output 9 would show as a change.
            m.workSet.output[8].setU16(OutParam::Delay, quint16(emu9 == 100 ? 200 : 100));
            return int(m.workSet.output[8].u16(OutParam::Delay));
        });
        dd->findChild<UIDelayItemI *>("delayCH_9")->findChild<QPushButton *>("btnInc")->click();
        // The Inc button raises the working-set delay by exactly one.
        QCOMPARE(int(outDelay(8)), ws9 + 1);
        // Something sent afterwards still arrives; output 9 does not.
        for (int n = 0; n < 16; ++n)
            setOutSpeakerType(n, n == 0 ? 7 : 0);
        // Clears output 0's delay so that entering 1 makes the emulator show exactly 48.
        withModel([](MacModel &m) { m.workSet.output[0].setU16(OutParam::Delay, 0); });
        auto *d = new DialogOutSettings(w);
        d->findChild<QLineEdit *>("leSpeakDelay7")->setText("1");
        QTest::keyClick(d->findChild<QLineEdit *>("leSpeakDelay7"), Qt::Key_Return);
        QVERIFY(MainWindowFixture::waitUntil([] { return emuDelay(0) == 48; }, 5000));
        // By this point the later output-1 edit has reached the emulator, yet output 9's emulator
        // delay still equals the value recorded before the local change.
        QCOMPARE(emuDelay(8), emu9);
    }
};

QTEST_MAIN(TestUnshownHosted)
#include "tst_unshownhosted.moc"
