// Every screen of the running window fits at its start size, in Chinese and
// in English: pages, top bar and menus, and every dialog the user can open,
// each opened as the user opens it. QUENDRAL_SHOTS=dir also saves a picture
// of each screen (see LayoutCheck).
#include "HidEmu.h"
#include "LayoutCheck.h"
#include "MainWindowFixture.h"
#include "app/DialogAboutUs.h"
#include "app/DialogNoiseT.h"
#include "app/DialogShutDownDelay.h"
#include "app/DialogUpgrade.h"
#include "app/RateOfProgressQW.h"
#include "app/UITitleBar.h"
#include "app/UIUSBDevSelect.h"
#include "common/DialogShowMsg.h"
#include "common/TextTable.h"
#include "device/link/COMThread.h"
#include "device/link/USBThread.h"
#include "device/model/MacModel.h"
#include "device/model/ModelAccess.h"
#include "device/model/OutputChannel.h"
#include "eq/UIEQ.h"
#include "eq/UIEQInput.h"
#include "output/DialogOutLink.h"
#include "output/UIOutChItem.h"
#include "output/UIOutHLFilter.h"
#include "presets/DialogEffCall.h"
#include "presets/DialogEffSave.h"
#include "presets/DialogInputStr.h"
#include "presets/InputSourceDialog.h"
#include "presets/UIMMainVol.h"
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTextCodec>
#include <QtTest>
#include <cstdio>
#include <cstring>

namespace {

// Deliberate overlays: what is meant to lie over something else.
QList<LayoutCheck::Overlay> deliberateOverlays()
{
    auto re = [](const char *pattern) { return QRegularExpression(QString::fromUtf8(pattern)); };
    return {
        // EQ graphs: the band handles and the readout of the dragged band float
        // over the curve, and over each other where bands lie close.
        {re("/eqGraph/[^/]+$"), re("/eqGraph/[^/]+$")},
        // The progress panel and the device choice float over the pages.
        {re("^MainWindow/centralWidget$"), re("^MainWindow/(RateOfProgressQW|UIUSBDevSelect)$")},
    };
}

void settle()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

QString languageName(int language)
{
    return language == 0 ? QStringLiteral("zh") : QStringLiteral("en");
}

// Each problem on a line of its own (a failure message is cut short, and
// test messages stop after a limit), then the verdict.
void verifyClean(const LayoutCheck &check)
{
    if (check.clean())
        return;
    std::printf("%s\n", qPrintable(check.report()));
    std::fflush(stdout);
    QFAIL(qPrintable(
        QStringLiteral("%1 screen(s) do not fit, listed above").arg(check.problemScreens())));
}

template <class T>
T *child(QObject *parent, const char *name)
{
    return parent ? parent->findChild<T *>(QLatin1String(name)) : nullptr;
}

// The user's way through the window, with the checks on each screen.
class Tour {
public:
    Tour(MainWindowFixture &fx, int language)
        : fx(fx), check(languageName(language), deliberateOverlays()), language(language)
    {
    }

    MainWindowFixture &fx;
    LayoutCheck check;
    int language;

    MainWindow *window() const { return fx.window(); }
    UITitleBar *titleBar() const { return window()->findChild<UITitleBar *>(); }
    UIMMainVol *panel() const { return window()->findChild<UIMMainVol *>(); }
    QPushButton *button(const char *name, QObject *in = nullptr) const
    {
        return child<QPushButton>(in ? in : window(), name);
    }

    // The window after its connection sync, in the tour's language.
    bool start()
    {
        fx.start();
        return fx.waitForSync() && chooseLanguage(language);
    }

    void click(QWidget *w)
    {
        MainWindowFixture::click(w);
        settle();
    }

    // A control the running window keeps hidden: pressed as a click would.
    void press(QAbstractButton *b)
    {
        b->click();
        settle();
    }

    QMenu *openMenu(const char *buttonName)
    {
        click(button(buttonName));
        QMenu *menu = titleBar()->openMenu();
        if (menu && !QTest::qWaitForWindowExposed(menu))
            return nullptr;
        return menu;
    }

    // Closes a top-bar menu and lets it go (it deletes itself on close), so
    // no menu outlives the window.
    void closeMenu(QMenu *menu)
    {
        menu->close();
        MainWindowFixture::waitUntil([this] { return titleBar()->openMenu() == nullptr; }, 2000);
    }

