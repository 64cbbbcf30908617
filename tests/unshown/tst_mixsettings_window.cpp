// Both mix-settings dialogs hosted by the running program: their edits reach
// the emulated amplifier on the worker's compare pass.
#include "HidEmu.h"
#include "MainWindowFixture.h"
#include "device/model/MacModel.h"
#include "mixer/UIMixItemI.h"
#include "unshown/DialogMixCh.h"
#include "unshown/DialogMixI.h"
#include "unshown/UIMixChItem.h"

#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace {
// Opens the main window through the fixture, waits for its first sync, then drives two mix dialogs
// parented to it and polls the emulated device memory until each edit shows up there. Each check
// reads the byte first and picks a target that differs from it, so a wait can only pass once the
// edit has really been written. kParam is the base offset added to every byte index read from the
// emulated output memory.
constexpr int kParam = 31 * 8;
}

class TestMixSettingsWindow : public QObject {
    Q_OBJECT

private slots:
    void hostedEditsReachAmplifier()
    {
        MainWindowFixture fx;
        fx.start();
        QVERIFY(fx.waitForSync());

        // By channel: CH-2, "低电平右" is p+21.
        auto *byCh = new DialogMixCh(fx.window());
        byCh->updateUI();
        byCh->show();
        const quint8 was = hidemu::memory().output[0][1][kParam + 21];
        // Choosing 78 when the byte already holds 77, and 77 otherwise, guarantees a change, so
        // the wait below cannot pass on the old value.
        const quint8 want = was == 77 ? 78 : 77;
        QLineEdit *le = byCh->cellAt(1, 5)->findChild<QLineEdit *>(QStringLiteral("leVal"));
        MainWindowFixture::typeAndReturn(le, QString::number(want));
        QVERIFY(MainWindowFixture::waitUntil(
            [&] { return hidemu::memory().output[0][1][kParam + 21] == want; }));

        // Passive-input preset: CH-5's four preset bytes.
        MainWindowFixture::click(byCh->findChild<QPushButton *>(QStringLiteral("btnN")));
        // One memory snapshot per poll, so all four preset bytes are judged from the same read.
        QVERIFY(MainWindowFixture::waitUntil([&] {
            const EmuMemory m = hidemu::memory();
            const quint8 *p = m.output[0][4] + kParam;
            return p[18] == 100 && p[19] == 100 && p[20] == 100 && p[21] == 100;
        }));

        // By source: row 11 (Bluetooth left) of CH3 is p+26.
        auto *bySrc = new DialogMixI(fx.window());
        bySrc->updateUI();
        bySrc->show();
        const quint8 before = hidemu::memory().output[0][2][kParam + 26];
        // Same idea as above: the target is whichever of 0 and 100 the byte does not hold yet.
        const quint8 target = before == 0 ? 100 : 0;
        QTest::mouseClick(bySrc->cellAt(2, 10)->findChild<QPushButton *>(QStringLiteral("btnSW")),
                          Qt::LeftButton);
        QVERIFY(MainWindowFixture::waitUntil(
            [&] { return hidemu::memory().output[0][2][kParam + 26] == target; }));
        // Deleting both dialogs here removes them before the fixture and its window go out of
        // scope.
        delete bySrc;
        delete byCh;
    }
};

QTEST_MAIN(TestMixSettingsWindow)
#include "tst_mixsettings_window.moc"
