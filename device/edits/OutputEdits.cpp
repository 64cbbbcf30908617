/*
 * Edits one output's strip (on, polarity, volume, delay, phase) and its crossover in gMac's
 * working set. It also holds the text parsing and formatting the strip entries use, and the EQ
 * copying between linked outputs. Strip and crossover edits check the channel, lock macMutex and
 * clamp before writing. Volume edits return the old level or the change, which a caller hands to
 * shiftSyncedVolumes for the other synced outputs. The link, pairing and speaker-type helpers near
 * the end take no lock themselves, except copyChannelPairs and resetOutputConfig.
 */
#include "device/edits/OutputEdits.h"

#include "device/edits/SpeakerTypes.h"
#include "device/model/ChannelRecords.h"
#include "device/model/DelayUnits.h"
#include "device/model/EqTables.h"
#include "device/model/Limits.h"
#include "device/model/MacModel.h"

#include <QDebug>
#include <cmath>
#include <cstring>

namespace OutputEdits {

namespace {

using Lock = std::lock_guard<std::recursive_mutex>;

bool chOk(int ch) { return ch >= 0 && ch < 16; }

OutputChannel &out(int ch) { return gMac.workSet.output[ch]; }

// The word is read as signed, so a stored 65535 reads -1.
qint16 rawVolume(const OutputChannel &o) { return qint16(o.u16(OutParam::Volume)); }

// The stored level held to 0..volumeMax, as the strip's slider shows it: changes
// passed on to synced outputs are measured from here, so a stray word never
// moves them by thousands of units.
int heldVolume(const OutputChannel &o) { return qBound(0, int(rawVolume(o)), volumeMax()); }

// Every volume write here goes through this, so the stored word stays within 0..volumeMax.
void storeVolume(OutputChannel &o, int raw)
{
    o.setU16(OutParam::Volume, quint16(qint16(qBound(0, raw, volumeMax()))));
}

int clampFreq(qint64 f) { return int(qBound<qint64>(FreqMin, f, FreqMax)); }

} // namespace

int volumeMax() { return gMac.OutVolMax ? int(gMac.OutVolMax) : 600; }

// A bad channel returns a default StripValues. The volume is the raw signed word, not held, and
// the phase comes from the Release word.
StripValues stripValues(int ch)
{
    StripValues v;
    if (!chOk(ch))
        return v;
    Lock lock(gMac.macMutex);
    const OutputChannel &o = out(ch);
    v.on = o.param[OutParam::On] != 0;
    v.inverted = o.param[OutParam::Polarity] != 0;
    v.volume = rawVolume(o);
    v.delay = o.u16(OutParam::Delay);
    v.phase = o.u16(OutParam::Release);
    return v;
}

Crossover crossover(int ch)
{
    Crossover c;
    if (!chOk(ch))
        return c;
    Lock lock(gMac.macMutex);
    const OutputChannel &o = out(ch);
    c.hpFreq = o.u16(OutParam::HpFreq);
    c.hpType = o.param[OutParam::HpType];
    c.hpSlope = o.param[OutParam::HpSlope];
    c.lpFreq = o.u16(OutParam::LpFreq);
    c.lpType = o.param[OutParam::LpType];
    c.lpSlope = o.param[OutParam::LpSlope];
    return c;
}

bool toggleOn(int ch)
{
    if (!chOk(ch))
        return false;
    Lock lock(gMac.macMutex);
    quint8 &b = out(ch).param[OutParam::On];
    b = b ? 0 : 1;
    return b != 0;
}

bool togglePolarity(int ch)
{
    if (!chOk(ch))
        return false;
    Lock lock(gMac.macMutex);
    quint8 &b = out(ch).param[OutParam::Polarity];
    b = b == 0 ? 1 : 0;
    return b != 0;
}

// Returns the level held before the write, not the new one, so the caller can measure the change.
// With a held 550, raw 700 and maximum 600, it stores 600 and returns 550.
int setVolume(int ch, int raw)
{
    if (!chOk(ch))
        return 0;
    Lock lock(gMac.macMutex);
    OutputChannel &o = out(ch);
    const int old = heldVolume(o);
    storeVolume(o, raw);
    return old;
}

// Returns the change actually stored, measured from the held level. Up at the maximum returns 0; a
// stray 650 with a maximum of 600 steps down to 599 and returns -1.
int stepVolume(int ch, bool up)
{
    if (!chOk(ch))
        return 0;
    Lock lock(gMac.macMutex);
    OutputChannel &o = out(ch);
    const int old = heldVolume(o);
    const int next = up ? qMin(old + 1, volumeMax()) : qMax(old - 1, 0);
    storeVolume(o, next);
    return rawVolume(o) - old;
}

// The channel is checked before outVolLink is indexed, and only a synced source moves the others.
// Each other synced in-use output adds the change to its raw word, and storeVolume clamps it, so
// outputs near an end stop there instead of keeping their offset.
void shiftSyncedVolumes(int ch, int change)
{
    if (!chOk(ch) || !gMac.outVolLink[ch] || change == 0)
        return;
    Lock lock(gMac.macMutex);
    const int outs = Limits::outputsInUse();
    for (int i = 0; i < outs; ++i) {
        if (i == ch || !gMac.outVolLink[i])
            continue;
        OutputChannel &o = out(i);
        storeVolume(o, rawVolume(o) + change);
    }
}

int setDelay(int ch, int samples)
{
    if (!chOk(ch))
        return 0;
    const int d = qBound(0, samples, Limits::delayMax());
    Lock lock(gMac.macMutex);
    out(ch).setU16(OutParam::Delay, quint16(d));
    return d;
}

int stepDelay(int ch, bool up)
{
    if (!chOk(ch))
        return 0;
    Lock lock(gMac.macMutex);
    OutputChannel &o = out(ch);
    // The stored word is held to delayMax first, so a larger word from a file steps down from
    // delayMax.
    const int cur = qMin(int(o.u16(OutParam::Delay)), Limits::delayMax());
    const int next = up ? qMin(cur + 1, Limits::delayMax()) : qMax(cur - 1, 0);
    o.setU16(OutParam::Delay, quint16(next));
    return next;
}

int setPhase(int ch, int degrees)
{
    if (!chOk(ch))
        return 0;
    const int p = qBound(0, degrees, int(PhaseMax));
    Lock lock(gMac.macMutex);
    out(ch).setU16(OutParam::Release, quint16(p));
    return p;
}

int stepPhase(int ch, bool up)
{
    if (!chOk(ch))
        return 0;
    Lock lock(gMac.macMutex);
    OutputChannel &o = out(ch);
    // Same hold as the delay: a word above PhaseMax steps from PhaseMax.
    const int cur = qMin(int(o.u16(OutParam::Release)), int(PhaseMax));
    const int next = up ? qMin(cur + 1, int(PhaseMax)) : qMax(cur - 1, 0);
    o.setU16(OutParam::Release, quint16(next));
    return next;
}

// Keeps only '-', '.' and digits. "-3.5 dB" reads -3.5 and gives floor(600 - 35 + 1e-6) = 565;
// "+10" reads 10 and gives 700 before the hold to volumeMax. Text left with two points fails.
bool volumeFromText(const QString &text, int &raw)
{
    QString kept;
    for (const QChar c : text)
        if (c == QLatin1Char('-') || c == QLatin1Char('.')
            || (c >= QLatin1Char('0') && c <= QLatin1Char('9')))
            kept.append(c);
    bool ok = false;
    const double db = kept.toDouble(&ok);
    if (!ok || !std::isfinite(db))
        return false;
    // A value given to a tenth of a dB lands exactly on that tenth: the small
    // lift absorbs the binary error of x * 10 before rounding down.
    const double level = std::floor(600.0 + db * 10.0 + 1e-6);
    raw = int(qBound(0.0, level, double(volumeMax())));
    return true;
}

bool delayFromText(const QString &text, int unit, int &samples)
{
    // Blank text is rejected before the model's parser sees it; the unit is passed through
    // unchanged.
    if (text.trimmed().isEmpty())
        return false;
    quint16 s = 0;
    if (!::delayFromText(text, unit, s))
        return false;
    samples = s;
    return true;
}

bool phaseFromText(const QString &text, int &degrees)
{
    bool ok = false;
    // Only a bare whole number converts, so "90°", as phaseText writes it, fails.
    const int v = text.trimmed().toInt(&ok, 10);
    if (!ok)
        return false;
    degrees = qBound(0, v, int(PhaseMax));
    return true;
}

QString volumeText(int raw) { return QString::asprintf("%.1fdB", (raw - 600) / 10.0); }

QString delayText(int samples, int unit)
{
    // Unit 0 gives milliseconds to three places, 1 centimetres and 2 inches; any other unit gives
    // an empty string.
    switch (unit) {
    case 0: return QString::asprintf("%.3f", delaySamplesToMs(samples));
    case 1: return QString::asprintf("%d", delaySamplesToCm(samples));
    case 2: return QString::asprintf("%d", delaySamplesToInch(samples));
    default: return QString();
    }
}

QString phaseText(int degrees) { return QString::number(degrees) + QChar(0x00B0); }

namespace {

void setByte(int ch, int off, int code)
{
    if (!chOk(ch))
        return;
    Lock lock(gMac.macMutex);
    // Only the low byte is kept: a code of 0x104 stores 4.
    out(ch).param[off] = quint8(code & 0xff);
}

} // namespace

void setHpType(int ch, int code) { setByte(ch, OutParam::HpType, code); }
void setLpType(int ch, int code) { setByte(ch, OutParam::LpType, code); }
void setHpSlope(int ch, int code) { setByte(ch, OutParam::HpSlope, code); }
void setLpSlope(int ch, int code) { setByte(ch, OutParam::LpSlope, code); }

// The high-pass result never exceeds the low-pass one: asking for more stores the low-pass
// frequency itself. setLpFreq keeps the mirror rule.
int setHpFreq(int ch, int freq)
{
    if (!chOk(ch))
        return 0;
    Lock lock(gMac.macMutex);
    OutputChannel &o = out(ch);
    // The other filter's value is held to the range first, so a stray byte
    // from a file never drags this one out of it.
    const int f = qMin(clampFreq(freq), clampFreq(o.u16(OutParam::LpFreq)));
    o.setU16(OutParam::HpFreq, quint16(f));
    return f;
}

int setLpFreq(int ch, int freq)
{
    if (!chOk(ch))
        return 0;
    Lock lock(gMac.macMutex);
    OutputChannel &o = out(ch);
    const int f = qMax(clampFreq(freq), clampFreq(o.u16(OutParam::HpFreq)));
    o.setU16(OutParam::LpFreq, quint16(f));
    return f;
}

bool freqFromText(const QString &text, int &freq)
{
    qint64 v = 0;
    int digits = 0;
    // Skips non-digits rather than stopping, so "1k2" reads 12. Digits past the seventh are
    // ignored, so "12345678" reads 1234567 before clamping.
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            continue;
        if (++digits > 7)
            break;
        v = v * 10 + (c.unicode() - '0');
    }
    if (digits == 0)
        return false;
    freq = clampFreq(v);
    return true;
}

