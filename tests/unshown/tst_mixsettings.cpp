// The mix-settings cell and the two mix-settings dialogs against the working set.
#include "device/model/MacModel.h"
#include "kit/Input.h"
#include "mixer/UIMixItemI.h"
#include "unshown/AssistSourceDialog.h"
#include "unshown/DialogMixCh.h"
#include "unshown/DialogMixI.h"
#include "unshown/UIMixChItem.h"

#include "gui/CaptionCheck.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QtTest>

#include <memory>

namespace {

// Reference to parameter byte off of output ch in the working set, so tests can both set and read
// it.
quint8 &param(int ch, int off) { return gMac.workSet.output[ch].param[off]; }

// Writes v to parameter offsets 16 through 47 of all 16 outputs; every level byte the dialogs
// touch here lies in that range.
void fillLevels(quint8 v)
{
    for (int ch = 0; ch < 16; ++ch)
        for (int off = 16; off < 48; ++off)
            param(ch, off) = v;
}

QByteArray outputs()
{
    // Copies the whole output array; expectations index it as channel * sizeof(OutputChannel) +
    // 248 + offset, the parameter block starting 248 bytes into each channel.
    return QByteArray(reinterpret_cast<const char *>(gMac.workSet.output),
                      sizeof gMac.workSet.output);
}

// Both look up a cell's child by object name and give null if there is none.
QLineEdit *field(QWidget *cell) { return cell->findChild<QLineEdit *>(QStringLiteral("leVal")); }
QSlider *slider(QWidget *cell) { return cell->findChild<QSlider *>(QStringLiteral("hsVal")); }

} // namespace

class TestMixSettings : public QObject {
    Q_OBJECT

private slots:
    // The model is prepared afresh before every row, so levels and OutMaxCh from one row do not
    // reach the next.
    void init()
    {
        initMacData();
        gMac.var.language = 0;
        gMac.deviceVariant = 0;
    }

    // The dialogs' captions grow with their text (a wide face at a larger
    // size here), in both languages; what the form leaves too narrow widens.
    void captionsWhole_data()
    {
        // One row per dialog and language, six in all.
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<int>("language");
        for (const QString dialog : {"by source", "by channel", "auxiliary source"}) {
            QTest::newRow(qPrintable(dialog + QStringLiteral(", Chinese"))) << dialog << 0;
            QTest::newRow(qPrintable(dialog + QStringLiteral(", English"))) << dialog << 1;
        }
    }
    void captionsWhole()
    {
        QFETCH(QString, dialog);
        QFETCH(int, language);
        WideFont wide;
        gMac.var.language = quint16(language);
        // The dialogs have no parent, so the unique_ptr owns whichever one is built and deletes it
        // at the end of the row.
        std::unique_ptr<QDialog> d;
        if (dialog == QLatin1String("by source")) {
            auto *mix = new DialogMixI(nullptr);
            d.reset(mix);
            mix->updateUI();
        } else if (dialog == QLatin1String("by channel")) {
            auto *mix = new DialogMixCh(nullptr);
            d.reset(mix);
            mix->updateUI();
        } else {
            auto *aux = new AssistSourceDialog(nullptr);
            d.reset(aux);
            aux->updateUI();
        }
        d->show();
        // Lets pending layout and show events run before the captions are measured.
        QApplication::processEvents();
        // An empty string means no caption was found cut.
        QCOMPARE(captionsCut(d.get()), QString());
        // Still within the window's start size.
        QVERIFY(d->width() <= 1260 && d->height() <= 720);
    }

