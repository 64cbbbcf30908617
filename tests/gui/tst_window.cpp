// The main window end to end: start, connection states, language, top bar,
// about box, noise gate, focus.
#include "MainWindowFixture.h"
#include "app/DialogAboutUs.h"
#include "app/DialogNoiseT.h"
#include "kit/Frames.h"
#include "output/DialogOutLink.h"
#include "presets/DialogEffCall.h"
#include "presets/DialogEffSave.h"
#include "presets/DialogInputStr.h"
#include <QRadioButton>
#include "app/RateOfProgressQW.h"
#include "app/UITitleBar.h"
#include "common/Setting.h"
#include "device/model/MacModel.h"
#include "device/model/ModelAccess.h"
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSet>
#include <QSettings>
#include "common/PageStack.h"
#include "delay/UIMDelay.h"
#include <QtTest>

// Each slot builds its own MainWindowFixture and starts the window with the amplifier emulator
// attached. It drives the window through its public slots and through real mouse and key events.
// It then checks three things: the global gMac state, the emulator's memory through
// hidemu::memory(), and the frames the emulator received through hidemu::frames().
class TestWindow : public QObject {
    Q_OBJECT

    static QString usbLost() { return QStringLiteral("USB连接已断开!"); }

private slots:
    // Unplugging device 0 in the emulator must drop the connection. It must not switch automatic
    // connection off, so plugging the same device back in reconnects and syncs again with no user
    // action.
    void unplugAndReplug()
    {
        MainWindowFixture fx;
        fx.start();
        QVERIFY(fx.waitForSync());
        hidemu::unplug(0);
        // The wait is capped at 3 s: the transport has to notice the loss on its own, which it may
        // not do at once.
        QVERIFY(MainWindowFixture::waitUntil([] { return !gMac.usbConnected; }, 3000));
        QCOMPARE(fx.messageText(), usbLost());
        QVERIFY(!gMac.autoConnectOff);
        hidemu::plug(0);
        QVERIFY(fx.waitForSync());
        QVERIFY(gMac.usbConnected);
    }

    // The title bar's connect press works as a toggle. Pressed while connected, it disconnects and
    // sets autoConnectOff, so an amplifier that is still attached stays unused. A press while the
    // lost-connection message shows is ignored. Only a press after the message has gone connects
    // again.
    void connectButtonSuspendsAndResumes()
    {
        MainWindowFixture fx;
        MainWindow *w = fx.start();
        QVERIFY(fx.waitForSync());
        w->recUITitleBar_Signals_Connect();
        QVERIFY(!gMac.usbConnected);
        QVERIFY(gMac.autoConnectOff);
        QCOMPARE(fx.messageText(), usbLost());
        // Within the message's two seconds a press does nothing.
        w->recUITitleBar_Signals_Connect();
        QVERIFY(!gMac.usbConnected);
        QVERIFY(MainWindowFixture::waitUntil([&] { return !fx.messageVisible(); }, 3000));
        // The extra 300 ms shows that nothing reconnects on its own while suspended, even though
        // the emulated device is still plugged in.
        QTest::qWait(300);
        QVERIFY(!gMac.usbConnected); // still attached, but suspended
        w->recUITitleBar_Signals_Connect();
        QVERIFY(gMac.usbConnected);
        // Shown, unless the worker already ran through the list.
        QVERIFY(w->findChild<RateOfProgressQW *>()->isVisible() || sendQueueLength() == 0);
        QVERIFY(fx.waitForSync());
    }

    // The emulator has no device before the window starts. Pressing connect must then show a
    // different message from the lost-connection one.
    void noAmplifierFound()
    {
        MainWindowFixture fx;
        hidemu::unplug(0);
        MainWindow *w = fx.start();
        // This wait gives the start-up connection attempts time to run and find nothing before the
        // press.
        QTest::qWait(400);
        w->recUITitleBar_Signals_Connect();
        QCOMPARE(fx.messageText(), QStringLiteral("未连接设备!"));
        QVERIFY(MainWindowFixture::waitUntil([&] { return !fx.messageVisible(); }, 3000));
    }

