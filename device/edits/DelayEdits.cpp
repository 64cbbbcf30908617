/*
 * Reads and edits the delay, mute, polarity and limiter settings of the working set's output
 * records, plus the delay groups. Each edit checks the output index, takes gMac.macMutex, clamps
 * and writes the record. setOutDelay then shifts every other member of the same delay group by the
 * same change through moveDelayGroup, so grouped outputs keep their spacing. Step functions start
 * from the value as shown and reuse the same clamping.
 */
#include "device/edits/DelayEdits.h"

#include "device/edits/SpeakerTypes.h"
#include "device/model/DelayUnits.h"
#include "device/model/Limits.h"
#include "device/model/MacModel.h"

#include <QDebug>
#include <algorithm>
#include <iterator>
#include <mutex>

namespace {

using Lock = std::lock_guard<std::recursive_mutex>;

// The counts come from the array sizes, so every bounds check follows the record layout.
constexpr int kOutputs = int(sizeof(MacData::output) / sizeof(OutputChannel));
constexpr int kGroupSlots = int(sizeof(MacModel::outDelayGroup) / sizeof(quint16));
constexpr int kLeds = int(sizeof(MacModel::outLed));
// Indexed by Limiter; storeLimiter and storedLimiter use only the release and attack entries, as
// 16-bit words, while the threshold is a single byte.
constexpr int kLimiterOffset[3] = {OutParam::Threshold, OutParam::Release, OutParam::Attack};

bool outOk(int ch) { return ch >= 0 && ch < kOutputs; }

static_assert(Limits::ChannelSlots <= kOutputs && Limits::ChannelSlots <= kGroupSlots,
              "every output in use has a record and a group slot");

int clampInt(int v, int lo, int hi) { return std::max(lo, std::min(v, hi)); }

OutputChannel &out(int ch) { return gMac.workSet.output[ch]; }

int storedLimiter(const OutputChannel &o, Limiter k)
{
    return k == Limiter::Threshold ? o.param[OutParam::Threshold] : o.u16(kLimiterOffset[int(k)]);
}

void storeLimiter(OutputChannel &o, Limiter k, int v)
{
    if (k == Limiter::Threshold)
        o.param[OutParam::Threshold] = quint8(v);
    else
        o.setU16(kLimiterOffset[int(k)], quint16(v));
}

// Moves every other member of ch's group by -x samples; macMutex held.
void moveDelayGroup(int ch, int x)
{
    // Each member is clamped to 0..max on its own. A member already at a bound stops there, and
    // the group's spacing changes.
    const int max = outDelayMax();
    for (int i = 0; i < Limits::outputsInUse(); ++i) {
        if (!sameDelayGroup(i, ch))
            continue;
        qDebug() << i << "->checkDelayLink:" << x;
        out(i).setU16(OutParam::Delay, quint16(clampInt(out(i).u16(OutParam::Delay) - x, 0, max)));
    }
}

} // namespace

int outDelayMax() { return Limits::delayMax(); }

// All fields are read under one lock, so the strip never mixes values from two edits. An invalid
// index returns the default view with valid false.
DelayStripView readDelayStrip(int ch)
{
    DelayStripView v;
    if (!outOk(ch))
        return v;
    Lock lock(gMac.macMutex);
    const OutputChannel &o = out(ch);
    v.valid = true;
    v.on = o.param[OutParam::On];
    v.polarity = o.param[OutParam::Polarity];
    v.delay = o.u16(OutParam::Delay);
    for (int k = 0; k < 3; ++k)
        v.limiter[k] = storedLimiter(o, Limiter(k));
    v.speakerType = outSpeakerType(ch);
    // Outputs past the lamp table read as unlit.
    v.led = ch < kLeds && gMac.outLed[ch] != 0;
    return v;
}

quint8 outMuteByte(int ch)
{
    if (!outOk(ch))
        return 1;
    Lock lock(gMac.macMutex);
    return out(ch).param[OutParam::On];
}

bool outLedLit(int ch)
{
    if (ch < 0 || ch >= kLeds)
        return false;
    Lock lock(gMac.macMutex); // the receive path writes the lamps under it
    return gMac.outLed[ch] != 0;
}

quint16 setOutDelay(int ch, int samples)
{
    if (!outOk(ch))
        return 0;
    const int n = clampInt(samples, 0, outDelayMax());
    Lock lock(gMac.macMutex);
    // A stray delay above the maximum counts as the maximum it is shown as, so
    // the group moves by the change the user sees.
    const int old = std::min<int>(out(ch).u16(OutParam::Delay), outDelayMax());
    out(ch).setU16(OutParam::Delay, quint16(n));
    // x is old - n. Raising from 100 to 120 passes -20, which moveDelayGroup subtracts, so every
    // group member also rises by 20.
    moveDelayGroup(ch, old - n);
    return quint16(n);
}