    static QMenu *languageMenu(QMenu *option)
    {
        for (QAction *a : option->actions())
            if (a->menu())
                return a->menu();
        return nullptr;
    }

    // Option > the entry at `index` (0 is the Language submenu).
    void chooseOption(int index)
    {
        QMenu *option = openMenu("btnOption");
        QList<QAction *> entries;
        for (QAction *a : option->actions())
            if (!a->isSeparator())
                entries << a;
        QAction *entry = entries.value(index);
        closeMenu(option);
        if (entry)
            entry->trigger();
        settle();
    }

    // Option > Language > Chinese / English.
    bool chooseLanguage(int lang)
    {
        QMenu *option = openMenu("btnOption");
        QMenu *sub = option ? languageMenu(option) : nullptr;
        if (!sub || sub->actions().size() != 2)
            return false;
        sub->actions().at(lang)->trigger();
        closeMenu(option);
        settle();
        return gMac.var.language == lang;
    }

    void showPage(int page) { click(button(qPrintable(QStringLiteral("btnFun_%1").arg(page)))); }

    void checkPage(const QString &screen)
    {
        check.checkScreen(screen, window(), {titleBar(), panel()});
    }

    // A modeless dialog or panel of the window, by class.
    template <class T>
    void checkShown(const QString &screen, QObject *owner = nullptr)
    {
        T *d = (owner ? owner : window())->template findChild<T *>();
        check.checkScreen(screen, d);
        if (d)
            d->hide();
        settle();
    }

    // Runs `trigger`, which runs a modal dialog; the dialog is checked while
    // it is open, then answered by `then` (or cancelled).
    void checkModal(const QString &screen, const std::function<void()> &trigger,
                    const std::function<void(QDialog *)> &then = {})
    {
        const int before = fx.modals.size();
        fx.answerNext([this, screen, then](QDialog *d) {
            check.checkScreen(screen, d);
            if (then)
                then(d);
        });
        trigger();
        settle();
        if (fx.modals.size() == before) {
            check.add(screen, QStringLiteral("did not open"));
            fx.dropAnswers();
        }
    }

    // The window's own message box while it shows.
    void checkMessage(const QString &screen)
    {
        auto *m = window()->findChild<DialogShowMsg *>(QString(), Qt::FindDirectChildrenOnly);
        check.checkScreen(screen, m);
    }
};

std::function<void(QDialog *)> clickIn(const char *name)
{
    return [name](QDialog *d) { MainWindowFixture::click(child<QPushButton>(d, name)); };
}

// Types the password(s) of a password dialog and presses its OK.
std::function<void(QDialog *)> typePasswords(const char *first, const char *second = nullptr)
{
    return [first, second](QDialog *d) {
        child<QLineEdit>(d, "lePW")->setText(QLatin1String(first));
        if (second)
            child<QLineEdit>(d, "lePW_2")->setText(QLatin1String(second));
        MainWindowFixture::click(child<QPushButton>(d, "BtnOK"));
    };
}

} // namespace

class TestLayout : public QObject {
    Q_OBJECT