    // A version string the worker rejects must end in the same state as a user's suspend. The
    // connection is dropped, the lost message is shown and autoConnectOff is set, so the window
    // does not keep retrying that amplifier.
    void rejectedFirmwareFamily()
    {
        MainWindowFixture fx;
        hidemu::setVersionText("ZZZZ-XX1.00");
        fx.start();
        // The limit is 8 s because the version is only known after the worker has started and
        // queried the amplifier.
        QVERIFY(MainWindowFixture::waitUntil(
            [&] { return fx.count(WorkerEvent::VersionRejected) >= 1; }, 8000));
        QVERIFY(MainWindowFixture::waitUntil([&] { return fx.messageText() == usbLost(); }, 1000));
        QVERIFY(!gMac.usbConnected);
        QVERIFY(gMac.autoConnectOff);
        // The list the rejected amplifier answered never counts as a finished sync.
        QTest::qWait(200);
        // The 200 ms wait above lets any SyncDone already queued arrive, so a count of zero means
        // none was raised.
        QCOMPARE(fx.count(WorkerEvent::SyncDone), 0);
        QVERIFY(!gMac.syncDone);
    }

    // The language is switched through the Option menu's submenu action, as a user would do it.
    // Every visible text must follow. The choice must be stored, and repeated switches must not
    // leave extra menus or actions on the title bar.
    void languageSwitch()
    {
        MainWindowFixture fx;
        MainWindow *w = fx.start();
        auto *bar = w->findChild<UITitleBar *>();
        QPushButton *option = fx.find<QPushButton>(QStringLiteral("btnOption"));
        QCOMPARE(option->text(), QStringLiteral("选项"));
        const int actionsBefore =
            bar->findChildren<QAction *>(QString(), Qt::FindDirectChildrenOnly).size();

        // Through the Option menu, as a user does it.
        MainWindowFixture::click(option);
        QMenu *menu = bar->openMenu();
        QVERIFY(menu);
        // The Option menu has a minimum width of 140. The File menu checked at 539 has a minimum
        // width of 160.
        QCOMPARE(menu->minimumWidth(), 140);
        QAction *english = nullptr;
        for (QAction *a : menu->actions())
            if (a->menu())
                for (QAction *s : a->menu()->actions())
                    if (s->text() == QStringLiteral("英文"))
                        english = s;
        QVERIFY(english);
        // The language entry is a plain action, not a checkable one.
        QVERIFY(!english->isCheckable());
        english->trigger();
        menu->close();
        // openMenu() returns null once no menu is open. Waiting for that keeps the later clicks
        // from landing on a closing menu.
        QVERIFY(MainWindowFixture::waitUntil([&] { return bar->openMenu() == nullptr; }, 1000));

        QCOMPARE(gMac.var.language, quint16(1));
        // The INI file is read straight from the fixture's settingsFile(), so this checks what was
        // written to the settings file. The language is stored there as the string 1.
        QCOMPARE(QSettings(fx.settingsFile(), QSettings::IniFormat)
                     .value("SETTINGS_LANGUAGE")
                     .toString(),
                 QStringLiteral("1"));
        QCOMPARE(option->text(), QStringLiteral("Option"));
        QCOMPARE(fx.find<QPushButton>(QStringLiteral("btnFile"))->text(), QStringLiteral("File"));
        QCOMPARE(fx.find<QLabel>(QStringLiteral("lbVolTitle"))->text(), QStringLiteral("Voltage:"));
        // Menus in the new language, the old actions replaced, not piled up.
        MainWindowFixture::click(fx.find<QPushButton>(QStringLiteral("btnFile")));
        menu = bar->openMenu();
        QVERIFY(menu);
        QCOMPARE(menu->minimumWidth(), 160);
        QCOMPARE(menu->actions().first()->text(), QStringLiteral("Load PC Preset"));
        menu->close();
        // Two switches in a row, English then Chinese, with no menu open in between. They must
        // still leave the bar with its original number of actions.
        w->setLanguageEnglish();
        w->setLanguageChinese();
        QVERIFY(MainWindowFixture::waitUntil(
            [&] {
                // The menus are direct children of the bar. Waiting until there are none confirms
                // that the old ones are removed after the switch, not left to pile up.
                return bar->findChildren<QMenu *>(QString(), Qt::FindDirectChildrenOnly).isEmpty();
            },
            1000));
        QCOMPARE(bar->findChildren<QAction *>(QString(), Qt::FindDirectChildrenOnly).size(),
                 actionsBefore);
        QCOMPARE(option->text(), QStringLiteral("选项"));
    }

