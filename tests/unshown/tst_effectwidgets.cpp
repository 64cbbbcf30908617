// The effects page and its widgets: typed entries, keys, wheel, switches and
// limits checked in the working set's effect block; the focus rule.
#include "common/TextTable.h"
#include "device/model/EffectBlock.h"
#include "device/model/MacModel.h"
#include "kit/Find.h"
#include "kit/Input.h"
#include "unshown/UIEQSigLevel.h"
#include "unshown/UIInputMixer.h"
#include "unshown/UIInputMixerItem.h"
#include "unshown/UIMSKYATOMS.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QtTest>
#include <cstring>

using Sent = QList<QPair<int, int>>;
// Lets Sent, a list of (first, second) int pairs, travel through QTest::addColumn and QFETCH, so
// each itemOperations row can carry the exact signals it expects.
Q_DECLARE_METATYPE(Sent)

namespace {

// Style sheet a level button carries when lit; the tests compare whole style strings, so any
// change in the widgets' style text breaks these checks.
const QString kLevelOn =
    "background-color:#8bc400;color:#FFFFFF;border-radius:5px;border-color:#8bc400;border-width:0px;border-style: solid;";
// Style of an active bypass button; it differs from kLevelOn only in its border radius, 3px
// against 5px.
const QString kBypassActive =
    "background-color:#8bc400;color:#FFFFFF;border-radius:3px;border-color:#8bc400;border-width:0px;border-style: solid;";
// Style of the selected row's group box in the input mixer.
const QString kCellSelected =
    "background-color:#333333;color:#ffffff;border-color:#FC8416;border-radius:0px;border-width:1px;border-style: solid;";
// Style of the highlighted channel button on the page; pageSelectionSignals checks which of the
// seven buttons carries it.
const QString kChSelected =
    "background: qradialgradient(cx:0.5, cy:0.5, radius: 1, fx:0.4, fy:0.4,  stop:0.5 #8bc400, stop:1 #FFC830);border-color:#8bc400;border-radius:1px;border-width:1px;border-style: solid;";

// All helpers below read and write the working set's effect data in place through the global gMac,
// so every test shares this block and init() zeroes it before each row.
quint8 *block() { return gMac.workSet.effectData; }
int byteAt(int pos) { return block()[pos]; }
// Little-endian 16-bit read, with the low byte at pos and the high byte at pos + 1: bytes 0x2c
// then 0x01 give 300.
int wordAt(int pos) { return block()[pos] | (block()[pos + 1] << 8); }
QByteArray snapshot()
{
    // Copies EffectBlock::Size bytes so a later changes() call can compare against the state
    // before an action.
    return QByteArray(reinterpret_cast<const char *>(block()), EffectBlock::Size);
}

// Bytes that differ from `before`, as (position, new value).
QList<QPair<int, int>> changes(const QByteArray &before)
{
    QList<QPair<int, int>> out;
    const QByteArray now = snapshot();
    // Compares byte by byte over the whole block; before must come from snapshot() so both have
    // the same size. Each new value goes through quint8, so a byte of 0xff is listed as 255 rather
    // than -1.
    for (int i = 0; i < now.size(); ++i)
        if (now[i] != before[i])
            out.append({i, int(quint8(now[i]))});
    return out;
}

// Turns each recorded emission into a pair of its first two arguments read as ints, so a whole spy
// can be compared with a Sent list such as {{1, 6}}.
QList<QPair<int, int>> signalsOf(const QSignalSpy &spy)
{
    QList<QPair<int, int>> out;
    for (const QList<QVariant> &args : spy)
        out.append({args.at(0).toInt(), args.at(1).toInt()});
    return out;
}

// A failing QVERIFY here only returns from this helper; the failure is still recorded, but the
// calling test goes on running.
void showActive(QWidget *w)
{
    w->show();
    QApplication::setActiveWindow(w);
    QVERIFY(QTest::qWaitForWindowActive(w));
}

} // namespace

// Drives the effect widgets through real mouse, key and wheel events and checks the results in the
// shared effect block, in the widgets' style sheets and captions, and in the signals they emit.
class TestEffectWidgets : public QObject {
    Q_OBJECT

private slots:
    // Runs once: initMacData prepares the global model, and debug logging is switched off to keep
    // the test output short.
    void initTestCase()
    {
        initMacData();
        QLoggingCategory::setFilterRules("default.debug=false");
    }

    void init()
    {
        // Runs before every row: the effect block returns to all zeros and language, selected
        // surround channel, focus owner, current page and delay unit are reset, so rows cannot
        // leak state into each other; several checks rely on these zero start values.
        std::memset(block(), 0, EffectBlock::Size);
        gMac.var.language = 0;
        gMac.curSurroundCh = 0;
        gMac.focusOwner = PAGE_FUN_NONE;
        gMac.curPage = PAGE_FUN_NONE;
        gMac.delayUnit = 0;
    }

    // ---- enhancement levels -------------------------------------------------

