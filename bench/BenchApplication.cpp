/*
 * Brackets the base notify with begin and end stamps for events the paint log wants; all other
 * events pass straight through.
 */
#include "BenchApplication.h"
#include "PaintLog.h"

BenchApplication::BenchApplication(int &argc, char **argv) : QApplication(argc, argv) {}

bool BenchApplication::notify(QObject *receiver, QEvent *e)
{
    if (!PaintLog::wanted(e))
        return QApplication::notify(receiver, e);
    PaintLog &log = PaintLog::instance();
    log.eventBegins(receiver, e, log.now());
    const bool handled = QApplication::notify(receiver, e);
    log.eventEnds(receiver, e, log.now());
    return handled;
}