    // The firmware labels of the about box come from the connected amplifier. With no device, the
    // hardware version label is empty. After plugging in and syncing, the same dialog object shows
    // the version the emulator reports.
    void aboutBoxShowsFirmware()
    {
        MainWindowFixture fx;
        hidemu::unplug(0);
        MainWindow *w = fx.start();
        w->recUITitleBar_Signals_MenuOpt(MenuCommand::About);
        auto *about = fx.dialog<DialogAboutUs>();
        QVERIFY(about->isVisible());
        // This runs before any device is connected, so there is no version to show.
        QCOMPARE(labelText(about, "lbHDV"), QString());
        about->hide();
        hidemu::plug(0);
        QVERIFY(fx.waitForSync());
        w->recUITitleBar_Signals_MenuOpt(MenuCommand::About);
        // labelText reads the same dialog pointer again, which shows that the second About command
        // reuses the first dialog.
        QCOMPARE(labelText(about, "lbHDV"), QStringLiteral("V1.00"));
        QCOMPARE(labelText(about, "lbSWV"), QStringLiteral("V1.00.250108"));
    }

    // A value typed in the noise-gate dialog is reformatted in the entry and then written to the
    // amplifier. The test expects the raw byte system[5][5] to be 45 for -100. For -200, the entry
    // shows OFF and the byte becomes 0.
    void noiseGateReachesAmplifier()
    {
        MainWindowFixture fx;
        MainWindow *w = fx.start();
        QVERIFY(fx.waitForSync());
        w->recUITitleBar_Signals_MenuOpt(MenuCommand::NoiseGate);
        auto *gate = fx.dialog<DialogNoiseT>();
        QVERIFY(gate->isVisible());
        auto *entry = fx.find<QLineEdit>(QStringLiteral("leNoise"), gate);
        MainWindowFixture::typeAndReturn(entry, QStringLiteral("-100"));
        QCOMPARE(entry->text(), QStringLiteral("-100dB"));
        QVERIFY(
            MainWindowFixture::waitUntil([] { return hidemu::memory().system[5][5] == 45; }, 3000));
        MainWindowFixture::typeAndReturn(entry, QStringLiteral("-200"));
        QCOMPARE(entry->text(), QStringLiteral("OFF"));
        QVERIFY(
            MainWindowFixture::waitUntil([] { return hidemu::memory().system[5][5] == 0; }, 3000));
    }

    // Sequence switches on the main window reach the emulator. Button S1 flips system[5][2]. Entry
    // S2 writes to system[8][6].
    void sequenceSwitchesReachAmplifier()
    {
        MainWindowFixture fx;
        fx.start();
        QVERIFY(fx.waitForSync());
        // The value read before the click sets the expected result: 0 becomes 1, and anything else
        // becomes 0. So the test holds whatever the emulator starts with.
        const quint8 s1 = hidemu::memory().system[5][2];
        MainWindowFixture::click(fx.find<QPushButton>(QStringLiteral("btnS1")));
        QVERIFY(MainWindowFixture::waitUntil(
            [&] { return hidemu::memory().system[5][2] == (s1 == 0 ? 1 : 0); }, 3000));
        auto *le2 = fx.find<QLineEdit>(QStringLiteral("leS2"));
        MainWindowFixture::typeAndReturn(le2, QStringLiteral("7"));
        QCOMPARE(le2->text(), QStringLiteral("4"));
        QVERIFY(
            MainWindowFixture::waitUntil([] { return hidemu::memory().system[8][6] == 4; }, 3000));
    }

