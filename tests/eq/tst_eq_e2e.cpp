// The EQ pages in the running program: a graph drag and a typed band on an
// output (linked to its pair) and on an input reach the emulated amplifier
// as the right write frames.
#include "HidEmu.h"
#include "MainWindowFixture.h"
#include "device/edits/EqEdits.h"
#include "device/edits/SystemRecordEdits.h"
#include "device/model/EqTables.h"
#include "device/model/MacModel.h"
#include "device/model/ModelAccess.h"
#include "eq/UIEQ.h"
#include "eq/UIEQInput.h"
#include "eq/UIEQItem.h"
#include "eq/UIMEQ.h"
#include "eq/UIMinput.h"
#include "kit/EqGraphHandles.h"
#include "kit/Frames.h"
#include "kit/Input.h"
#include "output/UIOutCh.h"
#include "output/UIOutChItem.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include "common/PageStack.h"
#include <QtTest>
#include <cstring>

namespace {

// Simulates a left-button drag of the graph handle named `handle` by `delta`, starting 8 px right
// of and below the point kit::handlePos gives. The move goes in two steps, halfway and then the
// full distance, with the left button held, so the graph sees motion between the press and the
// release.
void drag(QWidget *graph, const QString &handle, QPoint delta)
{
    const QPoint from = kit::handlePos(graph, handle) + QPoint(8, 8);
    kit::mouse(graph, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    kit::mouse(graph, QEvent::MouseMove, from + delta / 2, Qt::NoButton, Qt::LeftButton);
    kit::mouse(graph, QEvent::MouseMove, from + delta, Qt::NoButton, Qt::LeftButton);
    kit::mouse(graph, QEvent::MouseButtonRelease, from + delta, Qt::LeftButton, Qt::NoButton);
}

// Takes the raw first 8 bytes of the band so it can be compared byte for byte with the emulator's
// memory and with the data of write frames.
QByteArray bandBytes(const EqBand &b) { return QByteArray(reinterpret_cast<const char *>(&b), 8); }

// The last write of one 8-byte item the amplifier received since `from`.
QByteArray lastWrite(size_t from, int dataType, int ch, int item)
{
    // Stays empty when no matching write arrived; a later match overwrites an earlier one, so the
    // last write wins. An empty result is what shows that a channel got no write.
    QByteArray got;
    for (const EmuFrame &f : kit::framesSince(from, kit::isStatusPoll))
        if (f.frameType == FRAME_WRITE && f.dataType == dataType && f.channelId == ch
            && f.dataId == item && f.data.size() == 8)
            got = QByteArray(reinterpret_cast<const char *>(f.data.data()), 8);
    return got;
}

// A widget's rectangle in the coordinates of `top`.
QRect rectIn(const QWidget *w, const QWidget *top)
{
    return QRect(w->mapTo(top, QPoint(0, 0)), w->size());
}

// The 8 bytes of output band `band` in amplifier 0's emulated memory, which sit at byte offset 8 *
// band; for example, band 4 covers bytes 32 to 39.
QByteArray emuOutputBand(int ch, int band)
{
    const EmuMemory m = hidemu::memory();
    return QByteArray(reinterpret_cast<const char *>(m.output[0][ch] + 8 * band), 8);
}

// Same layout as emuOutputBand, read from the emulator's input memory.
QByteArray emuInputBand(int ch, int band)
{
    const EmuMemory m = hidemu::memory();
    return QByteArray(reinterpret_cast<const char *>(m.input[0][ch] + 8 * band), 8);
}

// `band` counts from 0, but the item names count from 1, so band 7 is found in "eqItem_8". The
// click gives the gain entry the keyboard before the text and Return go in.
void typeGain(QWidget *editor, int band, const QString &text)
{
    auto *le = editor->findChild<QWidget *>(QStringLiteral("eqItem_%1").arg(band + 1))
                   ->findChild<QLineEdit *>("leG");
    QTest::mouseClick(le, Qt::LeftButton);
    MainWindowFixture::typeAndReturn(le, text);
}

} // namespace

// Each test starts its own MainWindowFixture and waits for the first sync with the emulated
// amplifier before it touches any page.
class TestEqEndToEnd : public QObject {
    Q_OBJECT

private slots:
    // At the window's start size the graph keeps its frame and labels, and
    // the panels around it still get what their contents need.
    void outputPageFitsStartSize_data()
    {
        QTest::addColumn<bool>("english");
        QTest::newRow("Chinese") << false;
        QTest::newRow("English") << true;
    }
    void outputPageFitsStartSize()
    {
        QFETCH(bool, english);
        MainWindowFixture fx;
        MainWindow *w = fx.start();
        QVERIFY(fx.waitForSync());
        // The start size is checked before the language switch, which may change the text widths
        // but not the window size.
        QCOMPARE(w->size(), QSize(1260, 720));
        if (english)
            w->setLanguageEnglish();
        // Gives the layout a moment to settle after a possible language change before any geometry
        // is measured.
        QTest::qWait(50);

        auto *page = w->findChild<UIMEQ *>();
        QWidget *graph = page->findChild<QWidget *>(QStringLiteral("eqGraph"));
        QWidget *editor = page->findChild<QWidget *>(QStringLiteral("OutEQQW"));
        const QRect g = rectIn(graph, w);
        QVERIFY(w->rect().contains(g));
        QVERIFY(rectIn(editor, w).contains(g));
        // The graph must overlap none of these widgets; the failure message names the one it
        // overlaps.
        for (const char *below : {"gbEQParam", "wgEQFun", "OutCHQW", "OutHLFilterQW"})
            QVERIFY2(!g.intersects(rectIn(page->findChild<QWidget *>(QLatin1String(below)), w)),
                     below);
        for (const char *panel : {"OutHLFilterQW", "OutEQQW", "OutCHQW"}) {
            QWidget *p = page->findChild<QWidget *>(QLatin1String(panel));
            QVERIFY2(w->rect().contains(rectIn(p, w)), panel);
            // A panel shorter than its minimumSizeHint would clip its contents, even while it lies
            // inside the window.
            QVERIFY2(p->height() >= p->minimumSizeHint().height(), panel);
        }
    }

