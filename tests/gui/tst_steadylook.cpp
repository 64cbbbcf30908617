// Once a screen has been shown, nothing on it moves or resizes: not when its
// boxes work their frames out again, not when it is shown again, not after a
// switch to English and back. Every visible widget's place and size are
// compared, so a box that kept a frame its sheets do not give (and takes the
// right one later, on a new title) is caught wherever it sits.
#include "HidEmu.h"
#include "MainWindowFixture.h"
#include "app/DialogAboutUs.h"
#include "app/DialogNoiseT.h"
#include "app/DialogShutDownDelay.h"
#include "app/DialogUpgrade.h"
#include "app/UIUSBDevSelect.h"
#include "common/DialogShowMsg.h"
#include "device/model/InputChannel.h"
#include "output/DialogOutLink.h"
#include "presets/DialogEffCall.h"
#include "presets/DialogEffSave.h"
#include "presets/UIMMainVol.h"
#include <QGroupBox>
#include <QPushButton>
#include <QtTest>
#include <functional>

namespace {

using Shape = QMap<QString, QRect>;

void settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    }
}

QString pathOf(const QWidget *w, const QWidget *root)
{
    QStringList parts;
    for (; w && w != root; w = w->parentWidget()) {
        QString name = w->objectName();
        if (name.isEmpty()) {
            const QObjectList siblings = w->parent()->children();
            name = QStringLiteral("%1[%2]")
                       .arg(QLatin1String(w->metaObject()->className()))
                       .arg(siblings.indexOf(const_cast<QWidget *>(w)));
        }
        parts.prepend(name);
    }
    return parts.join(QLatin1Char('/'));
}

// Place (in the root) and size of the root and of every widget the user sees
// in it; other windows (dialogs, menus) are screens of their own.
Shape shapeOf(QWidget *root)
{
    Shape shape;
    shape.insert(QStringLiteral("."), QRect(QPoint(), root->size()));
    for (QWidget *w : root->findChildren<QWidget *>())
        if (w->window() == root->window() && w->isVisibleTo(root))
            shape.insert(pathOf(w, root), QRect(w->mapTo(root, QPoint()), w->size()));
    return shape;
}

QString rectText(const QRect &r)
{
    return QStringLiteral("%1x%2 at %3,%4").arg(r.width()).arg(r.height()).arg(r.x()).arg(r.y());
}

QStringList changes(const Shape &before, const Shape &after)
{
    QStringList out;
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        if (!after.contains(it.key()))
            out << it.key() + QStringLiteral(": gone");
        else if (after.value(it.key()) != it.value())
            out << QStringLiteral("%1: %2 -> %3")
                       .arg(it.key(), rectText(it.value()), rectText(after.value(it.key())));
    }
    for (auto it = after.cbegin(); it != after.cend(); ++it)
        if (!before.contains(it.key()))
            out << it.key() + QStringLiteral(": appeared");
    return out;
}

#define VERIFY_SAME_SHAPE(before, after, when)                                                     \
    do {                                                                                           \
        const QStringList moved = changes(before, after);                                          \
        QVERIFY2(moved.isEmpty(),                                                                  \
                 qPrintable(QStringLiteral("%1, %2 widget(s) changed:\n%3")                        \
                                .arg(QLatin1String(when))                                          \
                                .arg(moved.size())                                                 \
                                .arg(moved.mid(0, 12).join(QLatin1Char('\n')))));                  \
    } while (false)

// What a new title or any later style change makes a box do: work its frame
// out again. A box whose frame is already the final one stays as it is.
void restyleBoxes(QWidget *root)
{
    for (QGroupBox *box : root->findChildren<QGroupBox *>())
        if (box->window() == root->window()) {
            QEvent restyled(QEvent::StyleChange);
            QCoreApplication::sendEvent(box, &restyled);
        }
    settle();
}

void switchLanguageThereAndBack(MainWindow *w)
{
    w->setLanguageEnglish();
    settle();
    w->setLanguageChinese();
    settle();
}

// Opens a screen and returns its root; closes it again.
struct Screen {
    std::function<QWidget *(MainWindow *)> open;
    std::function<void(MainWindow *)> close;
};

QPushButton *button(QObject *in, const char *name)
{
    return in->findChild<QPushButton *>(QLatin1String(name));
}

template <class T>
T *windowChild(MainWindow *w)
{
    return w->findChild<T *>(QString(), Qt::FindDirectChildrenOnly);
}

template <class T>
Screen dialogOf(const std::function<void(MainWindow *)> &show)
{
    return {[show](MainWindow *w) -> QWidget * {
                show(w);
                return w->findChild<T *>();
            },
            [](MainWindow *w) {
                if (T *d = w->findChild<T *>())
                    d->hide();
            }};
}

UIMMainVol *panel(MainWindow *w) { return w->findChild<UIMMainVol *>(); }

} // namespace

Q_DECLARE_METATYPE(Screen)