    static void languages()
    {
        QTest::addColumn<int>("language");
        QTest::newRow("zh") << 0;
        QTest::newRow("en") << 1;
    }

private slots:
    // The check itself, on small screens with one fault each (or none).
    void checkFlags_data()
    {
        QTest::addColumn<int>("fault");
        QTest::addColumn<QString>("expected");
        QTest::newRow("fits") << 0 << QString();
        QTest::newRow("label text") << 1 << QStringLiteral("top/lb: text \"输入加密密码\" needs");
        QTest::newRow("button caption")
            << 2 << QStringLiteral("top/btn: caption \"Restore factory settings\" needs");
        QTest::newRow("cut by container")
            << 3 << QStringLiteral("top/box/btn: cut by top/box, 20 px past the right edge");
        QTest::newRow("drawn over")
            << 4 << QStringLiteral("top/under: drawn over by top/over (10x20 at 50,0 of its area)");
        QTest::newRow("deliberate overlay") << 5 << QString();
        QTest::newRow("combo item")
            << 6 << QStringLiteral("top/cb: item \"Bluetooth receiver\" needs");
        QTest::newRow("wrapped text too high") << 7 << QStringLiteral("px high, has 20");
        QTest::newRow("radio caption") << 8 << QStringLiteral("top/rb: caption \"高电平\" needs");
        QTest::newRow("menu entry")
            << 9 << QStringLiteral("QMenu: entry \"Restore factory settings\" needs");
    }
    void checkFlags()
    {
        QFETCH(int, fault);
        QFETCH(QString, expected);
        QWidget top;
        top.setObjectName(QStringLiteral("top"));
        top.resize(200, 100);
        auto place = [&top](QWidget *w, const char *name, const QRect &g) {
            w->setParent(&top);
            w->setObjectName(QLatin1String(name));
            w->setGeometry(g);
            return w;
        };
        switch (fault) {
        case 0:
            place(new QLabel(QStringLiteral("输入")), "lb", QRect(0, 0, 80, 20));
            place(new QPushButton(QStringLiteral("OK")), "btn", QRect(0, 30, 80, 24));
            break;
        case 1: place(new QLabel(QStringLiteral("输入加密密码")), "lb", QRect(0, 0, 30, 20)); break;
        case 2:
            place(new QPushButton(QStringLiteral("Restore factory settings")), "btn",
                  QRect(0, 0, 60, 24));
            break;
        case 3: {
            QWidget *box = place(new QWidget, "box", QRect(0, 0, 100, 50));
            auto *b = new QPushButton(QStringLiteral("OK"), box);
            b->setObjectName(QStringLiteral("btn"));
            b->setGeometry(90, 0, 30, 20);
            break;
        }
        case 4:
        case 5:
            place(new QPushButton, "under", QRect(0, 0, 60, 20));
            place(new QPushButton, "over", QRect(50, 0, 60, 20));
            break;
        case 6: {
            auto *cb = new QComboBox;
            cb->addItems({QStringLiteral("AUX"), QStringLiteral("Bluetooth receiver")});
            place(cb, "cb", QRect(0, 0, 80, 24));
            break;
        }
        case 7: {
            auto *l = new QLabel(
                QStringLiteral("Resume the factory settings successfully! Wait for a restart."));
            l->setWordWrap(true);
            place(l, "lb", QRect(0, 0, 120, 20));
            break;
        }
        case 8: place(new QRadioButton(QStringLiteral("高电平")), "rb", QRect(0, 0, 40, 16)); break;
        }
        top.show();
        QVERIFY(QTest::qWaitForWindowExposed(&top));
        QMenu menu(&top);
        if (fault == 9) {
            // Items of a fixed width, as the top bar's menus have.
            menu.setStyleSheet(QStringLiteral("QMenu::item{width:96px;padding-left:26px;}"));
            menu.addAction(QStringLiteral("Restore factory settings"));
            menu.popup(top.mapToGlobal(QPoint(0, 0)));
            QVERIFY(QTest::qWaitForWindowExposed(&menu));
        }
        QList<LayoutCheck::Overlay> overlays;
        if (fault == 5)
            overlays << LayoutCheck::Overlay{QRegularExpression(QStringLiteral("/under$")),
                                             QRegularExpression(QStringLiteral("/over$"))};
        LayoutCheck check(QStringLiteral("zh"), overlays);
        check.checkScreen(QStringLiteral("test screen"), &top);
        if (fault == 9)
            check.checkMenu(QStringLiteral("test screen"), &menu);
        if (expected.isEmpty()) {
            QVERIFY2(check.clean(), qPrintable(check.report()));
            return;
        }
        QVERIFY2(check.report().contains(QStringLiteral("== test screen (zh)")),
                 qPrintable(check.report()));
        QVERIFY2(check.report().contains(expected), qPrintable(check.report()));
    }

