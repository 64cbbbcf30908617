// Output and input EQ band controls: typing, keys, wheel, slider, reset button.
#include "device/model/MacModel.h"
#include "device/edits/EqBandEdit.h"
#include "eq/UIEQItem.h"
#include "eq/UIEQItemIN.h"
#include "kit/Input.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QtTest>

namespace {

// Drives the output (UIEQItem) and input (UIEQItemIN) EQ band rows through real widget events and
// checks what lands in the shared gMac model and what each row emits. An item edits band
// setIndex() of the channel named by gMac.curOutCh or gMac.curInCh, so outBand and inBand read
// back exactly what a row wrote. Arrow keys on output rows act only while gMac.focusOwner is
// PAGE_FUN_EQ, while input rows and the wheel ignore the owner. gMac.eqItemFocus and
// gMac.eqInItemFocus track the focused column, 1 frequency, 2 Q and 3 gain. Gain is stored as 600
// plus tenths of a decibel, and Q as an index into a table.
EqBand &outBand(int ch, int b) { return gMac.workSet.output[ch].band[b]; }

// Input counterpart of outBand; init points the input rows at input channel 3, so these tests read
// input 3.
EqBand &inBand(int ch, int b) { return gMac.workSet.input[ch].band[b]; }

// Flattens each emission of sendEQItem_singals_Update into its first two arguments, a kind and a
// band. In these tests kind 0 follows a band selection, kinds 1, 2 and 3 follow frequency, Q and
// gain changes, and kind 4 appears when the keys pass to the output strips.
QList<QPair<int, int>> signalsOf(const QSignalSpy &spy)
{
    QList<QPair<int, int>> out;
    for (const QList<QVariant> &args : spy)
        out.append({args.at(0).toInt(), args.at(1).toInt()});
    return out;
}

} // namespace

class TestUIEQItem : public QObject {
    Q_OBJECT

private slots:
    // Runs before every test function and every data row, so each case starts from identical bands
    // and an untouched neighbouring channel to compare against.
    void init()
    {
        initMacInfo();
        for (int ch = 0; ch < 16; ++ch)
            for (int b = 0; b < 31; ++b) {
                // Fields run freq, gain, q: 1000 Hz, gain 600 (shown "0.0") and Q index 95 (shown
                // "1.414").
                outBand(ch, b) = EqBand{1000, 600, 95, 0, 0};
                inBand(ch, b) = EqBand{1000, 600, 95, 0, 0};
                // Value the reset buttons swap back in; 600 means 0.0 dB.
                gMac.outEqStore[ch][b] = 600;
                gMac.inEqStore[ch][b] = 600;
            }
        for (int ch = 0; ch < 16; ++ch) {
            // Mode 0 everywhere; a nonzero output mode fixes frequency and Q, as
            // geqKeepsFrequencyAndQ shows.
            gMac.workSet.output[ch].param[OutParam::EqMode] = 0;
            gMac.workSet.input[ch].blockA[InputChannel::EqModeByte] = 0;
        }
        // Output rows edit output 2 and input rows edit input 3; neither is 0, so a write to the
        // wrong channel fails the checks.
        gMac.curOutCh = 2;
        gMac.curInCh = 3;
        gMac.curInBand = 0;
        // With no owner, arrow keys on output rows do nothing until a test claims the keys.
        gMac.focusOwner = PAGE_FUN_NONE;
        gMac.eqItemFocus = 0;
        gMac.eqInItemFocus = 0;
    }

