#include "common/RepaintPacer.h"

#include <QCoreApplication>
#include <QEvent>
#include <QScreen>
#include <QTimerEvent>
#include <QWidget>

#include <algorithm>

RepaintPacer::RepaintPacer(QWidget *w, qint64 frame) : window(w), frameNs(frame)
{
    if (frameNs <= 0) {
        const QScreen *screen = w->screen();
        const qreal hz = screen && screen->refreshRate() >= 24 ? screen->refreshRate() : 60.0;
        frameNs = qint64(1e9 / hz);
    }
    w->installEventFilter(this);
}

RepaintPacer::~RepaintPacer()
{
    if (!window)
        return;
    window->removeEventFilter(this);
    // Posted, not sent: the window may be on its way out.
    if (held)
        QCoreApplication::postEvent(window, new QEvent(QEvent::UpdateRequest),
                                    Qt::LowEventPriority);
}

// The window's repaint manager asks for a repaint with one UpdateRequest and
// asks again only after it has repainted: one held back stays pending, and
// the updates made meanwhile join it.
bool RepaintPacer::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != window || event->type() != QEvent::UpdateRequest || passing)
        return false;
    if (!held && (!last.isValid() || last.nsecsElapsed() >= frameNs)) {
        last.start();
        return false;
    }
    held = true;
    if (!timer.isActive()) {
        const qint64 waitNs = std::max<qint64>(0, frameNs - last.nsecsElapsed());
        timer.start(int((waitNs + 999999) / 1000000), Qt::PreciseTimer, this);
    }
    return true;
}

void RepaintPacer::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != timer.timerId())
        return;
    timer.stop();
    if (!held || !window)
        return;
    held = false;
    last.start();
    passing = true;
    QEvent request(QEvent::UpdateRequest);
    QCoreApplication::sendEvent(window, &request);
    passing = false;
}
