// The earlier vertical function bar and its auxiliary-source dialog.
#include "MainWindowFixture.h"
#include "common/DialogACK.h"
#include "common/DialogRunner.h"
#include "device/edits/SystemRecordEdits.h"
#include "device/model/MacModel.h"
#include "device/model/ModelAccess.h"
#include "output/DialogOutLink.h"
#include "presets/DialogEffCall.h"
#include "HidEmu.h"
#include "unshown/AssistSourceDialog.h"
#include "unshown/UITopFun.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSlider>
#include <QtTest>
#include <cstring>

namespace {

// Speaker types of the first outputs: a left/right pair, one unpaired type, or none.
void setSpeakers(const QString &kind)
{
    // Every edit goes through withModel. All eight entries are zeroed first, so each kind starts
    // from the same blank record. Any kind other than "pair" or "single" leaves them all zero, and
    // the "none" rows rely on that.
    withModel([&](MacModel &m) {
        memset(m.workSet.speakerTypeRec1, 0, 8);
        if (kind == QLatin1String("pair")) {
            // Entries 0 and 1 are the two nonzero neighbours. linkAndLock pairs them through
            // partner i ^ 1, which maps 0 to 1, so this is the one layout where the link dialog is
            // expected.
            m.workSet.speakerTypeRec1[0] = 1;
            m.workSet.speakerTypeRec1[1] = 6;
        } else if (kind == QLatin1String("single")) {
            // Only entry 0 is set here, so output 0 has no typed partner. The "single" link row
            // expects a refusal question and no link dialog.
            m.workSet.speakerTypeRec1[0] = 21;
        }
    });
}

// The question text is taken from the first word-wrapped label under the dialog. A dialog without
// one yields an empty string. That empty string still joins into the recorded questions, but it
// adds nothing to the joined text.
QString messageOf(QDialog *d)
{
    for (QLabel *l : d->findChildren<QLabel *>()) {
        if (l->wordWrap())
            return l->text();
    }
    return QString();
}

} // namespace

class TestTopFunBar : public QObject {
    Q_OBJECT

private slots:
    // The model is reset before each row. Language 0 is the one whose texts the rows compare
    // against, and later tests change it.
    void init()
    {
        MainWindowFixture::resetModel();
        gMac.var.language = 0;
    }
    // The answer hook captures linkAndLock's locals by reference, so it is cleared after each
    // test. Otherwise a dialog shown later would call into a finished frame.
    void cleanup() { DialogRunner::setAnswer({}); }

