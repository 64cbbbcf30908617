// Input page: which channel buttons show for each main source and device
// variant, their captions, and which input each one selects.
#include "device/model/MacModel.h"
#include "eq/UIEQInput.h"
#include "eq/UIMinput.h"

#include <QPushButton>
#include <QtTest>

namespace {

// Tests the UIMinput page, whose four channel buttons show, caption and select inputs according to
// gMac.workSet.mainSourceRec[0], gMac.deviceVariant and gMac.var.language. Source 1 maps to inputs
// 0 to 3, source 3 to inputs 4 to 7, or to 4 and 5 on variant 1, and source 2 to inputs 8 and 9. A
// click sets gMac.curInCh and moves the highlight, and each updateUI goes back to the source's
// first input and the first button. highlighted() recognises the selected button by a colour in
// its style sheet.
QPushButton *button(UIMinput &page, int i)
{
    return page.findChild<QPushButton *>(QStringLiteral("btnCh_%1").arg(i + 1));
}

bool highlighted(QPushButton *b) { return b->styleSheet().contains("#8bc400"); }

} // namespace

class TestUIMinput : public QObject {
    Q_OBJECT

private slots:
    // Language 0 gives the Chinese captions and variant 0 the full button set.
    void init()
    {
        initMacData();
        gMac.var.language = 0;
        gMac.deviceVariant = 0;
    }

    void sourceTable_data()
    {
        QTest::addColumn<int>("source");
        QTest::addColumn<int>("variant");
        QTest::addColumn<int>("language");
        QTest::addColumn<QStringList>("captions"); // of the visible buttons
        QTest::addColumn<QList<int>>("inputs");    // input selected by each visible button

        const QStringList high{"高电平1", "高电平2", "高电平3", "高电平4"};
        const QStringList low{"低电平1", "低电平2", "低电平3", "低电平4"};
        QTest::newRow("high level") << 1 << 0 << 0 << high << QList<int>{0, 1, 2, 3};
        QTest::newRow("high level, variant 2") << 1 << 1 << 0 << high << QList<int>{0, 1, 2, 3};
        QTest::newRow("low level") << 3 << 0 << 0 << low << QList<int>{4, 5, 6, 7};
        QTest::newRow("low level, variant 2")
            << 3 << 1 << 0 << QStringList(low.mid(0, 2)) << QList<int>{4, 5};
        QTest::newRow("bluetooth")
            << 2 << 0 << 0 << QStringList{"蓝牙左", "蓝牙右"} << QList<int>{8, 9};
        QTest::newRow("bluetooth, variant 2")
            << 2 << 1 << 0 << QStringList{"蓝牙左", "蓝牙右"} << QList<int>{8, 9};
        QTest::newRow("high level, English")
            << 1 << 0 << 1 << QStringList{"Hi.Level 1", "Hi.Level 2", "Hi.Level 3", "Hi.Level 4"}
            << QList<int>{0, 1, 2, 3};
        QTest::newRow("low level, English")
            << 3 << 1 << 1 << QStringList{"AUX1", "AUX2"} << QList<int>{4, 5};
        QTest::newRow("bluetooth, English")
            << 2 << 0 << 1 << QStringList{"BT-L", "BT-R"} << QList<int>{8, 9};
    }
    // The page is shown so isVisible() reflects the buttons the page hides.
    void sourceTable()
    {
        QFETCH(int, source);
        QFETCH(int, variant);
        QFETCH(int, language);
        QFETCH(QStringList, captions);
        QFETCH(QList<int>, inputs);

        gMac.workSet.mainSourceRec[0] = quint8(source);
        gMac.deviceVariant = quint8(variant);
        gMac.var.language = quint16(language);
        UIMinput page;
        page.resize(1260, 650);
        page.show();
        page.updateUI();

        QStringList shown;
        for (int i = 0; i < 4; ++i)
            if (button(page, i)->isVisible())
                shown << button(page, i)->text();
        QCOMPARE(shown, captions);
        QCOMPARE(int(gMac.curInCh), inputs.first());
        QVERIFY(highlighted(button(page, 0)));

        // Clicks run from the last visible button to the first, so each click must move the
        // highlight away from the previous one.
        for (int i = inputs.size() - 1; i >= 0; --i) {
            QTest::mouseClick(button(page, i), Qt::LeftButton);
            QCOMPARE(int(gMac.curInCh), inputs.at(i));
            for (int k = 0; k < 4; ++k)
                QCOMPARE(highlighted(button(page, k)), k == i);
        }
        // Every refresh goes back to the first input of the source.
        page.updateUI();
        QCOMPARE(int(gMac.curInCh), inputs.first());
        QCOMPARE(page.selectedButton(), 0);
    }

    // Bluetooth hides buttons 3 and 4 and leaves their captions alone; the
    // shown input's editor rows follow.
    void bluetoothKeepsHiddenCaptions()
    {
        // Starting on source 3 gives the buttons low-level captions before the switch to
        // bluetooth.
        gMac.workSet.mainSourceRec[0] = 3;
        UIMinput page;
        page.show();
        page.updateUI();
        gMac.workSet.mainSourceRec[0] = 2;
        page.updateUI();
        QVERIFY(!button(page, 2)->isVisible());
        QCOMPARE(button(page, 2)->text(), QStringLiteral("低电平3"));
        QTest::mouseClick(button(page, 1), Qt::LeftButton);
        QCOMPARE(int(gMac.curInCh), 9);
        // With the bluetooth input shown, editor row 6 is hidden and row 5 stays visible.
        QVERIFY(!page.findChild<QWidget *>("eqItem_6")->isVisible());
        QVERIFY(page.findChild<QWidget *>("eqItem_5")->isVisible());
    }

    // No highlight before the first refresh; an unknown source keeps the
    // shown input on a click but still highlights and refreshes.
    void unknownSourceAndFirstState()
    {
        // Source 7 is none of 1, 2 and 3; before any refresh no button is highlighted.
        gMac.workSet.mainSourceRec[0] = 7;
        UIMinput page;
        page.show();
        for (int i = 0; i < 4; ++i)
            QVERIFY(!highlighted(button(page, i)));
        page.updateUI();
        QCOMPARE(int(gMac.curInCh), 0);
        gMac.curInCh = 6;
        // Mode 1 is written before the click; its reading 0 afterwards is what the check on the
        // last line relies on.
        gMac.workSet.input[6].blockA[InputChannel::EqModeByte] = 1;
        QTest::mouseClick(button(page, 2), Qt::LeftButton);
        QCOMPARE(int(gMac.curInCh), 6);
        QVERIFY(highlighted(button(page, 2)));
        QCOMPARE(int(gMac.workSet.input[6].blockA[InputChannel::EqModeByte]), 0);
    }
};

QTEST_MAIN(TestUIMinput)
#include "tst_uiminput.moc"
