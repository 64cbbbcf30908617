// Output strips, strip row and crossover panel on the output EQ page: clicks,
// typing, keys and wheel, checked against the working set.
#include "common/DialogRunner.h"
#include "device/edits/OutputEdits.h"
#include "device/edits/SpeakerTypes.h"
#include "device/model/EqTables.h"
#include "device/model/MacModel.h"
#include "eq/UIMEQ.h"
#include "kit/Input.h"
#include "output/DialogOutLink.h"
#include "output/DialogOutSpeakType.h"
#include "output/UIOutCh.h"
#include "output/UIOutChItem.h"
#include "output/UIOutHLFilter.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSlider>
#include <QtTest>
#include <cstring>

namespace {
// Installs an answer that acts on the shown dialog and returns its result.
template <class F>
void answerWith(F f)
{
    // The wrapper calls f on the shown dialog and then returns whatever result the dialog holds
    // afterwards. So a handler that clicks OK or Cancel decides the outcome, and one that only
    // reads the dialog returns its initial result. It is mutable so f may change its own captured
    // state.
    DialogRunner::setAnswer([f](QDialog *d) mutable {
        f(d);
        return d->result();
    });
}

// Refers straight into the working set, so tests read and write the same channel data the widgets
// use.
OutputChannel &out(int ch) { return gMac.workSet.output[ch]; }

// Reads the stored word as signed 16-bit. A stray word such as 0x8000 therefore compares as a
// negative number instead of a large positive one.
int volume(int ch) { return qint16(out(ch).u16(OutParam::Volume)); }

// Turns each captured emission into a pair of its first two arguments as ints, so a whole emission
// list can be compared in one QCOMPARE.
QList<QPair<int, int>> reports(const QSignalSpy &spy)
{
    QList<QPair<int, int>> r;
    for (const QList<QVariant> &a : spy)
        r.append({a.at(0).toInt(), a.at(1).toInt()});
    return r;
}

// A button counts as selected when its style sheet holds the selection colour string, not by any
// checked state.
bool selectedLook(QWidget *btn) { return btn->styleSheet().contains("#8bc400"); }

} // namespace

// Each slot gets a freshly built output EQ page from init(). Every slot after it reaches the strip
// row and crossover panel through the pointers cached here.
class TestUIOutput : public QObject {
    Q_OBJECT

    UIMEQ *page = nullptr;
    // Found by type inside the page, not created here, so they are owned and deleted with the
    // page.
    UIOutCh *row = nullptr;
    UIOutHLFilter *panel = nullptr;

    // Strips are indexed by output number 0 to 15; the row owns them.
    UIOutChItem *strip(int ch) { return row->strip(ch); }
    template <class T>
    T *in(QObject *o, const char *name)
    {
        // Looks the child up by object name. Q_ASSERT only fires in debug builds, so in a release
        // build a renamed widget gives a null pointer.
        T *w = o->findChild<T *>(QString::fromLatin1(name));
        Q_ASSERT(w);
        return w;
    }
    // Each strip has its own child with the same name, so the search starts from the strip to pick
    // the right one.
    QLineEdit *vol(int ch) { return in<QLineEdit>(strip(ch), "leOutVol"); }
    QLineEdit *delay(int ch) { return in<QLineEdit>(strip(ch), "leDelayVal"); }
    QLineEdit *freqH() { return in<QLineEdit>(panel, "leFreqH"); }
    QLineEdit *freqL() { return in<QLineEdit>(panel, "leFreqL"); }

private slots:
    void init()
    {
        // Resets the global model first, and the fields set below are then forced to known values
        // on top of it.
        initMacData();
        gMac.linkDirection = 0; // the link dialogs share it and no longer reset it
        gMac.curOutCh = 0;
        gMac.curPage = PAGE_FUN_OUTPUT;
        gMac.focusOwner = PAGE_FUN_NONE;
        gMac.outItemFocus = 0;
        gMac.delayUnit = 0;
        gMac.outLinkOn = 0;
        gMac.outConfigLocked = 0;
        gMac.deviceVariant = 0;
        // No output starts synced, so a volume change moves only its own output unless a test sets
        // flags.
        std::memset(gMac.outVolLink, 0, sizeof gMac.outVolLink);
        for (auto &l : gMac.linkArr)
            l = {0, 0};
        // Every output starts at volume 500 (-10.0 dB on the 0.1 dB scale that 600 = 0.0 dB
        // implies), 100 Hz high-pass, 10000 Hz low-pass, type 0 and slope 3. Tests compare against
        // these.
        for (int ch = 0; ch < 16; ++ch) {
            out(ch).setU16(OutParam::Volume, 500);
            out(ch).setU16(OutParam::Delay, 0);
            out(ch).setU16(OutParam::HpFreq, 100);
            out(ch).setU16(OutParam::LpFreq, 10000);
            out(ch).param[OutParam::HpType] = 0;
            out(ch).param[OutParam::HpSlope] = 3;
            out(ch).param[OutParam::LpType] = 0;
            out(ch).param[OutParam::LpSlope] = 3;
        }
        // Clears any dialog handler left by the previous test, since those handlers capture test
        // locals by reference.
        DialogRunner::setAnswer({});
        page = new UIMEQ;
        page->resize(1300, 750);
        // Both parts must exist before the page is shown, or every later lookup through row and
        // panel would crash.
        row = page->findChild<UIOutCh *>();
        panel = page->findChild<UIOutHLFilter *>();
        QVERIFY(row && panel);
        page->show();
        // Key, click and focus tests need a real exposed, active window; otherwise focus changes
        // and the commits they trigger do not happen.
        QVERIFY(QTest::qWaitForWindowExposed(page));
        QApplication::setActiveWindow(page);
        // Pushes the values set above into the widgets before any test reads them.
        page->updateUI();
    }

