// The program as a user starts it: window, automatic connection and sync.
#include "HidEmu.h"
#include "MainWindowFixture.h"
#include "app/RateOfProgressQW.h"
#include "device/MacModel.h"
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QtTest>

class TestSmoke : public QObject {
    Q_OBJECT
private slots:
    void startsConnectsAndSyncs()
    {
        MainWindowFixture fx;
        MainWindow *w = fx.start();

        // Output EQ page first, its button highlighted, no button with focus.
        QCOMPARE(w->currentFunId(), 2);
        QCOMPARE(w->findChild<QStackedWidget *>()->currentIndex(), 2);
        QCOMPARE(gMac.curPage, quint16(4));
        for (QPushButton *b : w->findChildren<QPushButton *>())
            QCOMPARE(b->focusPolicy(), Qt::NoFocus);
        QVERIFY(!qobject_cast<QPushButton *>(QApplication::focusWidget()));

        // The transport finds the amplifier at once, but the worker starts
        // on the tenth tick: nothing reaches the amplifier before.
        auto *progress = w->findChild<RateOfProgressQW *>();
        QVERIFY(MainWindowFixture::waitUntil([&] { return progress->isVisible(); }, 800));
        QTest::qWait(500);
        QCOMPARE(hidemu::stats().frames, 0);

        QVERIFY(fx.waitForSync());
        QVERIFY(hidemu::stats().frames > 0);
        QVERIFY(MainWindowFixture::waitUntil([&] { return !progress->isVisible(); }, 2000));
        QVERIFY(gMac.usbConnected);

        // Voltage of the status poll on the top bar.
        const EmuMemory mem = hidemu::memory();
        QLabel *vol = fx.find<QLabel>(QStringLiteral("lbVol"));
        const QString want = QString::asprintf("%.1fV", mem.voltage / 10.0);
        QVERIFY2(MainWindowFixture::waitUntil([&] { return vol->text() == want; }, 2000),
                 qPrintable(vol->text() + " != " + want));
    }
};

QTEST_MAIN(TestSmoke)
#include "tst_smoke.moc"
