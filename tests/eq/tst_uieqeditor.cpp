// Output and input EQ editors: reset, bypass, restore and the PEQ/GEQ switch
// with their confirmations, the bypass button's state, the link copy after
// every kind of output edit, and the input editor's PEQ rule and band rows.
#include "common/DialogACK.h"
#include "common/DialogRunner.h"
#include "device/model/EqTables.h"
#include "device/model/MacModel.h"
#include "device/edits/EqBandEdit.h"
#include "device/edits/EqEdits.h"
#include "eq/EqEditorCore.h"
#include "eq/UIEQ.h"
#include "eq/UIEQInput.h"
#include "eq/UIEQItem.h"
#include "eq/UIEQItemIN.h"
#include "kit/EqGraphHandles.h"
#include "kit/Input.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTimer>
#include <QtTest>
#include <cmath>
#include <cstring>
#include <functional>

namespace {

// Selects the editor a helper works on: Out uses curOutCh, In uses curInCh.
enum Side { Out, In };

// The working-set record of the side's selected channel, as bytes.
QByteArray record(Side side)
{
    // Returns the whole channel record as bytes, taken through the copy functions, so a comparison
    // catches a change in any field, not only in the bands.
    if (side == Out) {
        const OutputChannel o = outChannelCopy(gMac.curOutCh);
        return QByteArray(reinterpret_cast<const char *>(o.bytes()), sizeof o);
    }
    const InputChannel i = inChannelCopy(gMac.curInCh);
    return QByteArray(reinterpret_cast<const char *>(i.bytes()), sizeof i);
}

// Returns the live working-set band that the editors change.
EqBand &band(Side side, int b)
{
    return side == Out ? gMac.workSet.output[gMac.curOutCh].band[b]
                       : gMac.workSet.input[gMac.curInCh].band[b];
}

// Returns the same band from backupSet, the values that reset and a mode switch bring back.
const EqBand &factoryBand(Side side, int b)
{
    return side == Out ? gMac.backupSet.output[gMac.curOutCh].band[b]
                       : gMac.backupSet.input[gMac.curInCh].band[b];
}

// Returns the saved gain of a band: bypass writes gains here and restore reads them back.
qint32 &stored(Side side, int b)
{
    return side == Out ? gMac.outEqStore[gMac.curOutCh][b] : gMac.inEqStore[gMac.curInCh][b];
}

// The output keeps its EQ mode in a param byte and the input keeps it in blockA. 0 is PEQ; the
// rows below treat both 1 and 2 as GEQ.
quint8 &modeByte(Side side)
{
    return side == Out ? gMac.workSet.output[gMac.curOutCh].param[OutParam::EqMode]
                       : gMac.workSet.input[gMac.curInCh].blockA[InputChannel::EqModeByte];
}

// Output records have 31 bands; input records have 15.
int bandCount(Side side) { return side == Out ? 31 : 15; }

// A tuned channel: two gains off 0 dB and one moved frequency.
void tune(Side side)
{
    // 630 and 580 are +3 dB and −2 dB, since 600 is 0 dB at 0.1 dB per step. The 777 Hz on band 2
    // tells reset, which brings back frequencies, apart from bypass, which keeps them.
    band(side, 2).freq = 777;
    band(side, 5).gain = 630;  // +3 dB
    band(side, 11).gain = 580; // -2 dB
}

// BtnResetGain is the bypass/restore button, and its caption names its next action: 直通 (Bypass)
// while a gain is off 0 dB, 恢复 (Restore) when all gains are at 0 dB.
QString buttonText(QWidget *editor)
{
    return editor->findChild<QPushButton *>("BtnResetGain")->text();
}

// Answers a confirmation by its button: 1 OK, 0 Cancel.
void press(QDialog *d, int answer)
{
    // Clicks the dialog's own button, so the result comes from the dialog itself.
    QTest::mouseClick(d->findChild<QPushButton *>(answer == 1 ? "btnOK" : "btnCancel"),
                      Qt::LeftButton);
}

// Records the questions asked and answers them with `answer`.
struct Asker {
    // Holds the message text of every dialog shown, in order, read from its lbMsg label before
    // answering.
    QStringList asked;
    int answer = 1;
    Asker()
    {
        // Installs a hook through which DialogRunner answers each dialog. The destructor removes
        // the hook, so later code meets the real dialog again.
        DialogRunner::setAnswer([this](QDialog *d) {
            asked << d->findChild<QLabel *>("lbMsg")->text();
            press(d, answer);
            return d->result();
        });
    }
    ~Asker() { DialogRunner::setAnswer({}); }
};

// Works like Asker but keeps no record of the questions; cleanup removes the hook after the test.
void answerAlways(int answer)
{
    DialogRunner::setAnswer([answer](QDialog *d) {
        press(d, answer);
        return d->result();
    });
}

// Drags a graph handle by `delta` pixels.
void dragHandle(QWidget *graph, const QString &handle, QPoint delta)
{
    // Presses 8 px right and down from the handle's position, moves by delta with the left button
    // held, then releases there, giving a complete drag in three events.
    const QPoint from = kit::handlePos(graph, handle) + QPoint(8, 8);
    kit::mouse(graph, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    kit::mouse(graph, QEvent::MouseMove, from + delta, Qt::NoButton, Qt::LeftButton);
    kit::mouse(graph, QEvent::MouseButtonRelease, from + delta, Qt::LeftButton, Qt::NoButton);
}

template <class Editor>
void showEditor(Editor &e)
{
    // A fixed size keeps the graph coordinates the tests compute stable. Events are processed so
    // the layout is done before updateUI runs.
    e.resize(1100, 420);
    e.show();
    QCoreApplication::processEvents();
    e.updateUI();
}

} // namespace

class TestUIEQEditor : public QObject {
    Q_OBJECT

private slots:
    // Removes any answer hook left by a test, so the next test meets real dialogs unless it
    // installs its own.
    void cleanup() { DialogRunner::setAnswer({}); }

