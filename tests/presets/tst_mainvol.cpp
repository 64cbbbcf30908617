// The main-volume panel and its source dialog: what a click, a drag or a
// choice stores in the working set and what the compare pass then sends.
#include "PanelTestKit.h"

#include "common/DialogShowMsg.h"
#include "device/edits/SpeakerTypes.h"
#include "device/edits/SystemRecordEdits.h"
#include "kit/Find.h"
#include "presets/DialogEffCall.h"
#include "presets/DialogEffSave.h"
#include "presets/InputSourceDialog.h"
#include "presets/UIMMainVol.h"

#include "gui/CaptionCheck.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSlider>
#include <QVBoxLayout>
#include <QtTest>

using namespace paneltest;

namespace {

// Copies the 8-byte main-volume record from the working set. A sent frame's data is compared with
// it whole; the tests read the level at byte 0 and the mute flag at MainVol::MuteFlg.
QByteArray volumeRecord()
{
    return withModel([](MacModel &m) {
        return QByteArray(reinterpret_cast<const char *>(m.workSet.mainVolumeRec), 8);
    });
}

// Gives each listed output a speaker type counting up from 27, one per output, and the given
// output volume. For example, {{2, 595}, {5, 600}} gives output 2 type 27 and volume 595, and
// output 5 type 28 and volume 600. The subwoofer tests rely on these types.
void setSubwoofers(std::initializer_list<std::pair<int, int>> outVolumes)
{
    withModel([&](MacModel &m) {
        int type = 27;
        for (auto [out, vol] : outVolumes) {
            m.workSet.speakerTypeRec1[out] = quint8(type++);
            m.workSet.output[out].setU16(OutParam::Volume, quint16(vol));
        }
    });
}

quint16 outVolume(int n)
{
    // Reads output n's volume parameter from the working set, not from the device image.
    return withModel([n](MacModel &m) { return m.workSet.output[n].u16(OutParam::Volume); });
}

} // namespace

