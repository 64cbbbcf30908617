/*
 * Carries out the EQ edits declared in EqEdits.h on gMac's working set. Each public call checks
 * the channel first, then holds the recursive macMutex while small helpers walk the band arrays of
 * one output or input record, or reach a single band through bandRef. Gains saved by bypass live
 * in outEqStore and inEqStore, and 600 is the raw gain written for 0 dB. Reset, bypass, restore
 * and mode edits on outputs end with linkCopyOutEq, which locks the same mutex again; that nesting
 * works only because the mutex is recursive.
 */
#include "device/edits/EqEdits.h"

#include "device/edits/EqBandEdit.h"
#include "device/model/ChannelRecords.h"
#include "device/model/EqTables.h"
#include "device/model/MacModel.h"

#include <algorithm>
#include <mutex>

namespace {

using Lock = std::lock_guard<std::recursive_mutex>;

// Channel and band indexes the public edits accept: 0..15 and 0..30.
bool channelOk(int ch) { return ch >= 0 && ch < 16; }
bool bandOk(int b) { return b >= 0 && b < 31; }

// Band counts from the model are held to 0..31, so a count of 40 walks 31 bands and a negative one
// walks none.
int outBands() { return std::max(0, std::min<int>(gMac.OutMaxBand, 31)); }
int inBands() { return std::max(0, std::min<int>(gMac.InMaxBand, 31)); }

// Narrows to a 16-bit word by clamping, not wrapping: -5 gives 0 and 70000 gives 65535.
quint16 word16(qint32 v) { return quint16(std::max(0, std::min(v, 65535))); }

// These return references, so the mode edits write the byte in place. Outputs keep it in the
// parameter block, inputs in blockA.
quint8 &outMode(int ch) { return gMac.workSet.output[ch].param[OutParam::EqMode]; }
quint8 &inMode(int ch) { return gMac.workSet.input[ch].blockA[InputChannel::EqModeByte]; }

// Band writers over one side, called with macMutex held.
template <class Ch>
void copyFactoryBands(Ch &work, const Ch &backup, qint32 *store, int bands)
{
    // Each band takes its factory record, and its saved gain becomes 600. A later restore then
    // yields 0 dB rather than the gains from before the reset.
    for (int b = 0; b < bands; ++b) {
        work.band[b] = backup.band[b];
        store[b] = 600;
    }
}

template <class Ch>
void saveAndZero(Ch &work, qint32 *store, int bands)
{
    // Saves, then zeroes. A second bypass in a row saves the 600s just written, so a restore after
    // it gives 0 dB.
    for (int b = 0; b < bands; ++b) {
        store[b] = work.band[b].gain;
        work.band[b].gain = 600;
    }
}

template <class Ch>
void writeSaved(Ch &work, const qint32 *store, int bands)
{
    for (int b = 0; b < bands; ++b)
        work.band[b].gain = word16(store[b]);
}

void writeFreqGain(EqBand &eb, int freq, int gain)
{
    eb.freq = word16(freq);
    eb.gain = word16(gain);
}

void writeQ(EqBand &eb, int q) { eb.q = quint16(std::max(0, std::min(q, int(EQ_Q_MAX)))); }

template <class Ch>
bool anyGain(const Ch &work, int bands)
{
    // Stops at the first gain other than 600; with zero bands the answer is false.
    for (int b = 0; b < bands; ++b)
        if (work.band[b].gain != 600)
            return true;
    return false;
}

} // namespace

void linkCopyOutEq(int ch)
{
    if (!channelOk(ch))
        return;
    Lock lock(gMac.macMutex);
    if (gMac.outLinkOn)
        copyOutEQ(ch, ch ^ 1);
}

bool outEqHasGain(int ch)
{
    if (!channelOk(ch))
        return false;
    Lock lock(gMac.macMutex);
    return anyGain(gMac.workSet.output[ch], outBands());
}

bool inEqHasGain(int ch)
{
    if (!channelOk(ch))
        return false;
    Lock lock(gMac.macMutex);
    return anyGain(gMac.workSet.input[ch], inBands());
}

bool outEqIsGeq(int ch)
{
    if (!channelOk(ch))
        return false;
    Lock lock(gMac.macMutex);
    return outMode(ch) != 0;
}

bool inEqIsGeq(int ch)
{
    if (!channelOk(ch))
        return false;
    Lock lock(gMac.macMutex);
    return inMode(ch) != 0;
}

