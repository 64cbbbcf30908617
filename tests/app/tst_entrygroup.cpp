// The one entry behaviour, driven through two plain entries: each callback
// writes a word into a log, so a row of the tables reads as what the user
// did and what the group called.
#include "common/EntryGroup.h"

#include <QIntValidator>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QWidget>

#include <memory>

namespace {

// One row's settings for a Host. A default-built Config is the plain case that each table changes
// in one field. The open flags, focusOutCommits and pressSkipped reach the group as callbacks that
// return the stored value.
struct Config {
    EntryGroup::SideKeys sideKeys = EntryGroup::SideKeys::Step;
    EntryGroup::ZeroWheel zeroWheel = EntryGroup::ZeroWheel::Ignore;
    bool horizontalWheel = false;
    bool keysOpen = true;
    bool wheelOpen = true;
    bool typingOpen = true;
    bool secondFixed = false;
    bool focusOutCommits = true;
    EntryGroup::RefusedReturn refusedReturn = EntryGroup::RefusedReturn::Ignore;
    bool pressSkipped = false;
    bool pressSelects = true;
    bool logGained = false;
};

// Two integer entries under one EntryGroup. Every callback the group makes appends a word to log,
// so a test compares one list against what the group did and in what order.
class Host : public QWidget {
public:
    // active is handed to the EntryGroup unchanged. The tests that pass it give the address of a
    // local qint32 holding a field id, and group->active() then reads 11 when that local holds 11.
    explicit Host(const Config &c, qint32 *active = nullptr)
    {
        auto *lay = new QVBoxLayout(this);
        for (QLineEdit *&le : entries) {
            le = new QLineEdit(this);
            // Allows 0 to 999, so typing "7" passes. Empty text counts as unfinished input, which
            // the Return rows rely on. The validator is parented to its entry, so it is deleted
            // with it.
            le->setValidator(new QIntValidator(0, 999, le));
            lay->addWidget(le);
        }
        EntryGroup::Options o;
        o.sideKeys = c.sideKeys;
        o.zeroWheel = c.zeroWheel;
        o.horizontalWheel = c.horizontalWheel;
        o.refusedReturn = c.refusedReturn;
        // The lambdas capture a copy, because c is a reference and the callbacks are called long
        // after the constructor returns.
        const Config cfg = c;
        o.keysAllowed = [cfg] { return cfg.keysOpen; };
        o.wheelAllowed = [cfg] { return cfg.wheelOpen; };
        o.typingAllowed = [cfg] { return cfg.typingOpen; };
        o.focusOutCommits = [cfg] { return cfg.focusOutCommits; };
        o.pressSkipped = [cfg] { return cfg.pressSkipped; };
        o.pressSelects = c.pressSelects;
        // These capture this and write to log. They stay valid because group is declared after
        // log, so it is destroyed first.
        o.keysRefused = [this] { log << "refused"; };
        o.moveSideways = [this](bool right) { log << (right ? "right" : "left"); };
        group.reset(new EntryGroup(o, active));
        for (int i = 0; i < 2; ++i) {
            const QString n = QString::number(i);
            EntryGroup::Field f;
            f.entry = entries[i];
            // The ids are 10 and 11. Active id 11 therefore picks the second entry, which is why
            // every wheel row logs "step1".
            f.id = 10 + i;
            // Logs the entry index and direction, e.g. "step0+" for Up on the first entry.
            f.step = [this, n](bool up) { log << "step" + n + (up ? "+" : "-"); };
            // A commit with fromFocusOut true logs "commit0out". With showOnCommit set, it also
            // writes "4" into the entry. In the "empty commits" row, that "4" is acceptable text,
            // which the entry then commits again, giving two "commit0" words.
            f.commit = [this, n, i](bool fromFocusOut) {
                log << "commit" + n + (fromFocusOut ? "out" : "");
                if (showOnCommit)
                    entries[i]->setText(QStringLiteral("4"));
            };
            f.show = [this, n] { log << "show" + n; };
            f.chosen = [this, n] { log << "chosen" + n; };
            f.focused = [this, n] { log << "focused" + n; };
            // focusGained is only set when logGained is on, so "gained" words appear in no other
            // test's log.
            if (c.logGained)
                f.focusGained = [this, n] { log << "gained" + n; };
            // Only the second entry can be marked fixed. The fixed rows therefore act on entry 1.
            if (i == 1 && c.secondFixed)
                f.fixed = [] { return true; };
            group->add(f);
        }
    }

