/*
 * Drives the program's dialogs and panels with widget and mouse events and checks what they show.
 * The checks cover icons per message kind, radio indicators, clipped captions, title-bar dragging
 * and maximising, countdown hiding, progress values, USB device choice, the firmware chooser and
 * DialogRunner's modality. Several tests set globals read by the code under test:
 * gMac.var.language through LanguageScope, gMac.iapMode, usbDevCount, usbDevIndex, DialogRunner's
 * answer hooks and the settings path override. These values persist from one slot to the next,
 * because QTEST_MAIN runs every slot in one process. Each _data slot feeds rows to the slot of the
 * same name without the suffix.
 */
#include "common/DialogACK.h"
#include "app/DialogAboutUs.h"
#include "app/DialogUpgrade.h"
#include "app/RateOfProgressQW.h"
#include "app/UITitleBar.h"
#include "app/UIUSBDevSelect.h"
#include "common/DialogRunner.h"
#include "common/DialogShowMsg.h"
#include "common/MessageCountdown.h"
#include "common/Setting.h"
#include "common/Theme.h"
#include "common/UIDialogTitleBar.h"
#include "device/link/USBThread.h"
#include "device/model/MacModel.h"
#include "device/model/ProtocolConstants.h"
#include "kit/Input.h"
#include "output/DialogOutLink.h"
#include "presets/InputSourceDialog.h"
#include "unshown/AssistSourceDialog.h"

#include "HidEmu.h"
#include "gui/CaptionCheck.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSlider>
#include <QStyleOptionButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

namespace {
// Sets the shared language for one scope and puts 0 back on exit, whatever value was there before.
// In these tests 0 gives the Chinese default texts and 1 gives English.
struct LanguageScope {
    explicit LanguageScope(quint16 lang) { gMac.var.language = lang; }
    ~LanguageScope() { gMac.var.language = 0; }
};

bool sameImage(const QPixmap &a, const QString &resource)
{
    // Both sides go through a pixmap, so the premultiplied round trip rounds alike.
    const QImage want = QPixmap(resource).toImage().convertToFormat(QImage::Format_ARGB32);
    // A resource that fails to load counts as a mismatch rather than as equal to an empty pixmap.
    return !want.isNull() && a.toImage().convertToFormat(QImage::Format_ARGB32) == want;
}

// Sends a move whose screen position is given directly, as while the window
// under the pointer is moving.
void sendMoveAt(QWidget *w, QPoint screen, Qt::MouseButtons buttons)
{
    // The local position is derived from the given screen position, so the two stay consistent
    // even after the widget has moved. The changed button is NoButton, as for any move.
    QMouseEvent e(QEvent::MouseMove, QPointF(w->mapFromGlobal(screen)), QPointF(screen),
                  Qt::NoButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}
// Pixels of a radio button's indicator that stand out from the background
// around it (the indicator's corner), as drawn inside its shown dialog.
int indicatorPixels(QDialog *dialog, QRadioButton *radio)
{
    QStyleOptionButton opt;
    opt.initFrom(radio);
    const QRect r = radio->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &opt, radio);
    // The indicator rectangle is in the radio's coordinates, so its corner is mapped into the
    // dialog before grabbing.
    const QImage img = dialog->grab(QRect(radio->mapTo(dialog, r.topLeft()), r.size())).toImage();
    // The top-left pixel of the grab serves as the background. A pixel counts when its summed RGB
    // distance from that background exceeds 90. For example, (40,40,40) against (12,23,27) gives
    // 28+17+13 = 58 and is not counted.
    const QColor bg = img.pixelColor(0, 0);
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QColor c = img.pixelColor(x, y);
            if (qAbs(c.red() - bg.red()) + qAbs(c.green() - bg.green()) + qAbs(c.blue() - bg.blue())
                > 90)
                ++n;
        }
    return n;
}
} // namespace