void resetOutEq(int ch)
{
    if (!channelOk(ch))
        return;
    Lock lock(gMac.macMutex);
    // Output resets, bypasses and restores pass 31, so they cover every slot whatever OutMaxBand
    // says. Inputs use inBands().
    copyFactoryBands(gMac.workSet.output[ch], gMac.backupSet.output[ch], gMac.outEqStore[ch], 31);
    // Runs with the lock still held, so the partner receives exactly the bands just written.
    linkCopyOutEq(ch);
}

void resetInEq(int ch)
{
    if (!channelOk(ch))
        return;
    Lock lock(gMac.macMutex);
    copyFactoryBands(gMac.workSet.input[ch], gMac.backupSet.input[ch], gMac.inEqStore[ch],
                     inBands());
}

void bypassOutEq(int ch)
{
    if (!channelOk(ch))
        return;
    Lock lock(gMac.macMutex);
    saveAndZero(gMac.workSet.output[ch], gMac.outEqStore[ch], 31);
    linkCopyOutEq(ch);
}

void restoreOutEq(int ch)
{
    if (!channelOk(ch))
        return;
    Lock lock(gMac.macMutex);
    writeSaved(gMac.workSet.output[ch], gMac.outEqStore[ch], 31);
    linkCopyOutEq(ch);
}

void bypassInEq(int ch)
{
    if (!channelOk(ch))
        return;
    Lock lock(gMac.macMutex);
    saveAndZero(gMac.workSet.input[ch], gMac.inEqStore[ch], inBands());
}

void restoreInEq(int ch)
{
    if (!channelOk(ch))
        return;
    Lock lock(gMac.macMutex);
    writeSaved(gMac.workSet.input[ch], gMac.inEqStore[ch], inBands());
}

void setOutEqMode(int ch, bool geq)
{
    if (!channelOk(ch))
        return;
    Lock lock(gMac.macMutex);
    outMode(ch) = geq ? 1 : 0;
    copyFactoryBands(gMac.workSet.output[ch], gMac.backupSet.output[ch], gMac.outEqStore[ch], 31);
    // The mode byte is copied by hand here; linkCopyOutEq then copies the factory bands, so both
    // outputs of the pair end with the same mode and bands.
    if (gMac.outLinkOn)
        outMode(ch ^ 1) = outMode(ch);
    linkCopyOutEq(ch);
}

void setInEqMode(int ch, bool geq)
{
    if (!channelOk(ch))
        return;
    Lock lock(gMac.macMutex);
    inMode(ch) = geq ? 1 : 0;
    copyFactoryBands(gMac.workSet.input[ch], gMac.backupSet.input[ch], gMac.inEqStore[ch],
                     inBands());
}

void putInEqInPeq(int ch)
{
    if (!channelOk(ch))
        return;
    Lock lock(gMac.macMutex);
    // Only the byte changes and the bands stay as they are, unlike setInEqMode, which also loads
    // the factory bands.
    inMode(ch) = 0;
}

// ---- one band ---------------------------------------------------------------

namespace {

// 31 gives 30 and -1 gives 0, so band reads and band-control edits stay in 0..30.
int heldBand(int b) { return std::max(0, std::min(b, 30)); }

// Called with macMutex held; ch checked by the caller.
EqBand &bandRef(EqSide side, int ch, int b)
{
    return side == EqSide::Output ? gMac.workSet.output[ch].band[heldBand(b)]
                                  : gMac.workSet.input[ch].band[heldBand(b)];
}

qint32 &savedGainRef(EqSide side, int ch, int b)
{
    return side == EqSide::Output ? gMac.outEqStore[ch][heldBand(b)]
                                  : gMac.inEqStore[ch][heldBand(b)];
}

int sideGainMin(EqSide side) { return side == EqSide::Output ? gMac.OutGainMin : gMac.InGainMin; }
int sideGainSpan(EqSide side)
{
    return side == EqSide::Output ? gMac.OutGainSpan : gMac.InGainSpan;
}

} // namespace

// Returns a copy taken under the lock; a bad channel gives a value-initialized band.
EqBand eqBand(EqSide side, int ch, int b)
{
    if (!channelOk(ch))
        return EqBand{};
    Lock lock(gMac.macMutex);
    return bandRef(side, ch, b);
}

bool eqIsGeq(EqSide side, int ch)
{
    return side == EqSide::Output ? outEqIsGeq(ch) : inEqIsGeq(ch);
}

