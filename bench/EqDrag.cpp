/*
 * Drives a mouse drag on the EQ page's graph through WindowDriver. Construction switches to page 2
 * if needed, picks a handle and presses it. Each next() moves to the following point of a sine
 * path, and destruction releases there.
 */
#include "EqDrag.h"
#include "WindowDriver.h"

#include "app/MainWindow.h"
#include "eq/EqGraphCore.h"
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
        const EqGraphCore &core = mGraph->graphCore();
        // Only shown handles count, and on equal distance the lower band wins, because the test is
        // strict.
        for (int b = 1; b <= 31; ++b) {
            const QRect r = core.handleRect(b - 1);
            const int dist = (r.center() - mGraph->rect().center()).manhattanLength();
            if (core.handleShown(b - 1) && dist < best) {
                best = dist;
                handle = b;
            }
        }
    }
    mHandle = handle;
    mStart = mGraph->graphCore().handleRect(handle - 1).center();
    driver.press(mGraph, mStart);
    WindowDriver::drain();
}

EqDrag::~EqDrag()
{
    // Releases where the last move ended, or at the press point if next() never ran.
    mDriver.release(mGraph, point(mStep));
    WindowDriver::drain();
}

QPoint EqDrag::point(int k) const
{
    // Offsets stay within ±90 by ±45 pixels. Step 0 is the press point; at k 36 the offset is
    // about (90, 38).
    return mStart + QPoint(qRound(90 * std::sin(k / 23.0)), qRound(45 * std::sin(k / 17.0)));
}

qint64 EqDrag::next() { return mDriver.move(mGraph, point(++mStep)); }