class TestSteadyLook : public QObject {
    Q_OBJECT

private slots:
    // A page: the whole window while it shows, before and after a language
    // switch and back, and when it is shown again.
    void pages_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("other");
        QTest::newRow("input page") << 0 << 2;
        QTest::newRow("mixer page") << 1 << 2;
        QTest::newRow("output EQ page") << 2 << 0;
        QTest::newRow("delay page") << 3 << 2;
    }
    void pages()
    {
        QFETCH(int, page);
        QFETCH(int, other);
        MainWindowFixture fx;
        // The input page's first refresh places the band handles before it
        // puts its input into PEQ: inputs in PEQ already keep the handles
        // where they are, so only the layout is compared.
        hidemu::editMemory([](EmuMemory &m) {
            for (auto &group : m.input)
                for (auto &input : group)
                    input[15 * 8 + InputChannel::EqModeByte] = 0;
        });
        MainWindow *w = fx.start();
        QVERIFY(fx.waitForSync());
        auto show = [w](int p) {
            MainWindowFixture::click(button(w, qPrintable(QStringLiteral("btnFun_%1").arg(p))));
            settle();
        };
        show(page);
        QCOMPARE(w->currentFunId(), page);
        const Shape first = shapeOf(w);

        restyleBoxes(w);
        VERIFY_SAME_SHAPE(first, shapeOf(w), "boxes restyled");
        switchLanguageThereAndBack(w);
        VERIFY_SAME_SHAPE(first, shapeOf(w), "after English and back");
        show(other);
        show(page);
        VERIFY_SAME_SHAPE(first, shapeOf(w), "shown again");
    }

    // A dialog: as first shown, and shown again after a language switch and back.
    void dialogs_data()
    {
        QTest::addColumn<Screen>("screen");
        QTest::newRow("noise gate")
            << dialogOf<DialogNoiseT>([](MainWindow *w) { w->showNoiseGateDialog(); });
        QTest::newRow("about box")
            << dialogOf<DialogAboutUs>([](MainWindow *w) { w->showAboutDialog(); });
        QTest::newRow("firmware upgrade")
            << dialogOf<DialogUpgrade>([](MainWindow *w) { w->showUpgradeDialog(); });
        QTest::newRow("shutdown delay")
            << dialogOf<DialogShutDownDelay>([](MainWindow *w) { w->showShutDownDelayDialog(); });
        QTest::newRow("link dialog")
            << dialogOf<DialogOutLink>([](MainWindow *w) { w->linkMenu(); });
        QTest::newRow("device choice")
            << dialogOf<UIUSBDevSelect>([](MainWindow *w) { w->showUsbDevSelectDialog(); });
        QTest::newRow("message") << Screen{
            [](MainWindow *w) -> QWidget * {
                w->showMsg(MessageKind::Alert, QStringLiteral("提示"),
                           QStringLiteral("保存成功！"));
                return windowChild<DialogShowMsg>(w);
            },
            [](MainWindow *w) { windowChild<DialogShowMsg>(w)->hide(); }};
        QTest::newRow("group recall")
            << Screen{[](MainWindow *w) -> QWidget * {
                          MainWindowFixture::click(button(panel(w), "btnEffectCall"));
                          return panel(w)->recallDialog();
                      },
                      [](MainWindow *w) { panel(w)->recallDialog()->hide(); }};
        QTest::newRow("group save")
            << Screen{[](MainWindow *w) -> QWidget * {
                          MainWindowFixture::click(button(panel(w), "btnEffectSave"));
                          return panel(w)->storeDialog();
                      },
                      [](MainWindow *w) { panel(w)->storeDialog()->hide(); }};
    }
    void dialogs()
    {
        QFETCH(Screen, screen);
        MainWindowFixture fx;
        MainWindow *w = fx.start();
        QVERIFY(fx.waitForSync());
        QWidget *d = screen.open(w);
        QVERIFY(d);
        settle();
        QVERIFY(d->isVisible());
        const Shape first = shapeOf(d);
        restyleBoxes(d);
        VERIFY_SAME_SHAPE(first, shapeOf(d), "boxes restyled");
        screen.close(w);
        settle();

        switchLanguageThereAndBack(w);
        QCOMPARE(screen.open(w), d);
        settle();
        VERIFY_SAME_SHAPE(first, shapeOf(d), "shown again after English and back");
        screen.close(w);
    }

    // Dialogs run modally: looked at while they are open, then cancelled.
    void modalDialogs_data()
    {
        QTest::addColumn<int>("which");
        QTest::newRow("factory reset question") << 0;
        QTest::newRow("encryption password") << 1;
    }
    void modalDialogs()
    {
        QFETCH(int, which);
        MainWindowFixture fx;
        MainWindow *w = fx.start();
        QVERIFY(fx.waitForSync());
        QList<Shape> shapes;
        auto open = [&] {
            fx.answerNext([&shapes](QDialog *d) {
                settle();
                shapes << shapeOf(d);
                restyleBoxes(d);
                shapes << shapeOf(d);
            });
            if (which == 0)
                w->restoreFactory();
            else
                w->encryptionMenu();
            settle();
        };
        open();
        switchLanguageThereAndBack(w);
        open();
        QCOMPARE(shapes.size(), 4);
        VERIFY_SAME_SHAPE(shapes[0], shapes[1], "boxes restyled");
        VERIFY_SAME_SHAPE(shapes[0], shapes[2], "shown again after English and back");
    }
};

QTEST_MAIN(TestSteadyLook)
#include "tst_steadylook.moc"