    void init()
    {
        // Each test starts from fresh data with Chinese captions (language 0), output index 2 and
        // input index 3 selected, link off, no page owning the keys, variant 0, and every input in
        // PEQ.
        initMacData();
        gMac.var.language = 0;
        gMac.curOutCh = 2;
        gMac.curOutBand = 0;
        gMac.curInCh = 3;
        gMac.curInBand = 0;
        gMac.outLinkOn = 0;
        gMac.focusOwner = PAGE_FUN_NONE;
        gMac.deviceVariant = 0;
        for (int ch = 0; ch < 16; ++ch)
            gMac.workSet.input[ch].blockA[InputChannel::EqModeByte] = 0;
    }

    // Every destructive action of both editors, answered OK and Cancel.
    void destructiveActions_data()
    {
        // Meaning of result: "unchanged" means the record and saved gains are as before; "factory"
        // means the bands equal backupSet and the saved gains are 600; "zeroed" means the gains
        // are 600 with frequency and Q kept; "restored" means the gains were taken back from the
        // store. button is the caption expected afterwards.
        QTest::addColumn<int>("side");
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("startMode");
        QTest::addColumn<bool>("bypassedFirst");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("result"); // unchanged, factory, zeroed, restored
        QTest::addColumn<int>("endMode");
        QTest::addColumn<QString>("button");

        const QString reset = QStringLiteral("是否重置均衡？");
        const QString bypass = QStringLiteral("确定直通所有均衡？");
        const QString restore = QStringLiteral("确定恢复所有均衡？");
        const QString toGeq = QStringLiteral("是否由参量均衡切换到图示均衡？（所有设置将会丢失）");
        const QString toPeq = QStringLiteral("是否由图示均衡切换到参量均衡？（所有设置将会丢失）");
        const QString byp = QStringLiteral("直通"), res = QStringLiteral("恢复");

        // Each action runs on both editors, answered with OK (1) and with Cancel (0). A switch to
        // the mode already set asks nothing and changes nothing. Mode byte 2 counts as GEQ, so
        // from it only a switch to PEQ asks.
        for (int side : {int(Out), int(In)}) {
            const char *s = side == Out ? "out " : "in ";
            auto row = [&](const char *name) -> QTestData & {
                return QTest::newRow((QByteArray(s) + name).constData());
            };
            row("reset ok") << side << "reset" << 0 << false << 1 << reset << "factory" << 0 << res;
            row("reset cancel") << side << "reset" << 0 << false << 0 << reset << "unchanged" << 0
                                << byp;
            // Bypass with OK zeroes the gains, so the button then offers Restore. Restore rows are
            // bypassed first, and cancelling the restore keeps the zeroed gains.
            row("bypass ok") << side << "gain" << 0 << false << 1 << bypass << "zeroed" << 0 << res;
            row("bypass cancel") << side << "gain" << 0 << false << 0 << bypass << "unchanged" << 0
                                 << byp;
            row("restore ok") << side << "gain" << 0 << true << 1 << restore << "restored" << 0
                              << byp;
            row("restore cancel") << side << "gain" << 0 << true << 0 << restore << "zeroed" << 0
                                  << res;
            row("to GEQ ok") << side << "geq" << 0 << false << 1 << toGeq << "factory" << 1 << res;
            row("to GEQ cancel") << side << "geq" << 0 << false << 0 << toGeq << "unchanged" << 0
                                 << byp;
            row("to PEQ ok") << side << "peq" << 1 << false << 1 << toPeq << "factory" << 0 << res;
            row("to PEQ cancel") << side << "peq" << 1 << false << 0 << toPeq << "unchanged" << 1
                                 << byp;
            row("PEQ on PEQ asks nothing") << side << "peq" << 0 << false << 1 << ""
                                           << "unchanged" << 0 << byp;
            row("GEQ on GEQ asks nothing") << side << "geq" << 1 << false << 1 << ""
                                           << "unchanged" << 1 << byp;
            row("mode byte 2 is GEQ") << side << "geq" << 2 << false << 1 << ""
                                      << "unchanged" << 2 << byp;
            row("mode byte 2 to PEQ")
                << side << "peq" << 2 << false << 1 << toPeq << "factory" << 0 << res;
        }
    }
    void destructiveActions()
    {
        QFETCH(int, side);
        QFETCH(QString, action);
        QFETCH(int, startMode);
        QFETCH(bool, bypassedFirst);
        QFETCH(int, answer);
        QFETCH(QString, question);
        QFETCH(QString, result);
        QFETCH(int, endMode);
        QFETCH(QString, button);
        const Side sd = Side(side);

        // Both editors are built, but only the chosen one is shown and acted on.
        UIEQ out;
        UIEQInput in;
        QWidget *editor = sd == Out ? static_cast<QWidget *>(&out) : &in;
        EqEditorCore *core = sd == Out ? out.editorCore() : in.editorCore();
        tune(sd);
        if (sd == Out)
            showEditor(out);
        else
            showEditor(in); // shows the input in PEQ
        // The mode byte is set after showing, because showing the input editor puts the input in
        // PEQ.
        modeByte(sd) = quint8(startMode);
        Asker asker;
        if (bypassedFirst) {
            core->bypassClicked();
            // The set-up bypass is answered with the default OK, and its question is dropped so
            // that only the action's own question is checked.
            asker.asked.clear();
        }
        const QByteArray before = record(sd);
        qint32 storeBefore[31];
        for (int b = 0; b < 31; ++b)
            storeBefore[b] = stored(sd, b);

        asker.answer = answer;
        if (action == "reset")
            QTest::mouseClick(editor->findChild<QPushButton *>("BtnResetEQ"), Qt::LeftButton);
        else if (action == "gain")
            QTest::mouseClick(editor->findChild<QPushButton *>("BtnResetGain"), Qt::LeftButton);
        else
            core->modeClicked(action == "geq"); // the input page never shows these buttons

        QCOMPARE(asker.asked, question.isEmpty() ? QStringList() : QStringList{question});
        QCOMPARE(int(modeByte(sd)), endMode);
        QCOMPARE(buttonText(editor), button);
        for (int b = 0; b < bandCount(sd); ++b) {
            const EqBand now = band(sd, b);
            EqBand was;
            // Reads the band as it was from the snapshot at 8 bytes per band, which relies on the
            // bands opening the record.
            std::memcpy(&was, before.constData() + 8 * b, 8);
            if (result == "unchanged") {
                QCOMPARE(record(sd), before);
                QCOMPARE(stored(sd, b), storeBefore[b]);
            } else if (result == "factory") {
                QCOMPARE(std::memcmp(&now, &factoryBand(sd, b), 8), 0);
                QCOMPARE(stored(sd, b), 600);
            } else if (result == "zeroed") {
                QCOMPARE(int(now.gain), 600);
                QCOMPARE(int(now.freq), int(was.freq));
                QCOMPARE(int(now.q), int(was.q));
                // Without a prior bypass, the store must now hold the gains just zeroed. After
                // one, the cancelled restore must leave the store as the first bypass wrote it.
                QCOMPARE(stored(sd, b), int(bypassedFirst ? storeBefore[b] : was.gain));
            } else { // restored
                QCOMPARE(int(now.gain), int(storeBefore[b]));
                QCOMPARE(int(now.freq), int(was.freq));
            }
        }
        // The restored gains are the tuned ones, +3 dB and −2 dB.
        if (result == "restored") {
            QCOMPARE(int(band(sd, 5).gain), 630);
            QCOMPARE(int(band(sd, 11).gain), 580);
        }
    }