quint16 stepOutDelay(int ch, bool up)
{
    if (!outOk(ch))
        return 0;
    // The lock is taken here and again inside setOutDelay. The recursive mutex allows that, and it
    // keeps the read and the write one step.
    Lock lock(gMac.macMutex);
    // A delay stored above the maximum comes back to it before stepping.
    const int cur = std::min<int>(out(ch).u16(OutParam::Delay), outDelayMax());
    // Stepping down from 0 asks for -1, which setOutDelay clamps back to 0.
    return setOutDelay(ch, cur + (up ? 1 : -1));
}

// delayFromText converts the text to samples, which are then applied like a direct set, so group
// members move too.
bool enterOutDelay(int ch, int unit, const QString &text)
{
    quint16 samples = 0;
    if (!outOk(ch) || text.isEmpty() || !delayFromText(text, unit, samples))
        return false;
    setOutDelay(ch, samples);
    return true;
}

void toggleOutMute(int ch)
{
    if (!outOk(ch))
        return;
    Lock lock(gMac.macMutex);
    quint8 &on = out(ch).param[OutParam::On];
    // Any nonzero value counts as set and becomes 0.
    on = on ? 0 : 1;
}

void toggleOutPolarity(int ch)
{
    if (!outOk(ch))
        return;
    Lock lock(gMac.macMutex);
    quint8 &p = out(ch).param[OutParam::Polarity];
    p = p == 0 ? 1 : 0;
}

int limiterMin(Limiter k) { return k == Limiter::Threshold ? 0 : 1; }

int limiterMax(Limiter k) { return k == Limiter::Threshold ? 145 : 256; }

int limiterShown(Limiter k, int stored)
{
    // A stored release of 0 shows as 1, while a threshold of 0 stays 0.
    return k != Limiter::Threshold && stored == 0 ? 1 : stored;
}

void setLimiterFromSlider(int ch, Limiter k, int value)
{
    if (!outOk(ch))
        return;
    Lock lock(gMac.macMutex);
    storeLimiter(out(ch), k, clampInt(value, limiterMin(k), limiterMax(k)));
}

bool enterLimiter(int ch, Limiter k, const QString &text)
{
    bool ok = false;
    // The number is clamped in 64 bits before narrowing, so a typed 9999999999 becomes the maximum
    // instead of wrapping.
    const qlonglong v = text.trimmed().toLongLong(&ok, 10);
    if (!outOk(ch) || !ok)
        return false;
    const int clamped =
        int(std::max<qlonglong>(limiterMin(k), std::min<qlonglong>(v, limiterMax(k))));
    Lock lock(gMac.macMutex);
    storeLimiter(out(ch), k, clamped);
    return true;
}

void stepLimiter(int ch, Limiter k, bool up)
{
    if (!outOk(ch))
        return;
    Lock lock(gMac.macMutex);
    // Steps start from the shown value, so a stored 0 release counts as 1.
    const int cur = limiterShown(k, storedLimiter(out(ch), k));
    // Stepping a stored release of 0 down gives 1 - 1 = 0, which clamps back to the minimum of 1.
    storeLimiter(out(ch), k, clampInt(cur + (up ? 1 : -1), limiterMin(k), limiterMax(k)));
}

int outDelayGroupOf(int ch) { return ch >= 0 && ch < kGroupSlots ? gMac.outDelayGroup[ch] : 0; }

void toggleDelayGroup(int ch, int group)
{
    if (ch < 0 || ch >= kGroupSlots || group < 1 || group > 5)
        return;
    quint16 &g = gMac.outDelayGroup[ch];
    // Picking group 2 on an output already in group 2 clears it to 0. Picking group 3 moves it
    // from 2 to 3.
    g = g == group ? 0 : quint16(group);
}

void clearDelayGroups()
{
    std::fill(std::begin(gMac.outDelayGroup), std::end(gMac.outDelayGroup), quint16(0));
}

// Group 0 means ungrouped, so two ungrouped outputs never count as partners, and an out-of-range
// ch reads as group 0. ch itself is excluded, so moveDelayGroup does not shift the output that was
// just set.
bool sameDelayGroup(int i, int ch)
{
    if (i == ch || i < 0 || i >= Limits::outputsInUse())
        return false;
    const int g = outDelayGroupOf(ch);
    return g != 0 && gMac.outDelayGroup[i] == g;
}
