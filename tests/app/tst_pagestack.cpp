// The window's page stack lays its pages out and switches them as Qt's
// stacked widget does: same sizes asked of the window's layout, same page
// geometry, one page shown at a time.
#include "common/PageStack.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>
#include <QVBoxLayout>

namespace {

// A page with a layout whose wishes differ from the other pages'.
QWidget *makePage(int rows, int minWidth, QSizePolicy::Policy vertical = QSizePolicy::Preferred)
{
    auto *page = new QWidget;
    auto *lay = new QVBoxLayout(page);
    for (int i = 0; i < rows; ++i)
        lay->addWidget(new QLineEdit(page));
    page->setMinimumWidth(minWidth);
    page->setSizePolicy(QSizePolicy::Preferred, vertical);
    return page;
}

template <typename Stack>
struct Window {
    QWidget top;
    Stack *stack = new Stack;
    QVector<QWidget *> pages;
    Window()
    {
        auto *lay = new QVBoxLayout(&top);
        lay->setContentsMargins(0, 0, 0, 0);
        lay->addWidget(new QLabel(QStringLiteral("bar")));
        lay->addWidget(stack);
        pages = {makePage(1, 50), makePage(6, 120), makePage(3, 80, QSizePolicy::Ignored)};
        for (QWidget *p : pages)
            stack->addWidget(p);
        top.show();
    }
};

} // namespace

class TstPageStack : public QObject {
    Q_OBJECT
private slots:
    void laysOutAndSwitchesAsTheStackedWidget()
    {
        Window<QStackedWidget> ref;
        Window<PageStack> ours;
        QVERIFY(QTest::qWaitForWindowExposed(&ref.top));
        QVERIFY(QTest::qWaitForWindowExposed(&ours.top));
        QCOMPARE(ours.stack->sizeHint(), ref.stack->sizeHint());
        QCOMPARE(ours.stack->minimumSizeHint(), ref.stack->minimumSizeHint());
        QCOMPARE(ours.top.sizeHint(), ref.top.sizeHint());
        QCOMPARE(ours.top.minimumSizeHint(), ref.top.minimumSizeHint());

        QSignalSpy changed(ours.stack, &PageStack::currentChanged);
        for (int index : {2, 1, 1, 0, 2}) {
            const QSize size(300 + 10 * index, 400 - 20 * index);
            ref.top.resize(size);
            ours.top.resize(size);
            ref.stack->setCurrentIndex(index);
            ours.stack->setCurrentIndex(index);
            QApplication::processEvents();
            QCOMPARE(ours.stack->currentIndex(), index);
            QCOMPARE(ours.stack->currentWidget(), ours.pages[index]);
            QCOMPARE(ours.stack->geometry(), ref.stack->geometry());
            for (int i = 0; i < 3; ++i)
                QCOMPARE(ours.pages[i]->isVisible(), i == index);
            QCOMPARE(ours.pages[index]->geometry(), ref.pages[index]->geometry());
        }
        QCOMPARE(changed.size(), 4); // the repeated index is no switch

        // Under a sheet the stack looks the same, though it paints its own
        // background (seen here between the pages' unstyled widgets).
        const QString sheet = QStringLiteral("QFrame{background-color:#12171B;color:#c0c0c0;}");
        ref.top.setStyleSheet(sheet);
        ours.top.setStyleSheet(sheet);
        ref.top.resize(360, 300);
        ours.top.resize(360, 300);
        QApplication::processEvents();
        // Only the active window shows its focus frame.
        if (QWidget *focus = QApplication::focusWidget())
            focus->clearFocus();
        QCOMPARE(ours.top.grab().toImage(), ref.top.grab().toImage());
        ours.stack->setCurrentIndex(7);
        QCOMPARE(ours.stack->currentIndex(), 2);
    }