    // The real confirmation dialog answers through exec(); Cancel changes nothing.
    void confirmationDialogAnswers()
    {
        // No hook is installed, so the click runs the real confirmation dialog.
        UIEQ e;
        showEditor(e);
        tune(Out);
        e.updateUI();
        const QByteArray before = record(Out);
        // Cancel comes first and must leave the record unchanged. OK follows and brings back the
        // factory bands, checked after the loop.
        for (const char *button : {"btnCancel", "btnOK"}) {
            // The zero-delay timer fires inside the dialog's modal loop, which the click below
            // starts, and presses the button there.
            QTimer::singleShot(0, [&] {
                auto *ack = e.editorCore()->ackDialog();
                QVERIFY(ack->isVisible());
                QTest::mouseClick(ack->findChild<QPushButton *>(button), Qt::LeftButton);
            });
            QTest::mouseClick(e.findChild<QPushButton *>("BtnResetEQ"), Qt::LeftButton);
            if (QByteArray(button) == "btnCancel")
                QCOMPARE(record(Out), before);
        }
        QCOMPARE(int(band(Out, 5).gain), 600);
        QCOMPARE(int(band(Out, 2).freq), int(factoryBand(Out, 2).freq));
    }

    // Restore is never offered over gains that were never bypassed.
    void bypassButtonFollowsEveryEdit_data()
    {
        // Each edit must move band index 4 (row eqItem_5, handle F_5) off 0 dB, on both editors.
        QTest::addColumn<int>("side");
        QTest::addColumn<QString>("edit");
        for (int side : {int(Out), int(In)}) {
            const char *s = side == Out ? "out " : "in ";
            for (const char *edit : {"graph drag", "typed gain", "slider", "band reset button"})
                QTest::newRow((QByteArray(s) + edit).constData()) << side << QString(edit);
        }
    }
    void bypassButtonFollowsEveryEdit()
    {
        QFETCH(int, side);
        QFETCH(QString, edit);
        const Side sd = Side(side);
        UIEQ out;
        UIEQInput in;
        QWidget *editor = sd == Out ? static_cast<QWidget *>(&out) : &in;
        if (sd == Out)
            showEditor(out);
        else
            showEditor(in);
        // Gives band 4 a saved gain other than 0 dB. With every live gain at 0 dB, the button
        // still offers Restore at the start.
        stored(sd, 4) = 650;
        QCOMPARE(buttonText(editor), QStringLiteral("恢复"));

        QWidget *item = editor->findChild<QWidget *>("eqItem_5");
        if (edit == "graph drag") {
            // An upward drag raises the band's gain.
            dragHandle(editor->findChild<QWidget *>("eqGraph"), "F_5", QPoint(0, -30));
        } else if (edit == "typed gain") {
            auto *le = item->findChild<QLineEdit *>("leG");
            QTest::mouseClick(le, Qt::LeftButton);
            le->selectAll();
            QTest::keyClicks(le, "2.5");
            QTest::keyClick(le, Qt::Key_Return);
        } else if (edit == "slider") {
            item->findChild<QSlider *>("sbG")->setValue(150);
        } else {
            QTest::mouseClick(item->findChild<QPushButton *>("btnRG"), Qt::LeftButton);
        }
        // Any edit that leaves a gain off 0 dB must switch the caption to Bypass.
        QVERIFY(band(sd, 4).gain != 600);
        QCOMPARE(buttonText(editor), QStringLiteral("直通"));
        // A switch to GEQ brings 0 dB bands: the button offers Restore again.
        answerAlways(1);
        (sd == Out ? out.editorCore() : in.editorCore())->modeClicked(true);
        QCOMPARE(buttonText(editor), QStringLiteral("恢复"));
    }

