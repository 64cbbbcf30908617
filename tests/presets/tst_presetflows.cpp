// End to end through the real main window and the emulated amplifier: the
// panel's edits, recall / store / delete of preset groups, and the preset
// file commands of the File menu.
#include "HidEmu.h"
#include "MainWindowFixture.h"

#include "app/RateOfProgressQW.h"
#include "device/edits/SystemRecordEdits.h"
#include "device/link/CommandBuilders.h"
#include "device/link/FrameCodec.h"
#include "device/model/ChannelRecords.h"
#include "device/model/MacModel.h"
#include "device/model/ModelAccess.h"
#include "kit/Frames.h"
#include "kit/Input.h"
#include "presets/DialogEffCall.h"
#include "presets/DialogEffSave.h"
#include "presets/DialogInputStr.h"
#include "presets/PresetFile.h"
#include "presets/PresetFileCommands.h"
#include "presets/UIMMainVol.h"

#include <QComboBox>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QtTest>
#include <cstring>

namespace {

constexpr int kInputs = 10;
constexpr int kOutputs = 8;

// Reads the output's 16-bit little-endian volume from the emulator's memory, at OutParam::Volume
// past offset 248 of the 296-byte output record; for example, bytes 0x53 then 0x02 give 0x0253 =
// 595.
quint16 emuOutVolume(const EmuMemory &m, int group, int out)
{
    const uint8_t *p = m.output[group][out] + 248 + OutParam::Volume;
    return quint16(p[0] | (p[1] << 8));
}

// True once nothing waits in the send queue and no transfer is flagged; waits use it to know every
// frame an action queued has reached the emulator.
bool idle() { return sendQueueLength() == 0 && !gMac.transferring; }

// The amplifier's group `g` equals the working set's channels.
QString groupDiff(const EmuMemory &m, int g)
{
    // Runs under withModel so the working set cannot change mid-compare, and returns the name of
    // the first differing channel or an empty string. Inputs are first turned into their 136-byte
    // wire form by inputSlotToWire; outputs compare their stored 296 bytes directly.
    return withModel([&](MacModel &model) {
        for (int i = 0; i < kInputs; ++i) {
            quint8 wire[136];
            inputSlotToWire(model.workSet.input[i], wire);
            if (std::memcmp(wire, m.input[g][i], 136) != 0)
                return QStringLiteral("input %1").arg(i);
        }
        for (int k = 0; k < kOutputs; ++k)
            if (std::memcmp(model.workSet.output[k].bytes(), m.output[g][k], 296) != 0)
                return QStringLiteral("output %1").arg(k);
        return QString();
    });
}

// Builds a synthetic release at the middle of group g's button, shifted down 30 pixels, and sends
// it to the dialog rather than the button. The point is in the dialog's coordinates, and the
// global position is mapped from it.
void releaseOver(QWidget *dlg, int g, Qt::MouseButton button)
{
    auto *b = dlg->findChild<QPushButton *>(QStringLiteral("btnEFF_%1").arg(g));
    const QPoint p = b->pos() + QPoint(b->width() / 2, 30 + b->height() / 2);
    QMouseEvent e(QEvent::MouseButtonRelease, QPointF(p), QPointF(dlg->mapToGlobal(p)), button,
                  Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(dlg, &e);
}

// The plain JSON of a preset file without its upload time.
QJsonObject plainWithoutTime(const QString &path)
{
    QByteArray plain;
    // A failed load yields an empty object, which is why callers also check that the result is not
    // empty before trusting an equality.
    if (loadPresetFile(path, plain) != PresetLoad::Ok)
        return {};
    QJsonObject root = QJsonDocument::fromJson(plain).object();
    // toObject returns a copy, so the trimmed data_info must be inserted back into root for the
    // removal to take effect.
    QJsonObject info = root.value(QStringLiteral("data_info")).toObject();
    info.remove(QStringLiteral("data_upload_time"));
    root.insert(QStringLiteral("data_info"), info);
    return root;
}

} // namespace

// Each test builds and starts its own MainWindowFixture and waits for the first sync. Only tmp is
// shared: it holds the preset files the save and load tests write.
class TestPresetFlows : public QObject {
    Q_OBJECT