    void sigLevelClicks_data()
    {
        // type picks the signal class; the bass byte is 112 + 2 * type and the treble byte 113 + 2
        // * type, so type 2 bass is 116 and type 3 treble is 119.
        QTest::addColumn<int>("type");
        QTest::addColumn<QStringList>("clicks");
        // pos is the byte expected to change and level its final value; a level of 0 means no
        // change is expected, since the block starts at zero.
        QTest::addColumn<int>("pos");
        QTest::addColumn<int>("level");
        QTest::newRow("bass 5 on Bluetooth") << 2 << QStringList{"btnSigL_5"} << 116 << 5;
        QTest::newRow("bass 5 then 3") << 2 << QStringList{"btnSigL_5", "btnSigL_3"} << 116 << 3;
        // Clicking the top level twice keeps 10; changes() only sees the final value, so one entry
        // is expected.
        QTest::newRow("bass top twice")
            << 0 << QStringList{"btnSigL_10", "btnSigL_10"} << 112 << 10;
        // Bypass after level 7 brings the byte back to 0, the start value, so no change is listed
        // and no button stays lit.
        QTest::newRow("treble 7 then bypass")
            << 3 << QStringList{"btnSigH_7", "btnByPassH"} << 119 << 0;
        QTest::newRow("treble 1 high level") << 0 << QStringList{"btnSigH_1"} << 113 << 1;
        // The same on the AUX bass byte 114: level 4 and then bypass ends at 0.
        QTest::newRow("bass bypass AUX") << 1 << QStringList{"btnSigL_4", "btnByPassL"} << 114 << 0;
    }
    void sigLevelClicks()
    {
        QFETCH(int, type);
        QFETCH(QStringList, clicks);
        QFETCH(int, pos);
        QFETCH(int, level);
        UIEQSigLevel w;
        w.setType(type);
        const QByteArray before = snapshot();
        for (const QString &name : clicks)
            QTest::mouseClick(kit::child<QPushButton>(&w, name), Qt::LeftButton);
        // A final level of 0 equals the zeroed start, so then no change is expected; otherwise
        // exactly one byte, at pos, holding the level.
        const QList<QPair<int, int>> expected =
            pos < 0 || level == 0 ? QList<QPair<int, int>>{} : QList<QPair<int, int>>{{pos, level}};
        QCOMPARE(changes(before), expected);
        // Character 6 of a level button name is the side letter, as in btnSigL_5; the first click
        // of each row must therefore be a level button, since a bypass name has another letter
        // there.
        const QChar side = clicks.first().at(6);  // 'L' or 'H'
        for (int round = 0; round < 2; ++round) { // after the clicks, then after a refresh
            for (int i = 1; i <= 10; ++i) {
                // Buttons 1 through the level are lit and the rest are not: level 3 lights buttons
                // 1, 2 and 3.
                const bool lit =
                    kit::child<QPushButton>(&w, QString("btnSig%1_%2").arg(side).arg(i))
                        ->styleSheet()
                    == kLevelOn;
                QCOMPARE(lit, pos >= 0 && i <= level);
            }
            const bool active =
                kit::child<QPushButton>(&w, QString("btnByPass%1").arg(side))->styleSheet()
                == kBypassActive;
            // The bypass button looks active exactly when a level above 0 is stored.
            QCOMPARE(active, pos >= 0 && level > 0);
            // The second round runs after this refresh, so what the clicks drew must match what
            // the refresh draws from the stored byte.
            w.updateUI();
        }
    }

    void sigLevelShowsStoredValues()
    {
        block()[113 + 2 * 1] = 12; // treble of AUX beyond the editor's range
        UIEQSigLevel w;
        w.setType(1); // first refresh: captions set, bypass left idle
        // Before any refresh the bypass does not show active, even though a level of 12 is stored.
        QVERIFY(kit::child<QPushButton>(&w, "btnByPassH")->styleSheet() != kBypassActive);
        w.updateUI();
        // After the refresh, 12 lights all ten buttons, the highest being 10.
        for (int i = 1; i <= 10; ++i)
            QCOMPARE(kit::child<QPushButton>(&w, QString("btnSigH_%1").arg(i))->styleSheet(),
                     kLevelOn);
        QCOMPARE(kit::child<QPushButton>(&w, "btnByPassH")->styleSheet(), kBypassActive);
        // Drawing the value left byte 115 at 12; nothing is clamped in the block.
        QCOMPARE(byteAt(115), 12);

        // Language 0 caption for type 1; after switching to language 1 the title follows the type
        // and reads AUX.
        QCOMPARE(kit::child<QLabel>(&w, "lbSigTitle")->text(), QString("低电平"));
        gMac.var.language = 1;
        w.updateUI();
        QCOMPARE(kit::child<QLabel>(&w, "lbSigTitle")->text(), QString("AUX"));
        QCOMPARE(kit::child<QLabel>(&w, "lbSigLTitle")->text(), QString("Bass boost"));
        QCOMPARE(kit::child<QLabel>(&w, "lbSigHTitle")->text(), QString("Treble boost"));
        QCOMPARE(kit::child<QPushButton>(&w, "btnByPassL")->text(), QString("Bypass"));
        QCOMPARE(kit::child<QPushButton>(&w, "btnSigL_10")->text(), QString("10"));

        const QByteArray before = snapshot();
        w.setType(5); // no such class: nothing stored, both sides read 0
        QTest::mouseClick(kit::child<QPushButton>(&w, "btnSigL_4"), Qt::LeftButton);
        // The click on level 4 under type 5 writes no byte at all.
        QVERIFY(changes(before).isEmpty());
    }

    // ---- input mix ---------------------------------------------------------