    // Every cell of the channel matrix edits byte 16 + source of its output's
    // parameter block and nothing else.
    void byChannelMap()
    {
        // All 16 output columns are in use; every level starts at 7, so a plus click gives 8.
        gMac.OutMaxCh = 16;
        fillLevels(7);
        DialogMixCh d(nullptr);
        for (int c = 0; c < 16; ++c)
            for (int k = 0; k < 10; ++k) {
                auto *cell =
                    d.findChild<UIMixChItem *>(QStringLiteral("M%1_CH_%2").arg(k + 1).arg(c + 1));
                // Cell M<k+1>_CH_<c+1> must be the one cellAt returns for column c and source k.
                QVERIFY(cell && cell == d.cellAt(c, k));
                const QByteArray before = outputs();
                QTest::mouseClick(cell->findChild<QPushButton *>("btnINC"), Qt::LeftButton);
                QByteArray expect = before;
                // Only parameter offset 16 + k of output c may change: output 3, source 2 is byte
                // 3 * sizeof(OutputChannel) + 266.
                expect[int(c * sizeof(OutputChannel) + 248 + 16 + k)] = 8;
                QCOMPARE(outputs(), expect);
            }
        // The last column's caption.
        QCOMPARE(d.findChild<QLabel *>("lbch_16")->text(), QString("CH-16"));
    }

    // Rows of the source matrix reach the mixer's bytes; rows 9/11 and 10/12 share theirs.
    void bySourceMap_data()
    {
        // For each row, the byte within each column's parameter block and the row sharing it: row
        // 9 uses 26 like row 11, row 10 uses 27 like row 12.
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("byte");
        QTest::addColumn<int>("twin"); // the other row showing the same byte, 0 none
        // The byte for rows 1 to 12, in order.
        const int bytes[12] = {16, 17, 18, 19, 28, 29, 30, 31, 26, 27, 26, 27};
        // The twin of rows 9 and 10 is row + 2, of rows 11 and 12 row - 2, and 0 for the rest.
        for (int r = 1; r <= 12; ++r)
            QTest::addRow("row %d", r)
                << r << bytes[r - 1] << (r >= 9 ? (r <= 10 ? r + 2 : r - 2) : 0);
    }
    void bySourceMap()
    {
        QFETCH(int, row);
        QFETCH(int, byte);
        QFETCH(int, twin);
        fillLevels(3);
        DialogMixI d(nullptr);
        // Shown before the refresh.
        d.show();
        d.updateUI();
        // In column c the typed value is 40 + c, so each column gets its own number and a write to
        // the wrong column would show.
        for (int c = 1; c <= 10; ++c) {
            auto *cell = d.findChild<UIMixItemI *>(QStringLiteral("M%1_CH_%2").arg(row).arg(c));
            // Here cellAt takes the column first and the row second.
            QVERIFY(cell && cell == d.cellAt(c - 1, row - 1));
            const QByteArray before = outputs();
            kit::typeReturn(field(cell), QString::number(40 + c));
            QByteArray expect = before;
            expect[int((c - 1) * sizeof(OutputChannel) + 248 + byte)] = char(40 + c);
            QCOMPARE(outputs(), expect);
            if (twin) {
                // After a refresh the twin row reads the same byte, so it shows the value just
                // typed.
                d.updateUI();
                QCOMPARE(field(d.cellAt(c - 1, twin - 1))->text(), QString::number(40 + c));
            }
        }
    }