class TestDialogs : public QObject {
    Q_OBJECT

private slots:
    void messageIconByType_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("icon");
        // The rows with raw integers 3 and -1 are cast to MessageKind; both are expected to show
        // the alarm image, like Alarm.
        QTest::newRow("0 alert") << int(MessageKind::Alert) << ":/images/alert.png";
        QTest::newRow("1 alarm") << int(MessageKind::Alarm) << ":/images/alarm.png";
        QTest::newRow("2 usb") << int(MessageKind::Usb) << ":/images/usb_connect.png";
        QTest::newRow("3 alarm") << 3 << ":/images/alarm.png";
        QTest::newRow("success") << int(MessageKind::Success) << ":/images/success.png";
        QTest::newRow("-1 alarm") << -1 << ":/images/alarm.png";
    }
    void messageIconByType()
    {
        QFETCH(int, type);
        QFETCH(QString, icon);
        // Both dialog classes get the same kind and icon, so a change in either one's mapping
        // fails the row.
        DialogShowMsg msg(nullptr);
        msg.setMsg(MessageKind(type), QStringLiteral("标题"), QStringLiteral("正文"));
        // The icon is read from the lbImg label's pixmap and compared by pixels.
        auto *img = msg.findChild<QLabel *>(QStringLiteral("lbImg"));
        QVERIFY(img);
        QVERIFY(sameImage(img->pixmap(Qt::ReturnByValue), icon));

        DialogACK ack(nullptr);
        ack.setMsg(MessageKind(type), QStringLiteral("提示"), QStringLiteral("问题"));
        auto *ackImg = ack.findChild<QLabel *>(QStringLiteral("lbImg"));
        QVERIFY(ackImg);
        QVERIFY(sameImage(ackImg->pixmap(Qt::ReturnByValue), icon));
    }

    // The end of an upgrade tells success from failure by its icon.
    void upgradeOutcomeIcon_data()
    {
        QTest::addColumn<int>("frameType");
        QTest::addColumn<QString>("icon");
        QTest::newRow("accepted") << int(FRAME_ACK) << ":/images/success.png";
        QTest::newRow("refused") << int(FRAME_NAK) << ":/images/alert.png";
    }
    void upgradeOutcomeIcon()
    {
        QFETCH(int, frameType);
        QFETCH(QString, icon);
        QString shown;
        // The hook replaces the dialog's run. It records the icon path of any DialogShowMsg it is
        // handed and returns 0 without showing anything.
        DialogRunner::setAnswer([&](QDialog *d) {
            if (auto *msg = qobject_cast<DialogShowMsg *>(d))
                shown = msg->iconPath();
            return 0;
        });
        DialogUpgrade upgrade(nullptr);
        // iapMode is raised before the end frame arrives. The check below expects showUpgradeState
        // to clear it.
        gMac.iapMode = 1;
        upgrade.showUpgradeState(WorkerEvent::Answer, quint16(frameType), 0, SYSTEM_TYPE, IAP_END,
                                 0);
        // The hook is cleared before the checks, so a failing check does not leave it in place for
        // later slots.
        DialogRunner::setAnswer(nullptr);
        QVERIFY(!gMac.iapMode);
        QCOMPARE(shown, icon);
    }

    // An unchecked choice still shows its round indicator, on the dark
    // dialogs and on the light ones.
    void uncheckedRadioShowsIndicator_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("radio");
        QTest::newRow("link") << "DialogOutLink"
                              << "rbR";
        QTest::newRow("auxiliary source") << "AssistSourceDialog"
                                          << "radioButton_2";
        QTest::newRow("main source") << "InputSourceDialog"
                                     << "radioButton_2";
    }
    void uncheckedRadioShowsIndicator()
    {
        QFETCH(QString, dialog);
        QFETCH(QString, radio);
        std::unique_ptr<QDialog> d;
        // One slot covers all three dialog classes. Any name other than the first two builds an
        // InputSourceDialog.
        if (dialog == QLatin1String("DialogOutLink"))
            d = std::make_unique<DialogOutLink>(nullptr);
        else if (dialog == QLatin1String("AssistSourceDialog"))
            d = std::make_unique<AssistSourceDialog>(nullptr);
        else
            d = std::make_unique<InputSourceDialog>(nullptr);
        // The dialog is shown first so that grab draws it with its real style and layout.
        d->show();
        auto *rb = d->findChild<QRadioButton *>(radio);
        QVERIFY(rb);
        QVERIFY(!rb->isChecked());
        // The indicator must yield at least 12 contrasting pixels. The count is computed a second
        // time only for the failure message.
        QVERIFY2(indicatorPixels(d.get(), rb) >= 12,
                 qPrintable(QString::number(indicatorPixels(d.get(), rb))));
    }

    // The firmware file is chosen in Qt's own dialog with the program's look:
    // the upgrade dialog's style sheet (borderless, clipped buttons) must not
    // reach it.
    void firmwareChooserKeepsProgramLook()
    {
        QTemporaryDir dir;
        // A temporary settings file keeps the upgrade dialog away from the user's settings. The
        // override is cleared again at the end of the slot.
        Setting::setFilePathOverride(dir.filePath(QStringLiteral("settings.ini")));
        QWidget window;
        window.setStyleSheet(QStringLiteral("background-color:#12171B;color:#ffffff;"));
        auto *upgrade = new DialogUpgrade(&window);
        window.show();
        upgrade->show();
        bool seen = false, own = false, inside = true;
        int cancelWidth = 0, cancelNeeds = 0;
        // The file dialog runs modally inside the click below, so its state is read by a timer
        // that fires during that nested loop. If no QFileDialog is active after 50 ms, seen stays
        // false and the test fails.
        QTimer::singleShot(50, [&] {
            auto *fd = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            if (!fd)
                return;
            seen = true;
            own = fd->testOption(QFileDialog::DontUseNativeDialog);
            // The chooser must not be a descendant of the upgrade dialog, so the upgrade dialog's
            // style sheet does not cascade into it.
            inside = upgrade->isAncestorOf(fd);
            if (QPushButton *cancel =
                    fd->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Cancel)) {
                // A Cancel button at least as wide as its size hint shows its whole text.
                cancelWidth = cancel->width();
                cancelNeeds = cancel->sizeHint().width();
            }
            // Rejecting ends the nested loop. The check below then expects no firmware image to be
            // loaded.
            fd->reject();
        });
        QTest::mouseClick(upgrade->findChild<QPushButton *>(QStringLiteral("BtnLoad")),
                          Qt::LeftButton);
        QVERIFY(seen);
        QVERIFY(own);
        QVERIFY(!inside);
        QVERIFY2(cancelWidth >= cancelNeeds,
                 qPrintable(QStringLiteral("%1 < %2").arg(cancelWidth).arg(cancelNeeds)));
        QVERIFY(!upgrade->imageReady());
        Setting::setFilePathOverride(QString());
    }

    // Captions grow with their text (a wide face at a larger size here); the
    // top bar does so within the window's start width.
    void captionsWhole_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<int>("language");
        // Gives six rows: each of the three widgets in language 0 and in language 1.
        for (const QString what : {"about", "device choice", "top bar"}) {
            QTest::newRow(qPrintable(what + QStringLiteral(", Chinese"))) << what << 0;
            QTest::newRow(qPrintable(what + QStringLiteral(", English"))) << what << 1;
        }
    }
    void captionsWhole()
    {
        QFETCH(QString, what);
        QFETCH(int, language);
        WideFont wide;
        LanguageScope scope{quint16(language)};
        std::unique_ptr<QWidget> root;
        if (what == QLatin1String("about")) {
            auto *about = new DialogAboutUs(nullptr);
            root.reset(about);
            about->show();
            about->updateLanguage();
        } else if (what == QLatin1String("device choice")) {
            auto *panel = new UIUSBDevSelect(nullptr);
            root.reset(panel);
            // The panel lists usbDevCount entries when updated. The count is raised only around
            // updateDeviceList and set back to 0 afterwards.
            usbDevCount = 2;
            panel->show();
            panel->updateDeviceList();
            usbDevCount = 0;
        } else {
            root = std::make_unique<QWidget>();
            // 1260 by 30 is the space the top bar must fit its captions into.
            root->setFixedSize(1260, 30);
            auto *bar = new UITitleBar(root.get());
            auto *layout = new QVBoxLayout(root.get());
            layout->setContentsMargins(0, 0, 0, 0);
            layout->addWidget(bar);
            bar->updateLanguage();
            root->show();
        }
        // Pending events are processed so that layouts and deferred resizes settle before captions
        // are measured.
        QApplication::processEvents();
        // captionsCut is expected to return an empty string, meaning no caption was found cut.
        QCOMPARE(captionsCut(root.get()), QString());
    }

    void messageShowsTextsAsGiven()
    {
        LanguageScope english(1);
        DialogShowMsg msg(nullptr);
        auto *bar = msg.findChild<UIDialogTitleBar *>(QStringLiteral("titleBar"));
        // Under language 1 the strip starts with the English default title before any message is
        // set.
        QCOMPARE(bar->title(), QStringLiteral("Tips"));
        msg.setMsg(MessageKind::Usb, QStringLiteral("提示"), QStringLiteral("设备未连接！"));
        QCOMPARE(bar->title(), QStringLiteral("提示")); // not translated again
        QCOMPARE(msg.findChild<QLabel *>(QStringLiteral("lbMsg"))->text(),
                 QStringLiteral("设备未连接！"));
        QVERIFY(msg.findChild<QLabel *>(QStringLiteral("lbMsg"))->wordWrap());
        // The dialog keeps this size whatever the message text is. lbMsg wraps its text instead.
        QCOMPARE(msg.size(), QSize(321, 180));
        // Only the close button remains on the strip.
        msg.show();
        QVERIFY(bar->findChild<QPushButton *>(QStringLiteral("btnClose"))->isVisible());
        for (const char *hidden : {"btnApp", "btnMin", "btnMax"})
            QVERIFY(!bar->findChild<QPushButton *>(QLatin1String(hidden))->isVisible());
    }

    void messageHidesAfterTwentyTicks()
    {
        DialogShowMsg msg(nullptr);
        // The countdown advances only through explicit tick() calls, so the test can count ticks
        // exactly: the 20th tick after show hides the dialog.
        MessageCountdown countdown(&msg);
        countdown.show(MessageKind::Alert, QStringLiteral("提示"), QStringLiteral("保存成功！"));
        QVERIFY(msg.isVisible());
        for (int i = 0; i < 19; ++i)
            countdown.tick();
        QVERIFY(msg.isVisible());
        countdown.tick();
        QVERIFY(!msg.isVisible());
        // Once the count reaches 0, further ticks leave it at 0 and do not show or hide anything.
        countdown.tick(); // idle ticks change nothing
        QVERIFY(!msg.isVisible());
        QCOMPARE(int(countdown.remaining()), 0);
    }

    void newMessageRestartsCountdown()
    {
        DialogShowMsg msg(nullptr);
        MessageCountdown countdown(&msg);
        countdown.show(MessageKind::Alert, QStringLiteral("提示"), QStringLiteral("a"));
        // After 15 ticks, a second show starts a fresh count of 20. Nineteen more ticks (34 in
        // all) therefore leave the dialog visible, and the 20th after the restart hides it.
        for (int i = 0; i < 15; ++i)
            countdown.tick();
        countdown.show(MessageKind::Usb, QStringLiteral("提示"), QStringLiteral("b"));
        for (int i = 0; i < 19; ++i)
            countdown.tick();
        QVERIFY(msg.isVisible());
        countdown.tick();
        QVERIFY(!msg.isVisible());
    }

    void ownersCountDownSeparately()
    {
        DialogShowMsg first(nullptr), second(nullptr);
        MessageCountdown a(&first), b(&second);
        a.show(MessageKind::Alert, QStringLiteral("提示"), QStringLiteral("a"));
        // By the end of the loop, a has had 20 ticks and hides, while b has had only 10 and stays
        // shown. Each countdown keeps its own count.
        for (int i = 0; i < 10; ++i)
            a.tick();
        b.show(MessageKind::Alert, QStringLiteral("提示"), QStringLiteral("b"));
        for (int i = 0; i < 10; ++i) {
            a.tick();
            b.tick();
        }
        QVERIFY(!first.isVisible());
        QVERIFY(second.isVisible());
    }

    void ackResult_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("result");
        QTest::newRow("ok") << "btnOK" << 1;
        QTest::newRow("cancel") << "btnCancel" << 0;
        QTest::newRow("title bar close") << "btnClose" << 0;
    }
    void ackResult()
    {
        QFETCH(QString, button);
        QFETCH(int, result);
        DialogACK ack(nullptr);
        ack.show();
        ack.setMsg(MessageKind::Alarm, QStringLiteral("提示"),
                   QStringLiteral("是否恢复出厂设置? 所有数据会丢失！"));
        auto *b = ack.findChild<QPushButton *>(button);
        QVERIFY(b);
        // The click is queued so that it runs inside exec's event loop. OK is expected to end exec
        // with 1; Cancel and the strip's close button end it with 0.
        QTimer::singleShot(0, b, [b] { QTest::mouseClick(b, Qt::LeftButton); });
        QCOMPARE(ack.exec(), result);
        QVERIFY(!ack.isVisible());
    }

    // A dialog its caller already showed still blocks its window while it
    // runs, in the real run and under a test's answer, and is left as found.
    void runnerBlocksWindowWhileDialogRuns_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("exec") << "exec";
        QTest::newRow("answer") << "answer";
        QTest::newRow("answerer") << "answerer";
    }
    // Covers the three ways DialogRunner::exec can run a dialog: a real exec whose loop fires the
    // timer, setAnswer whose hook returns the result, and setAnswerer whose hook ends the dialog
    // with done(). In each case the hook clicks the window's button while the dialog runs. That
    // click must not reach the button, and the active modal widget must be the dialog.
    void runnerBlocksWindowWhileDialogRuns()
    {
        QFETCH(QString, path);
        QWidget window;
        window.resize(200, 100);
        auto *button = new QPushButton(QStringLiteral("x"), &window);
        button->setGeometry(10, 10, 80, 30);
        QSignalSpy clicked(button, &QPushButton::clicked);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto clickButton = [&] {
            QTest::mouseClick(window.windowHandle(), Qt::LeftButton, Qt::NoModifier,
                              button->geometry().center());
        };
        DialogACK ack(&window);
        // The dialog is shown non-modal before exec, which is the state exec must restore.
        ack.show();
        QWidget *modal = nullptr;
        auto whileOpen = [&] {
            clickButton();
            modal = QApplication::activeModalWidget();
        };
        if (path == QLatin1String("exec")) {
            QTimer::singleShot(0, &ack, [&] {
                whileOpen();
                ack.done(1);
            });
        } else if (path == QLatin1String("answer")) {
            DialogRunner::setAnswer([&](QDialog *) {
                whileOpen();
                return 1;
            });
        } else {
            DialogRunner::setAnswerer([&](QDialog *d) {
                whileOpen();
                d->done(1);
            });
        }
        const int result = DialogRunner::exec(&ack);
        // Clearing the hook before the checks keeps a failing row from leaving it set for later
        // slots.
        DialogRunner::setAnswer({});
        QCOMPARE(result, 1);
        QCOMPARE(modal, &ack);
        QCOMPARE(clicked.count(), 0);
        QVERIFY(!ack.isVisible());
        // exec must hide the dialog and restore its earlier modality. The final click reaching the
        // button shows that the window is no longer blocked.
        QCOMPARE(ack.windowModality(), Qt::NonModal);
        clickButton();
        QCOMPARE(clicked.count(), 1);
    }

    // setMsg rewrites the button and strip texts only when the language differs from the one it
    // last applied. A text changed by hand therefore survives a second setMsg in the same
    // language.
    void ackReappliesTextsOnlyAfterLanguageChange()
    {
        DialogACK ack(nullptr);
        auto *ok = ack.findChild<QPushButton *>(QStringLiteral("btnOK"));
        auto *cancel = ack.findChild<QPushButton *>(QStringLiteral("btnCancel"));
        auto *bar = ack.findChild<UIDialogTitleBar *>(QStringLiteral("titleBar"));
        QCOMPARE(ok->text(), QStringLiteral("确认"));
        ack.setMsg(MessageKind::Alarm, QStringLiteral("提示"), QStringLiteral("x"));
        ok->setText(QStringLiteral("marker"));
        ack.setMsg(MessageKind::Alarm, QStringLiteral("提示"), QStringLiteral("y"));
        QCOMPARE(ok->text(), QStringLiteral("marker")); // language unchanged
        {
            LanguageScope english(1);
            ack.setMsg(MessageKind::Alarm, QStringLiteral("Title"), QStringLiteral("z"));
            QCOMPARE(ok->text(), QStringLiteral("Sure"));
            QCOMPARE(cancel->text(), QStringLiteral("Cancel"));
            QCOMPARE(bar->title(), QStringLiteral("Tips"));
            // The strip keeps its translated default title, while the window title takes the title
            // passed to setMsg.
            QCOMPARE(ack.windowTitle(), QStringLiteral("Title"));
        }
    }

    void titleBarDefaults()
    {
        QDialog dlg;
        UIDialogTitleBar bar(&dlg);
        // QUENDRAL is the strip's title when nothing has set one.
        QCOMPARE(bar.title(), QStringLiteral("QUENDRAL"));
        // a window-title change of a watched button shows on the strip
        bar.findChild<QPushButton *>(QStringLiteral("btnMin"))
            ->setWindowTitle(QStringLiteral("新标题"));
        QCOMPARE(bar.title(), QStringLiteral("新标题"));
    }

    void titleBarDrag_data()
    {
        QTest::addColumn<int>("pressButton");
        QTest::addColumn<int>("heldButtons");
        QTest::addColumn<bool>("moves");
        QTest::newRow("left drag") << int(Qt::LeftButton) << int(Qt::LeftButton) << true;
        QTest::newRow("right drag") << int(Qt::RightButton) << int(Qt::RightButton) << false;
        QTest::newRow("right press, left held")
            << int(Qt::RightButton) << int(Qt::LeftButton) << true;
        QTest::newRow("no button held") << int(Qt::LeftButton) << int(Qt::NoButton) << false;
    }
    // The dialog follows the pointer's full offset from the press, (45,20) after two moves, only
    // when the left button is reported held during the moves, whichever button was pressed. Rows
    // with only the right button held, or none, leave the dialog where it was.
    void titleBarDrag()
    {
        QFETCH(int, pressButton);
        QFETCH(int, heldButtons);
        QFETCH(bool, moves);
        DialogShowMsg dlg(nullptr);
        dlg.move(200, 150);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        auto *bar = dlg.findChild<UIDialogTitleBar *>(QStringLiteral("titleBar"));
        const QPoint start = dlg.pos();
        // The press point in screen coordinates is the base that both moves are offset from.
        const QPoint pressAt = bar->mapToGlobal(QPoint(20, 10));
        kit::mouse(bar, QEvent::MouseButtonPress, QPoint(20, 10), Qt::MouseButton(pressButton),
                   Qt::MouseButtons(pressButton));
        sendMoveAt(bar, pressAt + QPoint(30, 12), Qt::MouseButtons(heldButtons));
        sendMoveAt(bar, pressAt + QPoint(45, 20), Qt::MouseButtons(heldButtons));
        QCOMPARE(dlg.pos(), moves ? start + QPoint(45, 20) : start);
    }

    // The single move before the release shifts the dialog by (10,0), from (100,100) to (110,100).
    // After the release, a move that still reports the left button held must not move it, so a
    // drag needs a fresh press.
    void releaseEndsDrag()
    {
        DialogShowMsg dlg(nullptr);
        dlg.move(100, 100);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        auto *bar = dlg.findChild<UIDialogTitleBar *>(QStringLiteral("titleBar"));
        const QPoint pressAt = bar->mapToGlobal(QPoint(20, 10));
        kit::mouse(bar, QEvent::MouseButtonPress, QPoint(20, 10), Qt::LeftButton, Qt::LeftButton);
        sendMoveAt(bar, pressAt + QPoint(10, 0), Qt::LeftButton);
        const QPoint afterDrag = dlg.pos();
        kit::mouse(bar, QEvent::MouseButtonRelease, bar->mapFromGlobal(pressAt + QPoint(10, 0)),
                   Qt::LeftButton, Qt::NoButton);
        sendMoveAt(bar, pressAt + QPoint(60, 40), Qt::LeftButton);
        QCOMPARE(dlg.pos(), afterDrag);
        QCOMPARE(afterDrag, QPoint(110, 100));
    }

    void doubleClickMaximisesAndRestores()
    {
        DialogACK dlg(nullptr); // its maximise button is hidden
        // Lifting the size limits lets the dialog actually change size when maximised.
        dlg.setMinimumSize(0, 0);
        dlg.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        auto *bar = dlg.findChild<UIDialogTitleBar *>(QStringLiteral("titleBar"));
        auto *btnMax = bar->findChild<QPushButton *>(QStringLiteral("btnMax"));
        const QImage restoreIcon =
            QIcon(QStringLiteral(":/images/res.png")).pixmap(20, 20).toImage();
        const QImage maximiseIcon =
            QIcon(QStringLiteral(":/images/exp.png")).pixmap(20, 20).toImage();
        QCOMPARE(btnMax->icon().pixmap(20, 20).toImage(), maximiseIcon);

        // A double click with either button toggles maximisation. btnMax's icon switches between
        // exp.png and res.png to match, even though the button is hidden on this dialog.
        kit::mouse(bar, QEvent::MouseButtonDblClick, QPoint(20, 10), Qt::LeftButton,
                   Qt::LeftButton);
        QVERIFY(dlg.isMaximized());
        QCOMPARE(btnMax->icon().pixmap(20, 20).toImage(), restoreIcon);
        kit::mouse(bar, QEvent::MouseButtonDblClick, QPoint(20, 10), Qt::RightButton,
                   Qt::RightButton);
        QVERIFY(!dlg.isMaximized());
        QCOMPARE(btnMax->icon().pixmap(20, 20).toImage(), maximiseIcon);
    }

    void progressPercentages_data()
    {
        QTest::addColumn<int>("percent");
        QTest::addColumn<int>("bar");
        QTest::addColumn<QString>("label");
        QTest::newRow("start") << 0 << 0 << "0%";
        QTest::newRow("37") << 37 << 37 << "37%";
        QTest::newRow("end") << 100 << 100 << "100%";
        QTest::newRow("above") << 130 << 100 << "130%";
        QTest::newRow("below") << -4 << 0 << "-4%";
    }
    // The slider value is clamped to 0..100 while the label shows the raw percent. So 130 gives a
    // slider value of 100 and the label "130%", and -4 gives 0 and "-4%".
    void progressPercentages()
    {
        QFETCH(int, percent);
        QFETCH(int, bar);
        QFETCH(QString, label);
        RateOfProgressQW panel(nullptr);
        panel.setValue(percent);
        auto *slider = panel.findChild<QSlider *>(QStringLiteral("hsProgress"));
        QCOMPARE(slider->value(), bar);
        // The slider only displays progress, so it must stay disabled.
        QVERIFY(!slider->isEnabled());
        QCOMPARE(panel.findChild<QLabel *>(QStringLiteral("lbProgress"))->text(), label);
    }

    void progressTitleFollowsLanguageOnce()
    {
        RateOfProgressQW panel(nullptr);
        auto *title = panel.findChild<QLabel *>(QStringLiteral("lbTile"));
        // Language 0 gives the Chinese default title. Once setTitle has been called,
        // updateLanguage no longer replaces the title.
        panel.updateLanguage();
        QCOMPARE(title->text(), QStringLiteral("数据传输......"));
        LanguageScope english(1);
        panel.updateLanguage();
        QCOMPARE(title->text(), QStringLiteral("Data transmission..."));
        panel.setTitle(QStringLiteral("other"));
        panel.updateLanguage();
        QCOMPARE(title->text(), QStringLiteral("other"));
    }

    void usbChoiceListsDevices()
    {
        UIUSBDevSelect panel(nullptr);
        QSignalSpy spy(&panel, &UIUSBDevSelect::usbDevSelected);
        auto *combo = panel.findChild<QComboBox *>(QStringLiteral("cbCon"));
        usbDevCount = 3;
        panel.show();
        // Entries are named "USB n" counting from 1, while indices count from 0. Choosing index 2
        // ("USB 3") and pressing OK stores 2 in usbDevIndex, emits usbDevSelected once and hides
        // the panel.
        panel.updateDeviceList();
        QCOMPARE(combo->count(), 3);
        QCOMPARE(combo->itemText(0), QStringLiteral("USB 1"));
        QCOMPARE(combo->itemText(2), QStringLiteral("USB 3"));
        QCOMPARE(combo->currentIndex(), 0);
        combo->setCurrentIndex(2);
        QTest::mouseClick(panel.findChild<QPushButton *>(QStringLiteral("btnOK")), Qt::LeftButton);
        QCOMPARE(usbDevIndex, 2);
        QCOMPARE(spy.count(), 1);
        QVERIFY(!panel.isVisible());

        // An amplifier unplugged since: only the latest enumeration shows.
        usbDevCount = 1;
        panel.show();
        // Refreshing the list replaces the earlier entries rather than appending to them.
        panel.updateDeviceList();
        QCOMPARE(combo->count(), 1);

        // Cancel closes without choosing.
        usbDevIndex = 7;
        QTest::mouseClick(panel.findChild<QPushButton *>(QStringLiteral("btnCanncel")),
                          Qt::LeftButton);
        QVERIFY(!panel.isVisible());
        QCOMPARE(usbDevIndex, 7);
        QCOMPARE(spy.count(), 1);
    }

    void usbChoiceEdgeCounts()
    {
        UIUSBDevSelect panel(nullptr);
        auto *combo = panel.findChild<QComboBox *>(QStringLiteral("cbCon"));
        usbDevCount = 0;
        panel.updateDeviceList();
        QTest::mouseClick(panel.findChild<QPushButton *>(QStringLiteral("btnOK")), Qt::LeftButton);
        // With no devices listed, OK stores -1.
        QCOMPARE(usbDevIndex, -1);
        // A count beyond the device table is never listed past its end.
        usbDevCount = 1000;
        panel.updateDeviceList();
        QCOMPARE(combo->count(), 10);
        // A negative count lists nothing.
        usbDevCount = -5;
        panel.updateDeviceList();
        QCOMPARE(combo->count(), 0);
        usbDevCount = 0;
    }

    // While it searches, the transport's thread rewrites its device table
    // every few hundred ms; the panel lists and chooses through the transport.
    void usbChoiceWithRunningTransport()
    {
        hidemu::reset();
        hidemu::setAmplifierCount(3);
        // 1 << 30 failed opens, about a billion, is more than the transport's search can use up
        // during the test.
        hidemu::failOpensNext(1 << 30); // keeps the transport searching
        {
            USBThread transport;
            transport.start();
            UIUSBDevSelect panel(nullptr);
            panel.setTransport(&transport);
            auto *combo = panel.findChild<QComboBox *>(QStringLiteral("cbCon"));
            auto *ok = panel.findChild<QPushButton *>(QStringLiteral("btnOK"));
            QSignalSpy spy(&panel, &UIUSBDevSelect::usbDevSelected);
            QElapsedTimer clock;
            clock.start();
            // For 700 ms the panel is refreshed and a choice is made roughly every 15 ms while the
            // transport's thread rewrites its table. Each pass must still list exactly three
            // devices.
            while (clock.elapsed() < 700) {
                panel.show();
                panel.updateDeviceList();
                QCOMPARE(combo->count(), 3);
                combo->setCurrentIndex(2);
                QTest::mouseClick(ok, Qt::LeftButton);
                QTest::qWait(15);
            }
            QVERIFY(spy.count() > 0);
            // After the thread is stopped and joined, the same panel still lists and chooses
            // through the transport and stores index 1.
            transport.stopUsbThread();
            transport.wait();
            panel.show();
            panel.updateDeviceList();
            combo->setCurrentIndex(1);
            QTest::mouseClick(ok, Qt::LeftButton);
            QCOMPARE(usbDevIndex, 1);
        }
        // Run after the transport has been destroyed at the end of the block, so later slots start
        // with no emulated amplifiers and no devices.
        hidemu::reset();
        usbDevCount = 0;
        usbDevIndex = 0;
    }

    void usbChoiceTexts()
    {
        LanguageScope english(1);
        UIUSBDevSelect panel(nullptr);
        panel.updateDeviceList();
        // Under language 1 the window title, lbT and lbMsg take English texts.
        QCOMPARE(panel.windowTitle(), QStringLiteral("USB device"));
        QCOMPARE(panel.findChild<QLabel *>(QStringLiteral("lbT"))->text(),
                 QStringLiteral("device"));
        QCOMPARE(panel.findChild<QLabel *>(QStringLiteral("lbMsg"))->text(),
                 QStringLiteral("Please select the usb device that you want to connect to "));
        // the buttons keep their form texts in both languages
        QCOMPARE(panel.findChild<QPushButton *>(QStringLiteral("btnOK"))->text(),
                 QStringLiteral("确认"));
    }

    // The bar may go while a menu it opened is still open, or closed and
    // waiting for deletion; the menu goes with it.
    void titleBarGoesBeforeItsMenu_data()
    {
        QTest::addColumn<bool>("closed");
        QTest::newRow("open") << false;
        QTest::newRow("closed, deletion pending") << true;
    }
    void titleBarGoesBeforeItsMenu()
    {
        QFETCH(bool, closed);
        auto root = std::make_unique<QWidget>();
        auto *bar = new UITitleBar(root.get());
        bar->updateLanguage();
        root->show();
        auto *file = bar->findChild<QPushButton *>(QStringLiteral("btnFile"));
        // Clicking btnFile opens the menu that openMenu then returns.
        QTest::mouseClick(file, Qt::LeftButton, Qt::NoModifier, file->rect().center());
        QPointer<QMenu> menu = bar->openMenu();
        QVERIFY(menu);
        if (closed)
            menu->close();
        QVERIFY(menu);
        root.reset();
        // The QPointer clears itself when the menu is destroyed. Deleting the root, and with it
        // the bar, must therefore delete the menu, whether it was still open or already closed.
        QVERIFY(!menu);
    }
};

QTEST_MAIN(TestDialogs)
#include "tst_dialogs.moc"