    // The widest band values fit their entries: five-digit frequencies and
    // the largest Q.
    void bandEntriesShowWidestValues_data() { outputPageFitsStartSize_data(); }
    void bandEntriesShowWidestValues()
    {
        QFETCH(bool, english);
        MainWindowFixture fx;
        MainWindow *w = fx.start();
        QVERIFY(fx.waitForSync());
        if (english)
            w->setLanguageEnglish();
        withModel([](MacModel &m) {
            for (EqBand &b : m.workSet.output[m.curOutCh].band) {
                b.freq = 20000;
                // A frequency of 20000 gives five digits. Q index 0 and gain 480 are the values
                // whose text the test treats as widest; by the readout formula, 480 shows as -12.0
                // dB.
                b.q = 0;
                b.gain = 480;
            }
        });
        auto *page = w->findChild<UIMEQ *>();
        // The model was changed directly, not through the widgets, so the page has to be told to
        // redraw its entries.
        page->updateUI();
        QTest::qWait(50);
        const QList<UIEQItem *> items = page->findChildren<UIEQItem *>();
        // Expects 31 band rows on the output EQ page.
        QCOMPARE(items.size(), 31);
        for (UIEQItem *item : items)
            for (QLineEdit *le : item->findChildren<QLineEdit *>()) {
                // The entries have no frame; the line edit keeps 2 px each side.
                const int room = le->contentsRect().width() - 4;
                QVERIFY2(le->fontMetrics().horizontalAdvance(le->text()) <= room,
                         qPrintable(item->objectName() + QLatin1Char(' ') + le->text()));
            }
        // The column header labels must also fit their text, in both languages.
        for (const char *name : {"lbID", "lbFreq", "lbQ", "lbG", "lbR"}) {
            auto *l = page->findChild<QLabel *>(QLatin1String(name));
            QVERIFY2(l->fontMetrics().horizontalAdvance(l->text()) <= l->contentsRect().width(),
                     name);
        }
    }