    // With output link on, every kind of output edit reaches the partner
    // (bands and crossover); the partner's saved gains stay.
    void linkCopyAfterEveryOutputEdit_data()
    {
        QTest::addColumn<QString>("edit");
        for (const char *edit : {"typed freq", "typed Q", "typed gain", "key step", "wheel",
                                 "slider", "band reset button", "graph band drag", "graph Q drag",
                                 "graph crossover drag", "reset", "bypass", "restore", "to GEQ"})
            QTest::newRow(edit) << QString(edit);
    }
    void linkCopyAfterEveryOutputEdit()
    {
        QFETCH(QString, edit);
        // Uses output index 5 with link on; its partner is index 4. The partner's store is filled
        // with 123 to show that the link copy never touches its saved gains.
        gMac.curOutCh = 5;
        gMac.outLinkOn = 1;
        UIEQ e;
        showEditor(e);
        tune(Out);
        e.updateUI();
        for (int b = 0; b < 31; ++b)
            gMac.outEqStore[4][b] = 123;
        // The partner's volume is outside what the link copies and must stay unchanged.
        const quint8 partnerVolume = gMac.workSet.output[4].param[OutParam::Volume];
        const QByteArray before = record(Out);
        answerAlways(1);

        QWidget *item = e.findChild<QWidget *>("eqItem_8");
        QWidget *graph = e.findChild<QWidget *>("eqGraph");
        auto type = [&](const char *entry, const char *text) {
            auto *le = item->findChild<QLineEdit *>(entry);
            QTest::mouseClick(le, Qt::LeftButton);
            le->selectAll();
            QTest::keyClicks(le, text);
            QTest::keyClick(le, Qt::Key_Return);
        };
        if (edit == "typed freq")
            type("leF", "345");
        else if (edit == "typed Q")
            type("leQ", "0.8");
        else if (edit == "typed gain")
            type("leG", "-4");
        else if (edit == "key step") {
            auto *le = item->findChild<QLineEdit *>("leG");
            QTest::mouseClick(le, Qt::LeftButton);
            QTest::keyClick(le, Qt::Key_Up);
        } else if (edit == "wheel") {
            // The wheel edits the field that eqItemFocus selects; 120 is one wheel notch.
            gMac.eqItemFocus = 2;
            kit::wheel(item, 120);
        } else if (edit == "slider")
            item->findChild<QSlider *>("sbG")->setValue(40);
        else if (edit == "band reset button")
            QTest::mouseClick(e.findChild<QWidget *>("eqItem_6")->findChild<QPushButton *>("btnRG"),
                              Qt::LeftButton);
        else if (edit == "graph band drag")
            dragHandle(graph, "F_8", QPoint(25, -20));
        else if (edit == "graph Q drag") {
            // A zero-length drag first selects the band of handle F_8, so the QR handle then drags
            // that band's Q.
            dragHandle(graph, "F_8", QPoint(0, 0));
            dragHandle(graph, "QR", QPoint(12, 0));
        } else if (edit == "graph crossover drag")
            dragHandle(graph, "PassH", QPoint(120, 0));
        else if (edit == "reset")
            QTest::mouseClick(e.findChild<QPushButton *>("BtnResetEQ"), Qt::LeftButton);
        else if (edit == "bypass")
            QTest::mouseClick(e.findChild<QPushButton *>("BtnResetGain"), Qt::LeftButton);
        else if (edit == "restore") {
            // Bypass, change band 3 while bypassed, then restore. The stored gains come back, so
            // the partner must match the restored channel, not the bypassed one or the 611 edit.
            e.editorCore()->bypassClicked();
            band(Out, 3).gain = 611; // the partner must follow the restore, not the bypass
            e.editorCore()->bypassClicked();
        } else
            QTest::mouseClick(e.findChild<QPushButton *>("RBGEQ"), Qt::LeftButton);

        const OutputChannel &a = gMac.workSet.output[5];
        const OutputChannel &b = gMac.workSet.output[4];
        // Restore ends where it started, so it is the only edit allowed to leave the record
        // unchanged.
        if (edit == "restore")
            QCOMPARE(record(Out), before); // back from the bypass
        else
            QVERIFY2(record(Out) != before, "the edit changed nothing");
        // All 31 bands, the 8 bytes of crossover words from HpFreq onward, and the EQ mode must
        // match the edited channel.
        QCOMPARE(std::memcmp(a.band, b.band, sizeof a.band), 0);
        QCOMPARE(std::memcmp(a.param + OutParam::HpFreq, b.param + OutParam::HpFreq, 8), 0);
        QCOMPARE(b.param[OutParam::Volume], partnerVolume);
        QCOMPARE(b.param[OutParam::EqMode], a.param[OutParam::EqMode]);
        for (int k = 0; k < 31; ++k)
            QCOMPARE(gMac.outEqStore[4][k], 123);
        // Every other output stays as it was.
        for (int ch : {0, 1, 2, 3, 6, 7})
            QCOMPARE(std::memcmp(gMac.workSet.output[ch].band, gMac.backupSet.output[ch].band,
                                 sizeof a.band),
                     0);
    }