    // Each row types text into one entry and expects the stored band, the text shown afterwards
    // and the kind of the change signal. Gain stores 600 plus ten per dB, with any half dropped:
    // -1.25 gives 587.5, stored as 587 and shown "-1.3", while 1.25 gives 612.5, stored as 612 and
    // shown "1.2". Typed Q snaps to a table index: 1.0 becomes 133 ("1.007"), a value below the
    // table becomes the last index 295 and one above becomes 0. Unparsable text such as letters,
    // nan or inf leaves the band as it was.
    void typedValues_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("freq");
        QTest::addColumn<int>("q");
        QTest::addColumn<int>("gain");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("type");
        QTest::newRow("freq low clamps") << "leF"
                                         << "15" << 20 << 95 << 600 << "20" << 1;
        QTest::newRow("freq high clamps") << "leF"
                                          << "25000" << 20000 << 95 << 600 << "20000" << 1;
        QTest::newRow("freq letters keep") << "leF"
                                           << "abc" << 1000 << 95 << 600 << "1000" << 1;
        QTest::newRow("freq empty keeps") << "leF"
                                          << "" << 1000 << 95 << 600 << "1000" << 1;
        QTest::newRow("Q below table") << "leQ"
                                       << "0.3" << 1000 << 295 << 600 << "0.404" << 2;
        QTest::newRow("Q above table") << "leQ"
                                       << "30" << 1000 << 0 << 600 << "28.852" << 2;
        QTest::newRow("Q entry") << "leQ"
                                 << "1.0" << 1000 << 133 << 600 << "1.007" << 2;
        QTest::newRow("Q nan keeps") << "leQ"
                                     << "nan" << 1000 << 95 << 600 << "1.414" << 2;
        QTest::newRow("gain above") << "leG"
                                    << "13" << 1000 << 95 << 720 << "12.0" << 3;
        QTest::newRow("gain below") << "leG"
                                    << "-20" << 1000 << 95 << 480 << "-12.0" << 3;
        QTest::newRow("gain -1.25") << "leG"
                                    << "-1.25" << 1000 << 95 << 587 << "-1.3" << 3;
        QTest::newRow("gain 1.25") << "leG"
                                   << "1.25" << 1000 << 95 << 612 << "1.2" << 3;
        QTest::newRow("gain -0.3") << "leG"
                                   << "-0.3" << 1000 << 95 << 597 << "-0.3" << 3;
        QTest::newRow("gain inf keeps") << "leG"
                                        << "inf" << 1000 << 95 << 600 << "0.0" << 3;
    }
    // Uses band 4 of output 2; updateUI fills the entries with the stored values before typing.
    void typedValues()
    {
        QFETCH(QString, entry);
        QFETCH(QString, text);
        QFETCH(int, freq);
        QFETCH(int, q);
        QFETCH(int, gain);
        QFETCH(QString, shown);
        QFETCH(int, type);

        UIEQItem item;
        item.setIndex(4);
        item.updateUI();
        auto *le = item.findChild<QLineEdit *>(entry);
        QSignalSpy spy(&item, &UIEQItem::sendEQItem_singals_Update);
        kit::typeInto(le, text);
        // Typing claims the keys for the EQ page even though init left them unowned.
        QCOMPARE(gMac.focusOwner, int(PAGE_FUN_EQ));
        QTest::keyClick(le, Qt::Key_Return);

        QCOMPARE(int(outBand(2, 4).freq), freq);
        QCOMPARE(int(outBand(2, 4).q), q);
        QCOMPARE(int(outBand(2, 4).gain), gain);
        QCOMPARE(le->text(), shown);
        // A Return commit emits a selection of the band first, then one change of the entry's own
        // kind, even when the value was clamped or kept.
        QCOMPARE(signalsOf(spy), (QList<QPair<int, int>>{{0, 4}, {type, 4}}));
        QCOMPARE(outBand(1, 4).gain, quint16(600)); // other outputs untouched
    }

    // Output mode 1 makes the band graphic: a typed frequency is discarded and the stored one
    // shown again, and even Up with the keys owned leaves it at 1000.
    void geqKeepsFrequencyAndQ()
    {
        gMac.workSet.output[2].param[OutParam::EqMode] = 1;
        UIEQItem item;
        item.setIndex(0);
        item.updateUI();
        auto *leF = item.findChild<QLineEdit *>("leF");
        QSignalSpy spy(&item, &UIEQItem::sendEQItem_singals_Update);
        leF->setText("5000");
        QTest::keyClick(leF, Qt::Key_Return);
        QCOMPARE(outBand(2, 0).freq, quint16(1000));
        QCOMPARE(leF->text(), QString("1000"));
        QVERIFY(spy.isEmpty());
        gMac.focusOwner = PAGE_FUN_EQ;
        QTest::keyClick(leF, Qt::Key_Up);
        QCOMPARE(outBand(2, 0).freq, quint16(1000));
    }

    // updateUI is never called here, so the commit path must work without a prior refresh.
    void focusLossCommitsAgain()
    {
        UIEQItem item;
        item.setIndex(1);
        auto *leG = item.findChild<QLineEdit *>("leG");
        QSignalSpy spy(&item, &UIEQItem::sendEQItem_singals_Update);
        // The textChanged handler logs the typed text; ignoreMessage expects exactly that line.
        QTest::ignoreMessage(QtDebugMsg, "leG_textChanged: 3");
        kit::typeInto(leG, "3");
        QTest::keyClick(leG, Qt::Key_Return);
        // A focus-out after a Return commits the same value a second time, which gives the second
        // kind-3 signal; 630 is 3.0 dB.
        kit::focusOut(leG);
        QCOMPARE(signalsOf(spy), (QList<QPair<int, int>>{{0, 1}, {3, 1}, {3, 1}}));
        QCOMPARE(outBand(2, 1).gain, quint16(630));
        kit::focusOut(leG); // nothing typed since: no third commit
        QCOMPARE(spy.count(), 3);
    }

    // Text typed where it is not stored is replaced by the stored value on
    // focus-out: the entry never shows what the amplifier does not hold.
    void unstoredTextShowsStoredValueOnFocusOut_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("owner");
        QTest::addColumn<QString>("shown");
        QTest::newRow("GEQ frequency") << "leF" << 1 << int(PAGE_FUN_EQ) << "1000";
        QTest::newRow("GEQ Q, mode byte 2") << "leQ" << 2 << int(PAGE_FUN_EQ) << "1.414";
        QTest::newRow("gain, strips own the keys") << "leG" << 0 << int(PAGE_FUN_OUTPUT) << "0.0";
        QTest::newRow("frequency, strips own the keys")
            << "leF" << 0 << int(PAGE_FUN_OUTPUT) << "1000";
    }
    // The entry is set straight after the focus owner, so only the mode and owner decide whether
    // the typed text is dropped. Mode 2 counts as graphic for Q just like mode 1.
    void unstoredTextShowsStoredValueOnFocusOut()
    {
        QFETCH(QString, entry);
        QFETCH(int, mode);
        QFETCH(int, owner);
        QFETCH(QString, shown);
        gMac.workSet.output[2].param[OutParam::EqMode] = quint8(mode);
        UIEQItem item;
        item.setIndex(6);
        item.updateUI();
        auto *le = item.findChild<QLineEdit *>(entry);
        QSignalSpy spy(&item, &UIEQItem::sendEQItem_singals_Update);
        gMac.focusOwner = owner;
        le->setText("77"); // as typed: textChanged marks the entry edited
        kit::focusOut(le);
        QCOMPARE(le->text(), shown);
        // Output 3 was never touched, so equal first 8 bytes of band 6 show that output 2 kept
        // every field.
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(&outBand(2, 6)), 8),
                 QByteArray(reinterpret_cast<const char *>(&outBand(3, 6)), 8));
        QVERIFY(spy.isEmpty());
        QCOMPARE(gMac.focusOwner, owner);
    }

    // Without PAGE_FUN_EQ owning the keys, arrows change nothing and only log the current owner,
    // and a Left does not take the keys over from the output strips.
    void arrowKeysNeedTheKeys()
    {
        UIEQItem item;
        item.setIndex(5);
        auto *leQ = item.findChild<QLineEdit *>("leQ");
        QSignalSpy spy(&item, &UIEQItem::sendEQItem_singals_Update);
        QTest::ignoreMessage(QtDebugMsg, "Not in PAGE_FUN_EQ!-> 0");
        QTest::keyClick(leQ, Qt::Key_Up); // focusOwner is still 0
        QCOMPARE(outBand(2, 5).q, quint16(95));
        QVERIFY(spy.isEmpty());
        gMac.focusOwner = PAGE_FUN_OUTPUT;
        QTest::ignoreMessage(QtDebugMsg, "Not in PAGE_FUN_EQ!-> 4");
        QTest::keyClick(leQ, Qt::Key_Left);
        QVERIFY(spy.isEmpty());
        QCOMPARE(gMac.focusOwner, int(PAGE_FUN_OUTPUT));

        // The wheel works whoever owns the keys; a frequency step leaves the owner alone.
        gMac.eqItemFocus = 1;
        // One 120-unit notch up on column 1 raises the frequency by 1 Hz and emits only the kind-1
        // signal, with no selection.
        kit::wheel(&item, 120);
        QCOMPARE(outBand(2, 5).freq, quint16(1001));
        QCOMPARE(gMac.focusOwner, int(PAGE_FUN_OUTPUT));
        QCOMPARE(signalsOf(spy), (QList<QPair<int, int>>{{1, 5}}));
    }

    // A stored value outside its range is clamped before stepping, so a step never wraps:
    // frequency 0 down gives 20, gain 0 down gives 480, gain 65535 down clamps to 720 then steps
    // to 719, and Q 400 down clamps to 295 then steps to 294. Up raises the Q index, and 295 is
    // its top.
    void stepsStayInRange_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("freq");
        QTest::addColumn<int>("q");
        QTest::addColumn<int>("gain");
        QTest::addColumn<int>("freqAfter");
        QTest::addColumn<int>("qAfter");
        QTest::addColumn<int>("gainAfter");
        const int up = Qt::Key_Up, down = Qt::Key_Down;
        QTest::newRow("freq 20 down") << "leF" << down << 20 << 95 << 600 << 20 << 95 << 600;
        QTest::newRow("freq 0 down no wrap") << "leF" << down << 0 << 95 << 600 << 20 << 95 << 600;
        QTest::newRow("freq 20000 up") << "leF" << up << 20000 << 95 << 600 << 20000 << 95 << 600;
        QTest::newRow("freq up") << "leF" << up << 1000 << 95 << 600 << 1001 << 95 << 600;
        QTest::newRow("Q 295 up") << "leQ" << up << 1000 << 295 << 600 << 1000 << 295 << 600;
        QTest::newRow("Q 0 down no wrap") << "leQ" << down << 1000 << 0 << 600 << 1000 << 0 << 600;
        QTest::newRow("Q 400 down") << "leQ" << down << 1000 << 400 << 600 << 1000 << 294 << 600;
        QTest::newRow("gain min down") << "leG" << down << 1000 << 95 << 480 << 1000 << 95 << 480;
        QTest::newRow("gain 0 down no wrap")
            << "leG" << down << 1000 << 95 << 0 << 1000 << 95 << 480;
        QTest::newRow("gain max up") << "leG" << up << 1000 << 95 << 720 << 1000 << 95 << 720;
        QTest::newRow("gain 65535 down")
            << "leG" << down << 1000 << 95 << 65535 << 1000 << 95 << 719;
    }
    void stepsStayInRange()
    {
        QFETCH(QString, entry);
        QFETCH(int, key);
        QFETCH(int, freq);
        QFETCH(int, q);
        QFETCH(int, gain);
        QFETCH(int, freqAfter);
        QFETCH(int, qAfter);
        QFETCH(int, gainAfter);
        // The EqBand initialiser order is freq, gain, q, so the gain column goes second here.
        outBand(2, 7) = EqBand{quint16(freq), quint16(gain), quint16(q), 0, 0};
        // The input band 7 gets the same values, so one data row checks both kinds of item.
        inBand(3, 7) = outBand(2, 7);
        gMac.focusOwner = PAGE_FUN_EQ;
        UIEQItem item;
        item.setIndex(7);
        QTest::keyClick(item.findChild<QLineEdit *>(entry), Qt::Key(key));
        QCOMPARE(int(outBand(2, 7).freq), freqAfter);
        QCOMPARE(int(outBand(2, 7).q), qAfter);
        QCOMPARE(int(outBand(2, 7).gain), gainAfter);

        // Clearing the owner proves that input rows step without it.
        gMac.focusOwner = PAGE_FUN_NONE; // the input controls ignore it
        UIEQItemIN in;
        in.setIndex(7);
        QTest::keyClick(in.findChild<QLineEdit *>(entry), Qt::Key(key));
        QCOMPARE(int(inBand(3, 7).freq), freqAfter);
        QCOMPARE(int(inBand(3, 7).q), qAfter);
        QCOMPARE(int(inBand(3, 7).gain), gainAfter);
    }

    // A Q index beyond the table shows the last entry, the same "0.404" as index 295.
    void damagedQIndexShowsLastEntry()
    {
        outBand(2, 3).q = 9999;
        UIEQItem item;
        item.setIndex(3);
        item.updateUI();
        QCOMPARE(item.findChild<QLineEdit *>("leQ")->text(), QString("0.404"));
    }

    // Left from the frequency column of band 0 wraps to the gain column (3) of band 30. Right from
    // the gain column of band 30 emits kind 4 and then selects band 0, and the keys pass to the
    // output strips. Right from the frequency column of band 30 only moves to column 2 and keeps
    // the keys on the EQ page.
    void leftRightWrapAndHandOver()
    {
        UIEQItem first;
        first.setIndex(0);
        UIEQItem last;
        last.setIndex(30);
        QSignalSpy spyFirst(&first, &UIEQItem::sendEQItem_singals_Update);
        QSignalSpy spyLast(&last, &UIEQItem::sendEQItem_singals_Update);

        QTest::mouseClick(first.findChild<QLineEdit *>("leF"), Qt::LeftButton);
        QCOMPARE(gMac.eqItemFocus, 1);
        // Drops the selection signal caused by the click itself.
        spyFirst.clear();
        QTest::keyClick(first.findChild<QLineEdit *>("leF"), Qt::Key_Left);
        QCOMPARE(signalsOf(spyFirst), (QList<QPair<int, int>>{{0, 30}}));
        QCOMPARE(gMac.eqItemFocus, 3);

        QTest::keyClick(last.findChild<QLineEdit *>("leG"), Qt::Key_Right);
        QCOMPARE(signalsOf(spyLast), (QList<QPair<int, int>>{{4, 0}, {0, 0}}));
        QCOMPARE(gMac.focusOwner, int(PAGE_FUN_OUTPUT));

        gMac.focusOwner = PAGE_FUN_EQ;
        gMac.eqItemFocus = 1;
        spyLast.clear();
        QTest::keyClick(last.findChild<QLineEdit *>("leF"), Qt::Key_Right);
        QCOMPARE(signalsOf(spyLast), (QList<QPair<int, int>>{{0, 0}}));
        QCOMPARE(gMac.eqItemFocus, 2);
        QCOMPARE(gMac.focusOwner, int(PAGE_FUN_EQ));
    }

    // Ctrl with the wheel changes nothing; a plain notch steps the focused column, so column 3
    // takes gain 600 to 601 and column 2 with -120 takes Q 95 to 94. After these steps the keys
    // belong to the EQ page, unlike the frequency step in arrowKeysNeedTheKeys.
    void wheelStepsTheFocusedColumn()
    {
        UIEQItem item;
        item.setIndex(2);
        gMac.eqItemFocus = 3;
        kit::wheel(&item, 120, Qt::ControlModifier);
        QCOMPARE(outBand(2, 2).gain, quint16(600));
        kit::wheel(&item, 120);
        QCOMPARE(outBand(2, 2).gain, quint16(601));
        gMac.eqItemFocus = 2;
        kit::wheel(&item, -120);
        QCOMPARE(outBand(2, 2).q, quint16(94));
        QCOMPARE(gMac.focusOwner, int(PAGE_FUN_EQ));
    }

    // The slider shows gain minus 480, so 150 means 630 ("3.0"). Reset swaps the gain with
    // outEqStore: the first click saves 630 and sets 600 (slider 120), and the second puts 630
    // back. Reset clicks emit only kind 3.
    void sliderAndResetButton()
    {
        UIEQItem item;
        item.setIndex(6);
        item.updateUI();
        QSignalSpy spy(&item, &UIEQItem::sendEQItem_singals_Update);
        auto *slider = item.findChild<QSlider *>("sbG");
        slider->setValue(150);
        QCOMPARE(outBand(2, 6).gain, quint16(630));
        QCOMPARE(item.findChild<QLineEdit *>("leG")->text(), QString("3.0"));
        QCOMPARE(signalsOf(spy), (QList<QPair<int, int>>{{0, 6}, {3, 6}}));

        auto *reset = item.findChild<QPushButton *>("btnRG");
        spy.clear();
        QTest::mouseClick(reset, Qt::LeftButton);
        QCOMPARE(outBand(2, 6).gain, quint16(600));
        QCOMPARE(gMac.outEqStore[2][6], 630);
        QCOMPARE(slider->value(), 120);
        QTest::mouseClick(reset, Qt::LeftButton);
        QCOMPARE(outBand(2, 6).gain, quint16(630));
        QCOMPARE(signalsOf(spy), (QList<QPair<int, int>>{{3, 6}, {3, 6}}));
    }

    // Input rows move gInput selection, gMac.curInBand, rather than their own index, and wrap over
    // 15 bands: Right from 14 gives 0 and Left from 0 gives 14. Keys owned by the output strips
    // stay with them.
    void inputLeftRightMoveTheSelection()
    {
        UIEQItemIN item;
        item.setIndex(2);
        QSignalSpy spy(&item, &UIEQItemIN::sendEQItem_singals_Update);
        gMac.focusOwner = PAGE_FUN_OUTPUT; // the output strips own the keys: inputs don't care
        gMac.curInBand = 14;
        QTest::keyClick(item.findChild<QLineEdit *>("leQ"), Qt::Key_Right);
        QCOMPARE(gMac.curInBand, quint16(0));
        QTest::keyClick(item.findChild<QLineEdit *>("leQ"), Qt::Key_Left);
        QCOMPARE(gMac.curInBand, quint16(14));
        QCOMPARE(signalsOf(spy), (QList<QPair<int, int>>{{0, 0}, {0, 14}}));
        gMac.curInBand = 4;
        spy.clear();
        QTest::keyClick(item.findChild<QLineEdit *>("leG"), Qt::Key_Right);
        QCOMPARE(signalsOf(spy), (QList<QPair<int, int>>{{0, 5}}));
        QCOMPARE(gMac.focusOwner, int(PAGE_FUN_OUTPUT));
    }

    // Input rows emit a selection only when gMac.curInBand differs from their own band. Slider 100
    // means gain 580, so the slider uses the same offset of 480 as the output rows.
    void inputSelectSignalOnlyForAnotherBand()
    {
        UIEQItemIN item;
        item.setIndex(3);
        QSignalSpy spy(&item, &UIEQItemIN::sendEQItem_singals_Update);
        gMac.curInBand = 3;
        item.findChild<QSlider *>("sbG")->setValue(100);
        QCOMPARE(inBand(3, 3).gain, quint16(580));
        QTest::mouseClick(item.findChild<QLineEdit *>("leF"), Qt::LeftButton);
        QCOMPARE(signalsOf(spy), (QList<QPair<int, int>>{{3, 3}}));
        QCOMPARE(gMac.eqInItemFocus, 1);
        gMac.curInBand = 0;
        spy.clear();
        item.findChild<QSlider *>("sbG")->setValue(101);
        QTest::mouseClick(item.findChild<QLineEdit *>("leG"), Qt::LeftButton);
        // With another band current, the slider step and the later click each emit a selection of
        // band 3.
        QCOMPARE(signalsOf(spy), (QList<QPair<int, int>>{{0, 3}, {3, 3}, {0, 3}}));
        QCOMPARE(gMac.focusOwner, qint32(PAGE_FUN_NONE));
    }

    // Input rows clamp frequency too (99999 gives 20000) and commit on focus-out: -4.5 dB gives
    // 555. Their reset swaps with inEqStore and never reaches output band 9.
    void inputTypedValuesAndReset()
    {
        UIEQItemIN item;
        item.setIndex(9);
        auto *leF = item.findChild<QLineEdit *>("leF");
        kit::typeInto(leF, "99999");
        QTest::keyClick(leF, Qt::Key_Return);
        QCOMPARE(inBand(3, 9).freq, quint16(20000));
        auto *leG = item.findChild<QLineEdit *>("leG");
        kit::typeInto(leG, "-4.5");
        kit::focusOut(leG);
        QCOMPARE(inBand(3, 9).gain, quint16(555));
        QTest::mouseClick(item.findChild<QPushButton *>("btnRG"), Qt::LeftButton);
        QCOMPARE(inBand(3, 9).gain, quint16(600));
        QCOMPARE(gMac.inEqStore[3][9], 555);
        QCOMPARE(outBand(2, 9).gain, quint16(600));
    }
};

QTEST_MAIN(TestUIEQItem)
#include "tst_uieqitem.moc"