    void outputDragAndTypedBand()
    {
        MainWindowFixture fx;
        MainWindow *w = fx.start();
        QVERIFY(fx.waitForSync());
        auto *page = w->findChild<UIMEQ *>();
        QVERIFY(page->isVisible());
        // With the outputs linked, an edit on channel 2 should also be written to its pair,
        // channel 3.
        w->setOutLink(true);

        MainWindowFixture::click(page->outCh()->strip(2)->findChild<QPushButton *>("btnCH"));
        QCOMPARE(int(gMac.curOutCh), 2);
        // The frame count before the edits marks where lastWrite starts looking.
        const size_t from = hidemu::frames().size();
        // Copied before the drag, so a changed value proves the drag moved the band.
        const EqBand before = gMac.workSet.output[2].band[4];

        drag(page->eqEditor()->findChild<QWidget *>("eqGraph"), "F_5", QPoint(20, -40));
        typeGain(page->eqEditor(), 7, "-3.5");

        const OutputChannel out = outChannelCopy(2);
        const EqBand dragged = out.band[4];
        const EqBand typed = out.band[7];
        QVERIFY(bandBytes(dragged) != bandBytes(before));
        // The gain is stored in tenths of a dB above 600: -3.5 dB gives 600 - 35 = 565.
        QCOMPARE(int(typed.gain), 565);
        for (int ch : {2, 3}) { // the output and its linked pair
            // The emulator applies the writes asynchronously, so this polls its memory for up to 5
            // s before checking which writes arrived.
            QVERIFY2(MainWindowFixture::waitUntil(
                         [&] {
                             return emuOutputBand(ch, 4) == bandBytes(dragged)
                                 && emuOutputBand(ch, 7) == bandBytes(typed);
                         },
                         5000),
                     qPrintable(QStringLiteral("output %1").arg(ch)));
            QCOMPARE(lastWrite(from, OUTPUT_TYPE, ch, 4), bandBytes(dragged));
            QCOMPARE(lastWrite(from, OUTPUT_TYPE, ch, 7), bandBytes(typed));
        }
        // Channel 1 is not part of the 2/3 pair, so it must get no write for band 4.
        QVERIFY(lastWrite(from, OUTPUT_TYPE, 1, 4).isEmpty());
    }

    void inputDragAndTypedBand()
    {
        MainWindowFixture fx;
        MainWindow *w = fx.start();
        QVERIFY(fx.waitForSync());
        MainWindowFixture::click(fx.find<QPushButton>(QStringLiteral("btnFun_0")));
        auto *page = w->findChild<UIMinput *>();
        QVERIFY(page->isVisible());

        // The input channel block depends on the main source. Source 3 starts at channel 4, source
        // 2 at channel 8, and any other source at 0; the second channel button then selects base +
        // 1, for example channel 5 for source 3.
        const int source = mainSource();
        const int base = source == 3 ? 4 : source == 2 ? 8 : 0;
        const size_t from = hidemu::frames().size();
        MainWindowFixture::click(page->findChild<QPushButton *>("btnCh_2"));
        const int ch = base + 1;
        QCOMPARE(int(gMac.curInCh), ch);
        const EqBand before = gMac.workSet.input[ch].band[2];

        drag(page->editor()->findChild<QWidget *>("eqGraph"), "F_3", QPoint(-15, -30));
        typeGain(page->editor(), 1, "4");

        const InputChannel in = inChannelCopy(ch);
        const EqBand dragged = in.band[2];
        const EqBand typed = in.band[1];
        // After the edit, the channel's EQ mode byte must be 0 in the model.
        QCOMPARE(int(in.blockA[InputChannel::EqModeByte]), 0);
        QVERIFY(bandBytes(dragged) != bandBytes(before));
        // A typed 4 dB is stored as 600 + 40 = 640.
        QCOMPARE(int(typed.gain), 640);
        QVERIFY(MainWindowFixture::waitUntil(
            [&] {
                return emuInputBand(ch, 2) == bandBytes(dragged)
                    && emuInputBand(ch, 1) == bandBytes(typed)
                    && hidemu::memory().input[0][ch][120 + InputChannel::EqModeByte] == 0;
            },
            5000));
        QCOMPARE(lastWrite(from, INPUT_TYPE, ch, 2), bandBytes(dragged));
        QCOMPARE(lastWrite(from, INPUT_TYPE, ch, 1), bandBytes(typed));
        // No output is touched by an input edit.
        for (const EmuFrame &f : kit::framesSince(from, kit::isStatusPoll))
            QVERIFY(!(f.frameType == FRAME_WRITE && f.dataType == OUTPUT_TYPE));
    }