int eqBackupFreq(EqSide side, int ch, int b)
{
    if (!channelOk(ch))
        return 0;
    Lock lock(gMac.macMutex);
    return side == EqSide::Output ? gMac.backupSet.output[ch].band[heldBand(b)].freq
                                  : gMac.backupSet.input[ch].band[heldBand(b)].freq;
}

// Outputs keep the high-pass word in the parameter block, inputs in a field of their own.
int eqHighPassFreq(EqSide side, int ch)
{
    if (!channelOk(ch))
        return 0;
    Lock lock(gMac.macMutex);
    return side == EqSide::Output ? gMac.workSet.output[ch].u16(OutParam::HpFreq)
                                  : gMac.workSet.input[ch].hpFreq;
}

int eqLowPassFreq(EqSide side, int ch)
{
    if (!channelOk(ch))
        return 0;
    Lock lock(gMac.macMutex);
    return side == EqSide::Output ? gMac.workSet.output[ch].u16(OutParam::LpFreq)
                                  : gMac.workSet.input[ch].lpFreq;
}

OutputChannel outChannelCopy(int ch)
{
    if (!channelOk(ch))
        return OutputChannel{};
    Lock lock(gMac.macMutex);
    return gMac.workSet.output[ch];
}

InputChannel inChannelCopy(int ch)
{
    if (!channelOk(ch))
        return InputChannel{};
    Lock lock(gMac.macMutex);
    return gMac.workSet.input[ch];
}

void setEqBandFreqGain(EqSide side, int ch, int b, int freq, int gain)
{
    // Also checks the band, so a drag on band 31 is dropped, where the band controls below would
    // edit band 30.
    if (!channelOk(ch) || !bandOk(b))
        return;
    Lock lock(gMac.macMutex);
    writeFreqGain(bandRef(side, ch, b), freq, gain);
}

void setEqBandQ(EqSide side, int ch, int b, int q)
{
    if (!channelOk(ch) || !bandOk(b))
        return;
    Lock lock(gMac.macMutex);
    writeQ(bandRef(side, ch, b), q);
}

void commitEqBandText(EqSide side, int ch, int b, int column, const QString &text)
{
    if (!channelOk(ch))
        return;
    Lock lock(gMac.macMutex);
    EqBand &eb = bandRef(side, ch, b);
    // Any column other than 1..3 changes nothing. The EqBandEdit results fit the 16-bit fields by
    // their stated ranges.
    if (column == 1)
        eb.freq = quint16(EqBandEdit::committedFreq(text, eb.freq));
    else if (column == 2)
        eb.q = quint16(EqBandEdit::committedQ(text, eb.q));
    else if (column == 3)
        eb.gain = quint16(
            EqBandEdit::committedGain(text, eb.gain, sideGainMin(side), sideGainSpan(side)));
}

void stepEqBand(EqSide side, int ch, int b, int column, bool up)
{
    if (!channelOk(ch))
        return;
    Lock lock(gMac.macMutex);
    EqBand &eb = bandRef(side, ch, b);
    if (column == 1)
        eb.freq = quint16(EqBandEdit::steppedFreq(eb.freq, up));
    else if (column == 2)
        eb.q = quint16(EqBandEdit::steppedQ(eb.q, up));
    else if (column == 3)
        eb.gain =
            quint16(EqBandEdit::steppedGain(eb.gain, up, sideGainMin(side), sideGainSpan(side)));
}

void setEqBandSlider(EqSide side, int ch, int b, int value)
{
    if (!channelOk(ch))
        return;
    Lock lock(gMac.macMutex);
    // Stores the position plus the side's gain minimum, clamped to a 16-bit word. Position 0
    // stores the minimum itself, and a sum below 0 stores 0.
    bandRef(side, ch, b).gain = quint16(std::max(0, std::min(value + sideGainMin(side), 65535)));
}

void toggleEqBandZero(EqSide side, int ch, int b)
{
    if (!channelOk(ch))
        return;
    Lock lock(gMac.macMutex);
    EqBand &eb = bandRef(side, ch, b);
    qint32 &saved = savedGainRef(side, ch, b);
    // A band at 600 takes its saved gain back through word16, so a saved value outside 16 bits is
    // clamped. Any other gain is saved first, then set to 600.
    if (eb.gain == 600) {
        eb.gain = word16(saved);
    } else {
        saved = eb.gain;
        eb.gain = 600;
    }
}
