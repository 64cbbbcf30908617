// The preset-group dialogs: recall, store under a name, delete with its
// confirmation, and the name entry's length rule.
#include "PanelTestKit.h"

#include "common/DialogACK.h"
#include "common/DialogRunner.h"
#include "common/DialogShowMsg.h"
#include "device/edits/SystemRecordEdits.h"
#include "kit/Input.h"
#include "presets/DialogEffCall.h"
#include "presets/DialogEffSave.h"
#include "presets/DialogInputStr.h"
#include "presets/EffGroupCore.h"

#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QTextCodec>
#include <QTimer>
#include <QtTest>

#include <memory>

using namespace paneltest;

namespace {

// Looks up group g's button by its object name "btnEFF_<g>". findChild returns null when there is
// no such child, and every caller uses the result directly, so g must be a group the dialog has
// built.
QPushButton *groupButton(QWidget *dlg, int g)
{
    return dlg->findChild<QPushButton *>(QStringLiteral("btnEFF_%1").arg(g));
}

// A release of `button` at the centre of group g's button, in dialog
// coordinates as the hit test counts them.
void releaseOver(QWidget *dlg, int g, Qt::MouseButton button)
{
    QPushButton *b = groupButton(dlg, g);
    // The point is the button's centre, moved down a further 30 pixels from the button's own
    // position. The event goes to the dialog, not to the button, so the dialog's own release
    // handler decides which group was hit.
    const QPoint p = b->pos() + QPoint(b->width() / 2, 30 + b->height() / 2);
    // Qt::NoButton as the held-buttons state makes this the release of the last pressed button,
    // with the global position taken from the same point.
    QMouseEvent e(QEvent::MouseButtonRelease, QPointF(p), QPointF(dlg->mapToGlobal(p)), button,
                  Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(dlg, &e);
}

// Copies all 16 bytes of group g's stored name from the working set, trailing zeros included, so a
// comparison checks the padding as well as the text.
QByteArray rawName(int g)
{
    return withModel([g](MacModel &m) {
        return QByteArray(reinterpret_cast<const char *>(m.workSet.groupNameRaw[g]), 16);
    });
}

// Installs a callback through DialogRunner::setAnswer that counts every dialog it is asked about.
// It returns `answer` only for a DialogACK confirmation and 0 for any other dialog. The destructor
// installs an empty function again, so the callback never outlives the scope.
struct AnswerScope {
    int asked = 0;
    explicit AnswerScope(int answer)
    {
        // The lambda captures this. The scope must therefore stay alive while the callback is
        // installed, and the destructor removes it before the object goes away.
        DialogRunner::setAnswer([this, answer](QDialog *d) {
            ++asked;
            return qobject_cast<DialogACK *>(d) ? answer : 0;
        });
    }
    ~AnswerScope() { DialogRunner::setAnswer({}); }
};

} // namespace

class TestEffDialogs : public QObject {
    Q_OBJECT

private slots:
    // Each test starts from a model whose device image equals the working set and whose send queue
    // is empty. The link is then marked connected, because without a connection the preset dialogs
    // only warn, as the two ...WithoutConnection tests check.
    void init()
    {
        freshModel();
        gMac.usbConnected = 1;
    }
    // Only the connection flag is reset here; the next init's freshModel resets the rest of the
    // shared state.
    void cleanup() { gMac.usbConnected = 0; }