    void cellCommit_data()
    {
        // start is the stored level; stored, shown and sliderAt are the byte, the field text and
        // the slider position afterwards; emits is the number of sendOpt signals.
        QTest::addColumn<int>("start");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("stored");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("sliderAt");
        QTest::addColumn<int>("emits");
        // The buttons step by one within 0..100, and each click emits once, even at a limit.
        QTest::newRow("plus") << 40 << "plus"
                              << "" << 41 << "41" << 41 << 1;
        QTest::newRow("plus at 100") << 100 << "plus"
                                     << "" << 100 << "100" << 100 << 1;
        QTest::newRow("minus at 0") << 0 << "minus"
                                    << "" << 0 << "0" << 0 << 1;
        // From 150, minus gives 149 while the slider stays at 100, and plus gives 100.
        QTest::newRow("minus at 150") << 150 << "minus"
                                      << "" << 149 << "149" << 100 << 1;
        QTest::newRow("plus at 150") << 150 << "plus"
                                     << "" << 100 << "100" << 100 << 1;
        // Typed values are clamped to 100; 1.5 and an empty field keep the byte, leave the text as
        // typed and emit nothing.
        QTest::newRow("type 250") << 5 << "type"
                                  << "250" << 100 << "100" << 100 << 1;
        QTest::newRow("type 37") << 5 << "type"
                                 << "37" << 37 << "37" << 37 << 1;
        QTest::newRow("type 1.5") << 5 << "type"
                                  << "1.5" << 5 << "1.5" << 5 << 0;
        QTest::newRow("type nothing") << 5 << "type"
                                      << "" << 5 << "" << 5 << 0;
        // Typing 1234 ends as 100.
        QTest::newRow("type limited to 3") << 5 << "type"
                                           << "1234" << 100 << "100" << 100 << 1;
        // The wheel steps by one without a signal; with Ctrl it does nothing.
        QTest::newRow("wheel up") << 5 << "wheelUp"
                                  << "" << 6 << "6" << 6 << 0;
        QTest::newRow("wheel down") << 5 << "wheelDown"
                                    << "" << 4 << "4" << 4 << 0;
        QTest::newRow("wheel with ctrl") << 5 << "wheelCtrl"
                                         << "" << 5 << "5" << 5 << 0;
        // The slider stores its value without a signal.
        QTest::newRow("slider") << 5 << "slider"
                                << "" << 60 << "60" << 60 << 0;
        // Typed with Return only; the arrow keys are the field's own.
        QTest::newRow("type 37, focus lost") << 5 << "typeFocusOut"
                                             << "37" << 5 << "37" << 5 << 0;
        // Down in the field does not step the value.
        QTest::newRow("down key") << 5 << "down"
                                  << "" << 5 << "5" << 5 << 0;
    }
    void cellCommit()
    {
        QFETCH(int, start);
        QFETCH(QString, action);
        QFETCH(QString, typed);
        QFETCH(int, stored);
        QFETCH(QString, shown);
        QFETCH(int, sliderAt);
        QFETCH(int, emits);
        param(2, 21) = quint8(start); // CH-3, source 5: record byte 269
        UIMixChItem cell;
        // Column 2, source 5, matching the byte set above.
        cell.setPos(2, 5);
        // Only sendOpt emissions are counted.
        QSignalSpy spy(&cell, &UIMixChItem::sendOpt);
        if (action == "plus")
            QTest::mouseClick(cell.findChild<QPushButton *>("btnINC"), Qt::LeftButton);
        else if (action == "minus")
            QTest::mouseClick(cell.findChild<QPushButton *>("btnSUB"), Qt::LeftButton);
        else if (action == "type")
            kit::typeReturn(field(&cell), typed);
        else if (action == "wheelUp")
            kit::wheelAt(&cell, QPointF(5, 5), 120, Qt::NoModifier);
        else if (action == "wheelDown")
            kit::wheelAt(&cell, QPointF(5, 5), -120, Qt::NoModifier);
        else if (action == "wheelCtrl")
            kit::wheelAt(&cell, QPointF(5, 5), 120, Qt::ControlModifier);
        else if (action == "slider")
            slider(&cell)->setValue(60);
        else if (action == "typeFocusOut") {
            // Cleared first so the typed text replaces the value; losing focus without Return
            // stores nothing.
            field(&cell)->clear();
            QTest::keyClicks(field(&cell), typed);
            kit::focusOut(field(&cell));
        } else if (action == "down")
            QTest::keyClick(field(&cell), Qt::Key_Down);
        QCOMPARE(int(param(2, 21)), stored);
        QCOMPARE(field(&cell)->text(), shown);
        QCOMPARE(slider(&cell)->value(), sliderAt);
        QCOMPARE(spy.count(), emits);
        // Every emission carries the cell's column 2 and source 5.
        for (const auto &args : spy) {
            QCOMPARE(args.at(0).toInt(), 2);
            QCOMPARE(args.at(1).toInt(), 5);
        }
    }

