// Mixer page: the form's matrix, rows and columns per variant, captions per
// language, the selection highlight and the coaxial/optical flag.
#include "device/model/MacModel.h"
#include "mixer/UIMMIX.h"
#include "mixer/UIMixItemI.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QtTest>
#include <cstring>

namespace {

// Exact style sheet of a highlighted row label or column header; greenLabels compares whole
// strings, so any change in spacing or order of the page's style reads as a different style.
const QString kHighlight =
    "background-color:#00000000;color:#8bc400;border-width:0px;border-style:none;";
// Style every unhighlighted row label must carry; any other value is reported as a bad style.
const QString kPlain = "background-color:#00000000;border-width:0px;border-style:none;";
// Style every unhighlighted column header must carry; it differs from kPlain only by its grey text
// colour.
const QString kHeader =
    "background-color:#00000000;color:#aaaaaa;border-width:0px;border-style:none;";

// Looks a widget up by object name anywhere under the page; when none matches it logs the missing
// name and returns null, so a failing lookup is named before the caller uses the pointer.
template <class T>
T *child(QWidget &page, const QString &name)
{
    T *w = page.findChild<T *>(name);
    if (!w)
        qWarning("no %s", qPrintable(name));
    return w;
}

// Row label button i, counted from 1 like the form's names; row i is mix source i - 1.
QPushButton *rowLabel(QWidget &page, int i)
{
    return child<QPushButton>(page, QString("btnMCH_%1").arg(i));
}

// Column header j, counted from 1; column j is output j - 1.
QLabel *header(QWidget &page, int j) { return child<QLabel>(page, QString("lbch_%1").arg(j)); }

// Cell at row i, column j, both from 1; for example cell(page, 6, 3) is M6_CH_3, which is source 5
// on output 2.
UIMixItemI *cell(QWidget &page, int i, int j)
{
    return child<UIMixItemI>(page, QString("M%1_CH_%2").arg(i).arg(j));
}

// The editable value field inside a cell, where the tests press, type and send focus events.
QLineEdit *field(UIMixItemI *c) { return c->findChild<QLineEdit *>("leVal"); }

// "rows 1..10 / columns 1..8" as seen by the page: visible row boxes and
// visible headers and cells of the first visible row.
QString visibleGrid(QWidget &page)
{
    QStringList rows, cols;
    // All 29 row boxes are scanned, so a row past 10 that shows up by mistake appears in the
    // result.
    for (int i = 1; i <= 29; ++i)
        if (child<QGroupBox>(page, QString("gbMixCh_%1").arg(i))->isVisibleTo(&page))
            rows << QString::number(i);
    // A column counts as shown only when its header and its cells in every visible row among rows
    // 1..10 agree; on a mismatch an error text is returned instead of the grid, so the caller's
    // comparison fails.
    for (int j = 1; j <= 16; ++j) {
        const bool h = header(page, j)->isVisibleTo(&page);
        bool cellsShown = true;
        for (int i = 1; i <= 10; ++i)
            if (child<QGroupBox>(page, QString("gbMixCh_%1").arg(i))->isVisibleTo(&page))
                cellsShown = cellsShown && cell(page, i, j)->isVisibleTo(&page);
        if (h != cellsShown)
            return QString("column %1 header and cells disagree").arg(j);
        if (h)
            cols << QString::number(j);
    }
    // Visible rows and columns, each joined by commas, as in "1,2,3 x 1,2".
    return rows.join(',') + " x " + cols.join(',');
}

// Object names of every cell reporting itself selected, in findChildren order; the tests compare
// the result with a single name or with an empty string.
QString selectedCells(QWidget &page)
{
    QStringList out;
    for (UIMixItemI *c : page.findChildren<UIMixItemI *>())
        if (c->isSelected())
            out << c->objectName();
    return out.join(',');
}

// Names of the row labels and headers carrying the highlight style, rows first and then columns; a
// label with neither the highlight nor its own plain style adds a "bad style" entry, so a wrong
// style also fails the comparison.
QString greenLabels(QWidget &page)
{
    QStringList out;
    for (int i = 1; i <= 29; ++i) {
        const QString s = rowLabel(page, i)->styleSheet();
        if (s == kHighlight)
            out << rowLabel(page, i)->objectName();
        else if (s != kPlain)
            out << "bad style " + rowLabel(page, i)->objectName();
    }
    for (int j = 1; j <= 16; ++j) {
        const QString s = header(page, j)->styleSheet();
        if (s == kHighlight)
            out << header(page, j)->objectName();
        else if (s != kHeader)
            out << "bad style " + header(page, j)->objectName();
    }
    return out.join(',');
}

} // namespace

