/*
 * Reads, steps, parses and formats the noise-gate byte of system record 5 in the working set,
 * taking gMac.macMutex for each access through one shared byte reference.
 */
#include "device/edits/SystemPageEdits.h"

#include "device/model/MacData.h"
#include "device/model/MacModel.h"

#include <mutex>

namespace {
using Lock = std::lock_guard<std::recursive_mutex>;

quint8 &gateByte()
{
    return gMac.workSet.mainVolumeRec[MainVol::NoiseGate];
}
} // namespace

quint8 sysNoiseGate()
{
    Lock lock(gMac.macMutex);
    return gateByte();
}

void stepSysNoiseGate(bool up)
{
    Lock lock(gMac.macMutex);
    // Stepping a byte of 0 down gives -1, which qBound lifts back to 25.
    const int v = gateByte() + (up ? 1 : -1);
    gateByte() = quint8(up ? qMin(v, int(SysNoise::Max)) : qBound(int(SysNoise::Off), v, int(SysNoise::Max)));
}

bool setSysNoiseGateFromText(const QString &text)
{
    QString kept;
    for (const QChar ch : text)
        if (ch == QLatin1Char('-') || (ch >= QLatin1Char('0') && ch <= QLatin1Char('9')))
            kept += ch;
    bool ok = false;
    const int c = kept.toInt(&ok, 10);
    if (!ok)
        return false;
    // For example, "-95dB" keeps "-95" and gives -95 + 145 = 50, "-130" is raised to -120 and
    // gives 25, and "-10" gives 125.
    const int value = c >= -19 ? int(SysNoise::Max) : qMax(c, -120) + SysNoise::Offset;
    Lock lock(gMac.macMutex);
    gateByte() = quint8(value);
    return true;
}

QString sysNoiseGateText(quint8 value)
{
    if (value > SysNoise::Off)
        return QString::asprintf("%ddB", int(value) - SysNoise::Offset);
    return QStringLiteral("OFF");
}
