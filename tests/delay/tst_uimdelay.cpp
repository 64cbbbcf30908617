// Delay page and its delay-and-limiter strips: entry per unit, group
// highlight, focus, variants, lamps, and refreshes that write nothing.
#include "delay/UIDelayItemI.h"
#include "delay/UIMDelay.h"
#include "device/edits/DelayEdits.h"
#include "device/model/MacModel.h"
#include "kit/Input.h"

#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QtTest>
#include <cstring>

namespace {

// Returns a reference, so writes go straight into the working set in gMac.
OutputChannel &out(int ch) { return gMac.workSet.output[ch]; }
quint16 delayOf(int ch) { return out(ch).u16(OutParam::Delay); }

// Strip names count from 1: delayCH_1 is index 0.
UIDelayItemI *strip(UIMDelay &page, int n)
{
    return page.findChild<UIDelayItemI *>(QStringLiteral("delayCH_%1").arg(n + 1));
}

// Finds a child of type W with the given name anywhere below w; the result is null when there is
// none.
template <class W>
W *in(QWidget *w, const char *name)
{
    return w->findChild<W *>(QString::fromLatin1(name));
}

// A strip counts as selected when its gbCon group box has the dynamic property look set to 1.
bool looksSelected(UIDelayItemI *s)
{
    return in<QGroupBox>(s, "gbCon")->property("look").toInt() == 1;
}

// Indexes 0 to 7 of the strips that look selected, in ascending order.
QVector<int> selectedStrips(UIMDelay &page)
{
    QVector<int> v;
    for (int n = 0; n < 8; ++n)
        if (looksSelected(strip(page, n)))
            v << n;
    return v;
}

// Compares two icons as 40x40 images, pixel for pixel.
bool sameImage(const QIcon &icon, const char *path)
{
    return icon.pixmap(40, 40).toImage()
        == QIcon(QString::fromLatin1(path)).pixmap(40, 40).toImage();
}

// Speaker buttons on the map are named speak followed by a type number.
QPushButton *speaker(UIMDelay &page, int type)
{
    return page.findChild<QPushButton *>(QStringLiteral("speak%1").arg(type));
}

} // namespace

class TestUIMDelay : public QObject {
    Q_OBJECT

private slots:
    // Runs before each test: all 16 records on with release 20, attack 10 and threshold 100, lamps
    // off, no groups, output 0 current, focus 0, first variant, Chinese.
    void init()
    {
        initMacInfo();
        std::memset(gMac.workSet.output, 0, sizeof gMac.workSet.output);
        for (int ch = 0; ch < 16; ++ch) {
            out(ch).param[OutParam::On] = 1;
            out(ch).setU16(OutParam::Release, 20);
            out(ch).setU16(OutParam::Attack, 10);
            out(ch).param[OutParam::Threshold] = 100;
        }
        std::memset(gMac.outLed, 0, sizeof gMac.outLed);
        clearDelayGroups();
        gMac.curOutCh = 0;
        gMac.delayItemFocus = 0;
        gMac.deviceVariant = 0;
        gMac.var.language = 0;
    }

    // One typed delay per row, committed by Return or by leaving the field.
    void delayEntryPerUnit_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("byReturn");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("samples");
        QTest::addColumn<QStringList>("shown"); // ms, cm, inch

