/*
 * Reads and edits the working set's effect block: surround channels, input-mix levels, loudness
 * enhancement, the effect preset and the subwoofer, plus text conversions for their entry fields.
 * Every access builds an EffectBlock from gMac.workSet under gMac.macMutex and writes through its
 * setters. Edits read the current value, clamp it and write it back under one lock. Per-channel
 * surround edits go through editChannel, which changes a local copy of the channel record and
 * stores it back. The *FromText functions return unclamped values, and the set functions clamp
 * them.
 */
#include "device/edits/EffectEdits.h"
#include "device/model/Limits.h"
#include "device/model/MacModel.h"

#include <cmath>
#include <mutex>

namespace EffectEdits {

namespace {

using Lock = std::lock_guard<std::recursive_mutex>;

// Each caller shown takes gMac.macMutex before calling this.
EffectBlock work() { return EffectBlock(gMac.workSet); }

bool validChannel(int c) { return c >= 0 && c < EffectBlock::ChannelCount; }

template <class Edit>
void editChannel(int c, Edit edit)
{
    if (!validChannel(c))
        return;
    Lock lock(gMac.macMutex);
    EffectBlock blk = work();
    AtomsChannel rec = blk.atomsCh(c);
    edit(rec);
    blk.setAtomsCh(c, rec);
}

QString numericPart(const QString &text)
{
    QString s;
    for (const QChar ch : text)
        if (ch == QLatin1Char('-') || ch == QLatin1Char('.')
            || (ch >= QLatin1Char('0') && ch <= QLatin1Char('9')))
            s += ch;
    return s;
}

// Truncates toward zero, but a product that lands a hair beside a whole number
// only through binary rounding (0.7 * 10) counts as that number.
double truncTenths(double x)
{
    // With eps at 1e-6, 6.9999999 becomes 7 and -6.9999999 becomes -7, while 6.5 still truncates
    // to 6.
    const double eps = 1e-6;
    return x >= 0 ? std::floor(x + eps) : std::ceil(x - eps);
}

int clampToInt(double x, int lo, int hi)
{
    // The comparison is done in double before the cast, so a value beyond int range never reaches
    // int(x).
    if (x <= lo)
        return lo;
    if (x >= hi)
        return hi;
    return int(x);
}

} // namespace

// A zero maximum in the model falls back to 660, which volumeText shows as 6.0dB.
int surroundVolumeMax() { return gMac.SurroundVolMax ? int(gMac.SurroundVolMax) : 660; }

AtomsChannel atomsChannel(int c)
{
    Lock lock(gMac.macMutex);
    return work().atomsCh(c);
}

int mixLevel(int bus, int k)
{
    Lock lock(gMac.macMutex);
    return work().mixLevel(bus, k);
}

int bassEnhance(int k)
{
    Lock lock(gMac.macMutex);
    return work().bassEnhance(k);
}

int trebleEnhance(int k)
{
    Lock lock(gMac.macMutex);
    return work().trebleEnhance(k);
}

Settings settings()
{
    Lock lock(gMac.macMutex);
    const EffectBlock blk = work();
    Settings s;
    s.effect = blk.atomsEffect();
    s.strong = blk.atomsStrong();
    s.subFreq = blk.subFreq();
    s.subDepth = blk.subDepth();
    s.subStrength = blk.subStrength();
    s.subOn = blk.subOn();
    return s;
}

void setAtomsVolume(int c, int raw)
{
    const int v = qBound(0, raw, surroundVolumeMax());
    editChannel(c, [v](AtomsChannel &r) { r.volume = quint16(v); });
}

void stepAtomsVolume(int c, bool up)
{
    // The maximum is read before the lock. A volume stored above it drops to the maximum on the
    // next step in either direction.
    const int max = surroundVolumeMax();
    editChannel(c, [=](AtomsChannel &r) {
        r.volume = quint16(qBound(0, int(r.volume) + (up ? 1 : -1), max));
    });
}

void setAtomsDelay(int c, int samples)
{
    const int v = qBound(0, samples, Limits::delayMax());
    editChannel(c, [v](AtomsChannel &r) { r.delay = quint16(v); });
}

void stepAtomsDelay(int c, bool up)
{
    const int max = Limits::delayMax();
    editChannel(c, [=](AtomsChannel &r) {
        r.delay = quint16(qBound(0, int(r.delay) + (up ? 1 : -1), max));
    });
}

void toggleAtomsPhase(int c)
{
    editChannel(c, [](AtomsChannel &r) { r.phase = r.phase ? 0 : 1; });
}

void toggleAtomsSound(int c)
{
    editChannel(c, [](AtomsChannel &r) { r.soundOn = r.soundOn ? 0 : 1; });
}

void setMixLevel(int bus, int k, int level)
{
    Lock lock(gMac.macMutex);
    work().setMixLevel(bus, k, qBound(0, level, int(MixLevelMax)));
}

int toggleMixLevel(int bus, int k)
{
    // An invalid bus and source pair (offset below 0) returns 0 without locking or writing.
    if (EffectBlock::mixLevelOffset(bus, k) < 0)
        return 0;
    Lock lock(gMac.macMutex);
    EffectBlock blk = work();
    // Any nonzero level counts as on: 37 toggles to 0, and 0 toggles to 100.
    const int level = blk.mixLevel(bus, k) == 0 ? int(MixLevelMax) : 0;
    blk.setMixLevel(bus, k, level);
    return level;
}

void stepMixLevel(int bus, int k, bool up)
{
    Lock lock(gMac.macMutex);
    EffectBlock blk = work();
    blk.setMixLevel(bus, k, qBound(0, blk.mixLevel(bus, k) + (up ? 1 : -1), int(MixLevelMax)));
}

void setBassEnhance(int k, int level)
{
    Lock lock(gMac.macMutex);
    work().setBassEnhance(k, qBound(0, level, int(EnhanceMax)));
}

void setTrebleEnhance(int k, int level)
{
    Lock lock(gMac.macMutex);
    work().setTrebleEnhance(k, qBound(0, level, int(EnhanceMax)));
}

void setAtomsEffect(int index)
{
    if (index < 0 || index >= EffectCount)
        return;
    Lock lock(gMac.macMutex);
    work().setAtomsEffect(index);
}

void toggleAtomsStrong()
{
    Lock lock(gMac.macMutex);
    EffectBlock blk = work();
    blk.setAtomsStrong(blk.atomsStrong() ? 0 : 1);
}

void toggleSubOn()
{
    Lock lock(gMac.macMutex);
    EffectBlock blk = work();
    blk.setSubOn(blk.subOn() ? 0 : 1);
}

void setSubFreq(int hz)
{
    Lock lock(gMac.macMutex);
    work().setSubFreq(qBound(int(SubFreqMin), hz, int(SubFreqMax)));
}

// Steps land inside the range even from the all-zero start values.
void stepSubFreq(bool up)
{
    Lock lock(gMac.macMutex);
    EffectBlock blk = work();
    // From a stored 0, stepping up gives qBound(20, 1, 150) = 20.
    blk.setSubFreq(qBound(int(SubFreqMin), blk.subFreq() + (up ? 1 : -1), int(SubFreqMax)));
}

void setSubDepth(int tenths)
{
    Lock lock(gMac.macMutex);
    work().setSubDepth(qBound(int(SubTenthsMin), tenths, int(SubTenthsMax)));
}

void stepSubDepth(bool up)
{
    Lock lock(gMac.macMutex);
    EffectBlock blk = work();
    // From a stored 0, stepping either way lands on the minimum of 1.
    blk.setSubDepth(qBound(int(SubTenthsMin), blk.subDepth() + (up ? 1 : -1), int(SubTenthsMax)));
}

void setSubStrength(int tenths)
{
    Lock lock(gMac.macMutex);
    work().setSubStrength(qBound(int(SubTenthsMin), tenths, int(SubTenthsMax)));
}

void stepSubStrength(bool up)
{
    Lock lock(gMac.macMutex);
    EffectBlock blk = work();
    blk.setSubStrength(
        qBound(int(SubTenthsMin), blk.subStrength() + (up ? 1 : -1), int(SubTenthsMax)));
}

bool volumeFromText(const QString &text, int &raw)
{
    bool ok = false;
    const double v = numericPart(text).toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return false;
    // Raw is tenths of a dB plus 600: '3.25' gives 32.5 + 600, truncated to 632. The bound of
    // ±100000 keeps the result well inside int range.
    raw = clampToInt(truncTenths(v * 10 + 600), -100000, 100000);
    return true;
}

bool subFreqFromText(const QString &text, int &hz)
{
    bool ok = false;
    // The text is read as a whole number, so '80Hz' gives 80, but '80.5' fails because toInt
    // rejects the point.
    const int v = numericPart(text).toInt(&ok, 10);
    if (!ok)
        return false;
    hz = v;
    return true;
}

bool tenthsFromText(const QString &text, int &tenths)
{
    bool ok = false;
    const double v = numericPart(text).toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return false;
    // '0.7' gives 7 and '2.35' gives 23.5, which truncates to 23.
    tenths = clampToInt(truncTenths(v * 10), -100000, 100000);
    return true;
}

// This is the inverse of volumeFromText: raw 599 prints -0.1dB and 660 prints 6.0dB.
QString volumeText(int raw) { return QString::asprintf("%.1fdB", (raw - 600) / 10.0); }
QString tenthsText(int tenths) { return QString::asprintf("%.1f", tenths / 10.0); }
QString subFreqText(int hz) { return QString::asprintf("%dHz", hz); }

} // namespace EffectEdits