    // The longest names the amplifier holds (16 bytes) stay inside their
    // button: every shown line fits its width and the lines its height, and
    // nothing of the name is lost.
    void longNamesStayInsideTheirButton_data()
    {
        // The rows cover 16 of the widest letter, 8 ideographs filling the same 16 bytes, and a
        // name with blanks that may break at a space. The last row repeats the first check in the
        // recall dialog.
        QTest::addColumn<bool>("save");
        QTest::addColumn<QString>("name");
        QTest::newRow("save, 16 letters") << true << QStringLiteral("WWWWWWWWWWWWWWWW");
        QTest::newRow("save, 8 ideographs") << true << QStringLiteral("前门高音左右延时");
        QTest::newRow("save, words") << true << QStringLiteral("Bass Night Drive");
        QTest::newRow("recall, 16 letters") << false << QStringLiteral("MMMMMMMMMMMMMMMM");
    }
    void longNamesStayInsideTheirButton()
    {
        QFETCH(bool, save);
        QFETCH(QString, name);
        // The name is stored before the dialog is built, so updateUI reads it when filling the
        // buttons.
        setGroupName(2, name);
        // One owner for either dialog type, so the dialog is deleted at the end whichever branch
        // built it.
        std::unique_ptr<QDialog> dlg;
        if (save) {
            auto *d = new DialogEffSave(nullptr);
            dlg.reset(d);
            d->updateUI();
        } else {
            auto *d = new DialogEffCall(nullptr);
            dlg.reset(d);
            d->updateUI();
        }
        dlg->show();
        QPushButton *b = groupButton(dlg.get(), 2);
        // The button text may carry a line break; at most two lines are allowed.
        const QStringList lines = b->text().split(QLatin1Char('\n'));
        QVERIFY(lines.size() <= 2);
        for (const QString &line : lines)
            QVERIFY2(b->fontMetrics().horizontalAdvance(line) <= b->width() - 4, qPrintable(line));
        QVERIFY(lines.size() * b->fontMetrics().lineSpacing() <= b->height() - 2);
        // Either the break falls inside the text, so joining with nothing restores it, or it
        // replaces a blank. For example, "Bass Night" and "Drive" rejoin with a space to "Bass
        // Night Drive". Any other loss of characters fails.
        QVERIFY(lines.join(QString()) == name || lines.join(QStringLiteral(" ")) == name);
        // A short name afterwards is shown plainly again.
        setGroupName(2, QStringLiteral("城市"));
        if (save)
            static_cast<DialogEffSave *>(dlg.get())->updateUI();
        else
            static_cast<DialogEffCall *>(dlg.get())->updateUI();
        // After the short name the text has no break, and the next check shows the button font is
        // the dialog's again. Any font change made for a long name must therefore be undone on the
        // next update.
        QCOMPARE(b->text(), QStringLiteral("城市"));
        QCOMPARE(b->font(), dlg->font());
    }

    void recallEmitsAndHighlights()
    {
        // Group 2 gets a name while group 3 stays empty. An empty group shows a default caption
        // with its number, in Chinese for language 0. curGroup 5 decides which group is selected
        // before any click.
        setGroupName(2, QStringLiteral("城市"));
        gMac.curGroup = 5;
        DialogEffCall dlg;
        dlg.show();
        dlg.updateUI();
        QCOMPARE(groupButton(&dlg, 2)->text(), QStringLiteral("城市"));
        QCOMPARE(groupButton(&dlg, 3)->text(), QStringLiteral("预置3"));
        QCOMPARE(dlg.core()->selectedGroup(), 5);
        // A left click emits callGroup with the group number, moves the selection and leaves the
        // dialog open.
        QSignalSpy calls(&dlg, &DialogEffCall::callGroup);
        QTest::mouseClick(groupButton(&dlg, 3), Qt::LeftButton);
        QCOMPARE(calls.count(), 1);
        QCOMPARE(calls.at(0).at(0).toInt(), 3);
        QCOMPARE(dlg.core()->selectedGroup(), 3);
        // The selected group is marked by the colour #8bc400 in its button's style sheet.
        QVERIFY(groupButton(&dlg, 3)->styleSheet().contains(QLatin1String("#8bc400")));
        QVERIFY(dlg.isVisible());
        QVERIFY(takeQueue().isEmpty()); // the main window queues the recall

        // Language 1 switches only the default captions to English; a stored name is shown as it
        // is. Language is a shared global, so it is set back at the end.
        gMac.var.language = 1;
        dlg.updateUI();
        QCOMPARE(groupButton(&dlg, 3)->text(), QStringLiteral("Presest 3"));
        QCOMPARE(groupButton(&dlg, 2)->text(), QStringLiteral("城市"));
        gMac.var.language = 0;
    }