    // link and lock are the flags at the start, and linkAfter and lockAfter are the flags expected
    // after the press. asked holds every question shown, joined by '|', and is empty when none was
    // shown. From the rows: a confirmed link also leaves the configuration locked, and a confirmed
    // unlock also drops the link. An answer of -1 marks rows where no question and no link dialog
    // are expected, so the value is never used.
    void linkAndLock_data()
    {
        QTest::addColumn<int>("link");
        QTest::addColumn<int>("lock");
        QTest::addColumn<QString>("speakers");
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("answer"); // yes/no answer, or link dialog OK (1) / Cancel (0)
        QTest::addColumn<QString>("asked");
        QTest::addColumn<int>("linkAfter");
        QTest::addColumn<int>("lockAfter");
        QTest::newRow("link pair confirm") << 0 << 0 << "pair"
                                           << "link" << 1 << "" << 1 << 1;
        QTest::newRow("link pair cancel") << 0 << 0 << "pair"
                                          << "link" << 0 << "" << 0 << 0;
        QTest::newRow("link locked pair confirm") << 0 << 1 << "pair"
                                                  << "link" << 1 << "" << 1 << 1;
        // The refusal comes through the question hook, not the link dialog, and both flags stay as
        // they were.
        QTest::newRow("link no pair refused") << 0 << 0 << "single"
                                              << "link" << 1 << "没有左右通道可以联调！" << 0 << 0;
        // Pressing link while already linked unlinks without asking, whether or not the lock was
        // set. Afterwards the partners are cleared.
        QTest::newRow("unlink at once") << 1 << 1 << "pair"
                                        << "link" << -1 << "" << 0 << 0;
        QTest::newRow("unlink set elsewhere") << 1 << 0 << "pair"
                                              << "link" << -1 << "" << 0 << 0;
        QTest::newRow("lock empty refused")
            << 0 << 0 << "none"
            << "lock" << 1 << "所有输出配置为空，输出配置不能锁定。" << 0 << 0;
        QTest::newRow("lock confirm") << 0 << 0 << "single"
                                      << "lock" << 1 << "确定锁定输出配置吗?" << 0 << 1;
        QTest::newRow("lock decline") << 0 << 0 << "single"
                                      << "lock" << 0 << "确定锁定输出配置吗?" << 0 << 0;
        QTest::newRow("unlock confirm") << 0 << 1 << "single"
                                        << "lock" << 1 << "确定解锁输出配置吗?" << 0 << 0;
        QTest::newRow("unlock linked confirm") << 1 << 1 << "pair"
                                               << "lock" << 1 << "确定解锁输出配置吗?" << 0 << 0;
        // Declining the unlock keeps both the lock and the link. That is why this row ends with 1
        // and 1.
        QTest::newRow("unlock linked decline") << 1 << 1 << "pair"
                                               << "lock" << 0 << "确定解锁输出配置吗?" << 1 << 1;
        QTest::newRow("lock with link set elsewhere")
            << 1 << 0 << "pair"
            << "lock" << 1 << "确定锁定输出配置吗?" << 1 << 1;
    }
    void linkAndLock()
    {
        QFETCH(int, link);
        QFETCH(int, lock);
        QFETCH(QString, speakers);
        QFETCH(QString, button);
        QFETCH(int, answer);
        QFETCH(QString, asked);
        QFETCH(int, linkAfter);
        QFETCH(int, lockAfter);
        setSpeakers(speakers);
        gMac.outLinkOn = quint8(link);
        gMac.outConfigLocked = quint8(lock);
        // Each output is paired with its neighbour, 0 with 1, 2 with 3 and so on up to 6 with 7.
        // This gives the unlink rows nonzero partners to clear.
        for (int i = 0; i < 8; ++i)
            gMac.linkArr[i].partner = quint32(i ^ 1);
        QStringList questions;
        // The hook records each dialog's message and returns the row's answer. It is set before
        // the bar exists, so questions asked during the click are caught.
        DialogRunner::setAnswer([&](QDialog *d) {
            questions << messageOf(d);
            return answer;
        });
        // The bar is built only after the model and flags are set, so its construction and its
        // button texts see them.
        UITopFun bar(nullptr);
        QSignalSpy refresh(&bar, SIGNAL(sendSignalsUpdateChByUITopFun()));
        QTest::mouseClick(
            bar.findChild<QPushButton *>(button == QLatin1String("link") ? "btnLink" : "btnLock"),
            Qt::LeftButton);
        // The link dialog is always a child of the bar, so the lookup never fails. Only its
        // visibility depends on the row. For example, "link no pair refused" has speakers
        // "single", so dialogExpected is false.
        auto *linkDialog = bar.findChild<DialogOutLink *>();
        const bool dialogExpected =
            link == 0 && button == QLatin1String("link") && speakers == QLatin1String("pair");
        QCOMPARE(linkDialog->isVisible(), dialogExpected);
        if (dialogExpected)
            QTest::mouseClick(linkDialog->findChild<QPushButton *>(answer ? "btnOK" : "btnCancel"),
                              Qt::LeftButton);
        QCOMPARE(questions.join(QLatin1Char('|')), asked);
        QCOMPARE(int(gMac.outLinkOn), linkAfter);
        QCOMPARE(int(gMac.outConfigLocked), lockAfter);
        // The lock button's caption follows the lock flag at the end of the press.
        QCOMPARE(bar.findChild<QPushButton *>("btnLock")->text(),
                 lockAfter ? QStringLiteral("解锁") : QStringLiteral("锁定"));
        // Dropping the link resets all eight partners to 0, replacing the i ^ 1 pairs set above.
        if (link && !linkAfter) {
            for (int i = 0; i < 8; ++i)
                QCOMPARE(int(gMac.linkArr[i].partner), 0);
        }
        // The refresh signal fires exactly when a flag changed. "lock decline" leaves 0 and 0, so
        // no signal is sent. "lock confirm" moves lock from 0 to 1, so one is sent.
        QCOMPARE(refresh.isEmpty(), linkAfter == link && lockAfter == lock);
    }