    // sendWheel targets the host itself, so this is where wheel events reach the group. "wheeled"
    // follows the step word only when wheel() reports it handled the event.
    void wheelEvent(QWheelEvent *event) override
    {
        if (group->wheel(event))
            log << "wheeled";
    }

    // Null until the constructor loop fills each slot through the reference.
    QLineEdit *entries[2] = {};
    QStringList log;
    bool showOnCommit = false; // a commit shows a stored value
    std::unique_ptr<EntryGroup> group;
};

// Builds a wheel event at the widget's centre with the given angle delta, no pixel delta and no
// inversion. It is sent synchronously, so the log is complete when this returns.
void sendWheel(QWidget *w, QPoint delta, Qt::KeyboardModifiers mods)
{
    const QPointF at(w->width() / 2, w->height() / 2);
    QWheelEvent e(at, w->mapToGlobal(at.toPoint()), QPoint(), delta, Qt::NoButton, mods,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &e);
}

} // namespace

// Lets Config be a QTest data column.
Q_DECLARE_METATYPE(Config)

class TestEntryGroup : public QObject {
    Q_OBJECT

private slots:
    // Each row clicks one key on the first entry of an unshown host, then checks the log and the
    // entry's text. Left and Right step by default, move with Move, and do nothing with Ignore,
    // while Up still steps.
    void keys_data()
    {
        QTest::addColumn<Config>("config");
        QTest::addColumn<int>("key");
        QTest::addColumn<QStringList>("log");
        QTest::addColumn<QString>("text");
        Config plain;
        Config move;
        move.sideKeys = EntryGroup::SideKeys::Move;
        Config ignore;
        ignore.sideKeys = EntryGroup::SideKeys::Ignore;
        Config closed;
        closed.keysOpen = false;
        Config noTyping;
        noTyping.typingOpen = false;
        QTest::newRow("up steps") << plain << int(Qt::Key_Up) << QStringList{"step0+"} << "";
        QTest::newRow("down steps") << plain << int(Qt::Key_Down) << QStringList{"step0-"} << "";
        QTest::newRow("right steps up")
            << plain << int(Qt::Key_Right) << QStringList{"step0+"} << "";
        QTest::newRow("left steps down")
            << plain << int(Qt::Key_Left) << QStringList{"step0-"} << "";
        QTest::newRow("right moves") << move << int(Qt::Key_Right) << QStringList{"right"} << "";
        QTest::newRow("left moves") << move << int(Qt::Key_Left) << QStringList{"left"} << "";
        QTest::newRow("left ignored") << ignore << int(Qt::Key_Left) << QStringList{} << "";
        QTest::newRow("up still steps") << ignore << int(Qt::Key_Up) << QStringList{"step0+"} << "";
        // With keys closed, an arrow logs only "refused". A digit also logs "refused" but still
        // reaches the entry as "7".
        QTest::newRow("keys closed") << closed << int(Qt::Key_Up) << QStringList{"refused"} << "";
        QTest::newRow("keys closed, typing goes on")
            << closed << int(Qt::Key_7) << QStringList{"refused"} << "7";
        // With typing closed, neither digits nor arrows do anything.
        QTest::newRow("typing closed") << noTyping << int(Qt::Key_7) << QStringList{} << "";
        QTest::newRow("typing closed, no step")
            << noTyping << int(Qt::Key_Up) << QStringList{} << "";
        QTest::newRow("typing open") << plain << int(Qt::Key_7) << QStringList{} << "7";
    }

    void keys()
    {
        QFETCH(Config, config);
        QFETCH(int, key);
        QFETCH(QStringList, log);
        QFETCH(QString, text);
        Host host(config);
        QTest::keyClick(host.entries[0], Qt::Key(key));
        QCOMPARE(host.log, log);
        QCOMPARE(host.entries[0]->text(), text);
    }

    // The config keeps default Step side keys, so Right would normally step. A fixed field logs
    // neither Up nor Right.
    void fixedFieldIsNotStepped()
    {
        Config c;
        c.secondFixed = true;
        Host host(c);
        QTest::keyClick(host.entries[1], Qt::Key_Up);
        QTest::keyClick(host.entries[1], Qt::Key_Right);
        QCOMPARE(host.log, QStringList());
    }