    QTemporaryDir tmp;

private slots:
    void panelEditsReachAmplifier()
    {
        MainWindowFixture fx;
        fx.start();
        QVERIFY(fx.waitForSync());
        auto *slider = fx.find<QSlider>(QStringLiteral("sbMainVol"));
        // Moving the slider writes system record 5; the wait expects byte 0 to equal the slider
        // value and the mute flag to read 1. The next click on the mute button clears it.
        slider->setValue(40);
        QVERIFY(fx.waitUntil([] {
            const EmuMemory m = hidemu::memory();
            return m.system[5][0] == 40 && m.system[5][MainVol::MuteFlg] == 1;
        }));
        fx.click(fx.find<QPushButton>(QStringLiteral("btnMainVol")));
        QVERIFY(fx.waitUntil([] { return hidemu::memory().system[5][MainVol::MuteFlg] == 0; }));
        // Combo index 2 is expected to arrive as source value 3 in system record 2, one above the
        // index.
        fx.find<QComboBox>(QStringLiteral("cbInputSource"))->setCurrentIndex(2);
        QVERIFY(fx.waitUntil([] { return hidemu::memory().system[2][0] == 3; }));
        // Each edit went out as a write of its whole record.
        // The amplifier's records and the working set's, taken together.
        QByteArray amp[2], work[2];
        // Both copies are read inside one withModel call so the working set cannot move between
        // the two reads.
        withModel([&](MacModel &model) {
            const EmuMemory m = hidemu::memory();
            amp[0] = QByteArray(reinterpret_cast<const char *>(m.system[5]), 8);
            amp[1] = QByteArray(reinterpret_cast<const char *>(m.system[2]), 8);
            work[0] = QByteArray(reinterpret_cast<const char *>(model.workSet.mainVolumeRec), 8);
            work[1] = QByteArray(reinterpret_cast<const char *>(model.workSet.mainSourceRec), 8);
        });
        QCOMPARE(amp[0], work[0]);
        QCOMPARE(amp[1], work[1]);
    }

    void subwooferModeWritesTheSubwoofers()
    {
        MainWindowFixture fx;
        fx.start();
        QVERIFY(fx.waitForSync());
        // Speaker types and volumes for outputs 1 and 4 are edited in the working set directly,
        // with no panel involved. The wait proves such edits are sent on their own.
        withModel([](MacModel &m) {
            m.workSet.speakerTypeRec1[1] = 27;
            m.workSet.speakerTypeRec1[4] = 31;
            m.workSet.output[1].setU16(OutParam::Volume, 595);
            m.workSet.output[4].setU16(OutParam::Volume, 600);
        });
        QVERIFY(fx.waitUntil([] {
            const EmuMemory m = hidemu::memory();
            return m.system[6][4] == 31 && emuOutVolume(m, 0, 1) == 595;
        }));
        // Kept so the end of the test can show that subwoofer edits never touch the master volume
        // in system record 5.
        const int master = masterVolume();
        auto *title = fx.find<QPushButton>(QStringLiteral("btnMainVolTitle"));
        auto *slider = fx.find<QSlider>(QStringLiteral("sbMainVol"));
        auto *label = fx.find<QLabel>(QStringLiteral("lbMainVol"));
        fx.click(title);
        // Clicking the title switches the panel to the subwoofers: raw 595 shows as 59, the tenth
        // dropped.
        QCOMPARE(label->text(), QStringLiteral("59"));
        QCOMPARE(slider->value(), 59);
        // One slider value is written to both subwoofer outputs: 60 becomes 600 on outputs 1 and
        // 4.
        slider->setValue(60);
        QVERIFY(fx.waitUntil([] {
            const EmuMemory m = hidemu::memory();
            return emuOutVolume(m, 0, 1) == 600 && emuOutVolume(m, 0, 4) == 600;
        }));
        // A refresh of the whole window keeps the subwoofer level in view.
        fx.window()->refreshAll();
        QCOMPARE(label->text(), QStringLiteral("60"));
        QCOMPARE(slider->value(), 60);
        slider->setFocus();
        // One right-arrow step moves the slider to 61, written as 610 to both subwoofers.
        QTest::keyClick(slider, Qt::Key_Right);
        QVERIFY(fx.waitUntil([] {
            const EmuMemory m = hidemu::memory();
            return emuOutVolume(m, 0, 1) == 610 && emuOutVolume(m, 0, 4) == 610;
        }));
        QCOMPARE(masterVolume(), master);
        QCOMPARE(int(hidemu::memory().system[5][0]), master);
    }