    void replacedPageTakesThePlace()
    {
        Window<PageStack> ours;
        QVERIFY(QTest::qWaitForWindowExposed(&ours.top));
        ours.stack->setCurrentIndex(1);
        // The shown page replaced: the new one is shown where it was.
        QWidget *shown = makePage(2, 60);
        QWidget *old = ours.stack->replaceWidget(1, shown);
        QCOMPARE(old, ours.pages[1]);
        QVERIFY(shown->isVisible() && !old->isVisible());
        QCOMPARE(shown->geometry(), ours.stack->contentsRect());
        // A hidden page replaced stays hidden; the taken page is the caller's.
        QWidget *later = makePage(9, 60);
        delete ours.stack->replaceWidget(0, later);
        QVERIFY(!later->isVisible());
        QCOMPARE(ours.stack->widget(0), later);
        QCOMPARE(ours.stack->replaceWidget(5, makePage(1, 1)), nullptr);
        // The taller page's wishes reach the window's layout.
        QApplication::processEvents();
        QVERIFY(ours.stack->minimumSizeHint().height() >= later->minimumSizeHint().height());
        ours.stack->setCurrentIndex(0);
        QVERIFY(later->isVisible());
        QCOMPARE(later->geometry(), ours.stack->contentsRect());
        // The page left is out of sight at once and hidden once the stack
        // has repainted; switched back to before that, it is simply shown.
        QVERIFY(!ours.stack->rect().intersects(shown->geometry()));
        QTRY_VERIFY(!shown->isVisible());
        QCOMPARE(shown->geometry(), ours.stack->contentsRect());
        ours.stack->setCurrentIndex(1);
        ours.stack->setCurrentIndex(0);
        QVERIFY(later->isVisible());
        QCOMPARE(later->geometry(), ours.stack->contentsRect());
        QTRY_VERIFY(!shown->isVisible());
        // A page replaced while out of sight is hidden and no longer the stack's.
        ours.stack->setCurrentIndex(1);
        QWidget *third = makePage(1, 60);
        QCOMPARE(ours.stack->replaceWidget(0, third), later);
        QVERIFY(!later->isVisible());
        delete later;
        QApplication::processEvents();
        QVERIFY(shown->isVisible() && !third->isVisible());
    }

    void preparedPageWaitsOutOfSight()
    {
        Window<PageStack> ours;
        ours.top.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&ours.top));
        QSignalSpy changed(ours.stack, &PageStack::currentChanged);
        QWidget *next = ours.pages[1];
        auto outOfSight = [&](QWidget *page) {
            return page->isVisible() && !ours.stack->rect().intersects(page->geometry());
        };

        // Shown ahead of the switch, where it is not seen; the switch brings it in.
        ours.stack->prepare(1);
        QVERIFY(outOfSight(next));
        QCOMPARE(next->size(), ours.stack->contentsRect().size());
        QCOMPARE(ours.stack->currentIndex(), 0);
        QCOMPARE(changed.size(), 0);
        ours.stack->setCurrentIndex(1);
        QCOMPARE(next->geometry(), ours.stack->contentsRect());
        QCOMPARE(changed.size(), 1);
        QTRY_VERIFY(!ours.pages[0]->isVisible());

        // No switch came with the mouse let go (elsewhere): hidden again.
        ours.stack->prepare(2);
        QVERIFY(outOfSight(ours.pages[2]));
        QTest::mouseClick(ours.top.findChild<QLabel *>(), Qt::LeftButton);
        QTRY_VERIFY(!ours.pages[2]->isVisible());
        QCOMPARE(ours.stack->currentIndex(), 1);

        // A key pressed meanwhile takes it back before the key is handled:
        // Tab walks the page shown only.
        auto *edit = next->findChild<QLineEdit *>();
        edit->setFocus();
        ours.stack->prepare(2);
        for (int i = 0; i < 8; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QVERIFY(!ours.pages[2]->isAncestorOf(QApplication::focusWidget()));
        }
        QTRY_VERIFY(!ours.pages[2]->isVisible());
        ours.stack->setCurrentIndex(2);
        QVERIFY(ours.pages[2]->isVisible());
        QCOMPARE(ours.pages[2]->geometry(), ours.stack->contentsRect());
    }

    void hiddenPageNeverHoldsTheKeyboard()
    {
        Window<PageStack> ours;
        ours.top.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&ours.top));
        auto *edit = ours.pages[0]->findChild<QLineEdit *>();
        edit->setFocus();
        QVERIFY(edit->hasFocus());
        ours.stack->setCurrentIndex(1);
        QWidget *focus = QApplication::focusWidget();
        QVERIFY(!focus || !ours.pages[0]->isAncestorOf(focus));
    }
};

QTEST_MAIN(TstPageStack)
#include "tst_pagestack.moc"