    // The input editor never touches an output, link or not.
    void inputEditsLeaveOutputs()
    {
        // Link is on, because that is the case where an input edit might wrongly reach an output.
        gMac.outLinkOn = 1;
        UIEQInput e;
        showEditor(e);
        answerAlways(1);
        // Snapshots every output record as bytes before four kinds of input edit: drag, slider,
        // bypass and reset.
        const QByteArray outputs(reinterpret_cast<const char *>(gMac.workSet.output),
                                 sizeof gMac.workSet.output);
        dragHandle(e.findChild<QWidget *>("eqGraph"), "F_3", QPoint(10, -20));
        e.findChild<QWidget *>("eqItem_4")->findChild<QSlider *>("sbG")->setValue(10);
        e.editorCore()->bypassClicked();
        e.editorCore()->resetClicked();
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(gMac.workSet.output),
                            sizeof gMac.workSet.output),
                 outputs);
    }

    // The input editor puts the shown input in PEQ; Bluetooth inputs show five rows.
    void inputRowsAndMode_data()
    {
        QTest::addColumn<int>("input");
        QTest::addColumn<int>("rows");
        QTest::newRow("input 1") << 0 << 15;
        QTest::newRow("input 8") << 7 << 15;
        // Inputs 9 and 10 (indexes 8 and 9) show five band rows and the others show all 15; no row
        // beyond 15 is ever visible.
        QTest::newRow("input 9") << 8 << 5;
        QTest::newRow("input 10") << 9 << 5;
    }
    void inputRowsAndMode()
    {
        QFETCH(int, input);
        QFETCH(int, rows);
        gMac.curInCh = quint16(input);
        // The input starts in GEQ so the check below sees the editor switch it to PEQ.
        gMac.workSet.input[input].blockA[InputChannel::EqModeByte] = 1;
        UIEQInput e;
        showEditor(e);
        QCOMPARE(int(gMac.workSet.input[input].blockA[InputChannel::EqModeByte]), 0);
        for (int b = 1; b <= 31; ++b)
            QCOMPARE(e.findChild<QWidget *>(QStringLiteral("eqItem_%1").arg(b))->isVisible(),
                     b <= rows);
        // The channel strip and both mode buttons are hidden on the input page.
        QVERIFY(!e.findChild<QWidget *>("wgCH")->isVisible());
        QVERIFY(!e.findChild<QWidget *>("RBGEQ")->isVisible());
        QVERIFY(!e.findChild<QWidget *>("RBPEQ")->isVisible());
        // A hidden band's gain still counts for the bypass button.
        gMac.workSet.input[input].band[10].gain = 620;
        e.updateUI();
        QCOMPARE(buttonText(&e), QStringLiteral("直通"));
        answerAlways(1);
        e.editorCore()->bypassClicked();
        QCOMPARE(int(gMac.workSet.input[input].band[10].gain), 600);
    }

    // Captions follow the language; the bypass button keeps its state's word.
    void captionsInBothLanguages()
    {
        UIEQ e;
        showEditor(e);
        // All gains are at 0 dB, so the caption offers Restore.
        QCOMPARE(buttonText(&e), QStringLiteral("恢复"));
        QCOMPARE(e.findChild<QLabel *>("lbFreq")->text(), QStringLiteral(" 频率"));
        gMac.var.language = 1;
        e.updateUI();
        QCOMPARE(buttonText(&e), QStringLiteral("Restore"));
        QCOMPARE(e.findChild<QLabel *>("lbFreq")->text(), QStringLiteral("Freq."));
        QCOMPARE(e.findChild<QPushButton *>("RBGEQ")->text(), QStringLiteral("G.EQ"));
        // 601 is 0.1 dB, the smallest step off 0 dB, and is enough to switch the caption to
        // Bypass.
        band(Out, 30).gain = 601;
        e.updateUI();
        QCOMPARE(buttonText(&e), QStringLiteral("Bypass"));
    }

    // Channel toggles overlay curves; those of missing outputs stay hidden.
    void channelToggles()
    {
        UIEQ e;
        showEditor(e);
        // BtnEQCH_n is numbered from 1, so BtnEQCH_3 toggles the curve of channel index 2. The
        // highlight colour in its style sheet marks it as on.
        auto *ch3 = e.findChild<QPushButton *>("BtnEQCH_3");
        QTest::mouseClick(ch3, Qt::LeftButton);
        QVERIFY(e.editorCore()->curveShown(2));
        QVERIFY(ch3->styleSheet().contains("rgba(50, 183,225,255)"));
        QTest::mouseClick(ch3, Qt::LeftButton);
        QVERIFY(!e.editorCore()->curveShown(2));
        QVERIFY(!ch3->styleSheet().contains("rgba"));
        // Variant 0 shows buttons for 8 outputs and variant 1 shows them for 4; the rest stay
        // hidden.
        for (int n = 1; n <= 16; ++n)
            QCOMPARE(e.findChild<QWidget *>(QStringLiteral("BtnEQCH_%1").arg(n))->isVisible(),
                     n <= 8);
        gMac.deviceVariant = 1;
        e.updateUI();
        for (int n = 1; n <= 16; ++n)
            QCOMPARE(e.findChild<QWidget *>(QStringLiteral("BtnEQCH_%1").arg(n))->isVisible(),
                     n <= 4);
    }

    // Type 4 from the last band hands the keys on and asks the page to
    // refresh the strips.
    void keysLeaveToTheStrips()
    {
        UIEQ e;
        showEditor(e);
        QSignalSpy toStrips(&e, &UIEQ::sendEQGraphOutputDataChange);
        // Sets the last band (index 30, row eqItem_31) with eqItemFocus 3. Right from its gain
        // entry must emit the refresh signal once, hand the keys to the output page and wrap the
        // band back to 0.
        gMac.curOutBand = 30;
        gMac.eqItemFocus = 3;
        e.updateUI();
        auto *le = e.findChild<QWidget *>("eqItem_31")->findChild<QLineEdit *>("leG");
        QTest::mouseClick(le, Qt::LeftButton);
        QTest::keyClick(le, Qt::Key_Right);
        QCOMPARE(toStrips.count(), 1);
        QCOMPARE(gMac.focusOwner, int(PAGE_FUN_OUTPUT));
        QCOMPARE(int(gMac.curOutBand), 0);
    }

    // Typing in one band and then dragging another band's handle: the typed
    // value goes into its own band when the entry loses the focus, and the
    // drag edits the band whose handle was pressed, which stays selected.
    void dragAfterTypingEditsThePressedBand_data()
    {
        QTest::addColumn<int>("side");
        QTest::addColumn<int>("typed");
        // The typed band is 17 on the output and 12 on the input, both within the side's band
        // count and different from band 10, the one dragged.
        QTest::newRow("output") << int(Out) << 17;
        QTest::newRow("input") << int(In) << 12;
    }
    void dragAfterTypingEditsThePressedBand()
    {
        QFETCH(int, side);
        QFETCH(int, typed);
        const Side sd = Side(side);
        UIEQ out;
        UIEQInput in;
        QWidget *editor = sd == Out ? static_cast<QWidget *>(&out) : &in;
        if (sd == Out)
            showEditor(out);
        else
            showEditor(in);
        // The window must be active so the entry really gains and loses keyboard focus.
        QApplication::setActiveWindow(editor);
        QVERIFY(QTest::qWaitForWindowActive(editor));
        const EqBand pressedBefore = band(sd, 10);

        auto *le = editor->findChild<QWidget *>(QStringLiteral("eqItem_%1").arg(typed + 1))
                       ->findChild<QLineEdit *>("leF");
        QTest::mouseClick(le, Qt::LeftButton);
        QVERIFY(le->hasFocus());
        le->selectAll();
        // No Return is pressed: the typed 5000 is committed only when the graph press takes the
        // focus away.
        QTest::keyClicks(le, "5000");

        auto *graph = editor->findChild<QWidget *>("eqGraph");
        const QPoint from = kit::handlePos(graph, "F_11") + QPoint(8, 8);
        // The plot starts 40 px in and is width − 50 px wide over 240 grid steps. ceil keeps the
        // point from falling short of index 80's column. y = 10, near the top edge, is expected to
        // give gain 720 (+12 dB).
        const double plotWidth = graph->width() - 50;
        const QPoint to(40 + int(std::ceil(80 * plotWidth / 240)), 10); // grid index 80, top edge
        kit::mouse(graph, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        // The press alone selects band 10 (handle F_11), before any move.
        QCOMPARE(int(sd == Out ? gMac.curOutBand : gMac.curInBand), 10);
        kit::mouse(graph, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
        kit::mouse(graph, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);

        // The drag edits band 10 only: the frequency of grid point 80, gain 720, and an unchanged
        // Q.
        QCOMPARE(int(band(sd, 10).freq), int(eqFreqTable[80]));
        QCOMPARE(int(band(sd, 10).gain), 720);
        QCOMPARE(band(sd, 10).q, pressedBefore.q);
        QCOMPARE(int(band(sd, typed).freq), 5000);
        QCOMPARE(int(band(sd, typed).gain), 600);
        QCOMPARE(int(sd == Out ? gMac.curOutBand : gMac.curInBand), 10);
        QCOMPARE(kit::handleSelected(graph, "F_11"), true);
        QCOMPARE(kit::handleSelected(graph, QStringLiteral("F_%1").arg(typed + 1)), false);
    }

    // Dragging a band handle and then its Q handle: the dragged band's column
    // follows every step, and every other column still shows its own band.
    void bandColumnsAfterDrag_data()
    {
        QTest::addColumn<int>("side");
        QTest::newRow("output") << int(Out);
        QTest::newRow("input") << int(In);
    }
    void bandColumnsAfterDrag()
    {
        QFETCH(int, side);
        const Side sd = Side(side);
        // The bands are tuned before the editors are built, so the columns start from values other
        // than the defaults.
        tune(sd);
        UIEQ out;
        UIEQInput in;
        QWidget *editor = sd == Out ? static_cast<QWidget *>(&out) : &in;
        if (sd == Out)
            showEditor(out);
        else
            showEditor(in);
        auto column = [&](int b, const char *name) {
            return editor->findChild<QWidget *>(QStringLiteral("eqItem_%1").arg(b + 1))
                ->findChild<QLineEdit *>(name);
        };
        auto slider = [&](int b) {
            return editor->findChild<QWidget *>(QStringLiteral("eqItem_%1").arg(b + 1))
                ->findChild<QSlider *>("sbG");
        };
        // A gain slider shows the gain minus the side's minimum gain.
        const int gainMin = sd == Out ? gMac.OutGainMin : gMac.InGainMin;

        auto *graph = editor->findChild<QWidget *>("eqGraph");
        const QPoint from = kit::handlePos(graph, "F_11") + QPoint(8, 8);
        const double plotWidth = graph->width() - 50;
        kit::mouse(graph, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        // Makes three moves with the button held. After each one, band 10's column must already
        // show the new frequency and the top gain, before any release.
        for (int index : {60, 70, 80}) {
            const QPoint to(40 + int(std::ceil(index * plotWidth / 240)), 10);
            kit::mouse(graph, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
            QCOMPARE(column(10, "leF")->text(), EqBandEdit::freqText(eqFreqTable[index]));
            QCOMPARE(column(10, "leG")->text(), EqBandEdit::gainText(720));
            QCOMPARE(slider(10)->value(), 720 - gainMin);
        }
        // Releases at the cursor's current position, mapped into the graph.
        kit::mouse(graph, QEvent::MouseButtonRelease, graph->mapFromGlobal(QCursor::pos()),
                   Qt::LeftButton, Qt::NoButton);

        const int qBefore = band(sd, 10).q;
        // Pending events are handled before the Q drag starts from the new state.
        QCoreApplication::processEvents();
        dragHandle(graph, "QR", QPoint(20, 0));
        QVERIFY(band(sd, 10).q != qBefore);
        QCOMPARE(column(10, "leQ")->text(), EqBandEdit::qText(band(sd, 10).q));

        // Every column must show its own band, so the drags did not spill into other bands. The
        // 777 Hz and +3 dB checked next come from tune.
        for (int b = 0; b < bandCount(sd); ++b) {
            const EqBand shown = band(sd, b);
            QCOMPARE(column(b, "leF")->text(), EqBandEdit::freqText(shown.freq));
            QCOMPARE(column(b, "leQ")->text(), EqBandEdit::qText(shown.q));
            QCOMPARE(column(b, "leG")->text(), EqBandEdit::gainText(shown.gain));
            QCOMPARE(slider(b)->value(), shown.gain - gainMin);
        }
        QCOMPARE(column(2, "leF")->text(), EqBandEdit::freqText(777));
        QCOMPARE(column(5, "leG")->text(), EqBandEdit::gainText(630));
    }

    // A hidden editor never takes the keyboard on refresh.
    void hiddenEditorTakesNoFocus()
    {
        // Both editors are hidden children of a shown, active window whose line edit holds the
        // focus. With the EQ page owning the keys, updateUI on the editors must leave the focus on
        // that line edit.
        QWidget window;
        auto *focusHolder = new QLineEdit(&window);
        auto *out = new UIEQ(&window);
        auto *in = new UIEQInput(&window);
        out->hide();
        in->hide();
        window.show();
        focusHolder->setFocus();
        QApplication::setActiveWindow(&window);
        gMac.focusOwner = PAGE_FUN_EQ;
        out->updateUI();
        in->updateUI();
        QCOMPARE(QApplication::focusWidget(), focusHolder);
        QCOMPARE(window.focusWidget(), focusHolder);
    }
};

// The widgets need a full application object, which QTEST_MAIN creates.
QTEST_MAIN(TestUIEQEditor)
#include "tst_uieqeditor.moc"