    void inputMixEdits_data()
    {
        // Each row edits one row of the mixer for the left (0) or right (1) channel; start is the
        // stored byte before the action, level the byte after it and shown the field's text.
        QTest::addColumn<int>("channel");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("start");
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("level");
        QTest::addColumn<QString>("shown");
        // Typed values above 100 are stored as 100.
        QTest::newRow("L row0 typed 150") << 0 << 0 << 0 << "type:150" << 100 << "100";
        // Leading zeros are dropped: 007 stores and shows 7.
        QTest::newRow("L row10 typed 007") << 0 << 10 << 0 << "type:007" << 7 << "7";
        QTest::newRow("R row0 typed 42") << 1 << 0 << 0 << "type:42" << 42 << "42";
        QTest::newRow("R row10 typed 99") << 1 << 10 << 0 << "type:99" << 99 << "99";
        // Letters do not get into the field, so 20 stays.
        QTest::newRow("letters refused") << 0 << 3 << 20 << "type:ab" << 20 << "20";
        // The switch turns a nonzero level into 0; a second press gives 100, not the earlier 37.
        QTest::newRow("switch off at 37") << 0 << 4 << 37 << "switch" << 0 << "0";
        QTest::newRow("switch twice gives 100") << 1 << 4 << 37 << "switch,switch" << 100 << "100";
        // The keys stop at the limits: Up at 100 and Down at 0 store nothing new.
        QTest::newRow("up at 100") << 0 << 2 << 100 << "key:up" << 100 << "100";
        QTest::newRow("down at 0") << 1 << 2 << 0 << "key:down" << 0 << "0";
        QTest::newRow("up") << 1 << 9 << 50 << "key:up" << 51 << "51";
        // A wheel delta of 120 steps up by one; a delta of 0 counts as a step down, 50 to 49; with
        // Ctrl held the wheel does nothing.
        QTest::newRow("wheel up") << 0 << 6 << 50 << "wheel:120" << 51 << "51";
        QTest::newRow("wheel zero steps down") << 0 << 6 << 50 << "wheel:0" << 49 << "49";
        QTest::newRow("ctrl wheel") << 0 << 6 << 50 << "ctrlwheel" << 50 << "50";
        // An emptied field is refused on Return, and losing focus puts the stored 33 back.
        QTest::newRow("emptied then focus out") << 0 << 1 << 33 << "empty" << 33 << "33";
    }
    void inputMixEdits()
    {
        QFETCH(int, channel);
        QFETCH(int, row);
        QFETCH(int, start);
        QFETCH(QString, action);
        QFETCH(int, level);
        QFETCH(QString, shown);
        // Left rows start at byte 56 and right rows at 81, two bytes apart: right row 10 is byte
        // 101 and left row 4 is byte 64.
        const int pos = (channel == 0 ? 56 : 81) + 2 * row;
        block()[pos] = quint8(start);
        UIInputMixer w;
        w.setChannel(channel);
        auto *le = kit::child<QLineEdit>(&w, QString("leVal_%1").arg(row + 1));
        // The click makes this row the selected one, which the switch, keys and wheel below act
        // on.
        QTest::mouseClick(le, Qt::LeftButton); // selects the row
        const QByteArray before = snapshot();
        for (const QString &step : action.split(',')) {
            if (step.startsWith("type:")) {
                // Selecting all first makes the typed text replace the shown value instead of
                // being added to it.
                le->selectAll();
                QTest::keyClicks(le, step.mid(5));
                QTest::keyClick(le, Qt::Key_Return);
            } else if (step == "switch") {
                QTest::mouseClick(kit::child<QPushButton>(&w, QString("btnSW_%1").arg(row + 1)),
                                  Qt::LeftButton);
            } else if (step == "key:up") {
                QTest::keyClick(le, Qt::Key_Up);
            } else if (step == "key:down") {
                QTest::keyClick(le, Qt::Key_Down);
            } else if (step.startsWith("wheel:")) {
                // The wheel goes to the mixer as a whole; it steps the selected row.
                kit::wheel(&w, step.mid(6).toInt());
            } else if (step == "ctrlwheel") {
                kit::wheel(&w, 120, Qt::ControlModifier);
            } else if (step == "empty") {
                le->clear();
                QTest::keyClick(le, Qt::Key_Return); // refused by the validator
                kit::focusOut(le);
            }
        }
        // When the result equals start, as with refused letters, no byte may change.
        const QList<QPair<int, int>> expected =
            level == start ? QList<QPair<int, int>>{} : QList<QPair<int, int>>{{pos, level}};
        QCOMPARE(changes(before), expected);
        QCOMPARE(le->text(), shown);
        // The switch icon follows the stored level: pressed for nonzero, normal for 0. QIcon
        // cannot be compared directly, so both icons are drawn at 24 pixels and the images
        // compared.
        const QString icon = level ? ":/images/switch_press.png" : ":/images/switch_normal.png";
        QCOMPARE(kit::child<QPushButton>(&w, QString("btnSW_%1").arg(row + 1))
                     ->icon()
                     .pixmap(24)
                     .toImage(),
                 QIcon(icon).pixmap(24).toImage());
    }

    void inputMixSelectionAndFocus()
    {
        // The mixer is shown and made active so focus moves can be checked through
        // QApplication::focusWidget.
        UIInputMixer w;
        w.setChannel(0);
        showActive(&w);
        auto le = [&](int row) {
            return kit::child<QLineEdit>(&w, QString("leVal_%1").arg(row + 1));
        };
        auto cell = [&](int row) {
            return kit::child<QGroupBox>(&w, QString("gbM_%1").arg(row + 1));
        };

        QTest::keyClick(le(0), Qt::Key_Left); // wraps 0 -> 10
        // Both the selection and the keyboard focus move: the eleventh row's group box gets the
        // selected style and its field the focus.
        QCOMPARE(cell(10)->styleSheet(), kCellSelected);
        QCOMPARE(QApplication::focusWidget(), le(10));
        QTest::keyClick(le(10), Qt::Key_Right); // wraps 10 -> 0
        QCOMPARE(cell(0)->styleSheet(), kCellSelected);

        // Typing in row 0 and pressing into row 3 commits row 0; row 3 stays selected.
        le(0)->selectAll();
        // Typing without Return leaves the byte alone until another row is pressed.
        QTest::keyClicks(le(0), "55");
        QTest::mouseClick(le(3), Qt::LeftButton);
        // Row 0 of the left channel is byte 56.
        QCOMPARE(byteAt(56), 55);
        QCOMPARE(cell(3)->styleSheet(), kCellSelected);
        QCOMPARE(cell(0)->styleSheet() == kCellSelected, false);
        QCOMPARE(QApplication::focusWidget(), le(3));
        // Row 3 is byte 62; Up steps its zeroed value to 1.
        QTest::keyClick(le(3), Qt::Key_Up);
        QCOMPARE(byteAt(62), 1);

        // The same after an arrow key.
        QTest::keyClicks(le(3), "0"); // "10"
        // Right commits the shown 10 before it moves the selection and the focus to row 4.
        QTest::keyClick(le(3), Qt::Key_Right);
        QCOMPARE(byteAt(62), 10);
        QCOMPARE(QApplication::focusWidget(), le(4));
        // The wheel now steps row 4, byte 64, from 0 to 1.
        kit::wheel(&w, 120);
        QCOMPARE(byteAt(64), 1);
    }