QString freqText(int freq) { return QString::asprintf("%dHz", freq); }

int indexToFreq(int index)
{
    if (index < 0 || index >= EQ_GRID_COUNT)
        return FreqMin;
    return int(eqFreqTable[index]);
}

namespace {

// pos is the caller's grid position and is updated in place. A step past either end pins it there
// and returns FreqMax or FreqMin rather than a table entry.
int stepPos(int &pos, bool up)
{
    const int last = EQ_GRID_COUNT - 1;
    // A position never set by a click is held to the grid first.
    pos = qBound(0, pos, last);
    if (up) {
        if (pos + 1 > last) {
            pos = last;
            return FreqMax;
        }
        return indexToFreq(++pos);
    }
    if (pos - 1 < 0) {
        pos = 0;
        return FreqMin;
    }
    return indexToFreq(--pos);
}

} // namespace

// The grid value still passes setHpFreq's limit, so the stored frequency can differ from the grid
// position.
int stepHpFreq(int ch, int &pos, bool up) { return setHpFreq(ch, stepPos(pos, up)); }

int stepLpFreq(int ch, int &pos, bool up) { return setLpFreq(ch, stepPos(pos, up)); }

// Unlike linkCopyOutEq, this takes no lock.
void copyToLinkedPartner(int ch)
{
    if (!gMac.outLinkOn || !chOk(ch))
        return;
    copyOutEQ(ch, ch ^ 1);
}

