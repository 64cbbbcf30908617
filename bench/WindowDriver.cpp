/*
 * Builds the real main window through its fixture and drives it with mouse events fed into Qt's
 * window-system input path, then measures how long the handling and repainting took. The
 * constructor waits in turn for window activation, the hidden pages, the connection sync and a
 * quiet period, so every later call starts from an idle window. press, move, release and click all
 * go through send, which shares a rising event timestamp; mButtonDown carries the held button from
 * press to move and to the destructor. drain and waitQuiet poll the activity counter of the
 * PaintLog singleton, and clickPage also records repaints between log.start and log.stop. The CPU
 * helpers read getrusage and per-thread schedstat files.
 */
#include "WindowDriver.h"
#include "PaintLog.h"

#include "MainWindowFixture.h"
#include "app/MainWindow.h"
#include "kit/ThreadFiles.h"
#include "mixer/UIMMIX.h"

#include <QCursor>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QWindow>
#include <algorithm>
#include <sys/resource.h>

WindowDriver::WindowDriver()
{
    // The pointer off the window, so no hover look depends on where the X
    // server left it.
    if (QScreen *s = QGuiApplication::primaryScreen())
        QCursor::setPos(s->geometry().bottomRight());
    mFixture = std::make_unique<MainWindowFixture>();
    MainWindow *w = mFixture->start(true);
    w->activateWindow();
    // A timeout here only warns; the remaining waits still run and construction goes on.
    if (!QTest::qWaitForWindowActive(w, 2000))
        qWarning("WindowDriver: window not active");
    // The hidden pages are built right after the first paint.
    if (!MainWindowFixture::waitUntil([w] { return w->findChild<UIMMIX *>() != nullptr; }, 5000))
        qWarning("WindowDriver: hidden pages not built");
    if (!mFixture->waitForSync(15000))
        qWarning("WindowDriver: no connection sync");
    // With the defaults this waits for 250 ms without repaint activity, or gives up after 3000 ms.
    waitQuiet();
}

WindowDriver::~WindowDriver()
{
    // A press still held at teardown gets its release first, so the window is not destroyed
    // mid-drag.
    if (mButtonDown)
        release(window(), QPoint(1, 1));
    mFixture.reset();
}

MainWindow *WindowDriver::window() const { return mFixture->window(); }

QWidget *WindowDriver::find(const QString &objectName, QObject *under) const
{
    QWidget *w = mFixture->find<QWidget>(objectName, under);
    // qFatal aborts the run, so callers never receive null and need not check.
    if (!w)
        qFatal("WindowDriver: no widget named %s", qPrintable(objectName));
    return w;
}

void WindowDriver::drain()
{
    PaintLog &log = PaintLog::instance();
    // Counts consecutive event-loop passes that leave the activity counter unchanged; any change
    // resets the count to 0. With changes on passes 1 and 2 and none on 3 to 5, it returns after
    // pass 5. There is no time limit.
    for (int quiet = 0; quiet < 3;) {
        const quint64 before = log.activity();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        quiet = log.activity() == before ? quiet + 1 : 0;
    }
}

void WindowDriver::waitQuiet(int quietMs, int maxMs)
{
    PaintLog &log = PaintLog::instance();
    QElapsedTimer total, still;
    total.start();
    still.start();
    quint64 seen = log.activity();
    // Stops when either the quiet timer or the total timer runs out. A repaint at 100 ms restarts
    // the quiet timer, so with the defaults the wait ends at about 350 ms.
    while (still.elapsed() < quietMs && total.elapsed() < maxMs) {
        QTest::qWait(10);
        if (log.activity() != seen) {
            seen = log.activity();
            still.restart();
        }
    }
}

void WindowDriver::send(QWidget *w, QPoint pos, int type, bool buttonDown)
{
    QWindow *win = window()->windowHandle();
    // qt_handleMouseEvent takes a position local to the top-level QWindow. The point therefore
    // goes from widget to global to window coordinates.
    const QPoint local = win->mapFromGlobal(w->mapToGlobal(pos));
    // The state is the set of buttons held after the event. A move names no button of its own; a
    // press or release names the left one.
    const Qt::MouseButtons state = buttonDown ? Qt::LeftButton : Qt::NoButton;
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    // The prefix increment gives each event a strictly larger timestamp than the one before.
    qt_handleMouseEvent(win, local, win->mapToGlobal(local), state, button, QEvent::Type(type),
                        Qt::NoModifier, int(++mTimestamp));
}

void WindowDriver::press(QWidget *w, QPoint pos)
{
    mButtonDown = true;
    send(w, pos, QEvent::MouseButtonPress, true);
}

