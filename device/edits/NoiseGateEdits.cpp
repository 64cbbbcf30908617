/*
 * Reads and writes the noise-gate byte of the working set's main-volume record under macMutex, and
 * converts it to and from the dB text of the system page's entry.
 */
#include "device/edits/NoiseGateEdits.h"

#include "device/model/MacData.h"
#include "device/model/MacModel.h"

#include <mutex>

namespace NoiseGateEdits {
namespace {
using Lock = std::lock_guard<std::recursive_mutex>;

quint8 &gateByte() { return gMac.workSet.mainVolumeRec[MainVol::NoiseGate]; }
} // namespace

quint8 level()
{
    Lock lock(gMac.macMutex);
    return gateByte();
}

void stepLevel(bool up)
{
    Lock lock(gMac.macMutex);
    const int v = gateByte() + (up ? 1 : -1);
    // Down is bounded on both sides, so a byte of 200 drops straight to 125. Up only caps, so a
    // byte below 25 climbs by one.
    gateByte() = quint8(up ? qMin(v, int(Max)) : qBound(int(Off), v, int(Max)));
}

bool setLevelFromText(const QString &text)
{
    QString kept;
    for (const QChar ch : text)
        if (ch == QLatin1Char('-') || (ch >= QLatin1Char('0') && ch <= QLatin1Char('9')))
            kept += ch;
    bool ok = false;
    const int c = kept.toInt(&ok, 10);
    if (!ok)
        return false;
    // "-95" stores 50, "-200" stores 25, and "95" counts as -19 or above and stores 125.
    const int value = c >= -19 ? int(Max) : qMax(c, -120) + Offset;
    Lock lock(gMac.macMutex);
    gateByte() = quint8(value);
    return true;
}

QString levelText(quint8 value)
{
    if (value > Off)
        return QString::asprintf("%ddB", int(value) - Offset);
    return QStringLiteral("OFF");
}

} // namespace NoiseGateEdits