    // Page switches with the keyboard in an entry of a page; a value the
    // amplifier holds (above the bar's steps, or above one digit)
    // is shown whole and stays stored as it is.
    void sequenceValueSurvivesPageSwitches_data()
    {
        QTest::addColumn<int>("stored");
        // 255 is the top of a byte. 9 is a single digit that is still above the bar's steps.
        QTest::newRow("255") << 255;
        QTest::newRow("9") << 9;
    }
    // The stored byte is seeded into the emulator before start, so the sync loads it into
    // gMac.workSet.auxRec[5]. Four page switches follow, with the keyboard in leFreqH. Afterwards
    // the model, the entry text and the emulator must all still hold the seeded value.
    void sequenceValueSurvivesPageSwitches()
    {
        QFETCH(int, stored);
        MainWindowFixture fx;
        hidemu::editMemory([&](EmuMemory &m) { m.system[8][5] = quint8(stored); });
        MainWindow *w = fx.start();
        QVERIFY(fx.waitForSync());
        auto *le1 = fx.find<QLineEdit>(QStringLiteral("leS1"));
        // Frames recorded before this mark belong to the start-up sync. Only those sent from here
        // on are checked.
        const size_t mark = hidemu::frames().size();
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        MainWindowFixture::click(fx.find<QLineEdit>(QStringLiteral("leFreqH")));
        for (const char *page : {"btnFun_1", "btnFun_0", "btnFun_3", "btnFun_2"})
            MainWindowFixture::click(fx.find<QPushButton>(QLatin1String(page)));
        QTest::qWait(300);
        QCOMPARE(int(gMac.workSet.auxRec[5]), stored);
        QCOMPARE(le1->text(), QString::number(stored));
        // The 6 px taken off the width leaves room for the entry's frame and margins, so the text
        // must fit with no part cut off.
        QVERIFY(le1->fontMetrics().horizontalAdvance(le1->text()) <= le1->width() - 6); // not cut
        // No frame after the mark may address system channel 8, since nothing was typed into the
        // sequence entries.
        for (const EmuFrame &f : kit::framesSince(mark, kit::isStatusPoll))
            QVERIFY(!(f.dataType == SYSTEM_TYPE && f.channelId == 8));
        QCOMPARE(int(hidemu::memory().system[8][5]), stored);
    }

    // Clearing the entry and pressing Return puts back the value the model holds, here 9. Leaving
    // the entry afterwards must neither change auxRec[5] nor send anything for system channel 8.
    void emptySequenceEntryShowsStoredValue()
    {
        MainWindowFixture fx;
        hidemu::editMemory([](EmuMemory &m) { m.system[8][5] = 9; });
        MainWindow *w = fx.start();
        QVERIFY(fx.waitForSync());
        const size_t mark = hidemu::frames().size();
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        auto *le1 = fx.find<QLineEdit>(QStringLiteral("leS1"));
        MainWindowFixture::click(le1);
        le1->selectAll();
        // Select-all followed by Delete empties the entry as a user would, rather than by
        // setText().
        QTest::keyClick(le1, Qt::Key_Delete);
        QCOMPARE(le1->text(), QString());
        QTest::keyClick(le1, Qt::Key_Return);
        QCOMPARE(le1->text(), QStringLiteral("9"));
        // Nothing was entered, so leaving the entry stores nothing either.
        MainWindowFixture::click(fx.find<QLineEdit>(QStringLiteral("leFreqH")));
        QTest::qWait(300);
        QCOMPARE(int(gMac.workSet.auxRec[5]), 9);
        for (const EmuFrame &f : kit::framesSince(mark, kit::isStatusPoll))
            QVERIFY(!(f.dataType == SYSTEM_TYPE && f.channelId == 8));
    }

    // The tick refreshes the delay page's lamps while another page is
    // current; that refresh must leave the keyboard where it is.
    void tickRefreshKeepsFocus()
    {
        // No sync is awaited here: the tick runs from start, and only the focus is checked.
        MainWindowFixture fx;
        MainWindow *w = fx.start();
        w->activateWindow();
        auto *le3 = fx.find<QLineEdit>(QStringLiteral("leS3"));
        le3->setFocus();
        QVERIFY(
            MainWindowFixture::waitUntil([&] { return QApplication::focusWidget() == le3; }, 1000));
        // Three bit patterns are each held for 150 ms, which gives the tick time to run on each
        // one. The focus is checked after every change.
        for (int bits : {0x0F, 0xF0, 0x00}) {
            gMac.statusBits = bits;
            QTest::qWait(150);
            QCOMPARE(QApplication::focusWidget(), le3);
        }
    }