// Widget tests of the mixer page, run against the global model gMac that the page reads and
// writes.
class TestUIMMIX : public QObject {
    Q_OBJECT

private slots:
    // Runs before each test; gMac is global, so without this one test's edits would carry into the
    // next.
    void init()
    {
        initMacData();
        // Variant 0 is the one whose grid is ten rows by eight columns, as construction checks.
        gMac.deviceVariant = 0;
        gMac.var.language = 0;
    }

    // Every cell exists under its row box, after the row label, in column order.
    void formMatrix()
    {
        UIMMIX page;
        // 29 sources by 16 outputs, one cell each.
        QCOMPARE(page.findChildren<UIMixItemI *>().size(), 29 * 16);
        for (int i = 1; i <= 29; ++i) {
            auto *box = child<QGroupBox>(page, QString("gbMixCh_%1").arg(i));
            auto *layout = qobject_cast<QHBoxLayout *>(box->layout());
            QVERIFY(layout);
            // One row label plus 16 cells: the label must be item 0 and cell j item j.
            QCOMPARE(layout->count(), 17);
            QCOMPARE(layout->itemAt(0)->widget(), static_cast<QWidget *>(rowLabel(page, i)));
            for (int j = 1; j <= 16; ++j) {
                UIMixItemI *c = cell(page, i, j);
                QCOMPARE(c->parentWidget(), static_cast<QWidget *>(box));
                QCOMPARE(layout->itemAt(j)->widget(), static_cast<QWidget *>(c));
                // Each cell carries its output (column - 1) and source (row - 1); cellAt takes the
                // output first, then the source.
                QCOMPARE(c->outCh(), j - 1);
                QCOMPARE(c->sourceId(), i - 1);
                QCOMPARE(page.cellAt(j - 1, i - 1), c);
            }
        }
        for (int j = 1; j <= 16; ++j)
            QCOMPARE(header(page, j)->text(), QString("OUT%1").arg(j));
    }

    void construction()
    {
        // Non-zero values show that construction resets the stored selection instead of keeping
        // it.
        gMac.curOutCh = 5;
        gMac.curMixCh = 3;
        UIMMIX page;
        QCOMPARE(int(gMac.curOutCh), 0);
        QCOMPARE(int(gMac.curMixCh), 0);
        // The constructor selects source 0 on output 0 and lights that row label and that column
        // header.
        QCOMPARE(selectedCells(page), QString("M1_CH_1"));
        QCOMPARE(greenLabels(page), QString("btnMCH_1,lbch_1"));
        QCOMPARE(visibleGrid(page), QString("1,2,3,4,5,6,7,8,9,10 x 1,2,3,4,5,6,7,8"));
        // The coaxial/optical switch and its caption start hidden.
        QVERIFY(!child<QPushButton>(page, "btnOCSelect")->isVisibleTo(&page));
        QVERIFY(!child<QLabel>(page, "lbCol")->isVisibleTo(&page));
    }

    void sizes()
    {
        UIMMIX page;
        page.updateUI();
        page.resize(1260, 558);
        page.show();
        // Geometry settles only once the window is exposed; sizes read earlier would not come from
        // the final layout.
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QCOMPARE(rowLabel(page, 1)->width(), 120);
        QCOMPARE(child<QGroupBox>(page, "groupBox")->width(), 120);
        QCOMPARE(child<QGroupBox>(page, "gbOutCh")->height(), 60);
        // After the window grows taller, QTRY_COMPARE waits for the relayout; the output header
        // box must still be 60 high.
        page.resize(1260, 900);
        QTRY_COMPARE(child<QGroupBox>(page, "gbOutCh")->height(), 60);
        // 1260 by 350 is the smallest size the page accepts.
        QCOMPARE(page.minimumSize(), QSize(1260, 350));
    }