    // A typed value left pending in one band, then Left or Right: the value
    // goes into its own band as the entry loses the keyboard, and the table,
    // the graph's handle and its readout all follow the move.
    void arrowAfterTypingMovesEverySelection_data()
    {
        QTest::addColumn<bool>("input");
        QTest::addColumn<bool>("right");
        QTest::newRow("output right") << false << true;
        QTest::newRow("output left") << false << false;
        QTest::newRow("input right") << true << true;
        QTest::newRow("input left") << true << false;
    }
    void arrowAfterTypingMovesEverySelection()
    {
        QFETCH(bool, input);
        QFETCH(bool, right);
        MainWindowFixture fx;
        MainWindow *w = fx.start();
        QVERIFY(fx.waitForSync());
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        QWidget *editor;
        if (input) {
            MainWindowFixture::click(fx.find<QPushButton>(QStringLiteral("btnFun_0")));
            editor = w->findChild<UIMinput *>()->editor();
        } else {
            editor = w->findChild<UIMEQ *>()->eqEditor();
        }
        QVERIFY(editor->isVisible());
        // The test types into band 4 on the input page and band 17 on the output page; `moved` is
        // the band beside it, for example 16 for "output left".
        const int typed = input ? 4 : 17;
        const int moved = typed + (right ? 1 : -1);
        auto entry = [&](int band, const char *name) {
            return editor->findChild<QWidget *>(QStringLiteral("eqItem_%1").arg(band + 1))
                ->findChild<QLineEdit *>(QLatin1String(name));
        };
        auto selected = [] { return int(gMac.curOutBand); };
        auto selectedIn = [] { return int(gMac.curInBand); };

        QLineEdit *le = entry(typed, "leF");
        MainWindowFixture::click(le);
        // Focus may arrive after the click returns, so this waits for the entry to actually hold
        // the keyboard before typing.
        QVERIFY(
            MainWindowFixture::waitUntil([&] { return QApplication::focusWidget() == le; }, 1000));
        QCOMPARE(input ? selectedIn() : selected(), typed);
        // Selecting all first makes the typed "5000" replace the old text instead of adding to it.
        le->selectAll();
        QTest::keyClicks(le, "5000");
        QTest::keyClick(le, right ? Qt::Key_Right : Qt::Key_Left);

        EqBand typedBand, movedBand;
        if (input) {
            const InputChannel in = inChannelCopy(gMac.curInCh);
            typedBand = in.band[typed];
            movedBand = in.band[moved];
        } else {
            const OutputChannel out = outChannelCopy(gMac.curOutCh);
            typedBand = out.band[typed];
            movedBand = out.band[moved];
        }
        QCOMPARE(int(typedBand.freq), 5000);
        // The neighbouring band must not receive the pending value, which shows the value was
        // committed to its own band before the selection moved.
        QCOMPARE(int(movedBand.freq) == 5000, false);
        QCOMPARE(input ? selectedIn() : selected(), moved);
        QCOMPARE(QApplication::focusWidget(), entry(moved, "leF"));
        // The selected entry carries this colour in its style sheet; after the move, only the
        // moved band's frequency entry may have it.
        QVERIFY(entry(moved, "leF")->styleSheet().contains("57, 158,252"));
        QVERIFY(!entry(typed, "leF")->styleSheet().contains("57, 158,252"));

        QWidget *graph = editor->findChild<QWidget *>(QStringLiteral("eqGraph"));
        auto handle = [&](int band) { return QStringLiteral("F_%1").arg(band + 1); };
        QVERIFY(kit::handleSelected(graph, handle(moved)));
        QVERIFY(!kit::handleSelected(graph, handle(typed)));
        // Builds the text the graph is expected to show for the moved band: frequency, the Q
        // looked up in eqQTable, and gain in dB. For example, freq 1000 with gain 565 gives
        // "1000Hz", the Q from the table, and "-3.5dB".
        const QString readout =
            QString::asprintf("%dHz %.3fQ %.1fdB", int(movedBand.freq), eqQTable[movedBand.q],
                              (int(movedBand.gain) - 600) / 10.0);
        QCOMPARE(kit::bandInfoText(graph), readout);
    }
};

// Supplies main() for the test class; the .moc include is needed because the Q_OBJECT class is
// declared in this .cpp file.
QTEST_MAIN(TestEqEndToEnd)
#include "tst_eq_e2e.moc"