    // Every row starts with shared active id 11, so any step lands on the second entry.
    void wheel_data()
    {
        QTest::addColumn<Config>("config");
        QTest::addColumn<QPoint>("delta");
        QTest::addColumn<int>("mods");
        QTest::addColumn<QStringList>("log");
        Config plain;
        Config sideways;
        sideways.horizontalWheel = true;
        Config zeroDown;
        zeroDown.zeroWheel = EntryGroup::ZeroWheel::StepDown;
        Config closed;
        closed.wheelOpen = false;
        Config fixed;
        fixed.secondFixed = true;
        const QStringList up{"step1+", "wheeled"};
        const QStringList down{"step1-", "wheeled"};
        // 120 is one notch of an ordinary wheel; the sign of y decides up or down.
        QTest::newRow("turn up") << plain << QPoint(0, 120) << 0 << up;
        QTest::newRow("turn down") << plain << QPoint(0, -120) << 0 << down;
        // A wheel with Control held is left alone entirely, not even reported as handled.
        QTest::newRow("ctrl changes nothing")
            << plain << QPoint(0, 120) << int(Qt::ControlModifier) << QStringList{};
        QTest::newRow("sideways ignored") << plain << QPoint(120, 0) << 0 << QStringList{};
        // A horizontal-only turn steps only when horizontalWheel is on. When both axes move, the
        // vertical one decides: (120, -120) steps down.
        QTest::newRow("sideways fallback") << sideways << QPoint(120, 0) << 0 << up;
        QTest::newRow("vertical wins") << sideways << QPoint(120, -120) << 0 << down;
        QTest::newRow("zero ignored") << plain << QPoint(0, 0) << 0 << QStringList{};
        // A zero delta is ignored unless ZeroWheel::StepDown turns it into a down step.
        QTest::newRow("zero steps down") << zeroDown << QPoint(0, 0) << 0 << down;
        QTest::newRow("wheel closed") << closed << QPoint(0, 120) << 0 << QStringList{};
        QTest::newRow("fixed field") << fixed << QPoint(0, 120) << 0 << QStringList{};
    }

    // The wheel reaches the host and steps the active field, whose index a
    // row of hosts shares.
    void wheel()
    {
        QFETCH(Config, config);
        QFETCH(QPoint, delta);
        QFETCH(int, mods);
        QFETCH(QStringList, log);
        qint32 shared = 11;
        Host host(config, &shared);
        QCOMPARE(host.group->active(), 11);
        sendWheel(&host, delta, Qt::KeyboardModifiers(mods));
        QCOMPARE(host.log, log);
    }

    void wheelWithoutActiveFieldDoesNothing()
    {
        // 4 matches neither id 10 nor 11, so there is no active field to step.
        qint32 shared = 4;
        Host host(Config(), &shared);
        sendWheel(&host, QPoint(0, 120), Qt::NoModifier);
        QCOMPARE(host.log, QStringList());
    }

    // Each row sets "12" in one entry and clicks it. It then checks the log, the shared active id
    // and the selected text.
    void pressChoosesTheField_data()
    {
        QTest::addColumn<Config>("config");
        QTest::addColumn<int>("entry");
        QTest::addColumn<QStringList>("log");
        QTest::addColumn<int>("active");
        QTest::addColumn<QString>("selected");
        Config plain;
        Config skipped;
        skipped.pressSkipped = true;
        Config fixed;
        fixed.secondFixed = true;
        Config cursorOnly;
        cursorOnly.pressSelects = false;
        // A taken press logs chosen then focused, writes id 11 into shared and selects all of
        // "12". With pressSelects off, the same happens without selecting.
        QTest::newRow("chosen") << plain << 1 << QStringList{"chosen1", "focused1"} << 11 << "12";
        // pressSkipped and fixed fields leave the press unhandled, so shared keeps its starting 0.
        QTest::newRow("already chosen") << skipped << 1 << QStringList{} << 0 << "";
        QTest::newRow("fixed") << fixed << 1 << QStringList{} << 0 << "";
        QTest::newRow("chosen, text not selected")
            << cursorOnly << 1 << QStringList{"chosen1", "focused1"} << 11 << "";
    }

    void pressChoosesTheField()
    {
        QFETCH(Config, config);
        QFETCH(int, entry);
        QFETCH(QStringList, log);
        QFETCH(int, active);
        QFETCH(QString, selected);
        qint32 shared = 0;
        Host host(config, &shared);
        // Focus and selection need a shown, active window.
        host.show();
        QVERIFY(QTest::qWaitForWindowActive(&host));
        host.entries[entry]->setText(QStringLiteral("12"));
        QTest::mouseClick(host.entries[entry], Qt::LeftButton);
        QCOMPARE(host.log, log);
        QCOMPARE(shared, active);
        // Only a taken press is checked for focus and selection. QTRY_COMPARE retries, so a
        // selection applied after the click returns still matches.
        if (!log.isEmpty()) {
            QVERIFY(host.entries[entry]->hasFocus());
            QCoreApplication::processEvents();
            QTRY_COMPARE(host.entries[entry]->selectedText(), selected);
        }
    }