    // Showing a byte above 100 shows the limit and writes nothing back.
    void refreshWritesNothing()
    {
        // Every column is in use, and each level is 160, above 100.
        gMac.OutMaxCh = 16;
        fillLevels(160);
        const QByteArray before = outputs();
        DialogMixCh ch(nullptr);
        ch.updateUI();
        ch.show();
        // The channel dialog shows 100 and puts the slider there.
        QCOMPARE(field(ch.cellAt(3, 4))->text(), QString("100"));
        QCOMPARE(slider(ch.cellAt(3, 4))->value(), 100);
        DialogMixI src(nullptr);
        src.show();
        src.updateUI();
        // The source dialog shows the stored 160 as it is.
        QCOMPARE(field(src.cellAt(3, 4))->text(), QString("160"));
        // Neither dialog wrote to the outputs.
        QCOMPARE(outputs(), before);
    }

    void hiddenColumns_data()
    {
        // outMax is OutMaxCh and shown the number of leading columns that stay visible: 15 shows
        // 12 and 11 shows 10.
        QTest::addColumn<int>("outMax");
        QTest::addColumn<int>("shown");
        QTest::newRow("6") << 6 << 6;
        QTest::newRow("7") << 7 << 6;
        QTest::newRow("8") << 8 << 8;
        QTest::newRow("9") << 9 << 8;
        QTest::newRow("11") << 11 << 10;
        QTest::newRow("12") << 12 << 12;
        QTest::newRow("15") << 15 << 12;
        QTest::newRow("16") << 16 << 16;
    }
    void hiddenColumns()
    {
        QFETCH(int, outMax);
        QFETCH(int, shown);
        gMac.OutMaxCh = quint16(outMax);
        // Built while every level is 9, then refilled with 33 before the refresh.
        fillLevels(9);
        DialogMixCh d(nullptr);
        d.show();
        fillLevels(33);
        d.updateUI(); // refreshes the columns in use only
        for (int c = 0; c < 16; ++c) {
            const bool visible = c < shown;
            QCOMPARE(d.findChild<QLabel *>(QStringLiteral("lbch_%1").arg(c + 1))->isVisible(),
                     visible);
            for (int k = 0; k < 10; ++k) {
                QCOMPARE(d.cellAt(c, k)->isVisible(), visible);
                // Visible cells show the refreshed 33; hidden cells still show the 9 they had when
                // the dialog was built.
                QCOMPARE(field(d.cellAt(c, k))->text(), QString(visible ? "33" : "9"));
            }
        }
    }

    void presets_data()
    {
        // btnN sets the preset's levels to 100, btnA to 0.
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("level");
        QTest::newRow("passive input") << "btnN" << 100;
        QTest::newRow("active input") << "btnA" << 0;
    }
    void presets()
    {
        QFETCH(QString, button);
        QFETCH(int, level);
        gMac.OutMaxCh = 8;
        fillLevels(50);
        DialogMixCh d(nullptr);
        // Highlights column 7, source 9, which must survive the preset.
        d.recOpt(7, 9);
        QPushButton *other = d.findChild<QPushButton *>(button == "btnN" ? "btnA" : "btnN");
        // The other preset is pressed first and the levels refilled with 50 after it, so only the
        // checked preset's own writes remain.
        QTest::mouseClick(other, Qt::LeftButton);
        fillLevels(50);
        QTest::mouseClick(d.findChild<QPushButton *>(button), Qt::LeftButton);
        // output -> sources it sets
        const QVector<QVector<int>> preset = {{2, 4}, {3, 5},       {0, 4},
                                              {1, 5}, {2, 3, 4, 5}, {2, 3, 4, 5}};
        // Outputs 0 to 5 get the listed sources, output 0 for instance sources 2 and 4 at offsets
        // 18 and 20; every other byte stays 50.
        for (int ch = 0; ch < 16; ++ch)
            for (int off = 16; off < 48; ++off) {
                const bool set = ch < 6 && preset[ch].contains(off - 16);
                QCOMPARE(int(param(ch, off)), set ? level : 50);
            }
        // Output 4, source 3 is one of the preset's cells, so its field shows the level.
        QCOMPARE(field(d.cellAt(4, 3))->text(), QString::number(level));
        // The pressed preset's style and the other button's style each carry their own color
        // string.
        QVERIFY(d.findChild<QPushButton *>(button)->styleSheet().contains("#40A8FF"));
        QVERIFY(other->styleSheet().contains("#F2F2F2"));
        QVERIFY(d.cellAt(7, 9)->isSelected()); // the highlight stays
    }