    void linkDialogKeepsDirection()
    {
        // Direction 1 is set before either bar exists. The first bar's construction must not reset
        // it, because the second bar's link dialog reads it and must show rbR checked.
        gMac.linkDirection = 1;
        UITopFun first(nullptr);
        UITopFun second(nullptr);
        QCOMPARE(int(gMac.linkDirection), 1);
        QVERIFY(second.findChild<DialogOutLink *>()->findChild<QRadioButton *>("rbR")->isChecked());
    }

    void ownsItsDialogsAndTheirRefreshWritesNothing()
    {
        // Bytes 16 to 31 of each of the 16 output records get a nonzero fill. This gives the
        // dialogs' refresh something to overwrite, and the byte-for-byte snapshot would then
        // differ.
        withModel([](MacModel &m) {
            for (int ch = 0; ch < 16; ++ch)
                std::memset(m.workSet.output[ch].param + 16, 160, 16);
        });
        const QByteArray before(reinterpret_cast<const char *>(gMac.workSet.output),
                                sizeof gMac.workSet.output);
        UITopFun bar(nullptr);
        bar.updateUI();
        for (const char *name :
             {"InputSourceDialog", "AssistSourceDialog", "DialogEffCall", "DialogEffSave",
              "DialogMixCh", "DialogACK", "DialogOutSpeakType", "DialogOutLink"}) {
            int found = 0;
            // Only direct children are counted, and classes are matched by exact name. found == 1
            // fails both when a dialog is missing and when one was created twice.
            for (QDialog *d : bar.findChildren<QDialog *>(QString(), Qt::FindDirectChildrenOnly))
                found += QLatin1String(d->metaObject()->className()) == QLatin1String(name);
            QVERIFY2(found == 1, name);
        }
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(gMac.workSet.output),
                            sizeof gMac.workSet.output),
                 before);
    }

    // A flag of 0 means muted, as the row names say. volume is the level when the bar is built,
    // and elsewhere is written straight into the record before the refresh.
    void refreshNeverUnmutes_data()
    {
        QTest::addColumn<int>("flag");
        QTest::addColumn<int>("volume");
        QTest::addColumn<int>("elsewhere");
        QTest::newRow("muted, volume changed elsewhere") << 0 << 20 << 30;
        QTest::newRow("muted, unchanged") << 0 << 20 << 20;
        QTest::newRow("muted at construction") << 0 << 45 << 45;
        QTest::newRow("sound on") << 1 << 20 << 30;
    }
    void refreshNeverUnmutes()
    {
        QFETCH(int, flag);
        QFETCH(int, volume);
        QFETCH(int, elsewhere);
        // Volume and flag go in before construction. The first check then shows that building the
        // bar does not change the flag.
        setMasterVolume(volume);
        gMac.workSet.mainVolumeRec[MainVol::MuteFlg] = quint8(flag);
        UITopFun bar(nullptr);
        QCOMPARE(mainMuteFlag(), flag);
        // Only the low byte is written, behind the bar's back. updateUI must pick it up for the
        // label and slider without touching the flag. For example, row one shows "30" on the label
        // and 30 on the slider while the flag stays 0.
        gMac.workSet.mainVolumeRec[MainVol::VolumeLo] = quint8(elsewhere);
        bar.updateUI();
        QCOMPARE(mainMuteFlag(), flag);
        QCOMPARE(masterVolume(), elsewhere);
        QCOMPARE(bar.findChild<QLabel *>("lbMainVol")->text(), QString::number(elsewhere));
        QCOMPARE(bar.findChild<QSlider *>("hsMainVol")->value(), elsewhere);
    }

    // The rows give the mapping in both directions. Sources 1 to 4 show as radioButton_1 to
    // radioButton_4, source 255 shows as radioButton_5, and source 0 shows no radio. Attenuations
    // 0, 30, 50, 80 and 100 show as combo indexes 0 to 4 in that order.
    void auxSourceMapping_data()
    {
        QTest::addColumn<int>("storedSource");
        QTest::addColumn<int>("storedAtt");
        QTest::addColumn<int>("shownRadio"); // 1..5, 0 none
        QTest::addColumn<int>("shownCombo"); // -1 none
        QTest::addColumn<int>("pickRadio");  // 0 untouched
        QTest::addColumn<int>("pickCombo");  // -1 untouched
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("source");
        QTest::addColumn<int>("att");
        QTest::newRow("defaults kept") << 0 << 0 << 0 << 0 << 0 << -1 << true << 0 << 0;
        QTest::newRow("player 100") << 4 << 100 << 4 << 4 << 0 << -1 << true << 4 << 100;
        QTest::newRow("off 30") << 255 << 30 << 5 << 1 << 0 << -1 << true << 255 << 30;
        QTest::newRow("high 50") << 1 << 50 << 1 << 2 << 0 << -1 << true << 1 << 50;
        QTest::newRow("bluetooth 80") << 2 << 80 << 2 << 3 << 0 << -1 << true << 2 << 80;
        QTest::newRow("low level 0") << 3 << 0 << 3 << 0 << 0 << -1 << true << 3 << 0;
        // A source and an attenuation outside the mapping show no radio and combo index -1. OK
        // then stores them back unchanged.
        QTest::newRow("unknown 7 and 40 kept") << 7 << 40 << 0 << -1 << 0 << -1 << true << 7 << 40;
        // Picking index 2 replaces the unmapped 40 with 50. The source, shown on radioButton_1, is
        // kept.
        QTest::newRow("40 then 50 picked") << 1 << 40 << 1 << -1 << 0 << 2 << true << 1 << 50;
        // Picking radioButton_5 stores 255, the same value that selects it when loaded.
        QTest::newRow("pick off") << 1 << 0 << 1 << 0 << 5 << -1 << true << 255 << 0;
        QTest::newRow("pick bluetooth 80") << 0 << 0 << 0 << 0 << 2 << 3 << true << 2 << 80;
        // Cancel discards both picks. The stored 4 and 100 remain, and updateSource is not
        // emitted.
        QTest::newRow("cancel keeps") << 4 << 100 << 4 << 4 << 1 << 1 << false << 4 << 100;
    }
    void auxSourceMapping()
    {
        QFETCH(int, storedSource);
        QFETCH(int, storedAtt);
        QFETCH(int, shownRadio);
        QFETCH(int, shownCombo);
        QFETCH(int, pickRadio);
        QFETCH(int, pickCombo);
        QFETCH(bool, ok);
        QFETCH(int, source);
        QFETCH(int, att);
        setAux(storedSource, storedAtt);
        // updateUI runs before show, so the check of what is shown sees the stored values. The spy
        // starts afterwards, so only the closing button can emit.
        AssistSourceDialog d(nullptr);
        d.updateUI();
        d.show();
        QSignalSpy spy(&d, SIGNAL(updateSource()));
        // At most one radio is checked, and it is exactly the shownRadio one. With shownRadio 0,
        // all five must be unchecked.
        for (int i = 1; i <= 5; ++i)
            QCOMPARE(
                d.findChild<QRadioButton *>(QStringLiteral("radioButton_%1").arg(i))->isChecked(),
                i == shownRadio);
        auto *combo = d.findChild<QComboBox *>("cbTypeL");
        QCOMPARE(combo->currentIndex(), shownCombo);
        if (pickRadio)
            QTest::mouseClick(
                d.findChild<QRadioButton *>(QStringLiteral("radioButton_%1").arg(pickRadio)),
                Qt::LeftButton);
        if (pickCombo >= 0)
            combo->setCurrentIndex(pickCombo);
        // Whichever button closes the dialog, it must end up hidden. Only BtnOK writes and emits
        // once.
        QTest::mouseClick(d.findChild<QPushButton *>(ok ? "BtnOK" : "BtnCannel"), Qt::LeftButton);
        QCOMPARE(auxSource(), source);
        QCOMPARE(auxAttenuation(), att);
        QCOMPARE(spy.count(), ok ? 1 : 0);
        QVERIFY(!d.isVisible());
    }

    void auxSourceLanguage()
    {
        AssistSourceDialog d(nullptr);
        // A dialog built under language 0 shows its Chinese label.
        QCOMPARE(d.findChild<QLabel *>("label_5")->text(), QStringLiteral("主音源谴衰减量"));
        gMac.var.language = 1;
        // A second dialog built under language 1 must have English labels. These include the title
        // bar's "Message", and none may contain the error string checked for.
        AssistSourceDialog en(nullptr);
        QVERIFY(!en.findChildren<QLabel *>().isEmpty());
        const QStringList texts = [&] {
            QStringList t;
            for (QLabel *l : en.findChildren<QLabel *>())
                t << l->text();
            return t;
        }();
        QVERIFY(texts.contains(QStringLiteral("Message"))); // the title bar's title
        QVERIFY(!texts.join(QString()).contains(QStringLiteral("语言出错")));
        // The first dialog was built in Chinese. Once updateUI runs, the label must change, which
        // shows that updateUI rereads the language and not only the constructor.
        d.updateUI();
        QVERIFY(d.findChild<QLabel *>("label_5")->text() != QStringLiteral("主音源谴衰减量"));
    }

    // The bar hosted beside the real window: its edits reach the amplifier.
    void masterVolumeAndMuteReachAmplifier()
    {
        MainWindowFixture fx;
        MainWindow *w = fx.start();
        // The bar is connected only after the first sync, so its edits follow the state read from
        // the emulated amplifier.
        QVERIFY(fx.waitForSync());
        UITopFun bar(nullptr);
        w->connectTopFunBar(&bar);
        bar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bar));
        auto *mute = bar.findChild<QPushButton *>("btnMainVol");
        // The mute button toggles the flag, where 1 is sound on. A press is added if needed so
        // every run starts from 1 before the press that mutes.
        if (mainMuteFlag() == 0)
            QTest::mouseClick(mute, Qt::LeftButton);
        QCOMPARE(mainMuteFlag(), 1);
        QTest::mouseClick(mute, Qt::LeftButton);
        QCOMPARE(mainMuteFlag(), 0);
        // The emulator's system[5][6] must follow the flag to 0 within three seconds, which shows
        // the mute was sent.
        QVERIFY(
            MainWindowFixture::waitUntil([] { return hidemu::memory().system[5][6] == 0; }, 3000));
        auto *slider = bar.findChild<QSlider *>("hsMainVol");
        // The slider gets focus so it takes the arrow key the way a user's press would. Key_Up
        // then raises the volume by exactly one step.
        slider->setFocus();
        const int before = slider->value();
        QTest::keyClick(slider, Qt::Key_Up);
        QCOMPARE(masterVolume(), before + 1);
        QCOMPARE(mainMuteFlag(), 1); // moving the volume switches the sound on
        // Both the new level and the restored sound flag must appear in the emulator's memory, at
        // bytes 0 and 6 of system[5].
        QVERIFY(MainWindowFixture::waitUntil(
            [&] {
                return hidemu::memory().system[5][0] == before + 1
                    && hidemu::memory().system[5][6] == 1;
            },
            3000));

        // Recall through the bar's own dialog reaches the window's recall.
        QTest::mouseClick(bar.findChild<QPushButton *>("btnEffectCall"), Qt::LeftButton);
        auto *recall = bar.findChild<DialogEffCall *>();
        QVERIFY(recall->isVisible());
        // The spy is created after the dialog opens, so only the btnEFF_4 press is counted. That
        // press must emit callEff(4) once, and the emulator's current group must then become 4.
        QSignalSpy called(&bar, SIGNAL(callEff(int)));
        QTest::mouseClick(recall->findChild<QPushButton *>("btnEFF_4"), Qt::LeftButton);
        QCOMPARE(called.count(), 1);
        QCOMPARE(called.at(0).at(0).toInt(), 4);
        QVERIFY(MainWindowFixture::waitUntil([] { return hidemu::memory().curGroup == 4; }, 5000));
    }
};

QTEST_MAIN(TestTopFunBar)
#include "tst_topfunbar.moc"
