// The program as a user starts it: window, automatic connection and sync.
#include "HidEmu.h"
#include "MainWindowFixture.h"
#include "app/RateOfProgressQW.h"
#include "delay/UIMDelay.h"
#include "device/model/MacModel.h"
#include "eq/UIMEQ.h"
#include "eq/UIMinput.h"
#include "mixer/UIMMIX.h"
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include "common/PageStack.h"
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
        QCOMPARE(w->findChild<PageStack *>()->currentIndex(), 2);
        QCOMPARE(gMac.curPage, quint16(PAGE_FUN_OUTPUT));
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

    // The pages not shown at start come once the window has painted, each in
    // its place in the stack, with the EQ page still current.
    void hiddenPagesFollowTheFirstPaint()
    {
        MainWindowFixture fx;
        MainWindow *w = fx.start();
        auto *stack = w->findChild<PageStack *>();
        QVERIFY(MainWindowFixture::waitUntil([&] { return w->findChild<UIMDelay *>() != nullptr; },
                                             3000));
        QCOMPARE(stack->count(), 4);
        QVERIFY(qobject_cast<UIMinput *>(stack->widget(0)));
        QVERIFY(qobject_cast<UIMMIX *>(stack->widget(1)));
        QVERIFY(qobject_cast<UIMEQ *>(stack->widget(2)));
        QVERIFY(qobject_cast<UIMDelay *>(stack->widget(3)));
        QCOMPARE(stack->currentIndex(), 2);
        QCOMPARE(w->currentFunId(), 2);
        for (int i : {0, 1, 3}) {
            QVERIFY(!stack->widget(i)->isVisible());
            QCOMPARE(stack->widget(i)->styleSheet(),
                     QStringLiteral("background-color:#333333;color:#ffffff;"));
        }
        for (QPushButton *b : w->findChildren<QPushButton *>())
            QCOMPARE(b->focusPolicy(), Qt::NoFocus);
        QVERIFY(!qobject_cast<QPushButton *>(QApplication::focusWidget()));
    }

    // A window never shown builds them when one is asked for; the tick and a
    // source change before that leave them alone.
    void hiddenPagesComeWhenAskedFor()
    {
        MainWindowFixture fx;
        MainWindow *w = fx.start(false);
        gMac.statusBits = 0x0F;
        QTest::qWait(250);
        w->rec_Signals_InputSourceChange();
        QVERIFY(!w->findChild<UIMMIX *>());
        QVERIFY(!w->findChild<UIMDelay *>());

        w->showPage(Page::Mixer);
        auto *stack = w->findChild<PageStack *>();
        QCOMPARE(stack->count(), 4);
        QCOMPARE(stack->currentWidget(), w->findChild<UIMMIX *>());
        QVERIFY(qobject_cast<UIMinput *>(stack->widget(0)));
        QVERIFY(qobject_cast<UIMDelay *>(stack->widget(3)));
        for (QPushButton *b : stack->findChildren<QPushButton *>())
            QCOMPARE(b->focusPolicy(), Qt::NoFocus);
        w->buildHiddenPages(); // once only
        QCOMPARE(w->findChildren<UIMMIX *>().size(), 1);
        QCOMPARE(stack->count(), 4);
    }
};

QTEST_MAIN(TestSmoke)
#include "tst_smoke.moc"