        // The data show 960 samples as 20.000 ms, 48 samples per ms; 20.5 ms is above that
        // maximum, so 960 is stored.
        QTest::newRow("ms above the maximum")
            << "leMS"
            << "20.5" << true << 100 << 960 << QStringList{"20.000", "692", "273"};
        QTest::newRow("ms 0") << "leMS"
                              << "0" << true << 100 << 0 << QStringList{"0.000", "0", "0"};
        // 1.03 ms is 49.44 samples at 48 per ms; the count is rounded down to 49, which reads back
        // as 1.021 ms and 35 cm.
        QTest::newRow("ms between two counts lands low")
            << "leMS"
            << "1.03" << true << 0 << 49 << QStringList{"1.021", "35", "14"};
        // A leading plus is accepted: 2.5 ms is exactly 120 samples.
        QTest::newRow("ms with plus sign")
            << "leMS"
            << "+2.5" << true << 0 << 120 << QStringList{"2.500", "87", "34"};
        QTest::newRow("ms 12.5 shows 432 cm")
            << "leMS"
            << "12.5" << true << 0 << 600 << QStringList{"12.500", "432", "170"};
        // Both 120 and 121 samples show as 87 cm; the entry stores the higher one, 121, which
        // reads 2.521 ms.
        QTest::newRow("cm 87 shared by 120 and 121")
            << "leCM"
            << "87" << true << 0 << 121 << QStringList{"2.521", "87", "34"};
        QTest::newRow("cm 432 shared by 599 and 600")
            << "leCM"
            << "432" << true << 0 << 600 << QStringList{"12.500", "432", "170"};
        // 1 cm stores 2 samples, the higher of the two counts that show 1 cm; 2 samples is 0.042
        // ms.
        QTest::newRow("cm 1 shared by 1 and 2")
            << "leCM"
            << "1" << true << 9 << 2 << QStringList{"0.042", "1", "1"};
        QTest::newRow("cm at the maximum")
            << "leCM"
            << "692" << true << 0 << 960 << QStringList{"20.000", "692", "273"};
        // Leaving the field commits the text just as Return does.
        QTest::newRow("cm by focus-out")
            << "leCM"
            << "35" << false << 0 << 49 << QStringList{"1.021", "35", "14"};
        // Typed 0 inch stores 1 sample, not 0, which reads 0.021 ms, 1 cm and 0 inch.
        QTest::newRow("inch 0 searches to 1 sample")
            << "leINCH"
            << "0" << true << 500 << 1 << QStringList{"0.021", "1", "0"};
        // 959 samples is 19.979 ms and shows as 272 inch, one inch below the maximum.
        QTest::newRow("inch 272") << "leINCH"
                                  << "272" << true << 0 << 959
                                  << QStringList{"19.979", "691", "272"};
        QTest::newRow("inch above the maximum")
            << "leINCH"
            << "999" << false << 0 << 960 << QStringList{"20.000", "692", "273"};
        // Unreadable text changes nothing and stays until the next refresh.
        QTest::newRow("ms emptied") << "leMS"
                                    << "" << false << 100 << 100 << QStringList{"", "72", "28"};
        // A lone plus is as unreadable as empty text: the typed text stays in the field while cm
        // and inch keep showing the 100 stored samples, 72 and 28.
        QTest::newRow("ms lone plus") << "leMS"
                                      << "+" << false << 100 << 100 << QStringList{"+", "72", "28"};
    }
    void delayEntryPerUnit()
    {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(bool, byReturn);
        QFETCH(int, start);
        QFETCH(int, samples);
        QFETCH(QStringList, shown);

        // The page is built on its own, and updateUI loads the start delay into the strips before
        // any typing.
        UIMDelay page;
        page.show();
        out(2).setU16(OutParam::Delay, quint16(start));
        page.updateUI();
        UIDelayItemI *s = strip(page, 2);
        // Counts UpdateChannelData signals: one for an accepted entry, none for unreadable text.
        QSignalSpy data(s, SIGNAL(sendDelayItem_Signals_Fun_UpdateChannelData(int)));
        QLineEdit *le = s->findChild<QLineEdit *>(field);
        kit::clearAndType(le, text);
        if (byReturn)
            QTest::keyClick(le, Qt::Key_Return);
        else
            kit::focusOut(le);

        QCOMPARE(int(delayOf(2)), samples);
        QCOMPARE(QStringList({in<QLineEdit>(s, "leMS")->text(), in<QLineEdit>(s, "leCM")->text(),
                              in<QLineEdit>(s, "leINCH")->text()}),
                 shown);
        // The slider position is the sample count itself.
        QCOMPARE(in<QSlider>(s, "slider")->value(), samples);
        const bool readable = !text.isEmpty() && text != "+";
        QCOMPARE(data.count(), readable ? 1 : 0);
        // Typing into a strip makes its output current even when the text is refused.
        QCOMPARE(int(gMac.curOutCh), 2);

        // Committing the shown text again keeps the count.
        if (readable) {
            // Retyping the shown text must not drift: 87 cm stored as 121 shows 87 again, and
            // committing 87 keeps 121 instead of choosing again.
            kit::clearAndType(le, le->text());
            QTest::keyClick(le, Qt::Key_Return);
            QCOMPARE(int(delayOf(2)), samples);
        }
    }

    // Outputs 1, 3 and 4 in group B, output 2 in group A.
    void groupHighlight()
    {
        UIMDelay page;
        page.show();
        gMac.outDelayGroup[0] = 2;
        gMac.outDelayGroup[1] = 1;
        gMac.outDelayGroup[2] = 2;
        gMac.outDelayGroup[3] = 2;
        page.updateUI();
        // The strips in the current output's group are highlighted; output 0 is current and in
        // group 2, so indexes 0, 2 and 3.
        QCOMPARE(selectedStrips(page), (QVector<int>{0, 2, 3}));

        QTest::mouseClick(in<QPushButton>(strip(page, 1), "btnCH"), Qt::LeftButton);
        QCOMPARE(int(gMac.curOutCh), 1);
        // Clicking output 1's name button makes it current; its group 1 has no other member, so it
        // alone is highlighted.
        QCOMPARE(selectedStrips(page), (QVector<int>{1}));

        // A delay step on output 4 selects its group and shows the moved delays.
        out(0).setU16(OutParam::Delay, 10);
        out(2).setU16(OutParam::Delay, 960);
        // A step up on output 3 (0 to 1, +1) moves its group: output 0 goes from 10 to 11, shown
        // as 0.229 ms, output 2 is at 960 and stays, and output 1 in the other group stays 0.
        QTest::mouseClick(in<QPushButton>(strip(page, 3), "btnInc"), Qt::LeftButton);
        QCOMPARE(int(gMac.curOutCh), 3);
        QCOMPARE(selectedStrips(page), (QVector<int>{0, 2, 3}));
        QCOMPARE(in<QLineEdit>(strip(page, 0), "leMS")->text(), QString("0.229"));
        QCOMPARE(in<QSlider>(strip(page, 0), "slider")->value(), 11);
        QCOMPARE(in<QLineEdit>(strip(page, 2), "leMS")->text(), QString("20.000"));
        QCOMPARE(int(delayOf(1)), 0);

        // The hidden reset clears every group.
        QMetaObject::invokeMethod(&page, "on_btnResetDelayGroup_clicked");
        // With no groups left, only the current output, 3, is highlighted.
        QCOMPARE(selectedStrips(page), (QVector<int>{3}));
        QCOMPARE(outDelayGroupOf(0), 0);
    }

    void focusRule()
    {
        QWidget window;
        QLineEdit other(&window);
        UIMDelay page(&window);
        // The page starts hidden inside a window whose focus sits on another line edit.
        page.hide();
        window.resize(1260, 680); // the strips on screen when the page is
        page.resize(window.size());
        window.show();
        QApplication::setActiveWindow(&window);
        other.setFocus();
        QVERIFY(other.hasFocus());

        // Not shown: the refresh and a selection leave the focus alone.
        gMac.curOutCh = 5;
        gMac.delayItemFocus = 5;
        page.updateUI();
        // The slot makes output 6 current while the page is hidden, yet the focus stays on the
        // other edit.
        QMetaObject::invokeMethod(&page, "recDelayItem_Slots_Fun_UpdateChannelUI", Q_ARG(int, 6));
        QVERIFY(other.hasFocus());

        // Shown: the current strip's field of the last clicked kind takes it.
        page.show();
        page.updateUI();
        // With output 6 current and focus value 5, the release field lePressVal_2 of strip index 6
        // takes the focus once the page is shown.
        QVERIFY(in<QLineEdit>(strip(page, 6), "lePressVal_2")->hasFocus());

        // A refresh never rewrites the text of a field being typed in.
        QLineEdit *ms = in<QLineEdit>(strip(page, 6), "leMS");
        kit::clearAndType(ms, "7.5");
        QCOMPARE(int(gMac.curOutCh), 6);
        // 48 samples is 1 ms and 35 cm; the refresh updates the cm field but leaves the ms field
        // being typed in alone.
        out(6).setU16(OutParam::Delay, 48);
        page.updateUI();
        QCOMPARE(ms->text(), QString("7.5"));
        QVERIFY(ms->hasFocus());
        QCOMPARE(in<QLineEdit>(strip(page, 6), "leCM")->text(), QString("35"));
        QTest::keyClick(ms, Qt::Key_Return);
        // Return commits 7.5 ms as 360 samples and rewrites the field in the three-decimal form.
        QCOMPARE(int(delayOf(6)), 360);
        QCOMPARE(ms->text(), QString("7.500"));
        out(6).setU16(OutParam::Delay, 48);
        page.updateUI();
        // After the commit the refresh writes the field again: 48 samples shows as 1.000.
        QCOMPARE(ms->text(), QString("1.000"));
    }

    void keysAndWheel()
    {
        UIMDelay page;
        page.show();
        QApplication::setActiveWindow(&page);
        page.updateUI();
        UIDelayItemI *s0 = strip(page, 0);
        QLineEdit *ms = in<QLineEdit>(s0, "leMS");
        // Clicking the ms field of output 0 makes ms the clicked kind for keys and the wheel.
        QTest::mouseClick(ms, Qt::LeftButton);
        QSignalSpy ui(s0, SIGNAL(sendDelayItem_Signals_Fun_UpdateChannelUI(int)));
        // Left at the first output stays on output 0, but it still emits UpdateChannelUI once,
        // with 0.
        QTest::keyClick(ms, Qt::Key_Left);
        QCOMPARE(int(gMac.curOutCh), 0);
        QCOMPARE(ui.count(), 1);
        QCOMPARE(ui.takeFirst().at(0).toInt(), 0);
        // Up in a delay field steps the delay by one sample, from 0 to 1.
        QTest::keyClick(ms, Qt::Key_Up);
        QCOMPARE(int(delayOf(0)), 1);

        // Right walks to the last output and stays there.
        for (int i = 0; i < 9; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
        // Nine presses from output 0 would pass index 7; the walk stops there, and strip 7's ms
        // field holds the focus.
        QCOMPARE(int(gMac.curOutCh), 7);
        QVERIFY(in<QLineEdit>(strip(page, 7), "leMS")->hasFocus());

        // The wheel steps the clicked kind on the strip under the pointer;
        // with Ctrl nothing happens. A limiter step on another output selects it.
        QLineEdit *att = in<QLineEdit>(strip(page, 7), "lePressVal_3");
        // Clicking the attack field of strip 7 makes attack the kind that the wheel steps.
        QTest::mouseClick(att, Qt::LeftButton);
        // One wheel notch up over strip 4 raises its attack from 10 to 11 and makes output 4
        // current, even though the click was on strip 7.
        kit::wheelAt(strip(page, 4), QPointF(5, 5), 120, Qt::NoModifier);
        QCOMPARE(int(out(4).u16(OutParam::Attack)), 11);
        QCOMPARE(int(gMac.curOutCh), 4);
        // A notch down with Ctrl held is ignored, so the attack stays at 11.
        kit::wheelAt(strip(page, 4), QPointF(5, 5), -120, Qt::ControlModifier);
        QCOMPARE(int(out(4).u16(OutParam::Attack)), 11);
    }

    void muteAndPhase()
    {
        UIMDelay page;
        page.show();
        page.updateUI();
        UIDelayItemI *s = strip(page, 1);
        QTest::mouseClick(in<QPushButton>(s, "btnMute"), Qt::LeftButton);
        QTest::mouseClick(in<QPushButton>(s, "btnPhase"), Qt::LeftButton);
        // Mute turns On from 1 to 0, and phase turns polarity from 0 to 1; the phase button text
        // then follows the language.
        QCOMPARE(int(out(1).param[OutParam::On]), 0);
        QCOMPARE(int(out(1).param[OutParam::Polarity]), 1);
        QVERIFY(sameImage(in<QPushButton>(s, "btnMute")->icon(), ":/images/speakoff.png"));
        QCOMPARE(in<QPushButton>(s, "btnPhase")->text(), QString("反相"));
        // The map shows the muted, selected picture of output 2 (FR Midrange).
        page.updateUI();
        QVERIFY(sameImage(speaker(page, 7)->icon(), ":/images/right_press_mute.png"));
        // Language 1 is English; texts change only when updateUI applies them again.
        gMac.var.language = 1;
        page.updateUI();
        QCOMPARE(in<QPushButton>(s, "btnPhase")->text(), QString("180°"));
        QCOMPARE(in<QLabel>(s, "lbPressTitle_2")->text(), QString("Release(MS)"));
        QCOMPARE(in<QPushButton>(&page, "btnResetDelayGroup")->text(), QString("Reset the group"));
    }

    void secondVariant()
    {
        UIMDelay page;
        page.show();
        page.updateUI();
        // In the first variant only eight map speakers are visible: types 2, 7, 5, 10, 12, 17, 29
        // and 30; type 2 shows the left press picture while output 0 is current.
        for (int t = 1; t <= 35; ++t)
            QCOMPARE(speaker(page, t)->isVisible(),
                     QList<int>({2, 7, 5, 10, 12, 17, 29, 30}).contains(t));
        QVERIFY(sameImage(speaker(page, 2)->icon(), ":/images/left_press.png"));

        gMac.deviceVariant = 1;
        gMac.curOutCh = 5;
        page.updateUI();
        // Variant 1 hides strips 5 to 8 but keeps the CH5_6 and CH7_8 group boxes visible.
        for (int n = 0; n < 8; ++n)
            QCOMPARE(strip(page, n)->isVisible(), n < 4);
        QVERIFY(in<QGroupBox>(&page, "gbCH5_6")->isVisible());
        QVERIFY(in<QGroupBox>(&page, "gbCH7_8")->isVisible());
        // Only four speaker types stay on the map in variant 1.
        for (int t = 1; t <= 35; ++t)
            QCOMPARE(speaker(page, t)->isVisible(), QList<int>({2, 7, 5, 10}).contains(t));
        // With output 5 current, none of the four visible speakers shows a press picture.
        for (int t : {2, 7, 5, 10})
            QVERIFY(!sameImage(speaker(page, t)->icon(),
                               t == 2 || t == 5 ? ":/images/left_press.png"
                                                : ":/images/right_press.png"));
        // Type 17 is hidden in this variant yet carries the right press picture.
        QVERIFY(sameImage(speaker(page, 17)->icon(), ":/images/right_press.png"));
        // Variant 1 hides the group reset, the group box, the speaker type button and the phase
        // entry.
        QVERIFY(!in<QPushButton>(&page, "btnResetDelayGroup")->isVisible());
        QVERIFY(!in<QGroupBox>(strip(page, 0), "gbG")->isVisible());
        QVERIFY(!in<QPushButton>(strip(page, 0), "btnSpeakType")->isVisible());
        QVERIFY(!in<QLineEdit>(strip(page, 0), "lePhase")->isVisible());
    }

    // Lamps follow outLed; indexes from data or callers never reach past a table.
    void lampsAndRanges()
    {
        UIMDelay page;
        page.show();
        // Only output 2's lamp is lit; init cleared all the others.
        gMac.outLed[2] = 1;
        page.updateUI();
        QVERIFY(sameImage(in<QPushButton>(strip(page, 2), "btnLED")->icon(),
                          ":/images/eq_reset_press.png"));
        QVERIFY(sameImage(in<QPushButton>(strip(page, 3), "btnLED")->icon(),
                          ":/images/eq_reset_normal.png"));

        // A strip outside any page checks its channel against the lamp table: channel 12 reads
        // unlit although every outLed byte is 1.
        UIDelayItemI loose;
        std::memset(gMac.outLed, 1, sizeof gMac.outLed);
        loose.setChannel(12);
        QVERIFY(
            sameImage(in<QPushButton>(&loose, "btnLED")->icon(), ":/images/eq_reset_normal.png"));
        // Channel 400 is labelled OUT401, counting from 1, and the step click on it is expected to
        // return normally.
        loose.setChannel(400);
        QCOMPARE(in<QPushButton>(&loose, "btnCH")->text(), QString("OUT401"));
        QTest::mouseClick(in<QPushButton>(&loose, "btnInc"), Qt::LeftButton);

        // An out-of-range current output highlights no strip.
        gMac.curOutCh = 40;
        page.updateUI();
        QVERIFY(selectedStrips(page).isEmpty());
        // The slot ignores output 99, so the current output stays at 40.
        QMetaObject::invokeMethod(&page, "recDelayItem_Slots_Fun_UpdateChannelUI", Q_ARG(int, 99));
        QCOMPARE(int(gMac.curOutCh), 40);
        // Out-of-range strip, speaker type and map indexes are each expected to return without
        // effect; mapSpeakerTypeOf gives 0 for output 16.
        page.selectStrip(8);
        page.setSpeakerIcon(0, true, 0);
        page.setSpeakerIcon(36, true, 0);
        page.showSpeaker(-1);
        QCOMPARE(page.mapSpeakerTypeOf(16), 0);
    }

    // Lamp refreshes run on every indicator change, shown page or not: a
    // stored release or attack of 0 is shown as 1 and never written back.
    void refreshWritesNothing()
    {
        // Values outside their ranges: release and attack 0, threshold 200 above 145, and delay
        // 2000 above 960.
        out(3).setU16(OutParam::Release, 0);
        out(3).setU16(OutParam::Attack, 0);
        out(4).param[OutParam::Threshold] = 200;
        out(4).setU16(OutParam::Delay, 2000);
        // Byte snapshot taken before the page exists; two refreshes must leave it equal.
        const QByteArray before(reinterpret_cast<const char *>(&gMac.workSet),
                                sizeof gMac.workSet.output);
        UIMDelay page;
        page.updateUI();
        // The second refresh follows a lamp change, the way an indicator change triggers one.
        gMac.outLed[3] = 1;
        page.updateUI();
        QCOMPARE(
            QByteArray(reinterpret_cast<const char *>(&gMac.workSet), sizeof gMac.workSet.output),
            before);
        // A stored release or attack of 0 shows as 1 in both the field and the slider.
        QCOMPARE(in<QLineEdit>(strip(page, 3), "lePressVal_2")->text(), QString("1"));
        QCOMPARE(in<QLineEdit>(strip(page, 3), "lePressVal_3")->text(), QString("1"));
        QCOMPARE(in<QSlider>(strip(page, 3), "sbPress_2")->value(), 1);
        // The threshold field shows the stored 200 while its slider stops at 145, and the delay
        // slider stops at 960.
        QCOMPARE(in<QLineEdit>(strip(page, 4), "lePressVal_1")->text(), QString("200"));
        QCOMPARE(in<QSlider>(strip(page, 4), "sbPress_1")->value(), 145);
        QCOMPARE(in<QSlider>(strip(page, 4), "slider")->value(), 960);
    }

    // Pictures of the page for a person to look at: QUENDRAL_SHOTS=<folder>.
    void screenshots()
    {
        const QString dir = qEnvironmentVariable("QUENDRAL_SHOTS");
        // Skipped unless a folder is named, so normal runs write no pictures.
        if (dir.isEmpty())
            QSKIP("QUENDRAL_SHOTS not set");
        QDir().mkpath(dir);
        // The application font is set before any page is built, so the pictures are drawn with it.
        QApplication::setFont(
            QFont(QStringLiteral("Microsoft YaHei"), 9)); // as the program sets it
        // Varied data for the pictures: delays in steps of 97 samples, polarity inverted on
        // outputs 1, 4 and 7, output 5 muted, lamps lit on odd outputs, and outputs 0 and 3
        // grouped.
        for (int ch = 0; ch < 8; ++ch) {
            out(ch).setU16(OutParam::Delay, quint16(ch * 97));
            out(ch).param[OutParam::Polarity] = ch % 3 == 1;
            out(ch).param[OutParam::On] = ch != 5;
            gMac.outLed[ch] = ch % 2;
        }
        gMac.outDelayGroup[0] = 2;
        gMac.outDelayGroup[3] = 2;
        gMac.curOutCh = 0;
        // Twelve pictures: two variants times two languages times three focus fields, with a new
        // page each time so nothing carries over between them.
        for (int variant = 0; variant < 2; ++variant)
            for (int lang = 0; lang < 2; ++lang)
                for (int field : {0, 1, 2}) {
                    gMac.deviceVariant = quint8(variant);
                    gMac.var.language = quint16(lang);
                    gMac.delayItemFocus = field;
                    UIMDelay page;
                    page.setStyleSheet("background-color:#333333;color:#ffffff;");
                    // A fixed page size keeps every picture the same size.
                    page.resize(1260, 669);
                    page.show();
                    page.updateUI();
                    QApplication::processEvents();
                    page.grab().save(QStringLiteral("%1/delay_v%2_%3_%4.png")
                                         .arg(dir)
                                         .arg(variant + 1)
                                         .arg(lang ? "en" : "zh")
                                         .arg(QStringList{"ms", "cm", "inch"}[field]));
                }
    }
};

QTEST_MAIN(TestUIMDelay)
#include "tst_uimdelay.moc"
