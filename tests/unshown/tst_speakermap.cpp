// Speaker-position map, output-settings dialog, delay slider and delay dialog.
#include "delay/UIDelayItemI.h"
#include "device/edits/SpeakerPositionEdits.h"
#include "device/edits/SpeakerTypes.h"
#include "device/model/MacModel.h"
#include "kit/Input.h"
#include "unshown/DialogDelayI.h"
#include "unshown/DialogOutSettings.h"
#include "unshown/SpeakerMap.h"
#include "unshown/UIOSCH.h"
#include "unshown/UIOutDelay.h"
#include "unshown/UIOutSpeakerDelay.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPushButton>
#include <QSlider>
#include <QWheelEvent>
#include <QtTest>

#include <memory>

namespace {

// Tests the speaker-position map in its three hosts (the speaker-delay widget, the output-settings
// dialog and the delay dialog), the settings dialog's delay entries, groups, keyboard grab and
// wheel, an output row's volume entry, the delay slider's unit labels and the delay dialog's
// higher outputs. All state lives in the global gMac model: the helpers set output types, on-flags
// and delays there and read delays back as a comma list, and init resets the current output, group
// and delay groups before every case. Widgets are built after that state is set because they read
// it when they refresh.
void setOutputs(const QString &types, const QString &mutes = QString())
{
    // All 16 outputs are first cleared to type 0, on, and zero delay, so a list shorter than 16
    // leaves the remaining outputs in that state.
    for (int n = 0; n < 16; ++n) {
        setOutSpeakerType(n, 0);
        gMac.workSet.output[n].param[OutParam::On] = 1;
        gMac.workSet.output[n].setU16(OutParam::Delay, 0);
    }
    // SkipEmptyParts makes an empty string mean no entries; entry i goes to output i, so "3,8"
    // puts type 3 on output 0 and type 8 on output 1.
    const QStringList t = types.split(',', Qt::SkipEmptyParts);
    const QStringList m = mutes.split(',', Qt::SkipEmptyParts);
    for (int i = 0; i < t.size(); ++i)
        setOutSpeakerType(i, t[i].toInt());
    for (int i = 0; i < m.size(); ++i)
        gMac.workSet.output[i].param[OutParam::On] = quint8(m[i].toInt());
}

// Returns the delays of the first n outputs joined by commas, e.g. "480,0", to compare with the
// expected strings.
QString delays(int n)
{
    QStringList out;
    for (int i = 0; i < n; ++i)
        out << QString::number(gMac.workSet.output[i].u16(OutParam::Delay));
    return out.join(',');
}

void commit(QLineEdit *e, const QString &text)
{
    e->setText(text);
    // Return after setText commits the entry through the same path a user's typing takes; setText
    // alone is not relied on to store anything.
    QTest::keyClick(e, Qt::Key_Return);
}

} // namespace