    // The four pages (the input page for each main source, the output EQ
    // page in both EQ modes), the top bar, the main-volume panel, the menus.
    void pages_data() { languages(); }
    void pages()
    {
        QFETCH(int, language);
        MainWindowFixture fx;
        Tour t(fx, language);
        QVERIFY(t.start());
        MainWindow *w = t.window();
        if (w->size() != QSize(1260, 720))
            t.check.add(
                QStringLiteral("window"),
                QStringLiteral("window is %1x%2, not 1260x720").arg(w->width()).arg(w->height()));

        t.check.checkScreen(QStringLiteral("top bar"), t.titleBar());
        t.check.checkScreen(QStringLiteral("main-volume panel"), t.panel());
        QMenu *file = t.openMenu("btnFile");
        t.check.checkMenu(QStringLiteral("File menu"), file);
        t.closeMenu(file);
        QMenu *option = t.openMenu("btnOption");
        t.check.checkMenu(QStringLiteral("Option menu"), option);
        QMenu *sub = Tour::languageMenu(option);
        sub->popup(option->mapToGlobal(option->actionGeometry(sub->menuAction()).topRight()));
        QVERIFY(QTest::qWaitForWindowExposed(sub));
        t.check.checkMenu(QStringLiteral("Language menu"), sub);
        t.closeMenu(option);

        // The input page's channel buttons follow the main source chosen
        // in the panel.
        auto *source = child<QComboBox>(t.panel(), "cbInputSource");
        t.showPage(0);
        const char *sources[3] = {"input page, high level", "input page, Bluetooth",
                                  "input page, low level"};
        for (int i : {0, 1, 2}) {
            source->setCurrentIndex(i);
            settle();
            t.checkPage(QString::fromLatin1(sources[i]));
        }
        source->setCurrentIndex(0);
        t.showPage(1);
        t.checkPage(QStringLiteral("mixer page"));
        t.showPage(3);
        t.checkPage(QStringLiteral("delay page"));
        t.showPage(2);
        t.checkPage(QStringLiteral("output EQ page"));

        // GEQ, after its question; then back to PEQ.
        auto *eq = w->findChild<UIEQ *>();
        t.checkModal(
            QStringLiteral("output EQ mode question"),
            [&] { t.click(child<QAbstractButton>(eq, "RBGEQ")); }, clickIn("btnOK"));
        t.checkPage(QStringLiteral("output EQ page, GEQ"));
        fx.answerNext(clickIn("btnOK"));
        t.click(child<QAbstractButton>(eq, "RBPEQ"));

        // The strip's speaker-type chooser (built, though no control opens it).
        auto *strip = w->findChild<UIOutChItem *>();
        strip->showSpeakTypeMenu();
        settle();
        QMenu *types = strip->findChild<QMenu *>();
        QVERIFY(types && QTest::qWaitForWindowExposed(types));
        t.check.checkMenu(QStringLiteral("speaker-type menu"), types);
        int group = 0;
        for (QAction *a : types->actions())
            if (a->menu()) {
                a->menu()->popup(types->mapToGlobal(types->actionGeometry(a).topRight()));
                QVERIFY(QTest::qWaitForWindowExposed(a->menu()));
                t.check.checkMenu(QStringLiteral("speaker-type submenu %1").arg(++group),
                                  a->menu());
                a->menu()->close();
            }
        types->close();
        verifyClean(t.check);
    }

    // The second amplifier variant has fewer mixer sources and outputs, and
    // two low-level inputs.
    void secondVariantPages_data() { languages(); }
    void secondVariantPages()
    {
        QFETCH(int, language);
        MainWindowFixture fx;
        hidemu::setVersionText("KEVU-DV1.00");
        Tour t(fx, language);
        QVERIFY(t.start());
        QCOMPARE(int(gMac.deviceVariant), 1);
        t.showPage(1);
        t.checkPage(QStringLiteral("mixer page, second variant"));
        child<QComboBox>(t.panel(), "cbInputSource")->setCurrentIndex(2);
        t.showPage(0);
        t.checkPage(QStringLiteral("input page, low level, second variant"));
        verifyClean(t.check);
    }

