// The round level ring, the phase-and-volume control and the frameless title strip.
#include "common/TextTable.h"
#include "device/edits/OutputEdits.h"
#include "device/link/LinkReset.h"
#include "device/model/MacModel.h"
#include "kit/Input.h"
#include "unshown/QTitleBar.h"
#include "unshown/UICircularVol.h"
#include "unshown/UIOutPhaseVol.h"

#include <QLabel>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QVBoxLayout>
#include <QtTest>

namespace {

} // namespace

// Checks three widgets against the global gMac model: the circular volume knob's arc geometry and
// label, the phase-and-volume strip's step, clamp and slider paths, and the frameless title bar's
// drag, double-click maximise and fade-out close. The widgets read and write gMac directly, so
// each case sets the model fields before building a widget and compares those fields afterwards.
// init resets the model and language before every case. Each data-driven test is paired with a
// _data table of the same name.
class TestOldWidgets : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        // Cases change gMac (volume maximum, current output, polarity, language), so the model is
        // reset first to keep each case independent of run order.
        resetMacModel();
        gMac.var.language = 0;
    }

    void knobArcs_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("volMax");
        QTest::addColumn<QString>("arcs"); // start/span pairs in 1/16 degree
        // 4320 sixteenths is 270 degrees, and values up to 45 fill that first arc in proportion:
        // 15 gives 1440 (90 degrees), 15/45 of 4320; values above 45 add a second arc.
        QTest::newRow("56 at 600") << 56 << 600 << "0/4320 4704/1056";
        // A larger volMax changes the second arc: 56 gives 4704/1056 at 600 but 5200/560 at 660.
        QTest::newRow("56 at 660") << 56 << 660 << "0/4320 5200/560";
        QTest::newRow("15 nine o'clock") << 15 << 600 << "2880/1440";
        QTest::newRow("45 exactly 270") << 45 << 600 << "0/4320";
        QTest::newRow("50 beyond 270") << 50 << 600 << "0/4320 5280/480";
        // At 600 a value of 60 closes the ring with 4320 + 1440 = 5760 sixteenths, a full 360
        // degrees.
        QTest::newRow("60 closed at 600") << 60 << 600 << "0/4320 4320/1440";
        QTest::newRow("66 at 660") << 66 << 660 << "0/4320 4336/1424";
        // Zero still yields one arc, with an empty span, so the joined string has one pair.
        QTest::newRow("0 empty") << 0 << 600 << "4320/0";
    }
    void knobArcs()
    {
        QFETCH(int, value);
        QFETCH(int, volMax);
        QFETCH(QString, arcs);
        QStringList got;
        for (const UICircularVol::Arc &a : UICircularVol::arcsFor(value, volMax))
            got << QStringLiteral("%1/%2").arg(a.start).arg(a.span);
        QCOMPARE(got.join(QLatin1Char(' ')), arcs);

        // Set in the global model before the widget is built, so the drawn knob sees the same
        // maximum passed to arcsFor above.
        gMac.OutVolMax = quint16(volMax);
        UICircularVol knob(nullptr);
        QCOMPARE(knob.text(), QStringLiteral("-4")); // 56 until the owner sets a value
        knob.setValue(value);
        // The label is the value minus 60, e.g. 56 shows -4 and 60 shows 0.
        QCOMPARE(knob.text(), QString::number(value - 60));
        // Grabbing renders the widget once, running the paint path for each arc set.
        QVERIFY(!knob.grab().isNull());
    }

    void phaseVolumeSteps_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("volume");
        QTest::addColumn<int>("emitted");
        // The slider runs 0..60 and the stored volume is ten times the slider value, so 595 shows
        // as slider 59.
        QTest::newRow("refresh keeps 595") << 595 << "none" << 595 << 0;
        QTest::newRow("plus at max") << 600 << "plus" << 600 << 1;
        // Plus stops at 600 instead of stepping past it; minus steps by 10 and stops at zero, as 5
        // going to 0 shows.
        QTest::newRow("plus clamps 595") << 595 << "plus" << 600 << 1;
        QTest::newRow("minus 595 one dB") << 595 << "minus" << 585 << 1;
        QTest::newRow("minus 10 to zero") << 10 << "minus" << 0 << 1;
        QTest::newRow("minus 5 to zero") << 5 << "minus" << 0 << 1;
        // Even an edit that changes nothing emits sendDataChange once.
        QTest::newRow("minus at zero") << 0 << "minus" << 0 << 1;
        QTest::newRow("slider to 0") << 300 << "slider0" << 0 << 1;
        QTest::newRow("slider to 42") << 300 << "slider42" << 420 << 1;
    }
    void phaseVolumeSteps()
    {
        QFETCH(int, start);
        QFETCH(QString, action);
        QFETCH(int, volume);
        QFETCH(int, emitted);
        // Output 2 is made current; the last check on output 0 confirms that edits reach the
        // current output alone.
        gMac.curOutCh = 2;
        OutputEdits::setVolume(2, start);
        UIOutPhaseVol w(nullptr);
        QSignalSpy spy(&w, SIGNAL(sendDataChange()));
        auto *slider = w.findChild<QSlider *>("vsVol");
        QCOMPARE(slider->maximum(), 60);
        if (action == QLatin1String("plus"))
            QTest::mouseClick(w.findChild<QPushButton *>("btnOutVolInc"), Qt::LeftButton);
        else if (action == QLatin1String("minus"))
            QTest::mouseClick(w.findChild<QPushButton *>("btnOutVolSub"), Qt::LeftButton);
        else if (action.startsWith(QLatin1String("slider")))
            slider->setValue(action.mid(6).toInt());
        QCOMPARE(OutputEdits::stripValues(2).volume, volume);
        QCOMPARE(spy.count(), emitted);
        // Slider and knob are both checked after the action, so every view must follow the stored
        // value, not only the control that was used.
        QCOMPARE(slider->value(), volume / 10);
        QCOMPARE(w.findChild<UICircularVol *>("QWOutVolGP")->text(),
                 QString::number(volume / 10 - 60));
        QCOMPARE(OutputEdits::stripValues(0).volume, 600); // other outputs untouched
    }

    void phaseButton_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<int>("polarity");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        // Polarity 2 behaves like any nonzero value: the click stores 0, while a starting 0 stores
        // 1.
        QTest::newRow("zh inverted 2") << 0 << 2 << "反相"
                                       << "正相";
        QTest::newRow("zh normal") << 0 << 0 << "正相"
                                   << "反相";
        QTest::newRow("en normal") << 1 << 0 << "0°"
                                   << "180°";
    }
    void phaseButton()
    {
        QFETCH(int, language);
        QFETCH(int, polarity);
        QFETCH(QString, before);
        QFETCH(QString, after);
        // Set before construction, since the labels are checked straight after the widget is
        // built; 0 and 1 select the two label sets.
        gMac.var.language = quint16(language);
        gMac.curOutCh = 1;
        gMac.workSet.output[1].param[OutParam::Polarity] = quint8(polarity);
        UIOutPhaseVol w(nullptr);
        QSignalSpy spy(&w, SIGNAL(sendDataChange()));
        auto *b = w.findChild<QPushButton *>("btnPhaseB");
        QCOMPARE(b->text(), before);
        QCOMPARE(w.findChild<QLabel *>("lbVolT")->text(),
                 language ? QStringLiteral("Vol(dB)") : QStringLiteral("音量(dB)"));
        QTest::mouseClick(b, Qt::LeftButton);
        QCOMPARE(b->text(), after);
        QCOMPARE(int(gMac.workSet.output[1].param[OutParam::Polarity]), polarity ? 0 : 1);
        QCOMPARE(spy.count(), 1);
    }

    void titleBarDragAndDoubleClick()
    {
        QWidget win(nullptr, Qt::FramelessWindowHint);
        auto *layout = new QVBoxLayout(&win);
        auto *bar = new QTitleBar(&win);
        layout->addWidget(bar);
        layout->addStretch();
        // The bar filters the host window's events; it is installed before show so the title and
        // maximise checks below see it from the start.
        win.installEventFilter(bar);
        win.setGeometry(100, 100, 300, 200);
        win.setWindowTitle(QStringLiteral("Hosted"));
        win.show();
        QVERIFY(QTest::qWaitForWindowExposed(&win));
        QCOMPARE(bar->findChild<QLabel *>("whiteLabel")->text(), QStringLiteral("Hosted"));

        const QPoint start = win.pos();
        kit::mouseInWindow(bar, QEvent::MouseButtonPress, {50, 10}, Qt::LeftButton, Qt::LeftButton);
        kit::mouseInWindow(bar, QEvent::MouseMove, {80, 25}, Qt::NoButton, Qt::LeftButton);
        // The window moves by the pointer's travel inside the bar: from (50,10) to (80,25) is
        // (30,15).
        QCOMPARE(win.pos(), start + QPoint(30, 15));
        kit::mouseInWindow(bar, QEvent::MouseButtonRelease, {80, 25}, Qt::LeftButton, Qt::NoButton);
        // A right-button drag does not move the window.
        const QPoint moved = win.pos();
        kit::mouseInWindow(bar, QEvent::MouseButtonPress, {50, 10}, Qt::RightButton,
                           Qt::RightButton);
        kit::mouseInWindow(bar, QEvent::MouseMove, {90, 30}, Qt::NoButton, Qt::RightButton);
        kit::mouseInWindow(bar, QEvent::MouseButtonRelease, {90, 30}, Qt::RightButton,
                           Qt::NoButton);
        QCOMPARE(win.pos(), moved);

        auto *maxButton = bar->findChild<QPushButton *>("maximizeButton");
        QCOMPARE(maxButton->toolTip(), QStringLiteral("Maximize"));
        kit::mouseInWindow(bar, QEvent::MouseButtonDblClick, {50, 10}, Qt::LeftButton,
                           Qt::LeftButton);
        // QTRY_ polls because the window system applies maximise and restore after the event
        // returns.
        QTRY_VERIFY(win.isMaximized());
        QTRY_COMPARE(maxButton->toolTip(), QStringLiteral("Restore"));
        QCOMPARE(maxButton->property("maximizeProperty").toString(), QStringLiteral("restore"));
        kit::mouseInWindow(bar, QEvent::MouseButtonDblClick, {50, 10}, Qt::LeftButton,
                           Qt::LeftButton);
        QTRY_VERIFY(!win.isMaximized());
        QTRY_COMPARE(maxButton->toolTip(), QStringLiteral("Maximize"));
    }

    void titleBarFadeClose()
    {
        QWidget win(nullptr, Qt::FramelessWindowHint);
        auto *layout = new QVBoxLayout(&win);
        auto *bar = new QTitleBar(&win);
        layout->addWidget(bar);
        win.installEventFilter(bar);
        win.resize(300, 200);
        win.show();
        QVERIFY(QTest::qWaitForWindowExposed(&win));
        // Close starts a fade instead of closing at once; the animation is looked up as a child of
        // the window once it exists.
        QTest::mouseClick(bar->findChild<QPushButton *>("closeButton"), Qt::LeftButton);
        QPropertyAnimation *fade = nullptr;
        QTRY_VERIFY((fade = win.findChild<QPropertyAnimation *>()) != nullptr);
        QCOMPARE(fade->duration(), 1000);
        QCOMPARE(fade->propertyName(), QByteArray("windowOpacity"));
        QCOMPARE(fade->startValue().toDouble(), 1.0);
        QCOMPARE(fade->endValue().toDouble(), 0.0);
        QVERIFY(win.isVisible());
        // Driving the animation's time by hand keeps the test independent of the real one-second
        // duration.
        fade->setCurrentTime(500);
        QVERIFY(win.isVisible());   // half way: still open
        fade->setCurrentTime(1000); // the end of the fade closes the window
        QVERIFY(!win.isVisible());
        QCOMPARE(win.windowOpacity(), 0.0);
    }
};

QTEST_MAIN(TestOldWidgets)
#include "tst_oldwidgets.moc"
