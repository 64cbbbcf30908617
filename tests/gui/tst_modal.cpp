// A dialog the program waits for blocks the rest of it: clicks elsewhere
// change nothing and send nothing, whether a test answers the dialog or the
// real modal run waits for the user.
#include "MainWindowFixture.h"
#include "app/DialogDeciphering.h"
#include "app/DialogEncryption.h"
#include "common/DialogACK.h"
#include "common/DialogRunner.h"
#include "device/link/FrameCodec.h"
#include "device/model/MacModel.h"
#include "device/model/ModelAccess.h"
#include "device/model/OutputChannel.h"
#include "kit/Frames.h"
#include "output/UIOutCh.h"
#include "output/UIOutChItem.h"
#include "unshown/DialogOutSettings.h"
#include "unshown/SpeakerMap.h"
#include "unshown/UIOutSpeakerDelay.h"
#include "unshown/UITopFun.h"
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <memory>

namespace {

// Collects Qt's warnings while it lives.
class WarningLog {
public:
    // The constructor installs handle and keeps the handler it replaced, and the destructor puts
    // that one back. Capture therefore lasts exactly as long as the object.
    WarningLog() { previous = qInstallMessageHandler(&WarningLog::handle); }
    ~WarningLog() { qInstallMessageHandler(previous); }
    // The list is a function-local static shared by every instance, and constructing a WarningLog
    // does not empty it. The test clears it itself right after creating one.
    static QStringList &lines()
    {
        static QStringList l;
        return l;
    }

private:
    // Only warnings are recorded, but every message of any type is still passed on to the replaced
    // handler when there was one, so normal logging output continues.
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &msg)
    {
        if (type == QtWarningMsg)
            lines() << msg;
        if (previous)
            previous(type, context, msg);
    }
    // This is static because a QtMessageHandler is a plain function pointer, and handle cannot
    // reach an instance.
    static QtMessageHandler previous;
};
QtMessageHandler WarningLog::previous = nullptr;

// This copies the working set and the current output index when built, so a later unchanged() can
// tell whether anything in between altered either of them.
struct Snapshot {
    std::unique_ptr<MacData> set = std::make_unique<MacData>();
    quint16 curOutCh = 0;
    Snapshot()
    {
        withModel([this](MacModel &m) {
            *set = m.workSet;
            curOutCh = m.curOutCh;
        });
    }
    // This is true only when the live working set is sameAs the copy and curOutCh still equals the
    // saved index.
    bool unchanged() const
    {
        return withModel(
            [this](MacModel &m) { return m.workSet.sameAs(*set) && m.curOutCh == curOutCh; });
    }
};

} // namespace