void setLinkFlag(bool on)
{
    gMac.outLinkOn = on ? 1 : 0;
    // Turning link off clears the partner index of every in-use output but leaves the linked
    // flags. Turning it on changes only the flag.
    if (!on) {
        const int outs = Limits::outputsInUse();
        for (int i = 0; i < outs; ++i)
            gMac.linkArr[i].partner = 0;
    }
}

void setLockFlag(bool on) { gMac.outConfigLocked = on ? 1 : 0; }

int linkDirection() { return gMac.linkDirection; }

// For each in-use output with a speaker type, scans all the others for the partner type. The scan
// does not stop at a match, so the last match wins. An output with a type but no match keeps
// whatever linkArr held; one without a type is cleared.
void pairOutputsBySpeakerType()
{
    const int outs = Limits::outputsInUse();
    for (int i = 0; i < outs; ++i) {
        const int t = outSpeakerType(i);
        if (t == 0) {
            gMac.linkArr[i].partner = 0;
            gMac.linkArr[i].linked = 0;
            qDebug() << "通道" << i << "不能联调";
            continue;
        }
        const int partner = speakerTypePartner(t);
        for (int j = 0; j < outs; ++j) {
            if (j == i)
                continue;
            const int tj = outSpeakerType(j);
            if (tj != 0 && tj == partner) {
                gMac.linkArr[i].partner = j;
                gMac.linkArr[i].linked = 1;
                qDebug() << "通道:" << i << "->联调通道:" << j;
            }
        }
    }
}