class TestSpeakerMap : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        initMacData();
        // Silences debug messages of the default category for the whole run.
        QLoggingCategory::setFilterRules("default.debug=false");
    }

    void init()
    {
        gMac.var.language = 0;
        gMac.curOutCh = 0;
        gMac.speakerGroup = 0;
        for (quint16 &g : gMac.outDelayGroup)
            g = 0;
        // With no types, setOutputs returns every output to type 0, on and zero delay.
        setOutputs(QString());
    }

    // What each position shows after a refresh, per host: "pos:icon" for every
    // visible button, all others hidden.
    void positionTable_data()
    {
        QTest::addColumn<int>("host");
        QTest::addColumn<QString>("types");
        QTest::addColumn<QString>("mutes");
        QTest::addColumn<int>("cur");
        QTest::addColumn<int>("group");
        QTest::addColumn<QString>("shown");
        // These rows run once for each host 0..2, so all hosts must agree on them; the host number
        // prefixes the row name to keep names unique.
        for (int h = 0; h < 3; ++h) {
            const QByteArray p = QByteArray::number(h) + " ";
            QTest::newRow(p + "no speakers") << h << ""
                                             << "" << 0 << 0 << "";
            // The current output's position gets the press icon and a muted output's icon gets the
            // mute suffix: output 1 is off, so position 8 shows muted.
            QTest::newRow(p + "selected on, other muted")
                << h << "3,8"
                << "1,0" << 0 << 4 << "3:left_press;8:right_normal_mute";
            QTest::newRow(p + "selected muted")
                << h << "3,8"
                << "1,0" << 1 << 4 << "3:left_normal;8:right_press_mute";
            // Type 31 is not one of the map's positions, so only output 1's type 5 shows.
            QTest::newRow(p + "type 31 has no place") << h << "31,5"
                                                      << "" << 0 << 0 << "5:left_normal";
            // When two outputs share a type, the later output's on-flag decides the look: "0,1"
            // shows normal and "1,0" shows muted.
            QTest::newRow(p + "last output's mute wins") << h << "5,5"
                                                         << "0,1" << 2 << 4 << "5:left_normal";
            QTest::newRow(p + "last output's mute wins, muted")
                << h << "5,5"
                << "1,0" << 2 << 4 << "5:left_normal_mute";
            // Group 9 matches no group, so only the current output's position is pressed.
            QTest::newRow(p + "unknown group") << h << "1,2"
                                               << "" << 0 << 9 << "1:left_press;2:left_normal";
        }
        // Only the first two hosts highlight the position group.
        QTest::newRow("0 front group")
            << 0 << "1,2,6"
            << "" << 0 << 0 << "1:left_press;2:left_press;6:right_normal";
        QTest::newRow("1 front group")
            << 1 << "1,2,6"
            << "" << 0 << 0 << "1:left_press;2:left_press;6:right_normal";
        QTest::newRow("2 no group look")
            << 2 << "1,2,6"
            << "" << 0 << 0 << "1:left_press;2:left_normal;6:right_normal";
        QTest::newRow("1 all, front with rear")
            << 1 << "12,4,7"
            << "" << 0 << 3 << "4:left_press;7:right_normal;12:left_press";
        // Output 0 carries 27 and is pressed as the current output; group 2 does not extend that
        // press to 25.
        QTest::newRow("1 subwoofer covers 25/26 only")
            << 1 << "27,25"
            << "" << 0 << 2 << "25:down_normal;27:down_press";
        QTest::newRow("1 all, centre")
            << 1 << "23,21,24,27"
            << "" << 0 << 3 << "21:top_press;23:down_press;24:down_press;27:down_normal";
    }
    void positionTable()
    {
        QFETCH(int, host);
        QFETCH(QString, types);
        QFETCH(QString, mutes);
        QFETCH(int, cur);
        QFETCH(int, group);
        QFETCH(QString, shown);
        setOutputs(types, mutes);
        gMac.curOutCh = quint16(cur);
        gMac.speakerGroup = group;

        std::unique_ptr<QWidget> owner;
        SpeakerMap *map = nullptr;
        DialogOutSettings *settings = nullptr;
        // Host 0 is the speaker-delay widget, 1 the settings dialog on its own and 2 the delay
        // dialog; only the first two give a settings dialog whose entries are checked at the end.
        if (host == 0) {
            auto *w = new UIOutSpeakerDelay(nullptr);
            w->placeSpeakers();
            map = w->map();
            settings = w->dialog();
            owner.reset(w);
        } else if (host == 1) {
            settings = new DialogOutSettings(nullptr);
            map = settings->map();
            owner.reset(settings);
        } else {
            auto *d = new DialogDelayI(nullptr);
            d->updateUI();
            map = d->map();
            owner.reset(d);
        }
        QStringList got;
        for (int pos = 1; pos <= SpeakerMap::kCount; ++pos) {
            if (map->button(pos)->isHidden())
                continue;
            QString icon = map->iconOf(pos);
            // The icon path is cut down to its file name without its last four characters, giving
            // names such as left_press.
            icon = icon.mid(icon.lastIndexOf('/') + 1).chopped(4);
            got << QStringLiteral("%1:%2").arg(pos).arg(icon);
            QCOMPARE(map->button(pos)->objectName(), QStringLiteral("speak%1").arg(pos));
        }
        QCOMPARE(got.join(';'), shown);
        if (settings) // the entries follow their buttons
            for (int pos = 1; pos <= SpeakerMap::kCount; ++pos)
                QCOMPARE(settings->entry(pos)->isHidden(),
                         settings->map()->button(pos)->isHidden());
    }

    void delayEntryPerUnit_data()
    {
        QTest::addColumn<int>("unit");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("samples");
        QTest::addColumn<QString>("shown");
        // Delays are stored in samples, 48 per millisecond: 10 ms is 480 and 20 ms, stored as 960,
        // is the largest.
        QTest::newRow("ms 10") << 0 << "10" << 480 << "10.000";
        // A decimal, a suffix or empty text is rejected: the delay stays at the preloaded 100 and
        // the entry keeps the typed text, while accepted input is reformatted, as "10" becoming
        // "10.000" shows.
        QTest::newRow("ms 2.5 ignored") << 0 << "2.5" << 100 << "2.5";
        QTest::newRow("ms suffix ignored") << 0 << "10 ms" << 100 << "10 ms";
        QTest::newRow("ms empty ignored") << 0 << "" << 100 << "";
        QTest::newRow("ms 20 is max") << 0 << "20" << 960 << "20.000";
        // A negative value is not rejected but clamped to 0.
        QTest::newRow("ms negative") << 0 << "-5" << 0 << "0.000";
        QTest::newRow("cm 1") << 1 << "1" << 2 << "1";
        QTest::newRow("cm 692 is max") << 1 << "692" << 960 << "692";
        // cm and inch input is converted to whole samples: 692 cm and 273 inches both reach the
        // 960 maximum, 272 inches gives 959.
        QTest::newRow("inch 0") << 2 << "0" << 1 << "0";
        QTest::newRow("inch 272") << 2 << "272" << 959 << "272";
        QTest::newRow("inch 273") << 2 << "273" << 960 << "273";
    }
    void delayEntryPerUnit()
    {
        QFETCH(int, unit);
        QFETCH(QString, text);
        QFETCH(int, samples);
        QFETCH(QString, shown);
        setOutputs("2");
        // The preloaded 100 marks an unchanged delay, so a signal is expected exactly when the
        // result differs from 100.
        gMac.workSet.output[0].setU16(OutParam::Delay, 100);
        DialogOutSettings d(nullptr);
        QSignalSpy spy(&d, &DialogOutSettings::send_Signals_Fun_DelayChange);
        d.findChild<QComboBox *>("cbDelayUnit")->setCurrentIndex(unit);
        // setOutputs("2") put type 2 on output 0, so the entry for position 2 writes output 0.
        commit(d.entry(2), text);
        QCOMPARE(int(gMac.workSet.output[0].u16(OutParam::Delay)), samples);
        QCOMPARE(d.entry(2)->text(), shown);
        QCOMPARE(spy.count(), samples == 100 ? 0 : 1);
    }

    void groupPropagation_data()
    {
        QTest::addColumn<int>("group");
        QTest::addColumn<QString>("types");
        QTest::addColumn<int>("pos");
        QTest::addColumn<QString>("result");
        // Entering 10 ms (480 samples) copies the delay to every output in the active group: group
        // 0 spreads position 2 to the type 1 output, while group 4 changes only the entered
        // output.
        QTest::newRow("front") << 0 << "1,2,6" << 2 << "480,480,0";
        QTest::newRow("none") << 4 << "1,2,6" << 2 << "0,480,0";
        QTest::newRow("all, front with rear") << 3 << "1,12,3,6" << 12 << "480,480,480,0";
        QTest::newRow("subwoofer leaves 27 alone") << 2 << "27,25" << 27 << "480,0";
        // With two outputs of type 2, the entry writes only the first.
        QTest::newRow("first of a shared type") << 4 << "2,2" << 2 << "480,0";
    }
    void groupPropagation()
    {
        QFETCH(int, group);
        QFETCH(QString, types);
        QFETCH(int, pos);
        QFETCH(QString, result);
        setOutputs(types);
        gMac.speakerGroup = group;
        DialogOutSettings d(nullptr);
        commit(d.entry(pos), "10");
        QCOMPARE(delays(types.count(',') + 1), result);
    }

    void groupButtonsSetGroupOnly()
    {
        setOutputs("1,2");
        DialogOutSettings d(nullptr);
        // btnGroup4 stores group 3, one below its number, and changes no delay.
        d.findChild<QPushButton *>("btnGroup4")->click();
        QCOMPARE(gMac.speakerGroup, 3);
        QCOMPARE(delays(2), QStringLiteral("0,0"));
    }

    // The keyboard grab an entry takes ends with its focus, when it is hidden
    // and when the dialog goes.
    void keyboardGrabReleased_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("focus out") << "focus";
        QTest::newRow("dialog hidden") << "hide";
        QTest::newRow("entry hidden by a refresh") << "entry";
        QTest::newRow("dialog destroyed") << "destroy";
    }
    void keyboardGrabReleased()
    {
        QFETCH(QString, how);
        setOutputs("1,2");
        auto *d = new DialogOutSettings(nullptr);
        d->show();
        QApplication::setActiveWindow(d);
        QVERIFY(QTest::qWaitForWindowActive(d));
        d->entry(2)->setFocus();
        // Focusing an entry grabs the keyboard, selects its position and makes the output carrying
        // it current: position 2 is on output 1.
        QCOMPARE(QWidget::keyboardGrabber(), d->entry(2));
        QCOMPARE(d->selectedPosition(), 2);
        QCOMPARE(int(gMac.curOutCh), 1);
        if (how == "focus") {
            d->findChild<QComboBox *>("cbDelayUnit")->setFocus();
        } else if (how == "hide") {
            d->hide();
        } else if (how == "entry") {
            // Output 1 back at type 0 leaves position 2 with no carrier, so the refresh hides its
            // entry.
            setOutSpeakerType(1, 0);
            d->updateUI();
            QVERIFY(d->entry(2)->isHidden());
        } else {
            // d is nulled so the delete at the end does nothing in this branch.
            delete d;
            d = nullptr;
        }
        QCOMPARE(QWidget::keyboardGrabber(), static_cast<QWidget *>(nullptr));
        delete d;
    }

    // Reopening forgets the picked position: the wheel edits nothing until the
    // user picks one again.
    void wheelAfterReopening()
    {
        setOutputs("1,2");
        gMac.speakerGroup = 4;
        DialogOutSettings d(nullptr);
        d.show();
        QApplication::setActiveWindow(&d);
        QVERIFY(QTest::qWaitForWindowActive(&d));
        d.entry(1)->setFocus();
        QVERIFY(d.entryActive());
        // A 120 wheel step adds one sample to the output at the picked position, here output 0;
        // with group 4 the other output stays at 0.
        kit::wheelAt(&d, QPointF(5, 5), 120);
        QCOMPARE(delays(2), QStringLiteral("1,0"));
        // Hiding and showing again clears the pick, so the following wheel steps in both
        // directions change nothing and emit nothing.
        d.hide();
        d.show();
        QCOMPARE(d.selectedPosition(), 0);
        QVERIFY(!d.entryActive());
        QSignalSpy spy(&d, &DialogOutSettings::send_Signals_Fun_DelayChange);
        kit::wheelAt(&d, QPointF(5, 5), 120);
        kit::wheelAt(&d, QPointF(5, 5), -120);
        QCOMPARE(delays(2), QStringLiteral("1,0"));
        QCOMPARE(spy.count(), 0);
    }

    // Return commits the entry and presses no button: the group stays
    // "None", so a second commit leaves the other output alone.
    void returnPressesNoButton()
    {
        setOutputs("1,2");
        DialogOutSettings d(nullptr);
        d.show();
        QApplication::setActiveWindow(&d);
        QVERIFY(QTest::qWaitForWindowActive(&d));
        QTest::mouseClick(d.findChild<QPushButton *>("btnGroup5"), Qt::LeftButton);
        QCOMPARE(gMac.speakerGroup, 4);
        QTest::mouseClick(d.entry(2), Qt::LeftButton);
        commit(d.entry(2), "10");
        commit(d.entry(2), "5");
        QCOMPARE(gMac.speakerGroup, 4);
        // 5 ms is 240 samples, written to output 1 only; had Return pressed a group button, the
        // group would have changed and output 0 would have been written too.
        QCOMPARE(delays(2), QStringLiteral("0,240"));
        // Any default or auto-default button would be triggered by Return in the dialog, so none
        // may have either flag.
        for (QPushButton *b : d.findChildren<QPushButton *>())
            QVERIFY2(!b->isDefault() && !b->autoDefault(), qPrintable(b->objectName()));
    }

    // A click on the entry that already has the focus picks it again, so the
    // wheel works after a release elsewhere in the dialog had stopped it.
    void clickOnFocusedEntryRearmsWheel()
    {
        setOutputs("1,2");
        gMac.speakerGroup = 4;
        DialogOutSettings d(nullptr);
        d.show();
        QApplication::setActiveWindow(&d);
        QVERIFY(QTest::qWaitForWindowActive(&d));
        QTest::mouseClick(d.entry(1), Qt::LeftButton);
        QVERIFY(d.entry(1)->hasFocus());
        const QPoint away(5, 600);
        // A release sent to the dialog away from the entry stops the wheel from editing, while the
        // entry keeps its focus.
        QMouseEvent release(QEvent::MouseButtonRelease, away, d.mapToGlobal(away), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&d, &release);
        QVERIFY(!d.entryActive());
        kit::wheelAt(&d, QPointF(5, 5), 120);
        QCOMPARE(delays(2), QStringLiteral("0,0"));

        // Clicking the already focused entry picks position 1 again, so the next wheel step writes
        // one sample to output 0.
        QTest::mouseClick(d.entry(1), Qt::LeftButton);
        QVERIFY(d.entryActive());
        QCOMPARE(d.selectedPosition(), 1);
        kit::wheelAt(&d, QPointF(5, 5), 120);
        QCOMPARE(delays(2), QStringLiteral("1,0"));
    }

    // A position no output carries switches nothing; a carried one flips the
    // first output of that type.
    void speakerClick_data()
    {
        QTest::addColumn<int>("host");
        QTest::addColumn<int>("pos");
        QTest::addColumn<QString>("on");
        QTest::newRow("settings, carried") << 1 << 6 << "1,0";
        QTest::newRow("settings, not carried") << 1 << 9 << "1,1";
        QTest::newRow("delay dialog, carried") << 2 << 6 << "1,0";
        QTest::newRow("delay dialog, not carried") << 2 << 9 << "1,1";
    }
    void speakerClick()
    {
        QFETCH(int, host);
        QFETCH(int, pos);
        QFETCH(QString, on);
        setOutputs("3,6");
        std::unique_ptr<QWidget> owner;
        SpeakerMap *map = nullptr;
        if (host == 1) {
            auto *d = new DialogOutSettings(nullptr);
            map = d->map();
            owner.reset(d);
        } else {
            auto *d = new DialogDelayI(nullptr); // before its first refresh all 29 show
            map = d->map();
            owner.reset(d);
        }
        // Position 6 is carried by output 1, whose first parameter byte goes from 1 to 0; position
        // 9 has no carrier and changes nothing. In both cases the current output stays 0.
        map->button(pos)->click();
        QCOMPARE(QStringLiteral("%1,%2")
                     .arg(gMac.workSet.output[0].param[0])
                     .arg(gMac.workSet.output[1].param[0]),
                 on);
        QCOMPARE(int(gMac.curOutCh), 0);
    }

    // An output row's volume is typed with Return only: a focus loss keeps
    // the typing and the arrow keys are the entry's own.
    void rowVolumeTypedWithReturn_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("volume");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("channelChanges");
        // Typing -10 with Return stores 500, ten units per dB below 600, and reformats the text
        // with a dB suffix; focus loss and the Down key store nothing and emit no channel change.
        QTest::newRow("Return stores") << "return" << 500 << "-10dB" << 1;
        QTest::newRow("focus loss keeps the typing") << "focus" << 600 << "-10" << 0;
        QTest::newRow("Down leaves the volume") << "down" << 600 << "0dB" << 0;
    }
    void rowVolumeTypedWithReturn()
    {
        QFETCH(QString, action);
        QFETCH(int, volume);
        QFETCH(QString, shown);
        QFETCH(int, channelChanges);
        gMac.workSet.output[3].setU16(OutParam::Volume, 600);
        UIOSCH row;
        row.setChannel(3);
        QSignalSpy spy(&row, &UIOSCH::send_Signals_Fun_ChannelChange);
        auto *le = row.findChild<QLineEdit *>("leVol");
        if (action == "return") {
            kit::typeReturn(le, "-10");
        } else if (action == "focus") {
            le->clear();
            QTest::keyClicks(le, "-10");
            kit::focusOut(le);
        } else {
            QTest::keyClick(le, Qt::Key_Down);
        }
        QCOMPARE(int(gMac.workSet.output[3].u16(OutParam::Volume)), volume);
        QCOMPARE(le->text(), shown);
        QCOMPARE(spy.count(), channelChanges);
    }

    void sliderShowsAndWrites_data()
    {
        QTest::addColumn<int>("samples");
        QTest::addColumn<QString>("texts");
        // The labels show ms, cm and inches for the same sample count: 48 samples is 1 ms, 35 cm
        // and 14 inches, and 960 is the 20 ms maximum.
        QTest::newRow("0") << 0 << "0.000 0 0";
        QTest::newRow("48") << 48 << "1.000 35 14";
        QTest::newRow("max") << 960 << "20.000 692 273";
    }
    void sliderShowsAndWrites()
    {
        QFETCH(int, samples);
        QFETCH(QString, texts);
        gMac.curOutCh = 2;
        gMac.workSet.output[2].setU16(OutParam::Delay, quint16(samples));
        UIOutDelay w(nullptr);
        auto text = [&w] {
            return w.findChild<QLabel *>("lbDelayMS")->text() + ' '
                + w.findChild<QLabel *>("lbDelayCM")->text() + ' '
                + w.findChild<QLabel *>("lbDelayInch")->text();
        };
        QCOMPARE(text(), texts);
        QSignalSpy spy(&w, &UIOutDelay::sendDataChange);
        QCOMPARE(spy.count(), 0); // a refresh writes nothing
        w.findChild<QSlider *>("vsDelay")->setValue(48);
        QCOMPARE(int(gMac.workSet.output[2].u16(OutParam::Delay)), 48);
        // The slider writes 48 samples to output 2; a signal is expected only when that changes
        // the stored delay.
        QCOMPARE(spy.count(), samples == 48 ? 0 : 1);
    }

    // Outputs 9 and 10 are strips like the others; a group highlight never
    // reaches past the outputs the device has.
    void delayDialogHighOutputs()
    {
        // Outputs 1 and 8 are put in the same delay group before the dialog refreshes; the
        // selectSpeakerType calls at the end check which output each choice makes current.
        gMac.outDelayGroup[1] = 2;
        gMac.outDelayGroup[8] = 2;
        DialogDelayI d(nullptr);
        d.updateUI();
        QSignalSpy ui(&d, &DialogDelayI::sendUIDelay_Signals_Fun_UpdateChannelUI);
        d.recDelayItem_Slots_Fun_UpdateChannelUI(9);
        QCOMPARE(int(gMac.curOutCh), 9);
        d.recDelayItem_Slots_Fun_UpdateChannelUI(8);
        // Each of the two slot calls re-emits the channel update once, so the spy counts 2.
        QCOMPARE(ui.count(), 2);
        d.updateUI();
        QCOMPARE(d.delayMsText(9), QStringLiteral("0.000"));
        gMac.workSet.output[0].setU16(OutParam::Delay, 60);
        // 60 samples at 48 per ms is 1.25 ms, read without another refresh after the model
        // changed.
        QCOMPARE(d.delayMsText(0), QStringLiteral("1.250"));
        d.selectSpeakerType(0);
        QCOMPARE(int(gMac.curOutCh), 8);
        d.selectSpeakerType(17);
        QCOMPARE(int(gMac.curOutCh), 0);
    }
};

QTEST_MAIN(TestSpeakerMap)
#include "tst_speakermap.moc"