    // showPage() accepts only the ids 0 to 3. For example, after showPage(3), the ids 4, 100 and
    // 200 each leave page 3 current. The final showPage(2) returns to the output page, so curPage
    // ends as PAGE_FUN_OUTPUT.
    void pageSwitchesAndIgnoredIds()
    {
        MainWindowFixture fx;
        MainWindow *w = fx.start();
        const QList<QPair<int, int>> cases = {{0, 0},   {1, 1},   {3, 3}, {4, 3},
                                              {100, 3}, {200, 3}, {2, 2}};
        for (const auto &c : cases) {
            w->showPage(Page(c.first));
            QCOMPARE(w->currentFunId(), c.second);
        }
        QCOMPARE(gMac.curPage, quint16(PAGE_FUN_OUTPUT));
    }
    // Every switch between the four pages with the keyboard in an entry of
    // the page being left: only a widget shown on the page now current may
    // take the keyboard, and leaving an untouched entry stores nothing.
    void pageSwitchKeepsFocusOnShownPage_data()
    {
        // This produces 12 rows, one for every ordered pair of different pages, such as
        // input->mixer and delay->eq.
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        const char *const names[4] = {"input", "mixer", "eq", "delay"};
        for (int from = 0; from < 4; ++from)
            for (int to = 0; to < 4; ++to)
                if (from != to)
                    QTest::newRow(qPrintable(QStringLiteral("%1->%2").arg(names[from], names[to])))
                        << from << to;
    }
    void pageSwitchKeepsFocusOnShownPage()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        MainWindowFixture fx;
        // The input page puts a graphic-EQ input back to PEQ when it shows
        // it, a write of its own; here every input is PEQ already.
        hidemu::editMemory([](EmuMemory &m) {
            for (auto &group : m.input)
                for (auto &rec : group)
                    rec[120 + InputChannel::EqModeByte] = 0;
        });
        // The window is started only after the memory edit, so the sync already loads inputs that
        // are in PEQ.
        MainWindow *w = fx.start();
        QVERIFY(fx.waitForSync());
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        auto *stack = w->findChild<PageStack *>();
        auto pageButton = [&](int id) {
            return fx.find<QPushButton>(QStringLiteral("btnFun_%1").arg(id));
        };

        MainWindowFixture::click(pageButton(from));
        QCOMPARE(w->currentFunId(), from);
        // Each page is indexed by its id. Pages 0 and 2 both use entries named leG, page 1 uses
        // leVal and page 3 uses leMS.
        const char *const entryName[4] = {"leG", "leVal", "leG", "leMS"};
        QLineEdit *entry = nullptr;
        // A page may hold several entries with the same name. The first one that is both visible
        // and enabled is the one that can really take the click.
        for (QLineEdit *le :
             stack->currentWidget()->findChildren<QLineEdit *>(QLatin1String(entryName[from])))
            if (le->isVisible() && le->isEnabled()) {
                entry = le;
                break;
            }
        QVERIFY(entry);
        MainWindowFixture::click(entry);
        QVERIFY(MainWindowFixture::waitUntil([&] { return QApplication::focusWidget() == entry; },
                                             1000));
        // The short wait lets focus events from the click settle, so they are not counted at 747.
        QTest::qWait(50);

        // The whole workSet is copied under withModel before the switch. sameAs() at 764 shows
        // that leaving an untouched entry changed nothing in the model.
        MacData before;
        withModel([&](MacModel &m) { before = m.workSet; });
        const size_t mark = hidemu::frames().size();
        QStringList wrongFocus;
        // Every focus change during the switch is recorded if the new widget is hidden or lies
        // outside the page now current. Its name, class and parent's name go into the failure
        // message.
        const auto conn =
            connect(qApp, &QApplication::focusChanged, this, [&](QWidget *, QWidget *now) {
                if (now && (!now->isVisible() || !stack->currentWidget()->isAncestorOf(now)))
                    wrongFocus << QStringLiteral("%1 (%2, %3)")
                                      .arg(now->objectName(),
                                           QLatin1String(now->metaObject()->className()),
                                           now->parentWidget() ? now->parentWidget()->objectName()
                                                               : QString());
            });
        MainWindowFixture::click(pageButton(to));
        // 300 ms lets the deferred hiding of the page left run while the listener is still
        // connected.
        QTest::qWait(300);
        // The lambda holds references to locals of this slot. Disconnecting here, before they go
        // out of scope, keeps a later focus change from touching them.
        disconnect(conn);