    // What the top bar opens: the Option menu's dialogs, the link dialog, the
    // password dialogs, and the window's messages and questions.
    void topBarDialogs_data() { languages(); }
    void topBarDialogs()
    {
        QFETCH(int, language);
        MainWindowFixture fx;
        // The amplifier's restart after the factory reset keeps the link, so
        // its answer stays on screen.
        hidemu::setRestartDropsLink(false);
        Tour t(fx, language);
        QVERIFY(t.start());
        MainWindow *w = t.window();

        // Option menu: Language (0), Noise gate, Firmware update, Factory reset, About.
        t.chooseOption(1);
        t.checkShown<DialogNoiseT>(QStringLiteral("noise gate"));
        t.chooseOption(4);
        t.checkShown<DialogAboutUs>(QStringLiteral("about box"));
        t.chooseOption(2);
        auto *upgrade = w->findChild<DialogUpgrade *>();
        t.check.checkScreen(QStringLiteral("firmware upgrade"), upgrade);
        t.checkModal(QStringLiteral("firmware upgrade message"),
                     [&] { t.click(t.button("BtnMCU", upgrade)); });
        upgrade->hide();

        // Link, confirmed: the button offers the unlink; pressed again, unlinked.
        t.click(t.button("btnLink"));
        auto *link = w->findChild<DialogOutLink *>(QString(), Qt::FindDirectChildrenOnly);
        t.check.checkScreen(QStringLiteral("link dialog"), link);
        t.click(t.button("btnOK", link));
        t.check.checkScreen(QStringLiteral("top bar, linked"), t.titleBar());
        t.click(t.button("btnLink"));

        // The encrypt button is kept hidden; its click opens the password
        // dialogs, the setting one or, on encrypted data, the checking one.
        // Passwords that do not match are answered with a message.
        t.checkModal(
            QStringLiteral("encryption password"), [&] { t.press(t.button("btnEncrypt")); },
            typePasswords("123456", "654321"));
        t.checkMessage(QStringLiteral("password mismatch message"));
        withModel([](MacModel &m) { m.workSet.output[0].param[OutParam::EncMarker] = 0; });
        t.checkModal(
            QStringLiteral("deciphering password"), [&] { t.press(t.button("btnEncrypt")); },
            typePasswords("000000"));
        t.checkMessage(QStringLiteral("wrong password message"));
        // The device lock and the shutdown delay have no entry in the running
        // window; their dialogs are the same classes in another mode.
        t.checkModal(QStringLiteral("lock password"), [&] { w->lockMenu(); });
        w->recUITitleBar_Signals_MenuOpt(MenuCommand::ShutdownDelay);
        t.checkShown<DialogShutDownDelay>(QStringLiteral("shutdown delay"));

        // Disconnecting with the panel's connect button (a message still
        // shown makes it wait), then back.
        QVERIFY(MainWindowFixture::waitUntil([&] { return !fx.messageVisible(); }, 3000));
        t.click(t.button("btnConnect", t.panel()));
        t.checkMessage(QStringLiteral("disconnect message"));
        QVERIFY(MainWindowFixture::waitUntil([&] { return !fx.messageVisible(); }, 3000));
        t.click(t.button("btnConnect", t.panel()));
        QVERIFY(fx.waitForSync());
        // The factory-reset question; confirmed, the amplifier's answer is a message.
        t.checkModal(
            QStringLiteral("factory reset question"), [&] { t.chooseOption(3); }, clickIn("btnOK"));
        const QString done =
            translateText(QStringLiteral("恢复出厂设置成功！等待重启，重新连接！"));
        QVERIFY(MainWindowFixture::waitUntil([&] { return fx.messageText() == done; }, 5000));
        t.checkMessage(QStringLiteral("factory reset message"));
        verifyClean(t.check);
    }