    // Each row gives a language code and the captions expected on rows 1..10 after a refresh.
    void captions_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("Chinese") << 0 << QStringList{"高电平1", "高电平2", "高电平3", "高电平4",
                                                     "低电平1", "低电平2", "低电平3", "低电平4",
                                                     "蓝牙左",  "蓝牙右"};
        QTest::newRow("English") << 1 << QStringList{"Hi.Level 1", "Hi.Level 2", "Hi.Level 3",
                                                     "Hi.Level 4", "AUX1",       "AUX2",
                                                     "AUX3",       "AUX4",       "BT-L",
                                                     "BT-R"};
    }
    void captions()
    {
        QFETCH(int, language);
        QFETCH(QStringList, rows);
        UIMMIX page;
        // Before any refresh the labels keep the form's defaults; for row 5 these differ from the
        // captions of both languages.
        QCOMPARE(rowLabel(page, 5)->text(), QString("高电平5")); // form default until a refresh
        QCOMPARE(rowLabel(page, 23)->text(), QString("天空声道前左"));
        gMac.var.language = quint16(language);
        // The first refresh rewrites the captions even for language 0, the value init leaves in
        // place.
        page.updateUI();
        QStringList shown;
        for (int i = 1; i <= 10; ++i)
            shown << rowLabel(page, i)->text();
        QCOMPARE(shown, rows);
        // Rows past 10 are translated too; row 23 is checked in both languages.
        QCOMPARE(rowLabel(page, 23)->text(),
                 language ? QString("Atoms FL") : QString("全景声前左"));
        for (int j = 1; j <= 8; ++j)
            QCOMPARE(header(page, j)->text(), QString("OUT%1").arg(j));

        // Same language: labels are not set again.
        rowLabel(page, 1)->setText("x");
        page.updateUI();
        // A refresh with the language unchanged leaves the hand-set text, so captions are
        // rewritten only when the language differs from the one last applied.
        QCOMPARE(rowLabel(page, 1)->text(), QString("x"));
        gMac.var.language = quint16(1 - language);
        page.updateUI();
        // Switching the language rewrites them again, replacing "x" with the other language's
        // caption for row 1.
        QCOMPARE(rowLabel(page, 1)->text(), language ? QString("高电平1") : QString("Hi.Level 1"));
    }

    void variantHidesRowsAndColumns()
    {
        UIMMIX page;
        gMac.deviceVariant = 1;
        page.updateUI();
        // Variant 1 hides rows 7 and 8 and outputs 5 to 8, but keeps rows 9 and 10.
        QCOMPARE(visibleGrid(page), QString("1,2,3,4,5,6,9,10 x 1,2,3,4"));
        gMac.deviceVariant = 0;
        page.updateUI();
        // Going back to variant 0 shows them again, so the refresh both hides and reshows.
        QCOMPARE(visibleGrid(page), QString("1,2,3,4,5,6,7,8,9,10 x 1,2,3,4,5,6,7,8"));
    }

    void recOptHighlights()
    {
        UIMMIX page;
        // recOpt takes the output first and the source second: output 2, source 5 is cell M6_CH_3,
        // row 6 of column 3.
        page.recOpt(2, 5);
        QCOMPARE(selectedCells(page), QString("M6_CH_3"));
        QCOMPARE(greenLabels(page), QString("btnMCH_6,lbch_3"));
        // Both indices are stored in gMac as well as being highlighted.
        QCOMPARE(int(gMac.curOutCh), 2);
        QCOMPARE(int(gMac.curMixCh), 5);

        gMac.curMixCh = 0; // stored again even when the highlight stays
        page.recOpt(2, 5);
        QCOMPARE(int(gMac.curMixCh), 5);
        QCOMPARE(selectedCells(page), QString("M6_CH_3"));

        page.recOpt(20, 40); // outside the grid: nothing highlighted
        // The output index is stored even though no column matches it; the selection and the green
        // labels are cleared.
        QCOMPARE(int(gMac.curOutCh), 20);
        QCOMPARE(selectedCells(page), QString());
        QCOMPARE(greenLabels(page), QString());
    }

    // Cells ask, the page selects: a press, the switch, Left/Right.
    void cellsMoveSelection()
    {
        UIMMIX page;
        page.updateUI();
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        // Pressing a cell's field selects it; for row 2, column 1 the page stores output 0 and
        // source 1.
        QTest::mousePress(field(cell(page, 2, 1)), Qt::LeftButton);
        QCOMPARE(selectedCells(page), QString("M2_CH_1"));
        QCOMPARE(int(gMac.curOutCh), 0);
        QCOMPARE(int(gMac.curMixCh), 1);
        // Clicking a cell's switch also moves the selection there, and it writes 100 into output
        // 6's parameter byte 19.
        QTest::mouseClick(cell(page, 4, 7)->findChild<QPushButton *>("btnSW"), Qt::LeftButton);
        QCOMPARE(selectedCells(page), QString("M4_CH_7"));
        QCOMPARE(int(gMac.workSet.output[6].param[19]), 100);
        // Left moves the selection one row up, to source 2 on the same output, and the green
        // labels follow it.
        QTest::keyClick(field(cell(page, 4, 7)), Qt::Key_Left);
        QCOMPARE(selectedCells(page), QString("M3_CH_7"));
        QCOMPARE(greenLabels(page), QString("btnMCH_3,lbch_7"));
    }

    // Another page changed the selected output: the refresh moves the
    // highlight there, so it is where the keys walk from.
    void highlightFollowsOtherPages()
    {
        UIMMIX page;
        page.show();
        page.updateUI();
        // Another page picks output 2; only the next refresh moves the highlight there.
        gMac.curOutCh = 2;
        page.updateUI();
        QCOMPARE(selectedCells(page), QString("M1_CH_3"));
        QCOMPARE(greenLabels(page), QString("btnMCH_1,lbch_3"));
        // Watches the cell's request signal: pressing the cell that is already selected must not
        // request it again.
        QSignalSpy spy(cell(page, 1, 3), &UIMixItemI::sendOpt);
        QTest::mousePress(field(cell(page, 1, 3)), Qt::LeftButton);
        QCOMPARE(spy.count(), 0); // already the selected cell
        // Right steps one row down from where the refresh put the highlight.
        QTest::keyClick(field(cell(page, 1, 3)), Qt::Key_Right);
        QCOMPARE(selectedCells(page), QString("M2_CH_3"));
    }

    // A refresh shows what is stored and stores nothing, also on a later
    // focus-out of a field it rewrote.
    void refreshWritesNothing()
    {
        UIMMIX page;
        page.show();
        // Gives every output's bytes p+16..p+47 a value of their own, so a misplaced or rewritten
        // byte shows; output 1's byte 18 gets (7 + 234) % 256 = 241.
        for (int ch = 0; ch < 16; ++ch)
            for (int k = 16; k < 48; ++k)
                gMac.workSet.output[ch].param[k] = quint8((ch * 7 + k * 13) % 256);
        // A non-zero coaxial/optical byte, checked at the end to catch a refresh that writes the
        // flag.
        gMac.workSet.mainVolumeRec[7] = 9;
        // Snapshot of all outputs' raw bytes, compared after both the refresh and the focus-out.
        QByteArray before(reinterpret_cast<const char *>(gMac.workSet.output),
                          sizeof gMac.workSet.output);
        QList<QSignalSpy *> spies;
        // One spy per cell, 464 in all; the refresh must make none of them emit sendOpt.
        for (UIMixItemI *c : page.findChildren<UIMixItemI *>())
            spies << new QSignalSpy(c, &UIMixItemI::sendOpt);
        page.updateUI();
        // Row 3, column 2 shows output 1's byte 18, which is 241.
        QCOMPARE(field(cell(page, 3, 2))->text(), QString::number((1 * 7 + 18 * 13) % 256));
        // Row 10, column 8 shows output 7's byte 27: (49 + 351) % 256 = 144.
        QCOMPARE(field(cell(page, 10, 8))->text(), QString::number((7 * 7 + 27 * 13) % 256));
        for (QSignalSpy *s : spies)
            QCOMPARE(s->count(), 0);
        qDeleteAll(spies);
        // The stored byte now differs from the text the refresh put in the field.
        gMac.workSet.output[1].param[18] = 1;
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        // A focus-out on that field must not write its stale text back over the stored 1.
        QApplication::sendEvent(field(cell(page, 3, 2)), &out);
        QCOMPARE(int(gMac.workSet.output[1].param[18]), 1);
        // Restores the pattern value so that the whole-array comparison with the snapshot can
        // pass.
        gMac.workSet.output[1].param[18] = quint8((1 * 7 + 18 * 13) % 256);
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(gMac.workSet.output),
                            sizeof gMac.workSet.output),
                 before);
        QCOMPARE(int(gMac.workSet.mainVolumeRec[7]), 9);
    }

    void coaxialSelect()
    {
        UIMMIX page;
        auto *btn = child<QPushButton>(page, "btnOCSelect");
        auto *caption = child<QLabel>(page, "lbCol");
        // Reference images of both switch icons at the button's 28 by 14 size, so the button's
        // icon can be compared as a rendered image.
        const QImage left = QIcon(":/images/switchL.png").pixmap(28, 14).toImage();
        const QImage right = QIcon(":/images/switchR.png").pixmap(28, 14).toImage();
        page.updateUI();
        // In language 0, a byte of 0 shows the first caption.
        QCOMPARE(caption->text(), QString("同轴"));
        btn->click();
        // A click stores 1 in mainVolumeRec[7], then shows the other caption and the right-hand
        // icon.
        QCOMPARE(int(gMac.workSet.mainVolumeRec[7]), 1);
        QCOMPARE(caption->text(), QString("光纤"));
        QCOMPARE(btn->icon().pixmap(28, 14).toImage(), right);
        gMac.workSet.mainVolumeRec[7] = 5; // the loudness switch shares the byte
        gMac.var.language = 1;
        // With the byte at 5 and English selected, the refresh shows Optical.
        page.updateUI();
        QCOMPARE(caption->text(), QString("Optical"));
        btn->click();
        // The next click stores 0 in the byte and shows Coaxial with the left-hand icon.
        QCOMPARE(int(gMac.workSet.mainVolumeRec[7]), 0);
        QCOMPARE(caption->text(), QString("Coaxial"));
        QCOMPARE(btn->icon().pixmap(28, 14).toImage(), left);
        // The clicks take effect although the button stays hidden on this page.
        QVERIFY(!btn->isVisibleTo(&page));
    }
};

QTEST_MAIN(TestUIMMIX)
#include "tst_uimmix.moc"
