#include "EqDrag.h"
#include "WindowDriver.h"

#include "app/MainWindow.h"
#include "eq/UIEQGraph.h"
#include "eq/UIMEQ.h"

#include <cmath>

EqDrag::EqDrag(WindowDriver &driver, int handle) : mDriver(driver)
{
    if (driver.window()->currentFunId() != 2) {
        driver.clickPage(2);
        WindowDriver::waitQuiet();
    }
    // The input page has a graph of the same name.
    mGraph =
        driver.window()->findChild<UIMEQ *>()->findChild<UIEQGraph *>(QStringLiteral("eqGraph"));
    if (handle < 1) {
        // The band handle nearest the middle of the plot, so the path stays
        // inside it.
        int best = 1 << 30;
        for (int b = 1; b <= 31; ++b) {
            QWidget *l = driver.find(QStringLiteral("F_%1").arg(b), mGraph);
            const int dist = (l->geometry().center() - mGraph->rect().center()).manhattanLength();
            if (l->isVisible() && dist < best) {
                best = dist;
                handle = b;
            }
        }
    }
    mHandle = handle;
    QWidget *label = driver.find(QStringLiteral("F_%1").arg(handle), mGraph);
    mStart = label->mapTo(mGraph, label->rect().center());
    driver.press(mGraph, mStart);
    WindowDriver::drain();
}

EqDrag::~EqDrag()
{
    mDriver.release(mGraph, point(mStep));
    WindowDriver::drain();
}

QPoint EqDrag::point(int k) const
{
    return mStart + QPoint(qRound(90 * std::sin(k / 23.0)), qRound(45 * std::sin(k / 17.0)));
}

qint64 EqDrag::next() { return mDriver.move(mGraph, point(++mStep)); }
