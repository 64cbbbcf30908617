// Output EQ page: the relays between the strips, the crossover panel and the
// EQ editor.
#include "device/model/MacModel.h"
#include "device/edits/OutputEdits.h"
#include "eq/UIEQ.h"
#include "eq/UIEQGraph.h"
#include "eq/UIMEQ.h"
#include "kit/EqGraphHandles.h"
#include "kit/Input.h"
#include "output/UIOutCh.h"
#include "output/UIOutChItem.h"
#include "output/UIOutHLFilter.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace {

// Tests the UIMEQ output EQ page, which holds the output strips, a crossover panel (outHLFilter)
// and the EQ editor with its graph, and checks how a change in one part reaches the others. Strip
// clicks select gMac.curOutCh and refresh the panel and editor only when the selection changes or
// on the first click. Crossover edits go both ways between the graph and the panel, while the
// delay-unit button leaves the editor alone. The helpers read the displayed text rather than the
// model, so a missed refresh shows up as stale text.
QString shownGain(UIMEQ &page, int band)
{
    // Editor rows are named from 1, so band 3 is "eqItem_4".
    return page.eqEditor()
        ->findChild<QWidget *>(QStringLiteral("eqItem_%1").arg(band + 1))
        ->findChild<QLineEdit *>("leG")
        ->text();
}

QString shownHighPass(UIMEQ &page)
{
    return page.outHLFilter()->findChild<QLineEdit *>("leFreqH")->text();
}

void clickStrip(UIMEQ &page, int ch)
{
    QTest::mouseClick(page.outCh()->strip(ch)->findChild<QPushButton *>("btnCH"), Qt::LeftButton);
}

} // namespace

class TestUIMEQ : public QObject {
    Q_OBJECT

private slots:
    // Every test starts on output 0, band 0, unlinked, language 0.
    void init()
    {
        initMacData();
        gMac.var.language = 0;
        gMac.curOutCh = 0;
        gMac.curOutBand = 0;
        gMac.outLinkOn = 0;
    }

    // The first strip selection refreshes the panel and the editor even on
    // output 0; selecting the current output again refreshes neither.
    void firstSelectionRelay()
    {
        UIMEQ page;
        page.resize(1260, 650);
        page.show();
        page.updateUI();
        QCOMPARE(shownGain(page, 3), QStringLiteral("0.0"));

        // 650 is 5.0 dB; the model is changed behind the page's back, so only a refresh can show
        // it.
        gMac.workSet.output[0].band[3].gain = 650;
        gMac.workSet.output[0].setU16(OutParam::HpFreq, 123);
        clickStrip(page, 0);
        QCOMPARE(shownGain(page, 3), QStringLiteral("5.0"));
        QVERIFY(shownHighPass(page).startsWith("123"));

        gMac.workSet.output[0].band[3].gain = 610;
        gMac.workSet.output[0].setU16(OutParam::HpFreq, 321);
        // Output 0 is already current, so this click refreshes nothing and the old "5.0" and 123
        // stay.
        clickStrip(page, 0);
        QCOMPARE(shownGain(page, 3), QStringLiteral("5.0"));
        QVERIFY(shownHighPass(page).startsWith("123"));

        // Another output: both follow.
        gMac.workSet.output[1].band[3].gain = 590;
        clickStrip(page, 1);
        QCOMPARE(int(gMac.curOutCh), 1);
        QCOMPARE(shownGain(page, 3), QStringLiteral("-1.0"));
        QVERIFY(shownHighPass(page).startsWith(
            OutputEdits::freqText(gMac.workSet.output[1].u16(OutParam::HpFreq))));
    }

    // A crossover drag on the graph refreshes the panel; a crossover typed
    // in the panel redraws the graph.
    void crossoverBothWays()
    {
        // processEvents lets the shown page lay out before the handle position is read.
        UIMEQ page;
        page.resize(1260, 650);
        page.show();
        page.updateUI();
        QCoreApplication::processEvents();

        auto *graph = page.eqEditor()->findChild<UIEQGraph *>("eqGraph");
        // Presses at 8 px right and down of the position reported for the PassH handle, then drags
        // it 150 px to the right.
        const QPoint h = kit::handlePos(graph, "PassH") + QPoint(8, 8);
        kit::mouse(graph, QEvent::MouseButtonPress, h, Qt::LeftButton, Qt::LeftButton);
        kit::mouse(graph, QEvent::MouseMove, h + QPoint(150, 0), Qt::NoButton, Qt::LeftButton);
        kit::mouse(graph, QEvent::MouseButtonRelease, h + QPoint(150, 0), Qt::LeftButton,
                   Qt::NoButton);
        const int hp = gMac.workSet.output[0].u16(OutParam::HpFreq);
        QCOMPARE(shownHighPass(page), OutputEdits::freqText(quint16(hp)));

        // The curve is copied before typing so a redraw can be seen as a changed cache.
        const EqCurve before = graph->cachedCurve(0);
        auto *le = page.outHLFilter()->findChild<QLineEdit *>("leFreqH");
        QTest::mouseClick(le, Qt::LeftButton);
        le->selectAll();
        QTest::keyClicks(le, "400");
        QTest::keyClick(le, Qt::Key_Return);
        QCOMPARE(int(gMac.workSet.output[0].u16(OutParam::HpFreq)), 400);
        QVERIFY(graph->cachedCurve(0) != before);
    }

    // A delay-unit change touches only the strips' delay texts.
    void delayUnitOnlyReachesTheStrips()
    {
        // 650 is written without a refresh; if the delay-unit click refreshed the editor, the gain
        // would read "5.0" instead of "0.0".
        UIMEQ page;
        page.show();
        page.updateUI();
        gMac.workSet.output[0].band[3].gain = 650;
        QTest::mouseClick(page.outHLFilter()->findChild<QPushButton *>("btnCM"), Qt::LeftButton);
        QCOMPARE(int(gMac.delayUnit), 1);
        QCOMPARE(shownGain(page, 3), QStringLiteral("0.0"));
    }
};

QTEST_MAIN(TestUIMEQ)
#include "tst_uimeq.moc"