        QCOMPARE(w->currentFunId(), to);
        QVERIFY2(wrongFocus.isEmpty(), qPrintable(wrongFocus.join(QStringLiteral(", "))));
        QWidget *focus = QApplication::focusWidget();
        // Having no focus widget at all also passes. Only focus on a hidden widget or on another
        // page fails.
        QVERIFY(!focus || (focus->isVisible() && stack->currentWidget()->isAncestorOf(focus)));
        QVERIFY(withModel([&](MacModel &m) { return m.workSet.sameAs(before); }));
        // Nothing at all is sent after the mark except what the filter leaves out, so the switch
        // itself writes nothing to the amplifier.
        QCOMPARE(int(kit::framesSince(mark, kit::isStatusPoll).size()), 0);
    }

    // A switch to a page seen before sets a style sheet only on the two page
    // buttons whose look changes: a sheet set re-polishes the widget, and the
    // refreshes used to re-style every page button and the selected band's
    // entries on each switch.
    void pageSwitchRestylesNothingAndDrawsOnce_data()
    {
        QTest::addColumn<int>("to");
        QTest::newRow("input") << 0;
        QTest::newRow("mixer") << 1;
        QTest::newRow("eq") << 2;
        QTest::newRow("delay") << 3;
    }
    void pageSwitchRestylesNothingAndDrawsOnce()
    {
        QFETCH(int, to);
        MainWindowFixture fx;
        MainWindow *w = fx.start();
        QVERIFY(fx.waitForSync());
        auto pageButton = [&](int id) {
            return fx.find<QPushButton>(QStringLiteral("btnFun_%1").arg(id));
        };
        // Each of the four pages is visited once, ending on page 2. The measured switch then goes
        // to a page that was already built and shown.
        for (int p : {0, 1, 3, 2}) {
            MainWindowFixture::click(pageButton(p));
            QTest::qWait(50);
        }
        // The page left must differ from the target. For example, to=2 gives from=0, and every
        // other target starts from page 2.
        const int from = to == 2 ? 0 : 2;
        MainWindowFixture::click(pageButton(from));
        QTest::qWait(50);
        QCOMPARE(w->currentFunId(), from);

        // No style sheet is set on a switch, and no widget paints inside the
        // release of the click: the window is drawn once, after it.
        struct Watch : QObject {
            QSet<QString> restyled;
            bool releasing = false;
            int paintsInRelease = 0;
            bool eventFilter(QObject *o, QEvent *e) override
            {
                if (e->type() == QEvent::StyleChange && o->isWidgetType())
                    restyled.insert(o->objectName());
                if (e->type() == QEvent::Paint && releasing)
                    ++paintsInRelease;
                return false;
            }
        } watch;
        qApp->installEventFilter(&watch);
        QPushButton *button = pageButton(to);
        QTest::mousePress(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
        // QTest::mouseRelease delivers the release synchronously. Any paint counted while the flag
        // is set was therefore done inside the click's handling.
        watch.releasing = true;
        QTest::mouseRelease(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
        watch.releasing = false;
        // The 100 ms lets the one deferred repaint happen after the release, where it is not
        // counted.
        QTest::qWait(100);
        qApp->removeEventFilter(&watch);

        QCOMPARE(w->currentFunId(), to);
        QCOMPARE(watch.restyled, QSet<QString>());
        QCOMPARE(watch.paintsInRelease, 0);
        // Exactly one page button stays checked, the one for the target page.
        for (int p = 0; p < 4; ++p)
            QCOMPARE(pageButton(p)->isChecked(), p == to);
    }

    // Pressing the delay button shows its page early but outside the stack's visible area. A press
    // released outside the button is not a click, so it switches nothing and hides that page
    // again.
    void pageButtonHeldShowsItsPageOnlyWhenClicked()
    {
        MainWindowFixture fx;
        MainWindow *w = fx.start();
        QVERIFY(fx.waitForSync());
        auto *stack = w->findChild<PageStack *>();
        auto *button = fx.find<QPushButton>(QStringLiteral("btnFun_3"));
        QWidget *delay = stack->widget(3);
        const QPoint inside = button->rect().center();
        // Held: the delay page is made ready where it is not seen.
        QTest::mousePress(button, Qt::LeftButton, Qt::NoModifier, inside);
        QVERIFY(delay->isVisible());
        // The geometry is in stack coordinates. A rectangle that misses stack->rect() lies where
        // the stack shows nothing.
        QVERIFY(!stack->rect().intersects(delay->geometry()));
        QCOMPARE(w->currentFunId(), 2);
        // Let go outside the button: no switch, and the page is hidden again.
        QTest::mouseRelease(button, Qt::LeftButton, Qt::NoModifier, QPoint(-20, -20));
        QTRY_VERIFY(!delay->isVisible());
        QCOMPARE(w->currentFunId(), 2);
        QVERIFY(stack->widget(2)->isVisible());
        // A click switches to it.
        MainWindowFixture::click(button);
        QCOMPARE(w->currentFunId(), 3);
        // After a real click, the page fills the stack's contents rectangle. The EQ page it
        // replaces is hidden later, which is why QTRY_VERIFY is used.
        QCOMPARE(delay->geometry(), stack->contentsRect());
        QTRY_VERIFY(!stack->widget(2)->isVisible());
    }

    // The page left stays out of sight until the repaint is done; a refresh
    // of it meanwhile (a device answer) gives none of its fields the keyboard.
    void pageLeftTakesNoFocusBeforeItIsHidden()
    {
        // Leaving the delay page for the mixer page keeps the delay page visible for a while.
        // Calling updateUI() directly stands for a device answer arriving in that window of time.
        MainWindowFixture fx;
        MainWindow *w = fx.start();
        QVERIFY(fx.waitForSync());
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        auto *stack = w->findChild<PageStack *>();
        MainWindowFixture::click(fx.find<QPushButton>(QStringLiteral("btnFun_3")));
        auto *delay = qobject_cast<UIMDelay *>(stack->widget(3));
        QVERIFY(delay);
        MainWindowFixture::click(fx.find<QPushButton>(QStringLiteral("btnFun_1")));
        // Checked right after the click, the page left is still visible, because its hiding waits
        // for the repaint.
        QVERIFY(delay->isVisible()); // not hidden yet
        delay->updateUI();
        QWidget *focus = QApplication::focusWidget();
        QVERIFY(!focus || !delay->isAncestorOf(focus));
        QTRY_VERIFY(!delay->isVisible());
    }

    // Linking right to left copies each odd output onto the even output before it. For band 3,
    // gains of 600+ch give outputs 0 and 1 both 601, outputs 2 and 3 both 603, and so on up to
    // 607. Pressing the link button again unlinks with no dialog.
    void linkRightToLeftThenUnlink()
    {
        MainWindowFixture fx;
        MainWindow *w = fx.start();
        // The model is edited directly, not through the amplifier. Each channel gets its own
        // value, so the direction of the copy can be seen.
        withModel([](MacModel &m) {
            for (int ch = 0; ch < 8; ++ch)
                m.workSet.output[ch].band[3].gain = quint16(600 + ch);
        });
        w->recUITitleBar_Signals_MenuOpt(MenuCommand::Link);
        auto *dlg = fx.dialog<DialogOutLink>();
        QVERIFY(dlg->isVisible());
        MainWindowFixture::click(fx.find<QRadioButton>(QStringLiteral("rbR"), dlg));
        MainWindowFixture::click(fx.find<QPushButton>(QStringLiteral("btnOK"), dlg));
        QVERIFY(gMac.outLinkOn);
        // Linking also sets outConfigLocked alongside outLinkOn.
        QVERIFY(gMac.outConfigLocked);
        QCOMPARE(fx.find<QPushButton>(QStringLiteral("btnLink"))->text(),
                 QStringLiteral("取消联调"));
        const MacData linked = withModel([](MacModel &m) { return m.workSet; });
        for (int k = 0; k < 4; ++k) {
            QCOMPARE(int(linked.output[2 * k].band[3].gain), 600 + 2 * k + 1);
            QCOMPARE(int(linked.output[2 * k + 1].band[3].gain), 600 + 2 * k + 1);
        }
        // Pressed again: unlinked at once, no dialog.
        dlg->hide();
        MainWindowFixture::click(fx.find<QPushButton>(QStringLiteral("btnLink")));
        QVERIFY(!gMac.outLinkOn);
        QVERIFY(!dlg->isVisible());
        QCOMPARE(fx.find<QPushButton>(QStringLiteral("btnLink"))->text(), QStringLiteral("联调"));
    }

    // A recall or save started from a preset-group dialog shows its progress
    // where the dialog, a window of its own, does not hide it.
    void progressClearOfGroupDialog_data()
    {
        QTest::addColumn<bool>("save");
        QTest::newRow("recall") << false;
        QTest::newRow("save") << true;
    }
    // A recall or save of preset slot 2 is started from the group dialog. The progress widget must
    // lie inside the main window, and no visible dialog's frame may cover it.
    void progressClearOfGroupDialog()
    {
        QFETCH(bool, save);
        MainWindowFixture fx;
        MainWindow *w = fx.start();
        QVERIFY(fx.waitForSync());
        // A 40 ms latency per frame keeps the transfer running long enough for the checks below.
        hidemu::setLatencyMs(40); // the transfer lasts while we look
        QDialog *dlg = nullptr;
        if (save) {
            MainWindowFixture::click(fx.find<QPushButton>(QStringLiteral("btnEffectSave")));
            auto *d = fx.find<DialogEffSave>(QString());
            MainWindowFixture::click(d->findChild<QPushButton *>(QStringLiteral("btnEFF_2")));
            // For a save, Return in the name entry confirms the slot chosen above, which starts
            // the transfer.
            QTest::keyClick(d->nameEntry()->findChild<QLineEdit *>(QStringLiteral("leStr")),
                            Qt::Key_Return);
            dlg = d;
        } else {
            MainWindowFixture::click(fx.find<QPushButton>(QStringLiteral("btnEffectCall")));
            auto *d = fx.find<DialogEffCall>(QString());
            MainWindowFixture::click(d->findChild<QPushButton *>(QStringLiteral("btnEFF_2")));
            dlg = d;
        }
        QVERIFY(dlg->isVisible());
        auto *progress = w->findChild<RateOfProgressQW *>();
        QVERIFY(progress->isVisible());
        // The progress rectangle is taken in global coordinates. The dialogs are windows of their
        // own, and their frameGeometry() is compared against it in screen space.
        const QRect p(progress->mapToGlobal(QPoint(0, 0)), progress->size());
        QVERIFY(QRect(w->mapToGlobal(QPoint(0, 0)), w->size()).contains(p));
        for (QDialog *d : w->findChildren<QDialog *>())
            if (d->isVisible())
                QVERIFY2(!d->frameGeometry().intersects(p), d->metaObject()->className());
        QVERIFY(MainWindowFixture::waitUntil([&] { return !progress->isVisible(); }));
    }

    // The banner tracks the window size, keeping a 2 px margin on the left, right and bottom and
    // its top at 72. For example, a 1000x700 window gives a banner of 996x626 at (2, 72). The text
    // follows the banner kind, and showBanner(false) hides it.
    void bannerFollowsWindowSize()
    {
        MainWindowFixture fx;
        MainWindow *w = fx.start();
        auto *banner = fx.find<QPushButton>(QStringLiteral("encryptedBanner"));
        QVERIFY(banner->isHidden());
        w->showBanner(true, MainWindow::Banner::Encrypted);
        QVERIFY(banner->isVisible());
        w->resize(w->width() + 100, w->height() + 50);
        // The wait allows for the resize to reach the banner through a later event rather than at
        // once.
        QVERIFY(MainWindowFixture::waitUntil(
            [&] { return banner->geometry() == QRect(2, 72, w->width() - 4, w->height() - 74); },
            1000));
        QCOMPARE(banner->text(), QStringLiteral("数据已加密!"));
        w->showBanner(true, MainWindow::Banner::Locked);
        QCOMPARE(banner->text(), QStringLiteral("设备已锁定!"));
        w->showBanner(false);
        QVERIFY(banner->isHidden());
    }
    // A double-click on the title bar at x=600, y=15 maximizes the window. After the close button
    // is pressed, the window is still visible at 300 ms and is gone within 3 s.
    void closeButtonFadesThenCloses()
    {
        MainWindowFixture fx;
        MainWindow *w = fx.start();
        QTest::mouseDClick(w->findChild<UITitleBar *>(), Qt::LeftButton, Qt::NoModifier,
                           QPoint(600, 15));
        QVERIFY(MainWindowFixture::waitUntil([&] { return w->isMaximized(); }, 1000));
        MainWindowFixture::click(fx.find<QPushButton>(QStringLiteral("btnClose")));
        QTest::qWait(300);
        QVERIFY(w->isVisible());
        QVERIFY(MainWindowFixture::waitUntil([&] { return !w->isVisible(); }, 3000));
    }
};

// QTEST_MAIN creates the QApplication and runs every private slot in turn. Each row of a _data
// slot counts as its own run. The moc include is needed because the Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(TestWindow)
#include "tst_window.moc"