qint64 WindowDriver::move(QWidget *w, QPoint pos)
{
    QElapsedTimer t;
    t.start();
    // Only the synchronous handling of the event is timed. A repaint that the event schedules runs
    // later, in the event loop.
    send(w, pos, QEvent::MouseMove, mButtonDown);
    return t.nsecsElapsed();
}

void WindowDriver::release(QWidget *w, QPoint pos)
{
    mButtonDown = false;
    send(w, pos, QEvent::MouseButtonRelease, false);
    mTimestamp += 1000; // the next press is no double click
}

void WindowDriver::click(QWidget *w, QPoint pos)
{
    // Draining between press and release lets the press's repaint finish before the release
    // arrives.
    press(w, pos);
    drain();
    release(w, pos);
    drain();
}

WindowDriver::Switch WindowDriver::clickPage(int page)
{
    QWidget *button = find(QStringLiteral("btnFun_%1").arg(page));
    const QPoint centre = button->rect().center();
    PaintLog &log = PaintLog::instance();
    // The press is timed before log.start, so its repaints stay out of the recorded list.
    const qint64 pressed = log.now();
    press(button, centre);
    drain();
    const double pressMs = (log.now() - pressed) / 1e6;

    log.start();
    const qint64 t0 = log.now();
    release(button, centre);
    // t1 is taken once the release handler has run synchronously, and handlerMs is t1 - t0.
    const qint64 t1 = log.now();
    drain();
    const double quietMs = (log.now() - t0) / 1e6;
    log.stop();

    Switch s;
    s.pressMs = pressMs;
    s.quietMs = quietMs;
    s.handlerMs = (t1 - t0) / 1e6;
    // With no recorded repaints, settledMs stays equal to handlerMs.
    s.settledMs = s.handlerMs;
    const auto &repaints = log.repaints();
    // A button repaints itself inside the release; the new page is shown by
    // the first repaint after it.
    for (const auto &r : repaints) {
        // Repaints that start before t1 happened inside the release and are skipped here. Example:
        // t0 = 0, a button repaint from 1 to 2 ms, t1 = 5 ms and a repaint from 6 to 9 ms give
        // firstRepaintMs = 9 and settledMs = max(5, 2, 9) = 9. If no repaint qualifies,
        // firstRepaintMs stays 0.
        if (r.startNs >= t1 && s.firstRepaintMs == 0)
            s.firstRepaintMs = (r.endNs - t0) / 1e6;
        s.settledMs = std::max(s.settledMs, (r.endNs - t0) / 1e6);
    }
    s.repaints = repaints.size();
    s.paintEvents = log.paintEvents();
    s.paintedArea = double(log.paintedArea());
    return s;
}

QImage WindowDriver::grab() const
{
    MainWindow *w = window();
    // A window without a native handle yet uses the primary screen.
    QScreen *screen =
        w->windowHandle() ? w->windowHandle()->screen() : QGuiApplication::primaryScreen();
    // The conversion gives every grab the same pixel format whatever the screen depth.
    return screen->grabWindow(w->winId()).toImage().convertToFormat(QImage::Format_RGB32);
}

namespace {
qint64 usageNs(int who)
{
    // The zero-initialised struct leaves a failed getrusage at 0 ns.
    rusage u{};
    getrusage(who, &u);
    // Adds user and system time. For example, 1 s 200 µs of user time plus 0 s 300 µs of system
    // time gives 1e9 + 500 * 1000 = 1,000,500,000 ns.
    return (qint64(u.ru_utime.tv_sec) + u.ru_stime.tv_sec) * 1000000000LL
        + (qint64(u.ru_utime.tv_usec) + u.ru_stime.tv_usec) * 1000LL;
}
} // namespace

qint64 WindowDriver::processCpuNs() { return usageNs(RUSAGE_SELF); }

// RUSAGE_THREAD counts only the calling thread.
qint64 WindowDriver::threadCpuNs() { return usageNs(RUSAGE_THREAD); }

qint64 WindowDriver::namedThreadsCpuNs(const QStringList &names)
{
    qint64 ns = 0;
    // Threads that share a listed name are all added together. A file with an empty first field
    // adds 0.
    kit::forEachThreadFile(QStringLiteral("schedstat"),
                           [&](const QString &name, const QString &, const QByteArray &sched) {
                               // The first field is the thread's time on a CPU, in ns.
                               if (names.contains(name))
                                   ns += sched.split(' ').value(0).toLongLong();
                           });
    return ns;
}