    void deleteAsksFirst_data()
    {
        // Each dialog is run with the confirmation answered yes (1) and no (0).
        QTest::addColumn<bool>("save");
        QTest::addColumn<int>("answer");
        QTest::newRow("recall dialog, confirmed") << false << 1;
        QTest::newRow("recall dialog, cancelled") << false << 0;
        QTest::newRow("save dialog, confirmed") << true << 1;
        QTest::newRow("save dialog, cancelled") << true << 0;
    }
    void deleteAsksFirst()
    {
        QFETCH(bool, save);
        QFETCH(int, answer);
        setGroupName(2, QStringLiteral("Night"));
        // After the compare pass with 0, the cancelled rows expect an empty queue. Any frame found
        // later therefore comes from the delete itself.
        sendChangedData(0);
        QScopedPointer<QDialog> dlg(save ? static_cast<QDialog *>(new DialogEffSave)
                                         : static_cast<QDialog *>(new DialogEffCall));
        dlg->show();
        save ? static_cast<DialogEffSave *>(dlg.data())->updateUI()
             : static_cast<DialogEffCall *>(dlg.data())->updateUI();
        // ack is declared after dlg, so it is destroyed first and the answer callback is removed
        // before the dialog is deleted.
        AnswerScope ack(answer);
        // A right-button release over a named group asks for confirmation exactly once, whatever
        // the answer.
        releaseOver(dlg.data(), 2, Qt::RightButton);
        QCOMPARE(ack.asked, 1);
        const QVector<Frame> frames = takeQueue();
        if (answer == 1) {
            // Confirmed: the delete is sent directly as one system write to group 2's name channel
            // with 16 zero bytes. The stored name becomes empty, and the button falls back to its
            // default caption.
            QCOMPARE(frames.size(), 1);
            QCOMPARE(frames[0].frameType, int(FRAME_WRITE));
            QCOMPARE(frames[0].userId, 2);
            QCOMPARE(frames[0].dataType, int(SYSTEM_TYPE));
            QCOMPARE(frames[0].channelId, int(USER_GROUP_NAME));
            QCOMPARE(frames[0].data, QByteArray(16, '\0'));
            QCOMPARE(groupName(2), QString());
            QCOMPARE(groupButton(dlg.data(), 2)->text(), QStringLiteral("预置2"));
        } else {
            QVERIFY(frames.isEmpty());
            QCOMPARE(groupName(2), QStringLiteral("Night"));
        }
        // Between buttons, with the middle button, or with a left release: no question.
        QMouseEvent between(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5),
                            Qt::RightButton, Qt::NoButton, Qt::NoModifier);
        // The point (5, 5) lies on no group button.
        QApplication::sendEvent(dlg.data(), &between);
        releaseOver(dlg.data(), 4, Qt::MiddleButton);
        releaseOver(dlg.data(), 4, Qt::LeftButton);
        // The counter is still 1, so none of the three releases asked a question, and none queued
        // a frame.
        QCOMPARE(ack.asked, 1);
        QVERIFY(takeQueue().isEmpty());
    }

    // Without a connection, a right release over a group shows the message dialog with the USB
    // icon instead of the confirmation. It asks nothing and queues nothing.
    void releaseWithoutConnectionOnlyWarns()
    {
        gMac.usbConnected = 0;
        DialogEffCall dlg;
        dlg.show();
        AnswerScope ack(1);
        releaseOver(&dlg, 1, Qt::RightButton);
        QCOMPARE(ack.asked, 0);
        QVERIFY(dlg.core()->msgDialog()->isVisible());
        QCOMPARE(dlg.core()->msgDialog()->iconPath(), QStringLiteral(":/images/usb_connect.png"));
        QVERIFY(takeQueue().isEmpty());
    }

    void storeUnderChineseName()
    {
        // curGroup 1 is the group playing; group 4 is stored under a new name, and the selection
        // must stay on 1.
        gMac.curGroup = 1;
        setGroupName(4, QStringLiteral("旧"));
        DialogEffSave dlg;
        dlg.show();
        dlg.updateUI();
        QSignalSpy saves(&dlg, &DialogEffSave::saveGroup);
        // A left click on group 4 opens the name entry, prefilled with the name already stored.
        QTest::mouseClick(groupButton(&dlg, 4), Qt::LeftButton);
        DialogInputStr *entry = dlg.nameEntry();
        QVERIFY(entry->isVisible());
        QCOMPARE(entry->text(), QStringLiteral("旧"));
        auto *le = entry->findChild<QLineEdit *>(QStringLiteral("leStr"));
        le->clear();
        kit::typeText(le, QStringLiteral("夜间Bass"));
        // Return accepts the entry: the entry closes, saveGroup is emitted with group 4, and both
        // the stored name and the button show the new text.
        QTest::keyClick(le, Qt::Key_Return);
        QVERIFY(!entry->isVisible());
        QCOMPARE(saves.count(), 1);
        QCOMPARE(saves.at(0).at(0).toInt(), 4);
        QCOMPARE(groupName(4), QStringLiteral("夜间Bass"));
        QCOMPARE(groupButton(&dlg, 4)->text(), QStringLiteral("夜间Bass"));
        QCOMPARE(dlg.core()->selectedGroup(), 1); // curGroup, not the stored group
        // The expected raw field is the ideographs' two-byte codes written here, then the ASCII
        // bytes of "Bass", then zeros up to the 16-byte field.
        QByteArray want = QByteArray::fromHex("d2b9bce4") + "Bass";
        want.append(16 - want.size(), '\0');
        QCOMPARE(rawName(4), want);
    }