    void inputMixCaptions()
    {
        // The default language caption is checked on the right channel; after switching language
        // the left channel lists its L sources and the right one its R sources.
        UIInputMixer left, right;
        left.setChannel(0);
        right.setChannel(1);
        QCOMPARE(kit::child<QLabel>(&right, "lbMixer_11")->text(), QString("数字右"));
        gMac.var.language = 1;
        left.updateUI();
        right.updateUI();
        QStringList got;
        for (int n = 1; n <= 11; ++n)
            got << kit::child<QLabel>(&left, QString("lbMixer_%1").arg(n))->text();
        QCOMPARE(
            got,
            (QStringList{"Hi.Level 1", "Hi.Level 3", "Hi.Level 5", "Hi.Level 7", "Hi.Level 9",
                         "Hi.Level 11", "Hi.Level 13", "Hi.Level 15", "AUX-L", "BT-L", "SPDIF-L"}));
        QCOMPARE(kit::child<QLabel>(&right, "lbMixer_9")->text(), QString("AUX-R"));
        // Only eleven rows are in use: rows 12 to 16 have empty captions, and their fields and
        // switches are disabled.
        for (int n = 12; n <= 16; ++n) {
            QCOMPARE(kit::child<QLabel>(&left, QString("lbMixer_%1").arg(n))->text(), QString());
            QVERIFY(!kit::child<QLineEdit>(&right, QString("leVal_%1").arg(n))->isEnabled());
            QVERIFY(!kit::child<QPushButton>(&right, QString("btnSW_%1").arg(n))->isEnabled());
        }
    }

    // ---- surround channel item ---------------------------------------------