    void highlightAndLanguage()
    {
        gMac.OutMaxCh = 8;
        DialogMixCh ch(nullptr);
        // Each plus click moves the highlight to its own cell.
        QTest::mouseClick(ch.cellAt(0, 0)->findChild<QPushButton *>("btnINC"), Qt::LeftButton);
        QTest::mouseClick(ch.cellAt(1, 3)->findChild<QPushButton *>("btnINC"), Qt::LeftButton);
        QVERIFY(ch.cellAt(1, 3)->isSelected());
        QVERIFY(!ch.cellAt(0, 0)->isSelected());
        // Column 16 lies past the last column, 15, and the earlier highlight at column 1, source 3
        // goes away.
        ch.recOpt(16, 0);
        QVERIFY(!ch.cellAt(1, 3)->isSelected());

        DialogMixI src(nullptr);
        // The source dialog starts with its first cell highlighted; recOpt moves the highlight.
        QVERIFY(src.cellAt(0, 0)->isSelected());
        src.recOpt(9, 11);
        QVERIFY(src.cellAt(9, 11)->isSelected() && !src.cellAt(0, 0)->isSelected());

        gMac.var.language = 1;
        ch.updateUI();
        src.updateUI();
        // In language 1 the captions change, while the source dialog's window title stays Dialog.
        QCOMPARE(ch.windowTitle(), QString("Input Mix setting"));
        QCOMPARE(ch.findChild<QPushButton *>("btnA")->text(), QString("Active input"));
        QCOMPARE(ch.findChild<QPushButton *>("btnMCH_10")->text(), QString("Player-R"));
        QCOMPARE(src.findChild<QPushButton *>("btnMCH_11")->text(), QString("BT-L"));
        QCOMPARE(src.findChild<QLabel *>("lbch_10")->text(), QString("CH10"));
        QCOMPARE(src.windowTitle(), QString("Dialog"));
    }

    // The first cell is highlighted before the dialog is shown; once shown,
    // its field has the keyboard, and Return there commits it and nothing else.
    void shownDialogFocusesHighlightedCell()
    {
        // The dialog is refreshed before it is shown.
        fillLevels(3);
        DialogMixI d(nullptr);
        d.updateUI();
        d.show();
        QApplication::setActiveWindow(&d);
        QVERIFY(QTest::qWaitForWindowActive(&d));
        QLineEdit *le = field(d.cellAt(0, 0));
        // Once shown and active, the first cell's field has the keyboard.
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(le));
        const QByteArray before = outputs();
        kit::typeReturn(le, "41");
        QByteArray expect = before;
        // Output 0, offset 16 is the only byte that changes.
        expect[248 + 16] = char(41);
        QCOMPARE(outputs(), expect);
    }
};

// Creates the application object and runs the private slots in order, with init before each.
QTEST_MAIN(TestMixSettings)
#include "tst_mixsettings.moc"