    void panelGatedDuringTransfer()
    {
        MainWindowFixture fx;
        fx.start();
        QVERIFY(fx.waitForSync());
        const int master = masterVolume();
        const int funId = fx.window()->currentFunId();
        // With a transfer flagged, the volume, mute and function controls must do nothing, while
        // the source combo still writes. The new volume is chosen to differ from the current one,
        // so an accepted edit would show.
        gMac.transferring = 1;
        fx.find<QSlider>(QStringLiteral("sbMainVol"))->setValue(master == 5 ? 6 : 5);
        fx.click(fx.find<QPushButton>(QStringLiteral("btnMainVol")));
        fx.click(fx.find<QPushButton>(QStringLiteral("btnFun_0")));
        fx.find<QComboBox>(QStringLiteral("cbInputSource"))->setCurrentIndex(1);
        // Waiting for the source write gives the other edits time to reach the emulator had any
        // been sent.
        QVERIFY(fx.waitUntil([] { return hidemu::memory().system[2][0] == 2; }));
        gMac.transferring = 0;
        QCOMPARE(masterVolume(), master);
        QCOMPARE(int(hidemu::memory().system[5][0]), master);
        QCOMPARE(fx.window()->currentFunId(), funId);
    }

    void recallGroup3()
    {
        MainWindowFixture fx;
        fx.start();
        QVERIFY(fx.waitForSync());
        fx.click(fx.find<QPushButton>(QStringLiteral("btnEffectCall")));
        auto *dlg = fx.find<DialogEffCall>(QString());
        QVERIFY(dlg && dlg->isVisible());
        // The emulator names group 3 "Emu 1/3", so this caption shows the dialog read the group
        // names.
        QCOMPARE(dlg->findChild<QPushButton *>(QStringLiteral("btnEFF_3"))->text(),
                 QStringLiteral("Emu 1/3"));
        const size_t before = hidemu::frames().size();
        fx.click(dlg->findChild<QPushButton *>(QStringLiteral("btnEFF_3")));
        // A short list may be over before the panel would show; either way it ends hidden.
        auto *progress = fx.window()->findChild<RateOfProgressQW *>();
        QVERIFY(progress);
        // The sync and an empty queue come first, so the progress panel is only checked once the
        // read list has finished.
        QVERIFY(fx.waitUntil([] { return gMac.syncDone == 1 && idle(); }));
        QVERIFY(fx.waitUntil([&] { return !progress->isVisible(); }));
        // The frames recorded since the click, as selected by kit::isLedFrame: 20 in all. The
        // first and last are on MAIN_VOLUME_DATA, and the 18 in between are reads of user 3.
        const std::vector<EmuFrame> frames = kit::framesSince(before, kit::isLedFrame);
        QCOMPARE(frames.size(), size_t(20));
        QCOMPARE(int(frames.front().channelId), int(MAIN_VOLUME_DATA));
        QCOMPARE(int(frames.back().channelId), int(MAIN_VOLUME_DATA));
        for (int i = 1; i < 19; ++i) {
            QCOMPARE(int(frames[i].frameType), int(FRAME_READ));
            QCOMPARE(int(frames[i].userId), 3);
        }
        QCOMPARE(gMac.curGroup, 3);
        // The panel refreshes when the end of the list reaches the window.
        auto *name = fx.find<QLabel>(QStringLiteral("lbCurEFFName"));
        QVERIFY(fx.waitUntil([&] { return name->text() == QStringLiteral("Emu 1/3"); }));
        // Recall must leave the working set's inputs and outputs byte-equal to group 3 in the
        // amplifier.
        QCOMPARE(groupDiff(hidemu::memory(), 3), QString());
    }

    void storeGroup4UnderChineseName()
    {
        MainWindowFixture fx;
        fx.start();
        QVERIFY(fx.waitForSync());
        fx.click(fx.find<QPushButton>(QStringLiteral("btnEffectSave")));
        auto *dlg = fx.find<DialogEffSave>(QString());
        QVERIFY(dlg && dlg->isVisible());
        // Clicking a slot opens the name entry prefilled with the group's current name instead of
        // storing at once.
        fx.click(dlg->findChild<QPushButton *>(QStringLiteral("btnEFF_4")));
        auto *entry = dlg->nameEntry();
        QVERIFY(entry->isVisible());
        QCOMPARE(entry->text(), QStringLiteral("Emu 1/4"));
        auto *le = entry->findChild<QLineEdit *>(QStringLiteral("leStr"));
        le->clear();
        // Taken after the entry is cleared, so only frames caused by the commit with Return are
        // counted.
        const size_t before = hidemu::frames().size();
        kit::typeText(le, QStringLiteral("夜间"));
        QTest::keyClick(le, Qt::Key_Return);
        QVERIFY(fx.waitUntil(idle));
        const std::vector<EmuFrame> frames = kit::framesSince(before, kit::isLedFrame);
        // A store is 19 frames, every one a write addressed to user 4.
        QCOMPARE(frames.size(), size_t(19));
        for (const EmuFrame &f : frames) {
            QCOMPARE(int(f.frameType), int(FRAME_WRITE));
            QCOMPARE(int(f.userId), 4);
        }
        const EmuMemory m = hidemu::memory();
        const QByteArray name(reinterpret_cast<const char *>(m.groupName[4]), 16);
        // The name field is 16 bytes: the four encoded bytes of the typed name, then zero padding.
        QCOMPARE(name, QByteArray::fromHex("d2b9bce4") + QByteArray(12, '\0'));
        QCOMPARE(groupDiff(m, 4), QString());
        QCOMPARE(dlg->findChild<QPushButton *>(QStringLiteral("btnEFF_4"))->text(),
                 QStringLiteral("夜间"));
    }

