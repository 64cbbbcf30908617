// While a pacer lives, a window repaints at most once per frame: what is
// asked for within a frame is held back and painted whole after it, or when
// the pacer ends.
#include "common/RepaintPacer.h"

#include <QPaintEvent>
#include <QTest>
#include <QWidget>
#include <memory>

namespace {

class Counted : public QWidget {
public:
    int paints = 0;
    QRegion painted;

protected:
    void paintEvent(QPaintEvent *e) override
    {
        ++paints;
        painted = e->region();
    }
};

void settle()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

std::unique_ptr<Counted> shownWidget()
{
    auto w = std::make_unique<Counted>();
    w->resize(200, 100);
    w->show();
    if (!QTest::qWaitForWindowExposed(w.get()))
        return nullptr;
    settle();
    w->paints = 0;
    return w;
}

constexpr qint64 kLongFrameNs = 60LL * 1000 * 1000 * 1000;

} // namespace

class TestRepaintPacer : public QObject {
    Q_OBJECT

private slots:
    // Within a frame the second repaint waits; both updates are painted by
    // it when the pacer ends.
    void heldRepaintIsMadeWhenThePacerEnds()
    {
        auto w = shownWidget();
        QVERIFY(w);
        auto pacer = std::make_unique<RepaintPacer>(w.get(), kLongFrameNs);
        w->update(QRect(0, 0, 10, 10));
        settle();
        QCOMPARE(w->paints, 1);
        QVERIFY(!pacer->holding());
        w->update(QRect(20, 0, 10, 10));
        settle();
        w->update(QRect(40, 0, 10, 10));
        settle();
        QCOMPARE(w->paints, 1);
        QVERIFY(pacer->holding());
        pacer.reset();
        settle();
        QCOMPARE(w->paints, 2);
        QCOMPARE(w->painted, QRegion(QRect(20, 0, 10, 10)) + QRect(40, 0, 10, 10));
    }

    void heldRepaintIsMadeAfterAFrame()
    {
        auto w = shownWidget();
        QVERIFY(w);
        RepaintPacer pacer(w.get(), 30 * 1000 * 1000);
        w->update();
        settle();
        const int first = w->paints;
        w->update();
        settle();
        QTRY_COMPARE(w->paints, first + 1);
        QVERIFY(!pacer.holding());
    }

    // A window gone before its pacer: nothing is left to paint, nothing breaks.
    void windowGoneFirst()
    {
        auto w = shownWidget();
        QVERIFY(w);
        RepaintPacer pacer(w.get(), kLongFrameNs);
        w->update();
        settle();
        w->update();
        settle();
        QVERIFY(pacer.holding());
        w.reset();
        settle();
    }
};

QTEST_MAIN(TestRepaintPacer)
#include "tst_repaintpacer.moc"