class TestMainVol : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        freshModel();
        // Start from a known master volume with the sound on.
        setMasterVolume(30);
        // The compare pass with 0 makes the device image match, so the first changedFrames call
        // reports only the test's own edits.
        sendChangedData(0);
    }

    // In the window's start width, with a wide face at a larger size, the
    // captions and the name of the group playing (16 bytes at most) are whole.
    void captionsWhole_data()
    {
        // Each row sets the language and the name of the playing group, ending with 16 of the
        // widest letter.
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("name");
        QTest::newRow("Chinese") << 0 << QStringLiteral("前门高音左右延时");
        QTest::newRow("English") << 1 << QStringLiteral("Bass Night Drive");
        QTest::newRow("English, widest letters") << 1 << QStringLiteral("WWWWWWWWWWWWWWWW");
    }
    void captionsWhole()
    {
        QFETCH(int, language);
        QFETCH(QString, name);
        // The wide font holds for this scope only and is removed when the test leaves.
        WideFont wide;
        gMac.var.language = quint16(language);
        setGroupName(3, name);
        gMac.curGroup = 3;
        QWidget window;
        // The panel fills a 1260 x 42 window with no margins.
        window.setFixedSize(1260, 42);
        auto *panel = new UIMMainVol(&window);
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(panel);
        window.show();
        // processEvents lets the layout and the font change take effect before the captions are
        // measured.
        QApplication::processEvents();
        const QString cut = captionsCut(&window);
        // The globals are reset before the comparisons, because a failing QCOMPARE returns from
        // the slot and would skip any later reset.
        gMac.var.language = 0;
        gMac.curGroup = 0;
        QCOMPARE(cut, QString());
        QVERIFY(window.rect().contains(panel->geometry()));
    }

    void masterSliderWritesRecord5()
    {
        UIMMainVol panel;
        auto *slider = kit::child<QSlider>(&panel, "sbMainVol");
        auto *label = kit::child<QLabel>(&panel, "lbMainVol");
        // The slider's range ends at gMac.MainVolMax, and the label starts at 30 from init.
        QCOMPARE(slider->maximum(), int(gMac.MainVolMax));
        QCOMPARE(label->text(), QStringLiteral("30"));

        slider->setFocus();
        // One Right key steps the slider by one, 30 to 31. Both the stored level and the label
        // follow.
        QTest::keyClick(slider, Qt::Key_Right);
        QCOMPARE(masterVolume(), 31);
        QCOMPARE(label->text(), QStringLiteral("31"));
        const QVector<Frame> frames = changedFrames();
        // The compare pass then sends one system write to the MAIN_VOLUME_DATA channel carrying
        // the whole 8-byte record.
        QCOMPARE(frames.size(), 1);
        QCOMPARE(frames[0].frameType, int(FRAME_WRITE));
        QCOMPARE(frames[0].dataType, int(SYSTEM_TYPE));
        QCOMPARE(frames[0].channelId, int(MAIN_VOLUME_DATA));
        QCOMPARE(frames[0].data, volumeRecord());
        QCOMPARE(quint8(frames[0].data[0]), quint8(31));

        // Zero shows red; a move while muted unmutes in the same step.
        slider->setValue(0);
        // A level of 0 turns the label red.
        QVERIFY(label->styleSheet().contains(QLatin1String("#FF0000")));
        toggleMainMute();
        // After the toggle the flag is 0. Moving the slider to 5 sets it back to 1 and makes the
        // label green again.
        QCOMPARE(mainMuteFlag(), 0);
        slider->setValue(5);
        QCOMPARE(mainMuteFlag(), 1);
        QVERIFY(label->styleSheet().contains(QLatin1String("#8bc400")));
        const QVector<Frame> after = changedFrames();
        // One frame carries both changes: level 5 at byte 0 and flag 1 at MainVol::MuteFlg.
        QCOMPARE(after.size(), 1);
        QCOMPARE(quint8(after[0].data[0]), quint8(5));
        QCOMPARE(quint8(after[0].data[MainVol::MuteFlg]), quint8(1));
    }

    void muteButtonTogglesByte6()
    {
        UIMMainVol panel;
        auto *mute = kit::child<QPushButton>(&panel, "btnMainVol");
        // Each click flips the mute flag, 1 to 0 and then back to 1. Each flip gives exactly one
        // main-volume frame carrying the new flag.
        QTest::mouseClick(mute, Qt::LeftButton);
        QCOMPARE(mainMuteFlag(), 0);
        QVector<Frame> frames = changedFrames();
        QCOMPARE(frames.size(), 1);
        QCOMPARE(frames[0].channelId, int(MAIN_VOLUME_DATA));
        QCOMPARE(quint8(frames[0].data[MainVol::MuteFlg]), quint8(0));
        QTest::mouseClick(mute, Qt::LeftButton);
        QCOMPARE(mainMuteFlag(), 1);
        frames = changedFrames();
        QCOMPARE(frames.size(), 1);
        QCOMPARE(quint8(frames[0].data[MainVol::MuteFlg]), quint8(1));
    }

    void sourceComboWritesRecord2_data()
    {
        // Combo entry i stores source i + 1: 0 to 1, 1 to 2, 2 to 3.
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("source");
        QTest::newRow("high level") << 0 << 1;
        QTest::newRow("bluetooth") << 1 << 2;
        QTest::newRow("low level") << 2 << 3;
    }
    void sourceComboWritesRecord2()
    {
        QFETCH(int, index);
        QFETCH(int, source);
        // Starting from a different source makes sure the combo change really fires, including for
        // entry 0.
        setMainSource(index == 0 ? 2 : 1); // start elsewhere
        sendChangedData(0);
        UIMMainVol panel;
        QSignalSpy changed(&panel, &UIMMainVol::send_Signals_InputSourceChange);
        // The transfer flag is raised around the change to show that the source combo is not
        // blocked, unlike the controls in gateDuringTransferAndUpgrade.
        gMac.transferring = 1; // the source stays usable during a transfer
        kit::child<QComboBox>(&panel, "cbInputSource")->setCurrentIndex(index);
        gMac.transferring = 0;
        QCOMPARE(mainSource(), source);
        QCOMPARE(changed.count(), 1);
        const QVector<Frame> frames = changedFrames();
        QCOMPARE(frames.size(), 1);
        QCOMPARE(frames[0].channelId, int(MAIN_SOURCE_DATA));
        QCOMPARE(int(quint8(frames[0].data[0])), source);
    }

    void polledSourceMovesCombo_data()
    {
        // updateMainSourceUI moves the combo to entry source - 1 for sources 1 to 3, and emits the
        // change signal only when the entry actually moves. Sources with no entry (5 and 0) keep
        // entry 0 and emit nothing. In every row the stored source stays as polled.
        QTest::addColumn<int>("polled");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("emitted");
        QTest::newRow("bluetooth") << 2 << 1 << 1;
        QTest::newRow("low level") << 3 << 2 << 1;
        QTest::newRow("same entry") << 1 << 0 << 0;
        QTest::newRow("usb drive") << 5 << 0 << 0;
        QTest::newRow("optical") << 0 << 0 << 0;
    }
    void polledSourceMovesCombo()
    {
        QFETCH(int, polled);
        QFETCH(int, index);
        QFETCH(int, emitted);
        setMainSource(1);
        UIMMainVol panel;
        QSignalSpy changed(&panel, &UIMMainVol::send_Signals_InputSourceChange);
        setMainSource(polled);
        panel.updateMainSourceUI();
        QCOMPARE(kit::child<QComboBox>(&panel, "cbInputSource")->currentIndex(), index);
        QCOMPARE(changed.count(), emitted);
        QCOMPARE(mainSource(), polled);
    }

    void subwooferModeWritesEverySubwoofer()
    {
        // Outputs 2 and 5 get subwoofer volumes 595 and 600, and the compare pass with 0 makes the
        // image match.
        setSubwoofers({{2, 595}, {5, 600}});
        sendChangedData(0);
        UIMMainVol panel;
        QSignalSpy funs(&panel, &UIMMainVol::pageChosen);
        QSignalSpy subwoofer(&panel, &UIMMainVol::subwooferVolumeChanged);
        auto *title = kit::child<QPushButton>(&panel, "btnMainVolTitle");
        auto *slider = kit::child<QSlider>(&panel, "sbMainVol");
        auto *label = kit::child<QLabel>(&panel, "lbMainVol");

        // A title click switches to subwoofer mode. The level shown is the output volume divided
        // by ten, 595 to 59 here.
        QTest::mouseClick(title, Qt::LeftButton);
        QVERIFY(!panel.isMasterMode());
        QCOMPARE(title->text(), QStringLiteral("超低音"));
        QCOMPARE(label->text(), QStringLiteral("59"));
        QCOMPARE(slider->value(), 59);

        // Setting 60 writes 600 to every subwoofer output and leaves the master at 30. It emits
        // subwooferVolumeChanged once and no page signal.
        slider->setValue(60);
        QCOMPARE(outVolume(2), quint16(600));
        QCOMPARE(outVolume(5), quint16(600));
        QCOMPARE(masterVolume(), 30);
        QCOMPARE(subwoofer.count(), 1);
        QCOMPARE(funs.count(), 0);
        QVector<Frame> frames = changedFrames();
        QCOMPARE(frames.size(), 1); // output 2 only: output 5 already held 600
        QCOMPARE(frames[0].dataType, int(OUTPUT_TYPE));
        QCOMPARE(frames[0].channelId, 2);
        QCOMPARE(frames[0].dataId, 31); // first parameter block
        // 66 gives 660 on both outputs. Both now differ from the image, so two frames are sent, in
        // output order.
        slider->setValue(66);
        QCOMPARE(outVolume(2), quint16(660));
        frames = changedFrames();
        QCOMPARE(frames.size(), 2);
        QCOMPARE(frames[0].channelId, 2);
        QCOMPARE(frames[1].channelId, 5);

        // A refresh keeps showing the subwoofer level, so a nudge moves it by one.
        slider->setValue(50);
        // updateUI keeps the subwoofer level on the slider. A Right key then steps 50 to 51, which
        // writes 510 to both outputs and leaves the master alone.
        panel.updateUI();
        QCOMPARE(label->text(), QStringLiteral("50"));
        QCOMPARE(slider->value(), 50);
        slider->setFocus();
        QTest::keyClick(slider, Qt::Key_Right);
        QCOMPARE(outVolume(2), quint16(510));
        QCOMPARE(outVolume(5), quint16(510));
        QCOMPARE(masterVolume(), 30);

        // Back to the master volume.
        QTest::mouseClick(title, Qt::LeftButton);
        // A second title click returns to master mode, and the slider and label show the master
        // level 30 again.
        QVERIFY(panel.isMasterMode());
        QCOMPARE(title->text(), QStringLiteral("总音量"));
        QCOMPARE(slider->value(), 30);
        QCOMPARE(label->text(), QStringLiteral("30"));
    }

    void refreshWithoutSubwoofersEndsSubwooferMode()
    {
        setSubwoofers({{1, 400}});
        UIMMainVol panel;
        QTest::mouseClick(kit::child<QPushButton>(&panel, "btnMainVolTitle"), Qt::LeftButton);
        QVERIFY(!panel.isMasterMode());
        // Setting speaker type 0 leaves no subwoofer, so the next updateUI falls back to master
        // mode and shows the master level.
        setOutSpeakerType(1, 0);
        panel.updateUI();
        QVERIFY(panel.isMasterMode());
        QCOMPARE(kit::child<QLabel>(&panel, "lbMainVol")->text(), QStringLiteral("30"));
    }

    void noSubwooferStaysMaster()
    {
        UIMMainVol panel;
        auto *title = kit::child<QPushButton>(&panel, "btnMainVolTitle");
        // With no subwoofer output the title click stays in master mode, so the slider keeps
        // writing the master volume.
        QTest::mouseClick(title, Qt::LeftButton);
        QVERIFY(panel.isMasterMode());
        QCOMPARE(title->text(), QStringLiteral("总音量"));
        kit::child<QSlider>(&panel, "sbMainVol")->setValue(12);
        QCOMPARE(masterVolume(), 12);
    }

    void gateDuringTransferAndUpgrade_data()
    {
        // The same gate is checked for both flags: bulk transfer and firmware upgrade.
        QTest::addColumn<bool>("upgrade");
        QTest::newRow("bulk transfer") << false;
        QTest::newRow("firmware upgrade") << true;
    }
    void gateDuringTransferAndUpgrade()
    {
        QFETCH(bool, upgrade);
        setSubwoofers({{0, 300}});
        sendChangedData(0);
        UIMMainVol panel;
        QSignalSpy funs(&panel, &UIMMainVol::pageChosen);
        QSignalSpy subwoofer(&panel, &UIMMainVol::subwooferVolumeChanged);
        QSignalSpy connects(&panel, &UIMMainVol::send_Signals_Connect);
        QSignalSpy presses(&panel, &UIMMainVol::pagePressed);
        // Page::Eq checks btnFun_2, as the checks below show.
        panel.updateFunButtons(Page::Eq); // as the window does at start
        (upgrade ? gMac.iapMode : gMac.transferring) = 1;
        // The conditional picks which flag to raise by taking a reference to one of the two.
        const QByteArray before = volumeRecord();
        for (const char *b : {"btnFun_0", "btnFun_1", "btnFun_3", "btnMainVol", "btnMainVolTitle"})
            QTest::mouseClick(kit::child<QPushButton>(&panel, b), Qt::LeftButton);
        // The slider move is refused as well: the volume record, output 0's 300 and the send queue
        // all stay unchanged.
        kit::child<QSlider>(&panel, "sbMainVol")->setValue(50);
        QCOMPARE(funs.count(), 0);
        QCOMPARE(presses.count(), 0);
        // The refused clicks leave the page shown marked as chosen.
        for (const char *b : {"btnFun_0", "btnFun_1", "btnFun_2", "btnFun_3"})
            QCOMPARE(kit::child<QPushButton>(&panel, b)->isChecked(),
                     b == QLatin1String("btnFun_2"));
        QCOMPARE(subwoofer.count(), 0);
        QVERIFY(panel.isMasterMode());
        QCOMPARE(volumeRecord(), before);
        QCOMPARE(outVolume(0), quint16(300));
        QVERIFY(changedFrames().isEmpty());
        // Connect stays usable.
        QTest::mouseClick(kit::child<QPushButton>(&panel, "btnConnect"), Qt::LeftButton);
        // The connect button alone still emits while a flag is raised.
        QCOMPARE(connects.count(), 1);
        // With both flags cleared, btnFun_1 works again: it emits pageChosen with Page::Mixer and
        // becomes the only checked page button.
        gMac.iapMode = 0;
        gMac.transferring = 0;
        QTest::mouseClick(kit::child<QPushButton>(&panel, "btnFun_1"), Qt::LeftButton);
        QCOMPARE(funs.count(), 1);
        QCOMPARE(int(funs.at(0).at(0).value<Page>()), int(Page::Mixer));
        QCOMPARE(subwoofer.count(), 0);
        // Only the chosen page's button shows as chosen.
        for (const char *b : {"btnFun_0", "btnFun_1", "btnFun_2", "btnFun_3"})
            QCOMPARE(kit::child<QPushButton>(&panel, b)->isChecked(),
                     b == QLatin1String("btnFun_1"));
    }

    void groupLabelAndCaptions_data()
    {
        // Group 0 shows no name. An empty group shows its default caption, "预置3" or "Presest 3". A
        // stored name, even one of blanks only, is shown unchanged in either language.
        QTest::addColumn<int>("language");
        QTest::addColumn<int>("group");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("call");
        QTest::newRow("zh none") << 0 << 0 << QString() << QString() << QStringLiteral("调用");
        QTest::newRow("zh empty 3")
            << 0 << 3 << QString() << QStringLiteral("预置3") << QStringLiteral("调用");
        QTest::newRow("en empty 3")
            << 1 << 3 << QString() << QStringLiteral("Presest 3") << QStringLiteral("Call");
        QTest::newRow("en named") << 1 << 2 << QStringLiteral("街道") << QStringLiteral("街道")
                                  << QStringLiteral("Call");
        QTest::newRow("blanks") << 0 << 6 << QStringLiteral("  ") << QStringLiteral("  ")
                                << QStringLiteral("调用");
    }
    void groupLabelAndCaptions()
    {
        QFETCH(int, language);
        QFETCH(int, group);
        QFETCH(QString, name);
        QFETCH(QString, shown);
        QFETCH(QString, call);
        UIMMainVol panel;
        gMac.var.language = quint16(language);
        gMac.curGroup = group;
        // Group 0 has no stored name, so a name is written only for groups from 1 up.
        if (group)
            setGroupName(group, name);
        panel.updateUI();
        QCOMPARE(kit::child<QLabel>(&panel, "lbCurEFFName")->text(), shown);
        QCOMPARE(kit::child<QPushButton>(&panel, "btnEffectCall")->text(), call);
        QCOMPARE(kit::child<QPushButton>(&panel, "btnFun_3")->text(),
                 language ? QStringLiteral("DCR&&Limiter") : QStringLiteral("延时&&压限"));
        gMac.var.language = 0;
    }

    void presetButtonsNeedConnection()
    {
        UIMMainVol panel;
        // Without a connection, both preset buttons show the USB message and open neither dialog.
        QTest::mouseClick(kit::child<QPushButton>(&panel, "btnEffectCall"), Qt::LeftButton);
        QVERIFY(panel.messageDialog()->isVisible());
        QCOMPARE(panel.messageDialog()->iconPath(), QStringLiteral(":/images/usb_connect.png"));
        QVERIFY(!panel.recallDialog()->isVisible());
        QTest::mouseClick(kit::child<QPushButton>(&panel, "btnEffectSave"), Qt::LeftButton);
        QVERIFY(!panel.storeDialog()->isVisible());
        // Twenty ticks later the message is gone.
        for (int i = 0; i < 20; ++i)
            panel.timeoutSlot();
        QVERIFY(!panel.messageDialog()->isVisible());

        gMac.usbConnected = 1;
        QTest::mouseClick(kit::child<QPushButton>(&panel, "btnEffectCall"), Qt::LeftButton);
        // Once connected, the recall dialog opens. Opening the store dialog then hides it, so only
        // one of the two is shown at a time.
        QVERIFY(panel.recallDialog()->isVisible());
        QTest::mouseClick(kit::child<QPushButton>(&panel, "btnEffectSave"), Qt::LeftButton);
        QVERIFY(panel.storeDialog()->isVisible());
        QVERIFY(!panel.recallDialog()->isVisible());
        panel.storeDialog()->hide();
        gMac.usbConnected = 0;
    }

    void dialogChoicesRelayed()
    {
        UIMMainVol panel;
        QSignalSpy calls(&panel, &UIMMainVol::callEff);
        QSignalSpy saves(&panel, &UIMMainVol::saveEff);
        // Emitting the dialogs' signals directly shows that the panel forwards callGroup as
        // callEff and saveGroup as saveEff, with the same group number.
        emit panel.recallDialog()->callGroup(4);
        emit panel.storeDialog()->saveGroup(5);
        QCOMPARE(calls.count(), 1);
        QCOMPARE(calls.at(0).at(0).toInt(), 4);
        QCOMPARE(saves.at(0).at(0).toInt(), 5);
    }

    void sourceDialogRows_data()
    {
        // Dialog rows 1 to 5 store sources 1, 2, 3, 0 and 5, so row 4 stores 0.
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("source");
        QTest::newRow("high level") << 1 << 1;
        QTest::newRow("bluetooth") << 2 << 2;
        QTest::newRow("low level") << 3 << 3;
        QTest::newRow("optical") << 4 << 0;
        QTest::newRow("usb drive") << 5 << 5;
    }
    void sourceDialogRows()
    {
        QFETCH(int, row);
        QFETCH(int, source);
        // The test starts from a different source, so OK must really change the stored value.
        setMainSource(source == 1 ? 2 : 1);
        UIMMainVol panel;
        InputSourceDialog *dlg = panel.mainSourceDialog();
        QSignalSpy updated(dlg, &InputSourceDialog::updateSource);
        const QString radio = QStringLiteral("radioButton_%1").arg(row);
        QTest::mouseClick(dlg->findChild<QRadioButton *>(radio), Qt::LeftButton);
        QTest::mouseClick(dlg->findChild<QPushButton *>(QStringLiteral("BtnOK")), Qt::LeftButton);
        QCOMPARE(mainSource(), source);
        QCOMPARE(updated.count(), 1);
        // The combo follows the values it can show and keeps its entry otherwise.
        const int expected = (source >= 1 && source <= 3) ? source - 1 : (source == 1 ? 1 : 0);
        QCOMPARE(kit::child<QComboBox>(&panel, "cbInputSource")->currentIndex(), expected);
        // Opening it again selects the row of the stored source.
        dlg->updateUI();
        QVERIFY(dlg->findChild<QRadioButton *>(radio)->isChecked());
        QCOMPARE(dlg->pending(), source);
    }

    void sourceDialogCancelKeepsChoice()
    {
        setMainSource(1);
        InputSourceDialog dlg;
        QTest::mouseClick(dlg.findChild<QRadioButton *>(QStringLiteral("radioButton_2")),
                          Qt::LeftButton);
        // Cancel stores nothing, yet the choice of row 2 stays pending, so the later OK stores 2.
        QTest::mouseClick(dlg.findChild<QPushButton *>(QStringLiteral("BtnCannel")),
                          Qt::LeftButton);
        QCOMPARE(mainSource(), 1);
        QTest::mouseClick(dlg.findChild<QPushButton *>(QStringLiteral("BtnOK")), Qt::LeftButton);
        QCOMPARE(mainSource(), 2);
        // A source without a row leaves the radio buttons alone; OK writes it back.
        setMainSource(4);
        // Source 4 has no row, so row 2 stays checked. OK then stores 4 rather than the checked
        // row's 2, because updateUI took the stored source as the pending choice.
        dlg.updateUI();
        QVERIFY(dlg.findChild<QRadioButton *>(QStringLiteral("radioButton_2"))->isChecked());
        QTest::mouseClick(dlg.findChild<QPushButton *>(QStringLiteral("BtnOK")), Qt::LeftButton);
        QCOMPARE(mainSource(), 4);
    }
};

// QTEST_MAIN runs every private slot, with init before each; the .moc include is needed for the
// Q_OBJECT class defined in this file.
QTEST_MAIN(TestMainVol)
#include "tst_mainvol.moc"