    void cleanup()
    {
        // Cleared before the page is deleted, so no handler that captured this test's locals can
        // be called again.
        DialogRunner::setAnswer({});
        delete page;
        page = nullptr;
    }

    void typedVolumeSelectsAndStores()
    {
        QSignalSpy spy(strip(2), &UIOutChItem::sendOutItem_singals_Update);
        // -12.15 dB is 121.5 steps below 600. That gives 478.5, which is stored as 478 and shown
        // rounded as -12.2dB.
        kit::typeInto(vol(2), "-12.15");
        QTest::keyClick(vol(2), Qt::Key_Return);
        QCOMPARE(volume(2), 478);
        QCOMPARE(vol(2)->text(), QString("-12.2dB"));
        QCOMPARE(int(gMac.curOutCh), 2);
        // Only the first emission is checked, because the typed change may also emit other
        // reports.
        QCOMPARE(reports(spy).first(), qMakePair(1, 2));
        // Junk shows the stored value again and reports nothing more.
        spy.clear();
        // Text that does not parse as a number leaves the stored 478 alone.
        vol(2)->setText(".");
        QTest::keyClick(vol(2), Qt::Key_Return);
        QCOMPARE(vol(2)->text(), QString("-12.2dB"));
        QVERIFY(spy.isEmpty());
    }

    void sliderMovesSyncedVolumes()
    {
        // Outputs 1, 2 and 3 are synced, and output 4 is not.
        gMac.outVolLink[1] = gMac.outVolLink[2] = gMac.outVolLink[3] = 1;
        out(2).setU16(OutParam::Volume, 590);
        out(3).setU16(OutParam::Volume, 10);
        page->updateUI();
        QSignalSpy spy(strip(1), &UIOutChItem::sendOutItem_singals_Update);
        // The slider goes from 500 to 520, a change of +20, and each synced output moves by the
        // same amount.
        in<QSlider>(strip(1), "sbOutVol")->setValue(520);
        QCOMPARE(volume(1), 520);
        // Output 2 would reach 590+20 = 610, so it is clamped to the 600 maximum (0.0dB). Output 3
        // goes from 10 to 30 (-57.0dB).
        QCOMPARE(volume(2), 600);
        QCOMPARE(volume(3), 30);
        QCOMPARE(volume(4), 500);
        // One slider move gives exactly two reports for output 1, first kind 1 and then kind 5.
        QCOMPARE(reports(spy), (QList<QPair<int, int>>{{1, 1}, {5, 1}}));
        QCOMPARE(vol(2)->text(), QString("0.0dB"));
        QCOMPARE(vol(3)->text(), QString("-57.0dB"));
    }