    void deleteAsksThenClearsTheName()
    {
        MainWindowFixture fx;
        fx.start();
        QVERIFY(fx.waitForSync());
        fx.click(fx.find<QPushButton>(QStringLiteral("btnEffectCall")));
        auto *dlg = fx.find<DialogEffCall>(QString());
        // answerNext queues a handler for the next modal dialog: Cancel for group 2, then OK for
        // group 5. Each right-button release over a slot asks before deleting.
        fx.answerNext([](QDialog *d) {
            MainWindowFixture::click(d->findChild<QPushButton *>(QStringLiteral("btnCancel")));
        });
        releaseOver(dlg, 2, Qt::RightButton);
        fx.answerNext([](QDialog *d) {
            MainWindowFixture::click(d->findChild<QPushButton *>(QStringLiteral("btnOK")));
        });
        releaseOver(dlg, 5, Qt::RightButton);
        // Both releases raised the question, and the fixture recorded each modal's text.
        QCOMPARE(fx.modals.size(), 2);
        QCOMPARE(fx.modals[0].text, QStringLiteral("是否删除此组场景！"));
        QVERIFY(fx.waitUntil([] { return hidemu::memory().groupName[5][0] == 0; }));
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(hidemu::memory().groupName[5]), 16),
                 QByteArray(16, '\0'));
        // Cancel left group 2's name in place; OK zeroed all 16 bytes of group 5's name. The
        // caption then falls back to the dialog's default label for slot 5.
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(hidemu::memory().groupName[2])),
                 QByteArray("Emu 1/2"));
        QCOMPARE(dlg->findChild<QPushButton *>(QStringLiteral("btnEFF_5"))->text(),
                 QStringLiteral("预置5"));
    }

    void oneGroupSaveThenLoad()
    {
        MainWindowFixture fx;
        fx.start();
        QVERIFY(fx.waitForSync());
        const QString file = tmp.filePath(QStringLiteral("car.zves"));
        const EmuMemory atSave = hidemu::memory();
        // answerFile supplies the path to the next file dialog, so the menu command runs without a
        // person choosing a file.
        fx.answerFile(file);
        fx.window()->recUITitleBar_Signals_MenuOpt(MenuCommand::SaveLocalScene);
        QCOMPARE(fx.messageText(), QStringLiteral("保存成功！"));
        QVERIFY(QFile::exists(file));

        // Another sound reaches the amplifier, then the file brings the first back.
        withModel([](MacModel &m) {
            m.workSet.output[2].setU16(OutParam::Volume, 123);
            m.workSet.output[2].band[4].gain = 700;
        });
        QVERIFY(fx.waitUntil([] { return emuOutVolume(hidemu::memory(), 0, 2) == 123; }));
        fx.answerFile(file);
        fx.window()->recUITitleBar_Signals_MenuOpt(MenuCommand::LoadLocalScene);
        QCOMPARE(fx.messageText(), QStringLiteral("加载成功！"));
        QVERIFY(fx.waitUntil(idle));
        const EmuMemory m = hidemu::memory();
        // After the load, every input and output record of group 0 matches the snapshot taken
        // before saving, so the band gain came back too.
        for (int k = 0; k < kOutputs; ++k)
            QCOMPARE(std::memcmp(m.output[0][k], atSave.output[0][k], 296), 0);
        for (int i = 0; i < kInputs; ++i)
            QCOMPARE(std::memcmp(m.input[0][i], atSave.input[0][i], 136), 0);
        // Saved again, the file is the same but for its time stamp.
        const QString again = tmp.filePath(QStringLiteral("car2.zves"));
        fx.answerFile(again);
        fx.window()->recUITitleBar_Signals_MenuOpt(MenuCommand::SaveLocalScene);
        QCOMPARE(plainWithoutTime(again), plainWithoutTime(file));
        // Guards the comparison above: two files that failed to load would both give empty objects
        // and compare equal.
        QVERIFY(!plainWithoutTime(file).isEmpty());
    }

    void wholeDeviceSaveThenLoad()
    {
        MainWindowFixture fx;
        fx.start();
        QVERIFY(fx.waitForSync());
        const QString file = tmp.filePath(QStringLiteral("all.zvea"));
        const EmuMemory atSave = hidemu::memory();
        fx.answerFile(file);
        fx.window()->recUITitleBar_Signals_MenuOpt(MenuCommand::SaveWholeScene);
        // The whole-device save first reads every group from the amplifier, so the save message
        // can take far longer than the default wait.
        QVERIFY(
            fx.waitUntil([&] { return fx.messageText() == QStringLiteral("保存成功！"); }, 20000));
        QVERIFY(QFile::exists(file));
        // The file is written as the last record arrives, a moment before the
        // read list ends; file commands are refused until then.
        QVERIFY(fx.waitUntil([] { return !gMac.transferring; }, 10000));

        // Every stored group changes on the amplifier; loading the file restores them.
        hidemu::editMemory([](EmuMemory &m) {
            EmuMemory other;
            other.fill(9);
            for (int g = 1; g <= 6; ++g) {
                std::memcpy(m.input[g], other.input[g], sizeof m.input[g]);
                std::memcpy(m.output[g], other.output[g], sizeof m.output[g]);
                std::memcpy(m.groupName[g], other.groupName[g], 16);
            }
        });
        fx.answerFile(file);
        fx.window()->recUITitleBar_Signals_MenuOpt(MenuCommand::LoadWholeScene);
        // Either the progress panel is up, or the list already drained before this check.
        QVERIFY(fx.window()->findChild<RateOfProgressQW *>()->isVisible()
                || sendQueueLength() == 0);
        QVERIFY(
            fx.waitUntil([] { return sendQueueLength() == 0 && gMac.frameQueued == 0; }, 30000));
        const EmuMemory m = hidemu::memory();
        for (int g = 1; g <= 6; ++g) {
            // A nonzero saved name means the comparison below proves a restore rather than two
            // empty names matching.
            QVERIFY2(atSave.groupName[g][0] != 0, qPrintable(QString::number(g)));
            QVERIFY2(std::memcmp(m.groupName[g], atSave.groupName[g], 16) == 0,
                     qPrintable(QString::number(g)));
        }
        for (int g = 0; g <= 6; ++g) {
            for (int i = 0; i < kInputs; ++i)
                QVERIFY2(std::memcmp(m.input[g][i], atSave.input[g][i], 136) == 0,
                         qPrintable(QString::number(g)));
            for (int k = 0; k < kOutputs; ++k)
                QVERIFY2(std::memcmp(m.output[g][k], atSave.output[g][k], 296) == 0,
                         qPrintable(QString::number(g)));
        }
        // The plain copy sits in the working folder, for its owner only.
        const QString copy = PresetFileCommands::plainCopyName(true);
        QVERIFY(QFile::exists(copy));
        // The plain copy must not be readable by group or others.
        QVERIFY(!(QFile::permissions(copy) & (QFileDevice::ReadOther | QFileDevice::ReadGroup)));
    }

    void fileCommandsWaitForTransfer()
    {
        MainWindowFixture fx;
        fx.start();
        QVERIFY(fx.waitForSync());
        // With a transfer flagged, each of the four file commands is issued with a path ready.
        // None may leave a file behind, and no prepared answer may remain pending.
        gMac.transferring = 1;
        const QString file = tmp.filePath(QStringLiteral("during.zves"));
        for (MenuCommand code : {MenuCommand::LoadLocalScene, MenuCommand::SaveLocalScene,
                                 MenuCommand::LoadWholeScene, MenuCommand::SaveWholeScene}) {
            fx.answerFile(file);
            fx.window()->recUITitleBar_Signals_MenuOpt(code);
        }
        gMac.transferring = 0;
        QCOMPARE(fx.pendingAnswers() + 0, 0);
        QVERIFY(!QFile::exists(file));
    }
};

// QTEST_MAIN creates a full QApplication, which the main window and its dialogs need.
QTEST_MAIN(TestPresetFlows)
#include "tst_presetflows.moc"
