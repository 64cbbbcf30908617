#include "device/model/DelayUnits.h"
#include "device/model/Limits.h"
#include "device/model/MacModel.h"

#include <cmath>

namespace {

int roundTenths(qint64 t) { return int(t / 10 + (t % 10 >= 5 ? 1 : 0)); }

} // namespace

double delaySamplesToMs(int s)
{
    const qint64 b = qint64(s) * 10000 / 48; // tenths of a microsecond
    const qint64 q = b / 10;
    const qint64 r = b % 10;
    return double(q + (r >= 5 ? 1 : 0)) / 1000;
}

// The single-precision steps are deliberate: folding them into one double
// product would move some displayed values by one unit.
int delaySamplesToCm(int s)
{
    const float f1 = float(s) / 48.0f;
    const float f2 = float(double(f1) * 0.346);
    const qint64 t = qint64(double(f2) * 100 * 10);
    return roundTenths(t);
}

int delaySamplesToInch(int s)
{
    const double k = s < Limits::delayMax() ? 0.346 : double(0.3464f);
    const float f1 = float(s) / 48.0f;
    const float f2 = float(k * double(f1));
    const float f3 = float(double(f2) * 3.2808 * 12);
    const qint64 t = qint64(double(f3) * 10);
    return roundTenths(t);
}

double delayConvert(int s, int unit)
{
    switch (unit) {
    case 0: return delaySamplesToMs(s);
    case 1: return delaySamplesToCm(s);
    case 2: return delaySamplesToInch(s);
    default: return 0.0;
    }
}

quint16 delayFromValue(double x, int unit)
{
    if (unit < 0 || unit > 2 || std::isnan(x))
        return 0;
    const int max = Limits::delayMax();
    if (x >= delayConvert(max, unit))
        return quint16(max);
    // Each step compares in the unit's own form: ms as doubles, cm and inch as
    // whole numbers (delayConvert returns those exactly).
    double here = delayConvert(0, unit);
    for (int n = 0; n < max; ++n) {
        const double next = delayConvert(n + 1, unit);
        if (here <= x && x < next)
            return quint16(n);
        here = next;
    }
    return 0;
}

bool delayFromText(const QString &text, int unit, quint16 &samples)
{
    if (unit < 0 || unit > 2)
        return false;
    bool ok = false;
    const double x = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(x))
        return false;
    samples = delayFromValue(x, unit);
    return true;
}