    void upAtTopLeavesSyncedOutputs()
    {
        gMac.outVolLink[0] = gMac.outVolLink[1] = 1;
        out(0).setU16(OutParam::Volume, 600);
        gMac.focusOwner = PAGE_FUN_OUTPUT;
        page->updateUI();
        // Already at 600, Up has no room. The edited output stays put, and the synced output 1
        // does not move either.
        QTest::keyClick(vol(0), Qt::Key_Up);
        QCOMPARE(volume(0), 600);
        QCOMPARE(volume(1), 500);
        // From 599, Up gives 600, so the +1 step also moves output 1 from 500 to 501.
        out(0).setU16(OutParam::Volume, 599);
        QTest::keyClick(vol(0), Qt::Key_Up);
        QCOMPARE(volume(0), 600);
        QCOMPARE(volume(1), 501);
    }

    // A stray word on the edited output moves the synced outputs only by the
    // change seen from its shown level, never to full volume.
    void strayVolumeMovesSyncedByShownChange_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("after");
        QTest::addColumn<int>("synced");
        // 0x8000 reads as negative and is shown as level 0. Up gives 1, and output 1 moves by +1
        // to 101.
        QTest::newRow("negative word, key up") << 0x8000 << "up" << 1 << 101;
        // 1000 is shown as the 600 maximum. Down gives 599, so the change is -1 and output 1 goes
        // to 99.
        QTest::newRow("above the maximum, key down") << 1000 << "down" << 599 << 99;
        // The shown level is 0 and the slider sets 300, so output 1 moves by +300 to 400.
        QTest::newRow("negative word, slider") << 0x8000 << "slider" << 300 << 400;
        // 0xfff6 is negative and shown as 0. Typing -30 dB stores 300 (600 - 300 steps), a +300
        // change.
        QTest::newRow("negative word, typed") << 0xfff6 << "typed" << 300 << 400;
    }
    void strayVolumeMovesSyncedByShownChange()
    {
        QFETCH(int, stored);
        QFETCH(QString, action);
        QFETCH(int, after);
        QFETCH(int, synced);
        gMac.outVolLink[0] = gMac.outVolLink[1] = 1;
        // Written as an unsigned word so the raw bit pattern lands in storage unchanged.
        out(0).setU16(OutParam::Volume, quint16(stored));
        out(1).setU16(OutParam::Volume, 100);
        gMac.focusOwner = PAGE_FUN_OUTPUT;
        page->updateUI();
        if (action == "up" || action == "down") {
            QTest::keyClick(vol(0), action == "up" ? Qt::Key_Up : Qt::Key_Down);
        } else if (action == "slider") {
            in<QSlider>(strip(0), "sbOutVol")->setValue(300);
        } else {
            kit::typeInto(vol(0), "-30");
            QTest::keyClick(vol(0), Qt::Key_Return);
        }
        QCOMPARE(volume(0), after);
        QCOMPARE(volume(1), synced);
    }

    void leftAndRightWrap()
    {
        gMac.focusOwner = PAGE_FUN_OUTPUT;
        // Eight strips take part in left and right stepping. Left from output 0 wraps to 7, and
        // Right from 7 wraps back to 0.
        QTest::keyClick(vol(0), Qt::Key_Left);
        QCOMPARE(int(gMac.curOutCh), 7);
        QVERIFY(selectedLook(in<QPushButton>(strip(7), "btnCH")));
        QTest::keyClick(vol(7), Qt::Key_Right);
        QCOMPARE(int(gMac.curOutCh), 0);
        // Another panel owns the keys: only logged.
        gMac.focusOwner = PAGE_FUN_EQ;
        // The key goes to a strip's edit, yet the selection does not move while the EQ panel owns
        // the keys.
        QTest::keyClick(vol(0), Qt::Key_Left);
        QCOMPARE(int(gMac.curOutCh), 0);
    }

    void wheelStepsStripUnderMouse()
    {
        gMac.outItemFocus = 1;
        // With the delay item focused, a Ctrl wheel leaves the delay at 0 and a plain wheel adds
        // one sample.
        kit::wheel(strip(5), 120, Qt::ControlModifier);
        QCOMPARE(int(out(5).u16(OutParam::Delay)), 0);
        kit::wheel(strip(5), 120);
        QCOMPARE(int(out(5).u16(OutParam::Delay)), 1);
        // A single sample shows as 0.021 in the default ms unit.
        QCOMPARE(delay(5)->text(), QString("0.021"));
        // A wheel step over strip 5 changes its delay without moving the selection from output 0.
        QCOMPARE(int(gMac.curOutCh), 0);
    }

    void muteAndPolarityToggleAnyValue()
    {
        // Both bytes start out of range. One click clears them to 0 rather than stepping, and a
        // second Phase click sets 1.
        out(3).param[OutParam::On] = 2;
        out(3).param[OutParam::Polarity] = 2;
        in<QPushButton>(strip(3), "btnMute")->click();
        in<QPushButton>(strip(3), "btnPhase")->click();
        // Clicking either button also selects output 3.
        QCOMPARE(int(out(3).param[OutParam::On]), 0);
        QCOMPARE(int(out(3).param[OutParam::Polarity]), 0);
        QCOMPARE(int(gMac.curOutCh), 3);
        in<QPushButton>(strip(3), "btnPhase")->click();
        QCOMPARE(int(out(3).param[OutParam::Polarity]), 1);
        QCOMPARE(in<QPushButton>(strip(3), "btnPhase")->text(), QString("反相"));
    }

    void delayTypedInEachUnit_data()
    {
        QTest::addColumn<int>("unit");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("samples");
        QTest::addColumn<QString>("shown");
        // 25 ms is more than the range allows. It stores 960 samples, which shows as 20.000, so 48
        // samples make one ms here.
        QTest::newRow("ms") << 0 << "25" << 960 << "20.000";
        // In cm, 1 stores 2 samples; in inches, 10 stores 36 samples. Each shows back as the typed
        // value.
        QTest::newRow("cm") << 1 << "1" << 2 << "1";
        QTest::newRow("inch") << 2 << "10" << 36 << "10";
    }

    void delayTypedInEachUnit()
    {
        QFETCH(int, unit);
        QFETCH(QString, text);
        QFETCH(int, samples);
        QFETCH(QString, shown);
        QPushButton *units[3] = {in<QPushButton>(panel, "btnMS"), in<QPushButton>(panel, "btnCM"),
                                 in<QPushButton>(panel, "btnINCH")};
        QSignalSpy spy(panel, &UIOutHLFilter::sendUIOutHLFilter_singals_Update);
        // Picking a unit emits exactly one panel report, of kind DelayUnit, before any delay is
        // typed.
        units[unit]->click();
        QCOMPARE(int(gMac.delayUnit), unit);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.first().at(0).value<UIOutHLFilter::Report>(),
                 UIOutHLFilter::Report::DelayUnit);
        QVERIFY(selectedLook(units[unit]));
        // The delay is typed into strip 4 after the unit change, so its parsing and display use
        // the new unit.
        kit::typeInto(delay(4), text);
        QTest::keyClick(delay(4), Qt::Key_Return);
        QCOMPARE(int(out(4).u16(OutParam::Delay)), samples);
        QCOMPARE(delay(4)->text(), shown);
    }

    void variantHidesStripsFiveToEight()
    {
        gMac.curOutCh = 5;
        gMac.deviceVariant = 1;
        page->updateUI();
        // With variant 1, only the first four of the sixteen strips stay visible.
        for (int i = 0; i < 16; ++i)
            QCOMPARE(strip(i)->isVisible(), i < 4);
        // Output 5 stays selected and framed even though its strip is hidden.
        QVERIFY(strip(5)->isFrameSelected());
        gMac.deviceVariant = 0;
        page->updateUI();
        QVERIFY(strip(7)->isVisible());
    }

    void linkPartnerHighlighted()
    {
        // Output 0 gets partner 2 with the linked flag set. Its partner's button lights only once
        // linking is switched on.
        gMac.linkArr[0] = {2, 1};
        row->updateSelection();
        QVERIFY(!selectedLook(in<QPushButton>(strip(2), "btnCH")));
        gMac.outLinkOn = 1;
        row->updateSelection();
        QVERIFY(selectedLook(in<QPushButton>(strip(2), "btnCH")));
        // The partner gets the selected button look but not the selection frame.
        QVERIFY(!strip(2)->isFrameSelected());
    }

    // Typing in one strip and then turning to another (click, wheel or
    // arrow key): the value goes to the output it was typed for, and the
    // commit that the focus loss runs never takes the selection back.
    void otherStripKeepsSelection_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("target");
        QTest::newRow("click") << "click" << 5;
        QTest::newRow("wheel") << "wheel" << 5;
        QTest::newRow("right key") << "right" << 3;
    }

    void otherStripKeepsSelection()
    {
        QFETCH(QString, how);
        QFETCH(int, target);
        // Output 2 is synced with 6, and target strips 3 and 5 are not, so they must keep their
        // 500.
        gMac.outVolLink[2] = gMac.outVolLink[6] = 1;
        // Typed but not committed. Committing falls to the focus loss caused by the next action.
        kit::typeInto(vol(2), "-20");
        QCOMPARE(int(gMac.curOutCh), 2);
        if (how == "click")
            QTest::mouseClick(vol(target), Qt::LeftButton);
        else if (how == "wheel")
            kit::wheel(strip(target), 120);
        else
            QTest::keyClick(vol(2), Qt::Key_Right);
        QTRY_VERIFY(vol(target)->hasFocus());
        // -20 dB stores 400 on output 2 and, through sync, on output 6, even though the selection
        // has already moved.
        QCOMPARE(volume(2), 400);
        QCOMPARE(volume(6), 400); // synced with output 2
        // Only the wheel also steps the target by one; a click or key just selects it.
        QCOMPARE(volume(target), how == "wheel" ? 501 : 500);
        QCOMPARE(int(gMac.curOutCh), target);
        QVERIFY(selectedLook(in<QPushButton>(strip(target), "btnCH")));
        QVERIFY(!selectedLook(in<QPushButton>(strip(2), "btnCH")));
    }

    // A frequency typed for output 2 and not yet committed lands on output 2
    // even when the click that ends it selects output 5 first.
    void typedFrequencyGoesToItsOutput_data()
    {
        QTest::addColumn<bool>("byWheel");
        QTest::newRow("click") << false;
        QTest::newRow("wheel") << true;
    }

    void typedFrequencyGoesToItsOutput()
    {
        QFETCH(bool, byWheel);
        // Output 2 is selected first so that the panel edits output 2's crossover.
        in<QPushButton>(strip(2), "btnCH")->click();
        out(5).setU16(OutParam::HpFreq, 300);
        // Left uncommitted, so the click or wheel on strip 5 both changes the selection and
        // triggers the commit.
        kit::typeInto(freqH(), "500");
        if (byWheel)
            kit::wheel(strip(5), 120);
        else
            QTest::mouseClick(vol(5), Qt::LeftButton);
        QTRY_VERIFY(!freqH()->hasFocus());
        QCOMPARE(int(gMac.curOutCh), 5);
        QCOMPARE(int(out(2).u16(OutParam::HpFreq)), 500);
        QCOMPARE(int(out(5).u16(OutParam::HpFreq)), 300);
        // The panel then shows output 5's own 300 Hz, not the value typed for output 2.
        QCOMPARE(freqH()->text(), QString("300Hz"));
    }

    // A refresh shows, it never stores: no emission, no copy to the partner.
    void refreshStoresNothing()
    {
        // Linking is on and outputs 0 and 1 differ, so any store during refresh would show up as a
        // copy.
        gMac.outLinkOn = 1;
        out(1).param[OutParam::HpSlope] = 5;
        out(1).param[OutParam::LpType] = 2;
        out(1).band[0].gain = 700;
        const OutputChannel before0 = out(0);
        const OutputChannel before1 = out(1);
        // The old string-based connect syntax is used, so the signal is looked up by name when the
        // spy is set up.
        QSignalSpy spy(panel, SIGNAL(sendDataChange()));
        gMac.curOutCh = 1;
        panel->updateUI();
        gMac.curOutCh = 0;
        panel->updateUI();
        QCOMPARE(spy.count(), 0);
        // The first 296 raw bytes of both outputs must be unchanged after showing each one in
        // turn.
        QCOMPARE(std::memcmp(out(0).bytes(), before0.bytes(), 296), 0);
        QCOMPARE(std::memcmp(out(1).bytes(), before1.bytes(), 296), 0);
        // A language change also redraws the panel, and that refresh must emit nothing either.
        gMac.var.language = 1;
        panel->updateUI();
        gMac.var.language = 0;
        QCOMPARE(spy.count(), 0);
    }

    void strayTypeAndSlopeBytesShowBlankAndStay()
    {
        // Type 7 and slope 200 are out of range for the combo boxes, so both show no choice (index
        // -1).
        out(0).param[OutParam::HpType] = 7;
        out(0).param[OutParam::HpSlope] = 200;
        panel->updateUI();
        QCOMPARE(in<QComboBox>(panel, "cbTypeH")->currentIndex(), -1);
        QCOMPARE(in<QComboBox>(panel, "cbDBH")->currentIndex(), -1);
        kit::typeInto(freqH(), "80");
        QTest::keyClick(freqH(), Qt::Key_Return);
        // After a frequency commit and another refresh, the stray bytes are still stored as they
        // were.
        panel->updateUI();
        QCOMPARE(int(out(0).param[OutParam::HpType]), 7);
        QCOMPARE(int(out(0).param[OutParam::HpSlope]), 200);
        QCOMPARE(int(out(0).u16(OutParam::HpFreq)), 80);
        // Picking an entry in a combo box is what writes the slope, here index 8.
        in<QComboBox>(panel, "cbDBH")->setCurrentIndex(8); // a choice stores
        QCOMPARE(int(out(0).param[OutParam::HpSlope]), 8);
    }

    void typedFrequencyCommitsOnReturnAndOnFocusOut()
    {
        QSignalSpy spy(panel, SIGNAL(sendDataChange()));
        kit::typeInto(freqH(), "5");
        QTest::keyClick(freqH(), Qt::Key_Return);
        // 5 Hz is below the range and is stored as 20 Hz.
        QCOMPARE(int(out(0).u16(OutParam::HpFreq)), 20);
        QCOMPARE(freqH()->text(), QString("20Hz"));
        // The strips' refresh that follows the change takes the keyboard, and
        // that focus loss commits the same text once more.
        QCOMPARE(spy.count(), 2);
        QCOMPARE(int(out(0).u16(OutParam::HpFreq)), 20);
        // Text with no number reverts to the stored 10000Hz and adds no emission.
        kit::typeInto(freqL(), "Hz");
        QTest::keyClick(freqL(), Qt::Key_Return);
        QCOMPARE(freqL()->text(), QString("10000Hz"));
        QCOMPARE(spy.count(), 2);
    }

    void arrowKeysStepOnlyWhilePanelOwnsThem()
    {
        QTest::mouseClick(freqH(), Qt::LeftButton); // 100 Hz: grid position 53
        QCOMPARE(int(gMac.curPage), int(PAGE_FUN_CROSSOVER));
        // Up moves to the next grid frequency, which lies just above 100 Hz.
        QTest::keyClick(freqH(), Qt::Key_Up);
        const int up1 = out(0).u16(OutParam::HpFreq);
        QVERIFY(up1 > 100 && up1 < 105);
        // Left goes back to the grid value for 100 Hz, so in this panel Left undoes Up.
        QTest::keyClick(freqH(), Qt::Key_Left);
        const int start = int(eqFreqTable[OutputEdits::freqToIndex(100)]);
        QCOMPARE(int(out(0).u16(OutParam::HpFreq)), start);
        // A wheel step up repeats the Up step, and a Ctrl wheel changes nothing.
        kit::wheel(panel, 120);
        QCOMPARE(int(out(0).u16(OutParam::HpFreq)), up1);
        kit::wheel(panel, -120, Qt::ControlModifier);
        QCOMPARE(int(out(0).u16(OutParam::HpFreq)), up1);
        // Once the output page owns the keys again, arrow keys on the frequency edit store
        // nothing.
        gMac.curPage = PAGE_FUN_OUTPUT;
        QTest::keyClick(freqH(), Qt::Key_Down);
        QCOMPARE(int(out(0).u16(OutParam::HpFreq)), up1);
    }

    void slopeChoiceCopiedToLinkedNeighbour()
    {
        gMac.outLinkOn = 1;
        out(0).band[3].gain = 650;
        QSignalSpy spy(panel, SIGNAL(sendDataChange()));
        // With linking on, the slope choice is copied to the neighbour, output 1. Output 0's band
        // gain also reaches output 1, but output 2 keeps slope 3.
        in<QComboBox>(panel, "cbDBL")->setCurrentIndex(6);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(int(out(0).param[OutParam::LpSlope]), 6);
        QCOMPARE(int(out(1).param[OutParam::LpSlope]), 6);
        QCOMPARE(int(out(1).band[3].gain), 650);
        QCOMPARE(int(out(2).param[OutParam::LpSlope]), 3);
    }

    void resetDialogChoices_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("emissions");
        // Cancel still gives one emission, and Clear gives two.
        QTest::newRow("cancel") << "btnCannel" << 1;
        QTest::newRow("clear") << "btnClean" << 2;
    }

    void resetDialogChoices()
    {
        QFETCH(QString, button);
        QFETCH(int, emissions);
        // The first eight speaker-type entries are set to 5 so that clearing can be seen.
        std::memset(gMac.workSet.speakerTypeRec1, 5, 8);
        QString message;
        answerWith([&](QDialog *d) {
            message = d->findChild<QLabel *>("lbMsg")->text();
            d->findChild<QPushButton *>(button)->click();
        });
        QSignalSpy spy(panel, SIGNAL(sendDataChange()));
        in<QPushButton>(panel, "btnReset")->click();
        QCOMPARE(message, QString("是否清空配置？"));
        QCOMPARE(spy.count(), emissions);
        const bool cleared = emissions == 2;
        // Clearing zeros the speaker types and resets the crossover to 20 Hz with slope 0. Volume
        // stays at 500 in both cases.
        QCOMPARE(int(gMac.workSet.speakerTypeRec1[0]), cleared ? 0 : 5);
        QCOMPARE(int(out(0).u16(OutParam::HpFreq)), cleared ? 20 : 100);
        QCOMPARE(int(out(0).param[OutParam::HpSlope]), cleared ? 0 : 3);
        QCOMPARE(volume(0), 500);
    }

    void linkDialogStoresDirectionAtOnce()
    {
        DialogOutLink dialog;
        QCOMPARE(int(gMac.linkDirection), 0);
        QSignalSpy spy(&dialog, SIGNAL(sendClickOK()));
        dialog.show();
        gMac.var.language = 1;
        dialog.updateLanguage();
        gMac.var.language = 0;
        QCOMPARE(dialog.findChild<QRadioButton *>("rbL")->text(),
                 QString("copy EQ/H/LPF from left to right"));
        QCOMPARE(dialog.findChild<QPushButton *>("btnOK")->text(), QString("OK"));
        // The direction is stored the moment the radio button is clicked, so Cancel keeps 1 and
        // never emits sendClickOK.
        dialog.findChild<QRadioButton *>("rbR")->click();
        dialog.findChild<QPushButton *>("btnCancel")->click();
        QCOMPARE(int(gMac.linkDirection), 1);
        QVERIFY(spy.isEmpty());
        QVERIFY(dialog.isHidden());
    }

    void linkButtonPairsAndCopies()
    {
        QString shown;
        answerWith([&](QDialog *d) { shown = d->findChild<QLabel *>("lbMsg")->text(); });
        std::memset(gMac.workSet.speakerTypeRec1, 0, 8);
        // Only a subwoofer type is set, so there is no left/right pair. The message appears and
        // linking stays off.
        gMac.workSet.speakerTypeRec1[1] = 31; // a subwoofer has no partner
        in<QPushButton>(panel, "btnLink")->click();
        QCOMPARE(shown, QString("没有左右通道可以联调！"));
        QCOMPARE(int(gMac.outLinkOn), 0);

        gMac.workSet.speakerTypeRec1[0] = 1; // FL treble
        gMac.workSet.speakerTypeRec1[2] = 6; // FR treble
        out(0).band[0].gain = 620;
        out(0).setU16(OutParam::HpFreq, 4000);
        QSignalSpy spy(panel, SIGNAL(sendDataChange()));
        in<QPushButton>(panel, "btnLink")->click();
        // The link dialog is a child of the panel, not shown through DialogRunner, so it is
        // reached and answered directly.
        auto *dialog = panel->findChild<DialogOutLink *>();
        QVERIFY(dialog->isVisible());
        dialog->findChild<QPushButton *>("btnOK")->click();
        // OK pairs output 0 with 2, turns linking and the config lock on, and copies output 0's
        // band gain and high-pass frequency to 2. Together this gives three emissions.
        QCOMPARE(spy.count(), 3);
        QCOMPARE(int(gMac.outLinkOn), 1);
        QCOMPARE(int(gMac.outConfigLocked), 1);
        QCOMPARE(gMac.linkArr[0].partner, 2);
        QCOMPARE(int(out(2).band[0].gain), 620);
        QCOMPARE(int(out(2).u16(OutParam::HpFreq)), 4000);

        // A second click turns linking off without any dialog and unlocks. The partner goes back
        // to 0, but the linked flag stays 1.
        in<QPushButton>(panel, "btnLink")->click(); // off at once
        QCOMPARE(int(gMac.outLinkOn), 0);
        QCOMPARE(int(gMac.outConfigLocked), 0);
        QCOMPARE(gMac.linkArr[0].partner, 0);
        QCOMPARE(int(gMac.linkArr[0].linked), 1);
    }

    void lockAsksAndUnlockDropsLink()
    {
        QString text;
        // The handler reads this flag when the dialog runs, so changing it between clicks picks
        // which button is clicked.
        int answer = 1;
        answerWith([&](QDialog *d) {
            text = d->findChild<QLabel *>("lbMsg")->text();
            if (QPushButton *b = d->findChild<QPushButton *>(answer ? "btnOK" : "btnCancel"))
                b->click();
        });
        // With no speaker type set in either record, locking is refused with a message.
        std::memset(gMac.workSet.speakerTypeRec1, 0, 8);
        std::memset(gMac.workSet.speakerTypeRec2, 0, 8);
        QPushButton *lock = in<QPushButton>(panel, "btnLock");
        lock->click();
        QCOMPARE(text, QString("所有输出配置为空，输出配置不能锁定。"));
        QCOMPARE(int(gMac.outConfigLocked), 0);

        // A single typed output is enough to lock. Locking also turns linking off and changes the
        // button caption.
        gMac.workSet.speakerTypeRec1[3] = 31;
        lock->click();
        QCOMPARE(text, QString("确定锁定输出配置吗?"));
        QCOMPARE(int(gMac.outConfigLocked), 1);
        QCOMPARE(int(gMac.outLinkOn), 0);
        QCOMPARE(lock->text(), QString("解锁"));

        gMac.outLinkOn = 1;
        answer = 0;
        // Answering Cancel to the unlock question keeps the lock. The next click with OK unlocks
        // it and turns linking off again.
        lock->click();
        QCOMPARE(int(gMac.outConfigLocked), 1);
        answer = 1;
        lock->click();
        QCOMPARE(text, QString("确定解锁输出配置吗?"));
        QCOMPARE(int(gMac.outConfigLocked), 0);
        QCOMPARE(int(gMac.outLinkOn), 0);
    }

    void englishCaptions()
    {
        gMac.var.language = 1;
        page->updateUI();
        // The language is restored before the checks, so a failing QCOMPARE cannot leave English
        // set for later tests.
        gMac.var.language = 0;
        QCOMPARE(in<QGroupBox>(panel, "gBh")->title(), QString("HPF"));
        QCOMPARE(in<QComboBox>(panel, "cbTypeL")->itemText(2), QString(" Butter-W"));
        QCOMPARE(in<QComboBox>(panel, "cbDBH")->itemText(8), QString("OFF"));
        QCOMPARE(in<QPushButton>(strip(0), "btnLink")->text(), QString("Sync"));
        QCOMPARE(in<QPushButton>(strip(0), "btnCH")->text(), QString("OUT1"));
    }
};

// Creates the application and runs every private slot, calling init() before each one and
// cleanup() after it.
QTEST_MAIN(TestUIOutput)
#include "tst_uioutput.moc"