    // Every focus gain is told, also one no press gave.
    void focusGained_data()
    {
        QTest::addColumn<bool>("press");
        QTest::addColumn<QStringList>("log");
        QTest::newRow("given by the program") << false << QStringList{"gained1"};
        QTest::newRow("given by a press") << true << QStringList{"gained1", "chosen1", "focused1"};
    }

    void focusGained()
    {
        QFETCH(bool, press);
        QFETCH(QStringList, log);
        Config c;
        c.logGained = true;
        Host host(c);
        host.show();
        QVERIFY(QTest::qWaitForWindowActive(&host));
        // Focus starts on the first entry and the log is cleared, so only the move to the second
        // entry is recorded. On a press, "gained1" comes before "chosen1".
        host.entries[0]->setFocus();
        host.log.clear();
        if (press)
            QTest::mouseClick(host.entries[1], Qt::LeftButton);
        else
            host.entries[1]->setFocus();
        QCOMPARE(host.log, log);
    }

    // Each row focuses one entry, optionally types "5" into it, and moves focus to the other
    // entry, then checks what leaving caused.
    void focusOut_data()
    {
        QTest::addColumn<Config>("config");
        QTest::addColumn<int>("entry");
        QTest::addColumn<bool>("type");
        QTest::addColumn<QStringList>("log");
        Config plain;
        Config keep;
        keep.focusOutCommits = false;
        Config fixed;
        fixed.secondFixed = true;
        QTest::newRow("edited commits") << plain << 0 << true << QStringList{"commit0out"};
        QTest::newRow("untouched stays") << plain << 0 << false << QStringList{};
        // When focus-out does not commit, or the field is fixed, leaving an edited entry shows the
        // stored value instead.
        QTest::newRow("not owning shows stored") << keep << 0 << true << QStringList{"show0"};
        QTest::newRow("fixed shows stored") << fixed << 1 << true << QStringList{"show1"};
    }

    void focusOut()
    {
        QFETCH(Config, config);
        QFETCH(int, entry);
        QFETCH(bool, type);
        QFETCH(QStringList, log);
        Host host(config);
        host.show();
        QVERIFY(QTest::qWaitForWindowActive(&host));
        // Moving focus to the other entry is what makes the tested entry lose it.
        QLineEdit *other = host.entries[1 - entry];
        host.entries[entry]->setFocus();
        if (type)
            host.entries[entry]->setText(QStringLiteral("5"));
        other->setFocus();
        QCOMPARE(host.log, log);
        // Once committed it is not committed again.
        host.log.clear();
        // The second round types nothing. So an entry already committed or shown, and one never
        // touched, log nothing.
        host.entries[entry]->setFocus();
        other->setFocus();
        QCOMPARE(host.log, QStringList());
    }

    void returnCommits_data()
    {
        QTest::addColumn<int>("refused");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("log");
        // The enum is stored as int and cast back in returnCommits.
        const int ignore = int(EntryGroup::RefusedReturn::Ignore);
        const int commit = int(EntryGroup::RefusedReturn::Commit);
        const int once = int(EntryGroup::RefusedReturn::CommitOnce);
        QTest::newRow("typed") << ignore << "12" << QStringList{"commit0"};
        // Empty text fails QIntValidator, so Return is refused and refusedReturn decides. Ignore
        // logs nothing, and CommitOnce commits just once even though the commit fills in "4".
        QTest::newRow("empty") << ignore << "" << QStringList{};
        QTest::newRow("typed, refused commits") << commit << "12" << QStringList{"commit0"};
        // The commit shows the stored value, which the entry then commits.
        QTest::newRow("empty commits") << commit << "" << QStringList{"commit0", "commit0"};
        QTest::newRow("empty commits once") << once << "" << QStringList{"commit0"};
    }

    void returnCommits()
    {
        QFETCH(int, refused);
        QFETCH(QString, text);
        QFETCH(QStringList, log);
        Config c;
        c.refusedReturn = EntryGroup::RefusedReturn(refused);
        Host host(c);
        // Makes each commit write "4", the step that the empty-text rows depend on.
        host.showOnCommit = true;
        host.entries[0]->setText(text);
        QTest::keyClick(host.entries[0], Qt::Key_Return);
        QCOMPARE(host.log, log);
    }
};

// Creates the application object the widgets need and runs every private slot in turn.
QTEST_MAIN(TestEntryGroup)
#include "tst_entrygroup.moc"