int copySpeakerPairs(int direction)
{
    int copies = 0;
    const int outs = Limits::outputsInUse();
    for (int j = 0; j < outs; ++j) {
        int partner = 0;
        int lr[2] = {0, 0};
        // checkOutLink decides the group and fills lr. Direction 0 copies lr[0] onto lr[1]; any
        // other value copies the reverse.
        if (!checkOutLink(j, partner, lr))
            continue;
        qDebug() << "有联调组:" << j << "<->" << partner << ",linkArr[0]:" << lr[0] << ",linkArr[1]"
                 << lr[1];
        if (direction == 0)
            copyOutEQ(lr[0], lr[1]);
        else
            copyOutEQ(lr[1], lr[0]);
        ++copies;
    }
    return copies;
}

void copyChannelPairs(int direction)
{
    // One lock over every pair: the compare pass never sees half the copies.
    Lock lock(gMac.macMutex);
    // An odd output count leaves the last output unpaired: five outputs copy 0/1 and 2/3 only.
    const int pairs = Limits::outputsInUse() / 2;
    for (int k = 0; k < pairs; ++k) {
        if (direction == 0)
            copyOutEQ(2 * k, 2 * k + 1);
        else
            copyOutEQ(2 * k + 1, 2 * k);
    }
}

bool hasOutSpeakerType()
{
    const int outs = Limits::outputsInUse();
    for (int i = 0; i < outs; ++i)
        if (outSpeakerType(i) != 0)
            return true;
    return false;
}

// Clears both speaker-type records in full and returns each in-use output's crossover to
// FreqMin..FreqMax with type and slope 0. EQ bands, volume and delay are left as they are.
void resetOutputConfig()
{
    Lock lock(gMac.macMutex);
    std::memset(gMac.workSet.speakerTypeRec1, 0, sizeof gMac.workSet.speakerTypeRec1);
    std::memset(gMac.workSet.speakerTypeRec2, 0, sizeof gMac.workSet.speakerTypeRec2);
    const int outs = Limits::outputsInUse();
    for (int n = 0; n < outs; ++n) {
        OutputChannel &o = out(n);
        o.setU16(OutParam::HpFreq, FreqMin);
        o.param[OutParam::HpType] = 0;
        o.param[OutParam::HpSlope] = 0;
        o.setU16(OutParam::LpFreq, FreqMax);
        o.param[OutParam::LpType] = 0;
        o.param[OutParam::LpSlope] = 0;
    }
}

} // namespace OutputEdits