    // What the main-volume panel opens: preset group recall (with the
    // progress panel), delete question, save with its name entry, the input
    // source dialog and the panel's message.
    void panelDialogs_data() { languages(); }
    void panelDialogs()
    {
        QFETCH(int, language);
        MainWindowFixture fx;
        // The longest names a group can carry: 7 ideographs, or 14 other characters.
        hidemu::editMemory([](EmuMemory &m) {
            const char *names[2] = {"预置音效名字七", "Rock Concert 1"};
            for (int g = 1; g <= 6; ++g) {
                const QByteArray gbk =
                    QTextCodec::codecForName("GBK")->fromUnicode(QString::fromUtf8(names[g % 2]));
                std::memset(m.groupName[g], 0, sizeof m.groupName[g]);
                std::memcpy(m.groupName[g], gbk.constData(), size_t(qMin(gbk.size(), 16)));
            }
            m.curGroup = 1;
            m.system[6][7] = 31; // output 8 is a subwoofer
        });
        Tour t(fx, language);
        QVERIFY(t.start());
        UIMMainVol *panel = t.panel();
        t.check.checkScreen(QStringLiteral("main-volume panel, longest group name"), panel);
        // The volume title switches to the subwoofers' volume and back.
        t.click(t.button("btnMainVolTitle", panel));
        t.check.checkScreen(QStringLiteral("main-volume panel, subwoofer volume"), panel);
        t.click(t.button("btnMainVolTitle", panel));

        t.click(t.button("btnEffectCall", panel));
        auto *recall = panel->recallDialog();
        t.check.checkScreen(QStringLiteral("group recall"), recall);
        t.checkModal(QStringLiteral("group delete question"), [&] {
            QPushButton *b = t.button("btnEFF_2", recall);
            QTest::mouseRelease(b, Qt::RightButton, Qt::NoModifier, b->rect().center());
        });
        // Looked at before the transfer's events can end it; slow answers
        // keep the worker from emptying the queue before the panel shows.
        hidemu::setLatencyMs(20);
        MainWindowFixture::click(t.button("btnEFF_1", recall));
        t.checkShown<RateOfProgressQW>(QStringLiteral("progress panel"));
        QVERIFY(MainWindowFixture::waitUntil([] { return !gMac.transferring; }, 20000));
        hidemu::setLatencyMs(0);
        recall->hide();

        t.click(t.button("btnEffectSave", panel));
        auto *save = panel->storeDialog();
        t.check.checkScreen(QStringLiteral("group save"), save);
        t.click(t.button("btnEFF_1", save));
        t.checkShown<DialogInputStr>(QStringLiteral("group name entry"), save);
        save->hide();

        // No control of the running window opens the input-source dialog.
        panel->mainSourceDialog()->show();
        panel->mainSourceDialog()->updateUI();
        t.checkShown<InputSourceDialog>(QStringLiteral("input source"), panel);

        // Without a connection the preset buttons say so.
        t.click(t.button("btnConnect", panel));
        QVERIFY(!gMac.usbConnected);
        t.click(t.button("btnEffectCall", panel));
        t.check.checkScreen(QStringLiteral("not connected message"), panel->messageDialog());
        verifyClean(t.check);
    }

    // The output EQ page's questions and the crossover panel's dialogs (its
    // link, lock and reset buttons are kept hidden), and the input page's.
    void eqPageDialogs_data() { languages(); }
    void eqPageDialogs()
    {
        QFETCH(int, language);
        MainWindowFixture fx;
        Tour t(fx, language);
        QVERIFY(t.start());
        MainWindow *w = t.window();

        auto *eq = w->findChild<UIEQ *>();
        t.checkModal(QStringLiteral("output EQ reset question"),
                     [&] { t.click(t.button("BtnResetEQ", eq)); });
        t.checkModal(QStringLiteral("output EQ bypass question"),
                     [&] { t.click(t.button("BtnResetGain", eq)); });

        auto *crossover = w->findChild<UIOutHLFilter *>();
        t.press(t.button("btnLink", crossover));
        t.checkShown<DialogOutLink>(QStringLiteral("output link"), crossover);
        t.checkModal(QStringLiteral("output lock question"),
                     [&] { t.press(t.button("btnLock", crossover)); });
        t.checkModal(QStringLiteral("output reset"),
                     [&] { t.press(t.button("btnReset", crossover)); });

        t.showPage(0);
        auto *in = w->findChild<UIEQInput *>();
        t.checkModal(QStringLiteral("input EQ reset question"),
                     [&] { t.click(t.button("BtnResetEQ", in)); });
        verifyClean(t.check);
    }

    // With two amplifiers attached and none opened, connect asks which.
    void deviceChoice_data() { languages(); }
    void deviceChoice()
    {
        QFETCH(int, language);
        MainWindowFixture fx;
        hidemu::setAmplifierCount(2);
        hidemu::failOpensNext(1 << 30);
        Tour t(fx, language);
        fx.start();
        QVERIFY(t.chooseLanguage(language));
        USBThread *transport = t.window()->comThread()->transport();
        QVERIFY(MainWindowFixture::waitUntil([&] { return transport->deviceCount() == 2; }, 5000));
        t.click(t.button("btnConnect", t.panel()));
        t.checkShown<UIUSBDevSelect>(QStringLiteral("device choice"));
        verifyClean(t.check);
    }
};

QTEST_MAIN(TestLayout)
#include "tst_layout.moc"