    void itemVolumeEntries_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("volume");
        QTest::addColumn<QString>("shown");
        // The volume is stored as a word at 8 * channel in tenths of a dB above -60: -60 gives 0,
        // 6 gives 660 and -3.3 gives 567.
        QTest::newRow("-60") << "-60" << 0 << "-60.0dB";
        QTest::newRow("6") << "6" << 660 << "6.0dB";
        // Entries outside -60 to 6 are clamped: 10 stores 660 and -70 stores 0.
        QTest::newRow("10") << "10" << 660 << "6.0dB";
        QTest::newRow("-70") << "-70" << 0 << "-60.0dB";
        // A trailing dB is accepted; the text always comes back with one decimal and the unit.
        QTest::newRow("3.5dB") << "3.5dB" << 635 << "3.5dB";
        QTest::newRow("-0.1 exact") << "-0.1" << 599 << "-0.1dB";
        QTest::newRow("-3.3") << "-3.3" << 567 << "-3.3dB";
        QTest::newRow("-60.1") << "-60.1" << 0 << "-60.0dB";
        // A lone sign or point keeps the stored 300, shown as -30.0dB.
        QTest::newRow("lone minus") << "-" << 300 << "-30.0dB";
        QTest::newRow("lone point") << "." << 300 << "-30.0dB";
    }
    void itemVolumeEntries()
    {
        QFETCH(QString, text);
        QFETCH(int, volume);
        QFETCH(QString, shown);
        // Stores 300, low byte then high byte, in channel 3's word at byte 24.
        block()[8 * 3] = 300 & 0xff;
        block()[8 * 3 + 1] = 300 >> 8;
        // With channel 3 as the selected surround channel the item is the selected one, which the
        // last check relies on.
        gMac.curSurroundCh = 3;
        UIInputMixerItem item;
        item.setChannel(3);
        item.updateUI();
        auto *le = kit::child<QLineEdit>(&item, "leOutVol");
        QSignalSpy spy(&item, &UIInputMixerItem::sendAtomsItem_singals_Update);
        kit::typeInto(le, text);
        QTest::keyClick(le, Qt::Key_Return);
        QCOMPARE(wordAt(24), volume);
        QCOMPARE(le->text(), shown);
        // The slider moves with the entry and holds the same raw value.
        QCOMPARE(kit::child<QSlider>(&item, "sbOutVol")->value(), volume);
        QVERIFY(spy.isEmpty()); // the selected item does not announce itself
    }

    void itemDelayEntries_data()
    {
        // unit is the delay unit index: 0 shows milliseconds with three decimals, 1 centimetres
        // and 2 inches, both as whole numbers.
        QTest::addColumn<int>("unit");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("delay");
        QTest::addColumn<QString>("shown");
        // The delay word holds 48 steps per millisecond up to 960, that is 20 ms; 25 ms clamps to
        // 960 and 10.01 ms stores 480, shown as 10.000.
        QTest::newRow("ms 20") << 0 << "20" << 960 << "20.000";
        QTest::newRow("ms 25") << 0 << "25" << 960 << "20.000";
        QTest::newRow("ms 10.01") << 0 << "10.01" << 480 << "10.000";
        QTest::newRow("ms 0") << 0 << "0" << 0 << "0.000";
        // A lone point keeps the stored 100, shown as 2.083 ms.
        QTest::newRow("ms point") << 0 << "." << 100 << "2.083";
        // The same 960 limit reads 692 in centimetres and 273 in inches, so larger entries clamp
        // to those.
        QTest::newRow("cm 100") << 1 << "100" << 139 << "100";
        QTest::newRow("cm 700") << 1 << "700" << 960 << "692";
        QTest::newRow("cm 0") << 1 << "0" << 0 << "0";
        QTest::newRow("inch 100") << 2 << "100" << 354 << "100";
        QTest::newRow("inch 999") << 2 << "999" << 960 << "273";
        // 0.4 inch stores 1, which is shown back as 0.
        QTest::newRow("inch 0.4") << 2 << "0.4" << 1 << "0";
    }
    void itemDelayEntries()
    {
        QFETCH(int, unit);
        QFETCH(QString, text);
        QFETCH(int, delay);
        QFETCH(QString, shown);
        // The unit is set before the item is built and refreshed, so both use it.
        gMac.delayUnit = quint16(unit);
        // Byte 42 is the low byte of channel 5's delay word at 8 * 5 + 2; the high byte stays 0
        // from init, so the start delay is 100.
        block()[8 * 5 + 2] = 100;
        UIInputMixerItem item;
        item.setChannel(5);
        item.updateUI();
        auto *le = kit::child<QLineEdit>(&item, "leDelayVal");
        kit::typeInto(le, text);
        QTest::keyClick(le, Qt::Key_Return);
        QCOMPARE(wordAt(42), delay);
        QCOMPARE(le->text(), shown);
        // The unit caption keeps the same language 0 text whatever unit is in use.
        QCOMPARE(kit::child<QPushButton>(&item, "btnDelayType")->text(), QString("延时"));
    }

    void itemOperations_data()
    {
        QTest::addColumn<int>("selected"); // curSurroundCh
        QTest::addColumn<int>("volume");
        QTest::addColumn<int>("delay");
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("volumeAfter");
        QTest::addColumn<int>("delayAfter");
        // sent lists the expected emissions as pairs; the item's channel is 2, so {1, 2} is one
        // emission for this item.
        QTest::addColumn<Sent>("sent");
        using S = Sent;
        // With another channel selected, Down at 0 stores nothing but still emits once.
        QTest::newRow("volume down at 0, not selected")
            << 0 << 0 << 0 << "vol:down" << 0 << 0 << S{{1, 2}};
        // In the rows where channel 2 is selected nothing is emitted; the volume stops at 660.
        QTest::newRow("volume up at max") << 2 << 660 << 0 << "vol:up" << 660 << 0 << S{};
        QTest::newRow("volume up") << 2 << 600 << 0 << "vol:up" << 601 << 0 << S{};
        // The delay stops at 960.
        QTest::newRow("delay up at max") << 2 << 0 << 960 << "delay:up" << 0 << 960 << S{};
        // A delay step on an item that is not selected stores 9 and emits nothing.
        QTest::newRow("delay down") << 0 << 0 << 10 << "delay:down" << 0 << 9 << S{};
        QTest::newRow("wheel volume") << 2 << 100 << 0 << "wheel:vol:120" << 101 << 0 << S{};
        // A wheel delta of 0 counts as a step down.
        QTest::newRow("wheel zero is down") << 2 << 100 << 0 << "wheel:vol:0" << 99 << 0 << S{};
        QTest::newRow("wheel delay") << 2 << 0 << 5 << "wheel:delay:-120" << 0 << 4 << S{};
        QTest::newRow("ctrl wheel") << 2 << 100 << 5 << "ctrlwheel" << 100 << 5 << S{};
        // With channel 4 selected, moving the slider stores its value and emits once.
        QTest::newRow("slider") << 4 << 100 << 0 << "slider:250" << 250 << 0 << S{{1, 2}};
        // When the current page is the noise-gate entry the keys do nothing, while a focus owner
        // of PAGE_FUN_EQ does not stop them.
        QTest::newRow("keys need the panel") << 2 << 100 << 0 << "nokeys:up" << 100 << 0 << S{};
        QTest::newRow("keys ignore the EQ owner")
            << 2 << 100 << 0 << "eqowner:up" << 101 << 0 << S{};
    }
    void itemOperations()
    {
        QFETCH(int, selected);
        QFETCH(int, volume);
        QFETCH(int, delay);
        QFETCH(QString, action);
        QFETCH(int, volumeAfter);
        QFETCH(int, delayAfter);
        QFETCH(Sent, sent);
        // Channel 2's volume word sits at bytes 16 and 17 and its delay word at 18 and 19, both
        // little-endian.
        block()[16] = quint8(volume);
        block()[17] = quint8(volume >> 8);
        block()[18] = quint8(delay);
        block()[19] = quint8(delay >> 8);
        gMac.curSurroundCh = quint16(selected);
        UIInputMixerItem item;
        item.setChannel(2);
        item.updateUI();
        auto *vol = kit::child<QLineEdit>(&item, "leOutVol");
        auto *del = kit::child<QLineEdit>(&item, "leDelayVal");
        // Delay key rows, delay wheel rows and the Ctrl-wheel row click the delay entry; all
        // others click the volume entry.
        const bool onDelay =
            action.startsWith("delay") || action.contains(":delay:") || action == "ctrlwheel";
        QTest::mouseClick(onDelay ? del : vol, Qt::LeftButton); // picks the entry, takes the keys
        // The click also makes the input page current, which the key rows depend on.
        QCOMPARE(gMac.curPage, quint16(PAGE_FUN_INPUT));
        // The selected channel is written again after the click, so the action runs with the row's
        // own selection.
        gMac.curSurroundCh = quint16(selected);
        // The spy starts after the click, so only the action's emissions are counted.
        QSignalSpy spy(&item, &UIInputMixerItem::sendAtomsItem_singals_Update);
        // The action splits on colons: vol:up and delay:down name entry and direction,
        // wheel:vol:120 keeps its delta in the third part, slider:250 its value in the second.
        const QStringList p = action.split(':');
        if (p[0] == "vol" || p[0] == "delay")
            QTest::keyClick(p[0] == "vol" ? vol : del, p[1] == "up" ? Qt::Key_Up : Qt::Key_Down);
        else if (p[0] == "wheel")
            kit::wheel(&item, p[2].toInt());
        else if (p[0] == "ctrlwheel")
            kit::wheel(&item, 120, Qt::ControlModifier);
        else if (p[0] == "slider")
            kit::child<QSlider>(&item, "sbOutVol")->setValue(p[1].toInt());
        else if (p[0] == "nokeys") {
            gMac.curPage = PAGE_FUN_NOISE_ENTRY; // the system page's noise-gate entry took the keys
            QTest::keyClick(vol, Qt::Key_Up);
        } else if (p[0] == "eqowner") {
            // Only the focus owner changes; the current page is still the input page set by the
            // click.
            gMac.focusOwner = PAGE_FUN_EQ;
            QTest::keyClick(vol, Qt::Key_Up);
        }
        QCOMPARE(wordAt(16), volumeAfter);
        QCOMPARE(wordAt(18), delayAfter);
        QCOMPARE(signalsOf(spy), sent);
    }

    void itemLeftRightAndButtons()
    {
        // Channel 6 is the last of the seven surround channels.
        UIInputMixerItem item;
        item.setChannel(6);
        item.updateUI();
        auto *vol = kit::child<QLineEdit>(&item, "leOutVol");
        QSignalSpy spy(&item, &UIInputMixerItem::sendAtomsItem_singals_Update);
        gMac.curPage = PAGE_FUN_INPUT;
        gMac.curSurroundCh = 6;
        // Right on the last channel stays at 6, Left on channel 0 stays at 0, and Right from 0
        // moves to 1; each key emits once with report 1 and the resulting selected channel, even
        // when the selection did not move.
        QTest::keyClick(vol, Qt::Key_Right);
        QCOMPARE(int(gMac.curSurroundCh), 6);
        gMac.curSurroundCh = 0;
        QTest::keyClick(vol, Qt::Key_Left);
        QCOMPARE(int(gMac.curSurroundCh), 0);
        QTest::keyClick(vol, Qt::Key_Right);
        QCOMPARE(int(gMac.curSurroundCh), 1);
        QCOMPARE(signalsOf(spy), (QList<QPair<int, int>>{{1, 6}, {1, 0}, {1, 1}}));
        spy.clear();

        block()[48 + 5] = 9; // soundOn of channel 6, any nonzero value
        const QByteArray before = snapshot();
        auto *mute = kit::child<QPushButton>(&item, "btnMute");
        // The mute button turns the nonzero 9 into 0, then into 1 rather than back to 9.
        QTest::mouseClick(mute, Qt::LeftButton);
        QCOMPARE(byteAt(53), 0);
        QCOMPARE(mute->icon().pixmap(16).toImage(),
                 QIcon(":/images/speakoff.png").pixmap(16).toImage());
        QTest::mouseClick(mute, Qt::LeftButton);
        QCOMPARE(byteAt(53), 1);
        auto *phase = kit::child<QPushButton>(&item, "btnPhase");
        // The phase byte 52 goes from 0 to 1 and the caption changes with it.
        QTest::mouseClick(phase, Qt::LeftButton);
        QCOMPARE(byteAt(52), 1);
        QCOMPARE(phase->text(), QString("反相"));
        gMac.curPage = PAGE_FUN_NONE;
        // Pressing the channel button makes the input page current.
        QTest::mouseClick(kit::child<QPushButton>(&item, "btnCH"), Qt::LeftButton);
        QCOMPARE(gMac.curPage, quint16(PAGE_FUN_INPUT));
        // The two mute clicks, the phase click and the channel button each emit once with channel
        // 6.
        QCOMPARE(signalsOf(spy), (QList<QPair<int, int>>{{1, 6}, {1, 6}, {1, 6}, {1, 6}}));
        // Against the snapshot taken with 9 at byte 53, only bytes 52 and 53 differ.
        QCOMPARE(changes(before), (QList<QPair<int, int>>{{52, 1}, {53, 1}}));

        // The unit caption cannot be clicked; the unit cycle itself runs three steps back.
        QVERIFY(!kit::child<QPushButton>(&item, "btnDelayType")->isEnabled());
        // Stores 960, the 20 ms limit, in channel 6's delay word at bytes 50 and 51.
        block()[50] = 960 & 0xff;
        block()[51] = 960 >> 8;
        QStringList shown;
        for (int i = 0; i < 3; ++i) {
            // The slot is called by name because its button is disabled; each call moves to the
            // next unit and redraws the delay.
            QMetaObject::invokeMethod(&item, "on_btnDelayType_clicked");
            shown << kit::child<QLineEdit>(&item, "leDelayVal")->text();
        }
        // 960 reads 692 in centimetres, 273 in inches and 20.000 in milliseconds, ending on unit 0
        // again.
        QCOMPARE(shown, (QStringList{"692", "273", "20.000"}));
        QCOMPARE(int(gMac.delayUnit), 0);
        // The last emission reports the unit change.
        QCOMPARE(spy.last().at(0).value<UIInputMixerItem::Report>(),
                 UIInputMixerItem::Report::DelayUnit);

        // In language 1 the channel button, the phase button and the unit caption all change text.
        gMac.var.language = 1;
        item.updateUI();
        QCOMPARE(kit::child<QPushButton>(&item, "btnCH")->text(), QString("Atoms SUBW R"));
        QCOMPARE(phase->text(), QString("180°"));
        QCOMPARE(kit::child<QPushButton>(&item, "btnDelayType")->text(), QString("Delay"));
    }

    void itemReturnThenFocusOutCommitsAgain()
    {
        // After Return, a Down step and then focus loss must store the shown value once more
        // without drifting.
        UIInputMixerItem item;
        item.setChannel(1);
        item.updateUI();
        auto *vol = kit::child<QLineEdit>(&item, "leOutVol");
        kit::typeInto(vol, "-3");
        QTest::keyClick(vol, Qt::Key_Return);
        // -3 dB stores 570 in channel 1's word at byte 8.
        QCOMPARE(wordAt(8), 570);
        QTest::keyClick(vol, Qt::Key_Down,
                        Qt::NoModifier); // keys not owned? they are: typing took them
        // Down steps one tenth of a dB, to 569.
        QCOMPARE(wordAt(8), 569);
        kit::focusOut(vol); // commits the shown "-3.1dB" again
        // Committing the shown -3.1dB again gives the same 569, so the text round-trips to the
        // stored value.
        QCOMPARE(wordAt(8), 569);
        QCOMPARE(vol->text(), QString("-3.1dB"));
    }

    // ---- the page ----------------------------------------------------------

    void pageSubEntries_data()
    {
        // entry names the field; start is its stored value, text what is typed, stored and shown
        // the results.
        QTest::addColumn<QString>("entry");
        QTest::addColumn<int>("start");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("stored");
        QTest::addColumn<QString>("shown");
        // The frequency is a word at bytes 106 and 107 limited to 20..150 Hz; a trailing Hz is
        // accepted, and a lone Hz keeps 50.
        QTest::newRow("freq 80Hz") << "leSubFreq" << 50 << "80Hz" << 80 << "80Hz";
        QTest::newRow("freq 200") << "leSubFreq" << 50 << "200" << 150 << "150Hz";
        QTest::newRow("freq 5") << "leSubFreq" << 50 << "5" << 20 << "20Hz";
        QTest::newRow("freq Hz") << "leSubFreq" << 50 << "Hz" << 50 << "50Hz";
        // The depth is a byte at 108 in tenths limited to 1..30: 1.5 stores 15, 3.9 stores 30, 0
        // stores 1, and .25 stores 2, shown as 0.2.
        QTest::newRow("depth 1.5") << "leSubDepth" << 10 << "1.5" << 15 << "1.5";
        QTest::newRow("depth .25") << "leSubDepth" << 10 << ".25" << 2 << "0.2";
        QTest::newRow("depth 3.9") << "leSubDepth" << 10 << "3.9" << 30 << "3.0";
        QTest::newRow("depth 0") << "leSubDepth" << 10 << "0" << 1 << "0.1";
        QTest::newRow("depth 0.7 exact") << "leSubDepth" << 10 << "0.7" << 7 << "0.7";
        // A lone point keeps the stored 10, shown as 1.0.
        QTest::newRow("depth point") << "leSubDepth" << 10 << "." << 10 << "1.0";
        // The strength at byte 109 uses the same tenths and upper limit: 9 stores 30.
        QTest::newRow("strength 2.3") << "leSubStr" << 10 << "2.3" << 23 << "2.3";
        QTest::newRow("strength 9") << "leSubStr" << 10 << "9" << 30 << "3.0";
    }
    void pageSubEntries()
    {
        QFETCH(QString, entry);
        QFETCH(int, start);
        QFETCH(QString, text);
        QFETCH(int, stored);
        QFETCH(QString, shown);
        // Byte 106 for the frequency, 108 for the depth and 109 for the strength.
        const int pos = entry == "leSubFreq" ? 106 : entry == "leSubDepth" ? 108 : 109;
        block()[pos] = quint8(start);
        UIMSKYATOMS page;
        page.updateUI();
        auto *le = kit::child<QLineEdit>(&page, entry);
        const QByteArray before = snapshot();
        kit::typeInto(le, text);
        QTest::keyClick(le, Qt::Key_Return);
        // Only the frequency is read as two bytes; the others are single bytes.
        QCOMPARE(block()[pos] | (pos == 106 ? block()[107] << 8 : 0), stored);
        QCOMPARE(le->text(), shown);
        kit::focusOut(le); // the Return left the edit flag set: same value again
        QCOMPARE(block()[pos] | (pos == 106 ? block()[107] << 8 : 0), stored);
        const auto diff = changes(before);
        // The only byte allowed to differ is the edited one; none differs when the value stays the
        // same, as with a lone Hz.
        QVERIFY(diff.isEmpty() || (diff.size() == 1 && diff[0].first == pos));
    }

    void pageStepsAndWheel()
    {
        // Starts from the zeroed block, so each value begins below its range.
        UIMSKYATOMS page;
        page.updateUI();
        auto *freq = kit::child<QLineEdit>(&page, "leSubFreq");
        auto *depth = kit::child<QLineEdit>(&page, "leSubDepth");
        auto *str = kit::child<QLineEdit>(&page, "leSubStr");
        // Down on a depth of 0 still stores 1, the lower limit.
        QTest::keyClick(depth, Qt::Key_Down); // from the start value 0
        QCOMPARE(byteAt(108), 1);
        // Left on a frequency of 0 stores 20, the lower limit; Right and Up then step one each, to
        // 22.
        QTest::keyClick(freq, Qt::Key_Left);
        QCOMPARE(wordAt(106), 20);
        QTest::keyClick(freq, Qt::Key_Right);
        QTest::keyClick(freq, Qt::Key_Up);
        QCOMPARE(wordAt(106), 22);
        QCOMPARE(freq->text(), QString("22Hz"));
        // The strength sits at its upper limit, so Up stores nothing new.
        block()[109] = 30;
        QTest::keyClick(str, Qt::Key_Up);
        QCOMPARE(byteAt(109), 30);

        QTest::mouseClick(str, Qt::LeftButton); // the wheel now steps the strength
        kit::wheel(&page, -120);
        QCOMPARE(byteAt(109), 29);
        // The wheel steps by one in either direction; with Ctrl held it does nothing, and the text
        // still reads 3.0.
        kit::wheel(&page, 120);
        QCOMPARE(byteAt(109), 30);
        kit::wheel(&page, -120, Qt::ControlModifier);
        QCOMPARE(byteAt(109), 30);
        QCOMPARE(str->text(), QString("3.0"));
    }

    void pageSwitches()
    {
        // From zero, the strength button shows its first caption.
        UIMSKYATOMS page;
        page.updateUI();
        auto *strength = kit::child<QPushButton>(&page, "btnAtomsStr");
        QCOMPARE(strength->text(), QString("弱"));
        block()[105] = 5;
        block()[110] = 7;
        // A nonzero 5 toggles to 0 and then to 1, and the caption follows.
        QTest::mouseClick(strength, Qt::LeftButton);
        QCOMPARE(byteAt(105), 0);
        QTest::mouseClick(strength, Qt::LeftButton);
        QCOMPARE(byteAt(105), 1);
        QCOMPARE(strength->text(), QString("强"));
        // The sub switch at byte 110 does the same: 7 becomes 0, then 1.
        QTest::mouseClick(kit::child<QPushButton>(&page, "btnSubSW"), Qt::LeftButton);
        QCOMPARE(byteAt(110), 0);
        QTest::mouseClick(kit::child<QPushButton>(&page, "btnSubSW"), Qt::LeftButton);
        QCOMPARE(byteAt(110), 1);
        // The effect combo's index is stored as it is at byte 104.
        kit::child<QComboBox>(&page, "cbAtomsEff")->setCurrentIndex(4);
        QCOMPARE(byteAt(104), 4);
    }

    void pageSelectionSignals_data()
    {
        // type is the report value passed to the page slot, ch the channel, highlighted the
        // channel whose button should carry the selected style, and othersRefreshed whether
        // channel 0's entry is redrawn.
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("ch");
        QTest::addColumn<int>("highlighted"); // -1 none
        QTest::addColumn<bool>("othersRefreshed");
        QTest::newRow("type 1 ch 4") << 1 << 4 << 4 << false;
        QTest::newRow("type 0 ch 4") << 0 << 4 << 4 << true;
        // Channel 9 is outside the seven channels, so no button stays highlighted.
        QTest::newRow("ch 9 clears") << 1 << 9 << -1 << false;
        // Type 3 stores the channel but leaves the highlight the refresh drew on channel 0.
        QTest::newRow("type 3 only stores") << 3 << 2 << 0 << false;
    }
    void pageSelectionSignals()
    {
        QFETCH(int, type);
        QFETCH(int, ch);
        QFETCH(int, highlighted);
        QFETCH(bool, othersRefreshed);
        UIMSKYATOMS page;
        page.updateUI();
        block()[0] = 100; // channel 0's volume changes behind the page's back
        const QByteArray before = snapshot();
        // The slot is called by name; QVERIFY fails if no slot takes these arguments.
        QVERIFY(QMetaObject::invokeMethod(
            &page, "RecOutItem_singals_Update",
            Q_ARG(UIInputMixerItem::Report, UIInputMixerItem::Report(type)), Q_ARG(int, ch)));
        // Every report type stores the channel as the selected one.
        QCOMPARE(int(gMac.curSurroundCh), ch);
        // The seven channel items are lyCH1 to lyCH7, each with its own btnCH.
        for (int c = 0; c < 7; ++c) {
            auto *btn = kit::child<QPushButton>(
                kit::child<QWidget>(&page, QString("lyCH%1").arg(c + 1)), "btnCH");
            QCOMPARE(btn->styleSheet() == kChSelected, c == highlighted);
        }
        // The volume 100 written above reads -50.0dB, which channel 0's entry shows only when the
        // slot redraws the other items.
        const QString vol0 =
            kit::child<QLineEdit>(kit::child<QWidget>(&page, "lyCH1"), "leOutVol")->text();
        QCOMPARE(vol0 == "-50.0dB", othersRefreshed);
        // The slot changes nothing in the block.
        QVERIFY(changes(before).isEmpty());
    }

    // A refresh only shows: odd stored values stay as they are.
    void pageRefreshWritesNothing()
    {
        block()[104] = 9;  // no such effect
        block()[0] = 0xff; // volume 0x2ff, above the maximum
        block()[1] = 0x02;
        // 200 is above the mixer's 100, and 12 above the ten levels.
        block()[56] = 200;
        block()[112] = 12;
        gMac.curSurroundCh = 3;
        const QByteArray before = snapshot();
        UIMSKYATOMS page;
        page.updateUI();
        page.updateUI();
        // Two refreshes in a row leave every byte as it was.
        QCOMPARE(snapshot(), before);
        // An effect index the combo does not have leaves it with no current item.
        QCOMPARE(kit::child<QComboBox>(&page, "cbAtomsEff")->currentIndex(), -1);
    }

    // A page that is not shown never takes the keyboard focus.
    void focusRule()
    {
        // Another window holds the focus first, so any widget that takes it would show up.
        QLineEdit other;
        showActive(&other);
        other.setFocus();
        QCOMPARE(QApplication::focusWidget(), &other);

        UIMSKYATOMS page;
        page.updateUI();
        UIInputMixer mixer;
        mixer.setChannel(1);
        UIInputMixerItem item;
        // Selecting an item that was never shown must not take the focus either.
        item.setSelected(true);
        QCOMPARE(QApplication::focusWidget(), &other);

        // Once the page is shown and refreshed, the focus lands on a widget inside it.
        showActive(&page);
        page.updateUI();
        QWidget *focus = QApplication::focusWidget();
        QVERIFY(focus && page.isAncestorOf(focus));
    }

    void pageCaptionsBothLanguages()
    {
        UIMSKYATOMS page;
        page.updateUI();
        // Language 0 captions first, then language 1; sigWG_4 is the fourth level group, whose
        // title reads SPDIF.
        QCOMPARE(kit::child<QLabel>(&page, "lbAtomsTitle")->text(), QString("全景声配置"));
        QCOMPARE(kit::child<QComboBox>(&page, "cbAtomsEff")->itemText(6), QString("爵士"));
        gMac.var.language = 1;
        page.updateUI();
        QCOMPARE(kit::child<QLabel>(&page, "lbEQTitle")->text(), QString("DLC Configuration"));
        QCOMPARE(kit::child<QLabel>(&page, "lbAtomsTitle_2")->text(), QString("Atoms DSP"));
        QCOMPARE(kit::child<QLabel>(&page, "lbSubStrTitle")->text(), QString("Sub gain"));
        QCOMPARE(kit::child<QComboBox>(&page, "cbAtomsEff")->itemText(0), QString("Club"));
        QCOMPARE(kit::child<QPushButton>(&page, "btnAtomsStr")->text(), QString("Weak"));
        QCOMPARE(kit::child<QLabel>(kit::child<QWidget>(&page, "sigWG_4"), "lbSigTitle")->text(),
                 QString("SPDIF"));

        // Look at it: QUENDRAL_SHOTS=<dir> saves both languages.
        const QString dir = qEnvironmentVariable("QUENDRAL_SHOTS");
        // Screenshots are saved only when the variable names a directory, as effects_zh.png and
        // effects_en.png.
        if (!dir.isEmpty()) {
            // A fixed size keeps the shots of both languages comparable.
            page.resize(1254, 650);
            for (int lang = 0; lang < 2; ++lang) {
                gMac.var.language = quint16(lang);
                page.updateUI();
                page.grab().save(QString("%1/effects_%2.png").arg(dir, lang ? "en" : "zh"));
            }
        }
    }
};

// Creates the application object and runs the private slots in order, with initTestCase once first
// and init before each test.
QTEST_MAIN(TestEffectWidgets)
#include "tst_effectwidgets.moc"