class TestModal : public QObject {
    Q_OBJECT
private slots:
    // Each row names which dialog to open and the targets to click while it is up. Every row
    // clicks the main window's panel mute and output 4. The bar and speaker rows add a target
    // inside the window that owns their dialog.
    void dialogBlocksTheWindow_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QStringList>("elsewhere");
        const QStringList window = {QStringLiteral("panel mute"), QStringLiteral("output 4")};
        QTest::newRow("factory reset question") << "reset" << window;
        QTest::newRow("encryption password") << "encrypt" << window;
        QTest::newRow("deciphering password") << "decipher" << window;
        QTest::newRow("earlier bar's question")
            << "bar" << window + QStringList{QStringLiteral("bar mute")};
        QTest::newRow("speaker-position delay")
            << "speaker" << window + QStringList{QStringLiteral("other position")};
    }
    void dialogBlocksTheWindow()
    {
        QFETCH(QString, dialog);
        QFETCH(QStringList, elsewhere);
        MainWindowFixture fx;
        // Outputs 1 and 4 carry the speaker types of positions 1 and 4.
        hidemu::editMemory([](EmuMemory &m) {
            // This must be done before fx.start() so the first sync already reads these values
            // into the model.
            m.system[6][0] = 1;
            m.system[6][3] = 4;
        });
        MainWindow *w = fx.start();
        QVERIFY(fx.waitForSync());
        w->activateWindow();
        // Both are parentless top-level windows, so their dialogs are tested against clicks in
        // their own window as well as in the main one.
        UITopFun bar(nullptr);
        bar.show();
        UIOutSpeakerDelay speakers(nullptr);
        speakers.placeSpeakers();
        speakers.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bar));
        QVERIFY(QTest::qWaitForWindowExposed(&speakers));
        // This gives curOutCh a known value before the Snapshot taken during each dialog compares
        // it.
        withModel([](MacModel &m) { m.curOutCh = 0; });
        // While the data is encrypted, the Encrypt command opens DialogDeciphering instead of
        // DialogEncryption. So this row first encrypts through an answered dialog.
        if (dialog == QLatin1String("decipher")) {
            fx.answerNext([](QDialog *d) {
                d->findChild<QLineEdit *>(QStringLiteral("lePW"))
                    ->setText(QStringLiteral("123456"));
                d->findChild<QLineEdit *>(QStringLiteral("lePW_2"))
                    ->setText(QStringLiteral("123456"));
                MainWindowFixture::click(d->findChild<QPushButton *>(QStringLiteral("BtnOK")));
            });
            w->recUITitleBar_Signals_MenuOpt(MenuCommand::Encrypt);
            QVERIFY(gMac.dataEncrypted);
            // Everything the encryption queued has been answered.
            QVERIFY(MainWindowFixture::waitUntil(
                [] {
                    // This waits for the marker byte to read 0 and the send queue to drain, so the
                    // encryption's own writes are finished before the frame mark is taken below.
                    return hidemu::memory().output[0][0][248 + OutParam::EncMarker] == 0
                        && sendQueueLength() == 0;
                },
                3000));
        }
        gMac.outConfigLocked = 1; // the bar's lock button asks before it unlocks

        // All four targets are looked up for every row and all must be visible, even those the row
        // never clicks.
        QMap<QString, QWidget *> targets;
        targets[QStringLiteral("panel mute")] = fx.find<QPushButton>(QStringLiteral("btnMainVol"));
        targets[QStringLiteral("output 4")] =
            w->findChild<UIOutCh *>()->strip(3)->findChild<QPushButton *>(QStringLiteral("btnCH"));
        targets[QStringLiteral("bar mute")] =
            bar.findChild<QPushButton *>(QStringLiteral("btnMainVol"));
        targets[QStringLiteral("other position")] = speakers.map()->button(4);
        for (QWidget *t : targets)
            QVERIFY(t && t->isVisible());

        // The dialog object is fetched before it is opened. Both runs below compare against this
        // same object, and the timer uses it as its context.
        QDialog *expected = nullptr;
        std::function<void()> open;
        if (dialog == QLatin1String("reset")) {
            expected = fx.dialog<DialogACK>();
            open = [w] { w->recUITitleBar_Signals_MenuOpt(MenuCommand::FactoryReset); };
        } else if (dialog == QLatin1String("encrypt")) {
            expected = fx.dialog<DialogEncryption>();
            open = [w] { w->recUITitleBar_Signals_MenuOpt(MenuCommand::Encrypt); };
        } else if (dialog == QLatin1String("decipher")) {
            expected = fx.dialog<DialogDeciphering>();
            open = [w] { w->recUITitleBar_Signals_MenuOpt(MenuCommand::Encrypt); };
        } else if (dialog == QLatin1String("bar")) {
            expected = bar.findChild<DialogACK *>();
            open = [&bar] {
                MainWindowFixture::click(bar.findChild<QPushButton *>(QStringLiteral("btnLock")));
            };
        } else {
            expected = speakers.dialog();
            open = [&speakers] { MainWindowFixture::click(speakers.map()->button(1)); };
        }
        QVERIFY(expected);

        // Only frames after this count are checked at the end, which excludes the sync and any
        // encryption traffic.
        const size_t mark = hidemu::frames().size();
        // Earlier rows may have left warnings in the shared static list, so it is emptied after
        // capture starts.
        WarningLog warnings;
        WarningLog::lines().clear();
        int checked = 0;
        // While the dialog is up, this counts the call and checks it is the expected, visible
        // dialog. It then clicks every target through its window and checks both that the model is
        // unchanged and that the dialog is still the active modal widget.
        auto clickElsewhere = [&](QDialog *d) {
            ++checked;
            QCOMPARE(d, expected);
            QVERIFY(d->isVisible());
            const Snapshot before;
            for (const QString &name : elsewhere)
                MainWindowFixture::clickThroughWindow(targets.value(name));
            QVERIFY(before.unchanged());
            QCOMPARE(QApplication::activeModalWidget(), d);
        };

        // Answered through the test path, as every end-to-end test does.
        fx.answerNext(clickElsewhere);
        open();
        // A count of 1 proves the answer really ran inside open().
        QCOMPARE(checked, 1);

        // The real modal run: the user clicks while it waits.
        DialogRunner::setAnswer({});
        // With a 0 ms delay this fires from the event loop that the modal run starts inside
        // open(). The reject() ends that run so open() can return. Using expected as the context
        // drops the call if the dialog is destroyed first.
        QTimer::singleShot(0, expected, [&] {
            clickElsewhere(expected);
            expected->reject();
        });
        open();
        QCOMPARE(checked, 2);
        QVERIFY(!expected->isVisible());

        // No run started twice, and nothing reached the amplifier.
        for (const QString &line : WarningLog::lines())
            QVERIFY2(!line.contains(QLatin1String("Recursive call")), qPrintable(line));
        // The pause lets any frame that a leaked click might have queued reach the emulator before
        // the count.
        QTest::qWait(300);
        // Status polls keep running throughout, so they are excluded. Any other frame since the
        // mark fails the test.
        QCOMPARE(kit::framesSince(mark, kit::isStatusPoll).size(), size_t(0));
        gMac.outConfigLocked = 0;
    }
};

// This builds the QApplication and runs every private slot, each _data slot supplying rows to its
// test.
QTEST_MAIN(TestModal)
#include "tst_modal.moc"