    void storeWithoutConnectionWarns()
    {
        // Without a connection a click still selects group 2. It then shows the message instead of
        // the name entry and emits no saveGroup.
        gMac.usbConnected = 0;
        DialogEffSave dlg;
        dlg.show();
        QSignalSpy saves(&dlg, &DialogEffSave::saveGroup);
        QTest::mouseClick(groupButton(&dlg, 2), Qt::LeftButton);
        QVERIFY(!dlg.nameEntry()->isVisible());
        QVERIFY(dlg.core()->msgDialog()->isVisible());
        QCOMPARE(dlg.core()->selectedGroup(), 2);
        QCOMPARE(saves.count(), 0);
    }

    void nameBytesCutAtCharacter_data()
    {
        // Each row gives a name, the bytes that should land in the 16-byte field, and
        // setGroupName's return, which is the byte length of the whole name. Each ideograph takes
        // two bytes. For example, "a" plus eight ideographs needs 1 + 16 = 17 bytes. Only 1 + 14
        // fit without splitting the eighth, so it is dropped whole and one zero pads the field.
        // Fourteen full-width commas need 28 bytes, of which the first eight commas fill all 16.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("fullLength");
        const QByteArray seven = QByteArray::fromHex("d2bbb6fec8fdcbc4cee5c1f9c6df"); // 一..七
        QTest::newRow("three letters") << QStringLiteral("abc") << QByteArray("abc") << 3;
        QTest::newRow("seven ideographs") << QStringLiteral("一二三四五六七") << seven << 14;
        QTest::newRow("eight ideographs fill the field")
            << QStringLiteral("一二三四五六七八") << seven + QByteArray::fromHex("b0cb") << 16;
        QTest::newRow("letter and eight ideographs: last ideograph dropped whole")
            << QStringLiteral("a一二三四五六七八") << "a" + seven << 17;
        QTest::newRow("fourteen full-width commas: first eight")
            << QString(14, QChar(0xFF0C)) << QByteArray::fromHex("a3aca3aca3aca3aca3aca3aca3aca3ac")
            << 28;
    }
    void nameBytesCutAtCharacter()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(int, fullLength);
        // The return value is the full encoded length even when the stored field is cut.
        QCOMPARE(setGroupName(3, name), fullLength);
        QByteArray want = bytes;
        want.append(16 - want.size(), '\0');
        // The cut field is compared after padding with zeros to 16 bytes.
        QCOMPARE(rawName(3), want);
        QCOMPARE(groupName(3), name); // the button shows the whole name
        // Whatever was cut, the stored bytes decode without a broken character.
        const QString decoded = QTextCodec::codecForName("GBK")->toUnicode(bytes);
        // A cut inside a two-byte character would decode to something that is not a prefix of the
        // name.
        QVERIFY(name.startsWith(decoded));
    }

    void lengthRule_data()
    {
        // The entry counts an ideograph as 2 and a letter or a full-width punctuation mark as 1,
        // with 14 as the limit. For example, six ideographs plus "ab" make 12 + 2 = 14; typing "c"
        // would make 15 and is undone. Eight ideographs would make 16.
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("result");
        QTest::newRow("7 ideographs")
            << QString() << QStringLiteral("一二三四五六七") << QStringLiteral("一二三四五六七");
        QTest::newRow("8th ideograph undone")
            << QStringLiteral("一二三四五六七") << QStringLiteral("八")
            << QStringLiteral("一二三四五六七");
        QTest::newRow("6 ideographs + 2 letters")
            << QStringLiteral("一二三四五六") << QStringLiteral("ab")
            << QStringLiteral("一二三四五六ab");
        QTest::newRow("third letter undone")
            << QStringLiteral("一二三四五六ab") << QStringLiteral("c")
            << QStringLiteral("一二三四五六ab");
        QTest::newRow("14 letters, 15th refused")
            << QString() << QStringLiteral("abcdefghijklmno") << QStringLiteral("abcdefghijklmn");
        QTest::newRow("full-width punctuation counts 1")
            << QString() << QString(14, QChar(0xFF0C)) << QString(14, QChar(0xFF0C));
    }
    void lengthRule()
    {
        QFETCH(QString, start);
        QFETCH(QString, typed);
        QFETCH(QString, result);
        DialogInputStr dlg;
        dlg.show();
        // setIndex comes before setText. The cursor is then put at the end, so typed text is
        // appended to the start text.
        dlg.setIndex(1);
        dlg.setText(start);
        auto *le = dlg.findChild<QLineEdit *>(QStringLiteral("leStr"));
        le->setCursorPosition(le->text().size());
        kit::typeText(le, typed);
        QCOMPARE(dlg.text(), result);
    }

    void pasteAndPrefill_data()
    {
        // Prefilled text follows its own rule: eight ideographs (16 counted) leave the entry
        // empty, while 20 letters are cut to the first 14.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("result");
        QTest::newRow("8 ideographs leave it empty")
            << QStringLiteral("一二三四五六七八") << QString();
        QTest::newRow("20 letters cut to 14")
            << QStringLiteral("abcdefghijklmnopqrst") << QStringLiteral("abcdefghijklmn");
    }
    void pasteAndPrefill()
    {
        QFETCH(QString, text);
        QFETCH(QString, result);
        DialogInputStr dlg;
        // The dialog is never shown here; setText applies the rule on a hidden entry.
        dlg.setIndex(2);
        dlg.setText(text);
        QCOMPARE(dlg.text(), result);
    }

    void emptyNameShakesCancelEmitsNothing()
    {
        DialogInputStr dlg;
        QSignalSpy ok(&dlg, &DialogInputStr::sendOKMsg);
        dlg.show();
        dlg.setIndex(3);
        // Offsets are measured from the position before the shake.
        const QPoint start = dlg.pos();
        QTest::mouseClick(dlg.findChild<QPushButton *>(QStringLiteral("BtnOK")), Qt::LeftButton);
        QVERIFY(dlg.isShaking());
        QVERIFY(dlg.isVisible());
        QVector<QPoint> moves;
        for (int i = 0; i < 6; ++i) {
            // shake() is called directly so the steps are counted exactly, without waiting on the
            // timer.
            dlg.shake();
            moves << dlg.pos() - start;
        }
        // The steps alternate between (-5, -5) and the start position, ending where the dialog
        // began.
        QCOMPARE(moves, (QVector<QPoint>{{-5, -5}, {0, 0}, {-5, -5}, {0, 0}, {-5, -5}, {0, 0}}));
        QVERIFY(!dlg.isShaking());
        QCOMPARE(ok.count(), 0);
        dlg.setText(QStringLiteral("abc"));
        QTest::mouseClick(dlg.findChild<QPushButton *>(QStringLiteral("BtnCannel")),
                          Qt::LeftButton);
        QCOMPARE(ok.count(), 0);
        QVERIFY(!dlg.isVisible());
    }

    // The shake's timer wakes the program only while the dialog shakes.
    void shakeTimerRunsOnlyWhileShaking()
    {
        DialogInputStr dlg;
        // findChild returns the first QTimer child, so the dialog is expected to own one.
        auto *timer = dlg.findChild<QTimer *>();
        QVERIFY(timer);
        QVERIFY(!timer->isActive());
        dlg.show();
        dlg.setIndex(3);
        const QPoint start = dlg.pos();
        QVERIFY(!timer->isActive());
        QTest::mouseClick(dlg.findChild<QPushButton *>(QStringLiteral("BtnOK")), Qt::LeftButton);
        QVERIFY(timer->isActive());
        // QTRY_VERIFY runs the event loop, so the timer itself drives the shake to its end. The
        // timer then stops, and the dialog is back at its start position.
        QTRY_VERIFY(!dlg.isShaking());
        QVERIFY(!timer->isActive());
        QCOMPARE(dlg.pos(), start);
    }

    void entryCaptionsFollowLanguage()
    {
        DialogInputStr dlg;
        // The language is read when setIndex rewrites the captions, so it must be set first.
        gMac.var.language = 1;
        dlg.setIndex(6);
        QCOMPARE(dlg.findChild<QLabel *>(QStringLiteral("lbT"))->text(),
                 QStringLiteral("Effect 6:"));
        QCOMPARE(dlg.findChild<QPushButton *>(QStringLiteral("BtnOK"))->text(),
                 QStringLiteral("Save"));
        // Index 7 is past the valid range, so setIndex leaves the label as it was.
        dlg.setIndex(7); // out of range: label kept
        QCOMPARE(dlg.findChild<QLabel *>(QStringLiteral("lbT"))->text(),
                 QStringLiteral("Effect 6:"));
        gMac.var.language = 0;
    }
};

// QTEST_MAIN creates the application and runs every private slot, calling init before and cleanup
// after each. The .moc include is needed because a Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(TestEffDialogs)
#include "tst_effdialogs.moc"
