/*
 * Builds the local-time stamp with every field zero-padded to a fixed width.
 */
#include "device/model/TimeStamp.h"
#include <QDateTime>

QString timeStamp()
{
    // One clock reading, so the date and the time come from the same instant.
    const QDateTime now = QDateTime::currentDateTime();
    const QDate d = now.date();
    const QTime t = now.time();
    return QString::asprintf("%.4d/%.2d/%.2d-%.2d:%.2d:%.2d.%.3d", d.year(), d.month(), d.day(),
                             t.hour(), t.minute(), t.second(), t.msec());
}
