/*
 * Reads and edits outputs by speaker position. It finds the output carrying a type and spreads a
 * position's delay to the other positions of the chosen position group. It turns typed delays in
 * ms, cm or inch back into samples, and edits the volume and polarity of one output row. spanOf
 * picks a Span table by group choice 0..3 and, within it, the span that holds a position. Edits
 * hold gMac.macMutex, and the SpeakerTypes lookups they call lock the same recursive mutex again.
 */
#include "device/edits/SpeakerPositionEdits.h"

#include "device/edits/SpeakerTypes.h"
#include "device/model/DelayUnits.h"
#include "device/model/Limits.h"
#include "device/model/MacModel.h"

#include <algorithm>
#include <mutex>

namespace SpeakerPositionEdits {
namespace {

using Lock = std::lock_guard<std::recursive_mutex>;
// Derived from the array size, so the index check follows MacData's output count.
constexpr int kOutputs = int(sizeof(MacData::output) / sizeof(OutputChannel));

bool outOk(int ch) { return ch >= 0 && ch < kOutputs; }

// Ranges of each position-group choice, as [lo, hi] pairs; a range may be
// made of two spans (front together with rear on one side).
struct Span {
    // A lo2/hi2 of 0/-1 is an empty second span, since no p satisfies p >= 0 and p <= -1.
    int lo, hi, lo2, hi2;
};
const Span kFront[] = {{1, 5, 0, -1}, {6, 10, 0, -1}};
const Span kRear[] = {{11, 15, 0, -1}, {16, 20, 0, -1}};
const Span kSub[] = {{25, 26, 0, -1}};
// Choice 3 joins front and rear of one side: positions 1..5 and 11..15 form a single group.
const Span kAll[] = {{1, 5, 11, 15}, {6, 10, 16, 20}, {21, 24, 0, -1}, {25, 27, 0, -1}};

bool inSpan(const Span &s, int p) { return (p >= s.lo && p <= s.hi) || (p >= s.lo2 && p <= s.hi2); }

template <size_t N>
const Span *findSpan(const Span (&spans)[N], int p)
{
    for (const Span &s : spans)
        if (inSpan(s, p))
            return &s;
    return nullptr;
}

const Span *spanOf(int g, int p)
{
    switch (g) {
    case 0: return findSpan(kFront, p);
    case 1: return findSpan(kRear, p);
    case 2: return findSpan(kSub, p);
    // Any other choice, such as 4, finds no span, so no group is applied.
    case 3: return findSpan(kAll, p);
    default: return nullptr;
    }
}

int convert(int samples, int unit)
{
    switch (unit) {
    // Milliseconds are rounded to whole microseconds so samplesAtMost can compare integers.
    case 0: return int(delaySamplesToMs(samples) * 1000.0 + 0.5); // in µs, exact to 3 decimals
    case 1: return delaySamplesToCm(samples);
    default: return delaySamplesToInch(samples);
    }
}

} // namespace

int outputOfType(int t)
{
    Lock lock(gMac.macMutex);
    for (int n = 0; n < 16; ++n)
        if (outSpeakerType(n) == t)
            return n;
    // Searches all 16 records, not only the outputs in use.
    return -1;
}

bool inPositionGroup(int g, int anchor, int pos)
{
    const Span *s = spanOf(g, anchor);
    return s && inSpan(*s, pos);
}

int speakerGroup()
{
    Lock lock(gMac.macMutex);
    return gMac.speakerGroup;
}

void setSpeakerGroup(int g)
{
    Lock lock(gMac.macMutex);
    gMac.speakerGroup = g;
}

Positions positions()
{
    Positions p;
    Lock lock(gMac.macMutex);
    // count is the outputs in use, while type and on are filled for all 16 records.
    p.count = Limits::outputsInUse();
    for (int i = 0; i < 16; ++i) {
        p.type[i] = outSpeakerType(i);
        p.on[i] = outOn(i);
    }
    p.group = gMac.speakerGroup;
    return p;
}

quint8 outOn(int ch)
{
    // An index out of range reads as sound on.
    if (!outOk(ch))
        return 1;
    Lock lock(gMac.macMutex);
    return gMac.workSet.output[ch].param[OutParam::On];
}

quint16 outDelay(int ch)
{
    if (!outOk(ch))
        return 0;
    Lock lock(gMac.macMutex);
    return gMac.workSet.output[ch].u16(OutParam::Delay);
}

void setOutDelayOnly(int ch, int samples)
{
    if (!outOk(ch))
        return;
    Lock lock(gMac.macMutex);
    gMac.workSet.output[ch].setU16(OutParam::Delay,
                                   quint16(std::clamp(samples, 0, Limits::delayMax())));
}

bool toggleTypeMute(int t)
{
    Lock lock(gMac.macMutex);
    const int ch = outputOfType(t);
    // Types outside 1..kPositions, or carried by no output, change nothing.
    if (t < 1 || t > kPositions || ch < 0)
        return false;
    quint8 &on = gMac.workSet.output[ch].param[OutParam::On];
    on = on == 0 ? 1 : 0;
    return true;
}

quint16 samplesAtMost(int x, int unit)
{
    const int top = Limits::delayMax();
    // Milliseconds compare in microseconds: the conversion is exact to 3 decimals.
    const qint64 xs = unit == 0 ? qint64(x) * 1000 : qint64(x);
    // Any value at or above the maximum's converted value gives the maximum; negative values give
    // 0.
    if (xs >= convert(top, unit))
        return quint16(top);
    if (xs < 0)
        return 0;
    // Where several samples convert to the same value, this stops at the sample whose successor
    // converts above xs, which is the largest sample still at or below it.
    for (int n = 0; n < top; ++n)
        if (convert(n, unit) <= xs && xs < convert(n + 1, unit))
            return quint16(n);
    return 0;
}

void applyPositionGroup(int pos, quint16 d)
{
    Lock lock(gMac.macMutex);
    const Span *s = spanOf(gMac.speakerGroup, pos);
    if (!s)
        return;
    // Every other output in use whose type lies in the anchor's span gets d through
    // setSpeakerTypeDelay, which writes the first output of that type. For example, group 0 with
    // pos 3 gives span 1..5, so the outputs typed 1, 2, 4 and 5 follow.
    for (int i = 0; i < Limits::outputsInUse(); ++i) {
        const int t = outSpeakerType(i);
        if (t != pos && inSpan(*s, t))
            setSpeakerTypeDelay(t, d);
    }
}

bool commitPositionDelay(int pos, int unit, const QString &text)
{
    if (text.isEmpty() || pos < 1 || pos > kPositions || unit < 0 || unit > 2)
        return false;
    bool ok = false;
    // Only whole numbers parse: "1.5" fails and nothing changes.
    const int x = text.toInt(&ok, 10);
    if (!ok)
        return false;
    const quint16 e = samplesAtMost(x, unit);
    Lock lock(gMac.macMutex);
    // Stores on the position first and then on the group; the group pass skips type pos itself.
    setSpeakerTypeDelay(pos, e);
    applyPositionGroup(pos, e);
    return true;
}

void stepPositionDelay(int pos, bool up)
{
    if (pos < 1 || pos > kPositions)
        return;
    Lock lock(gMac.macMutex);
    // A delay stored above the maximum comes back to it before stepping.
    const int d = std::min<int>(speakerTypeDelay(pos), Limits::delayMax());
    const quint16 c = quint16(up ? std::min(d + 1, Limits::delayMax()) : std::max(d - 1, 0));
    setSpeakerTypeDelay(pos, c);
    applyPositionGroup(pos, c);
}

QString delayText(int ch, int unit)
{
    const int d = outDelay(ch);
    switch (unit) {
    case 0: return QString::asprintf("%.3f", delaySamplesToMs(d));
    case 1: return QString::asprintf("%d", delaySamplesToCm(d));
    case 2: return QString::asprintf("%d", delaySamplesToInch(d));
    default: return QString();
    }
}

bool enterRowVolume(int ch, const QString &text)
{
    if (!outOk(ch))
        return false;
    QString digits;
    for (QChar c : text)
        if (c == QLatin1Char('-') || (c >= QLatin1Char('0') && c <= QLatin1Char('9')))
            digits += c;
    if (digits.isEmpty())
        return false;
    bool ok = false;
    const int v = digits.toInt(&ok, 10);
    if (!ok)
        return false;
    Lock lock(gMac.macMutex);
    // Raw is 600 + 10 × dB, with the top dB derived from OutVolMax; for example, "-12" stores 480.
    const int top = (int(gMac.OutVolMax) - 600) / 10;
    const int db = std::clamp(v, -60, top);
    gMac.workSet.output[ch].setU16(OutParam::Volume, quint16(600 + 10 * db));
    return true;
}

void stepRowVolume(int ch, bool up)
{
    if (!outOk(ch))
        return;
    Lock lock(gMac.macMutex);
    OutputChannel &o = gMac.workSet.output[ch];
    // Read signed as the row shows it, and held to the range first: a stray
    // word never steps to full volume nor stays above the maximum.
    const int top = gMac.OutVolMax;
    const int raw = std::clamp<int>(qint16(o.u16(OutParam::Volume)), 0, top);
    // One notch is 10 raw, which is 1 dB on the 600 + 10 × dB scale.
    const int next = up ? std::min(raw + 10, top) : std::max(raw - 10, 0);
    o.setU16(OutParam::Volume, quint16(next));
}

int rowVolumeDb(int ch)
{
    if (!outOk(ch))
        return 0;
    Lock lock(gMac.macMutex);
    const qint16 raw = qint16(gMac.workSet.output[ch].u16(OutParam::Volume));
    // Integer division truncates toward zero: raw 595 shows 0 dB and raw 585 shows -1.
    return (int(raw) - 600) / 10;
}

bool rowInverted(int ch)
{
    if (!outOk(ch))
        return false;
    Lock lock(gMac.macMutex);
    return gMac.workSet.output[ch].param[OutParam::Polarity] != 0;
}

void toggleRowPolarity(int ch)
{
    if (!outOk(ch))
        return;
    Lock lock(gMac.macMutex);
    quint8 &b = gMac.workSet.output[ch].param[OutParam::Polarity];
    b = b == 0 ? 1 : 0;
}

} // namespace SpeakerPositionEdits
