#include "device/edits/EqEdits.h"

#include "device/model/ChannelRecords.h"
#include "device/model/EqTables.h"
#include "device/model/MacModel.h"

#include <algorithm>
#include <mutex>

namespace {

using Lock = std::lock_guard<std::recursive_mutex>;

bool channelOk(int ch) { return ch >= 0 && ch < 16; }
bool bandOk(int b) { return b >= 0 && b < 31; }

int outBands() { return std::max(0, std::min<int>(gMac.OutMaxBand, 31)); }
int inBands() { return std::max(0, std::min<int>(gMac.InMaxBand, 31)); }

quint16 word16(qint32 v) { return quint16(std::max(0, std::min(v, 65535))); }

quint8 &outMode(int ch) { return gMac.workSet.output[ch].param[OutParam::EqMode]; }
quint8 &inMode(int ch) { return gMac.workSet.input[ch].blockA[InputChannel::EqModeByte]; }

// Band writers over one side, called with macMutex held.
template <class Ch>
void copyFactoryBands(Ch &work, const Ch &backup, qint32 *store, int bands)
{
    for (int b = 0; b < bands; ++b) {
        work.band[b] = backup.band[b];
        store[b] = 600;
    }
}

template <class Ch>
void saveAndZero(Ch &work, qint32 *store, int bands)
{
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
    for (int b = 0; b < bands; ++b)
        if (work.band[b].gain != 600)
            return true;
    return false;
}

}  // namespace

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
    copyFactoryBands(gMac.workSet.output[ch], gMac.backupSet.output[ch], gMac.outEqStore[ch], 31);
    linkCopyOutEq(ch);
}

void resetInEq(int ch)
{
    if (!channelOk(ch))
        return;
    Lock lock(gMac.macMutex);
    copyFactoryBands(gMac.workSet.input[ch], gMac.backupSet.input[ch], gMac.inEqStore[ch], inBands());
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
    copyFactoryBands(gMac.workSet.input[ch], gMac.backupSet.input[ch], gMac.inEqStore[ch], inBands());
}

void setOutBandFreqGain(int ch, int b, int freq, int gain)
{
    if (!channelOk(ch) || !bandOk(b))
        return;
    Lock lock(gMac.macMutex);
    writeFreqGain(gMac.workSet.output[ch].band[b], freq, gain);
}

void setInBandFreqGain(int ch, int b, int freq, int gain)
{
    if (!channelOk(ch) || !bandOk(b))
        return;
    Lock lock(gMac.macMutex);
    writeFreqGain(gMac.workSet.input[ch].band[b], freq, gain);
}

void setOutBandQ(int ch, int b, int q)
{
    if (!channelOk(ch) || !bandOk(b))
        return;
    Lock lock(gMac.macMutex);
    writeQ(gMac.workSet.output[ch].band[b], q);
}

void setInBandQ(int ch, int b, int q)
{
    if (!channelOk(ch) || !bandOk(b))
        return;
    Lock lock(gMac.macMutex);
    writeQ(gMac.workSet.input[ch].band[b], q);
}

void putInEqInPeq(int ch)
{
    if (!channelOk(ch))
        return;
    Lock lock(gMac.macMutex);
    inMode(ch) = 0;
}
