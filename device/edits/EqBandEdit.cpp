/*
 * Converts EQ band entries between text and stored values. The committed functions parse typed
 * text and keep the current value when the text is not a number; the stepped functions move one
 * unit within range; the text functions format values for display. Frequency is held to
 * FreqMin..FreqMax. Q is an index into eqQTable, where a higher index means a smaller Q. Gain is
 * gainMin plus an offset in tenths of a dB centred on gainSpan/2.
 */
#include "device/edits/EqBandEdit.h"

#include "device/model/EqTables.h"

#include <algorithm>
#include <cmath>

namespace EqBandEdit {

namespace {
int clampInt(int v, int lo, int hi) { return std::max(lo, std::min(v, hi)); }
} // namespace

int committedFreq(const QString &text, int cur)
{
    bool ok = false;
    const qlonglong v = text.trimmed().toLongLong(&ok, 10);
    if (!ok)
        return cur;
    return int(std::max<qlonglong>(FreqMin, std::min<qlonglong>(v, FreqMax)));
}

int committedQ(const QString &text, int cur)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return cur;
    // The table falls as the index rises, so a Q below the last entry maps to EQ_Q_MAX and one
    // above the first maps to 0.
    if (v < eqQTable[EQ_Q_MAX])
        return EQ_Q_MAX;
    if (v > eqQTable[0])
        return 0;
    return qToIndex(v);
}

int committedGain(const QString &text, int raw, int gainMin, int gainSpan)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return raw;
    // With a gainSpan of 240, the limit is 12 dB: '3.5' gives offset 35 + 120 = 155, and '20'
    // gives 240.
    const double limit = gainSpan / 20.0;
    int offset;
    if (v < -limit)
        offset = 0;
    else if (v > limit)
        offset = gainSpan;
    else {
        // The fraction below a tenth is dropped (-1.25 dB becomes -1.3 dB).
        offset = int(v * 10.0 + gainSpan / 2);
        offset = clampInt(offset, 0, gainSpan);
    }
    return offset + gainMin;
}

int steppedFreq(int freq, bool up)
{
    const int f = clampInt(freq, FreqMin, FreqMax);
    return clampInt(up ? f + 1 : f - 1, FreqMin, FreqMax);
}

int steppedQ(int q, bool up)
{
    const int i = clampInt(q, 0, EQ_Q_MAX);
    return clampInt(up ? i + 1 : i - 1, 0, EQ_Q_MAX);
}

int steppedGain(int raw, bool up, int gainMin, int gainSpan)
{
    // The offset is pulled into 0..gainSpan first, so a stored value outside the range steps from
    // the nearest end.
    const int offset = clampInt(raw - gainMin, 0, std::max(0, gainSpan));
    const int next = up ? std::min(offset + 1, gainSpan) : (offset <= 0 ? 0 : offset - 1);
    return next + gainMin;
}

QString freqText(int freq) { return QString::number(freq); }

QString qText(int q) { return QString::asprintf("%.3f", qIndexToQ(q)); }

QString gainText(int raw) { return QString::asprintf("%.1f", (raw - 600) / 10.0); }

int entryPointSize(double s)
{
    // The size drops one point per quarter of scale above 1.0, so 1.5 gives 5. Exactly 1.0,
    // anything below it and anything above 2.25 get 7.
    if (s == 1.0)
        return 7;
    if (s > 1.0 && s <= 1.25)
        return 6;
    if (s > 1.25 && s <= 1.5)
        return 5;
    if (s > 1.5 && s <= 1.75)
        return 4;
    if (s > 1.75 && s <= 2.0)
        return 3;
    if (s > 2.0 && s <= 2.25)
        return 2;
    return 7;
}

} // namespace EqBandEdit
