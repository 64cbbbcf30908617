/*
 * Reads and writes the fixed-offset fields of a data set's effectData bytes, whose size is checked
 * against Size at compile time. The block keeps a reference to those bytes, so every setter
 * changes the set directly. An out-of-range index reads as 0, or as a default record, and makes a
 * write do nothing.
 */
#include "device/model/EffectBlock.h"
#include "device/model/MacData.h"

static_assert(sizeof(MacData::effectData) == EffectBlock::Size, "effect block size");

EffectBlock::EffectBlock(MacData &set) : b(set.effectData) {}

AtomsChannel EffectBlock::atomsCh(int c) const
{
    AtomsChannel rec;
    if (c < 0 || c >= ChannelCount)
        return rec;
    // Eight bytes per channel: volume and delay words, phase, then soundOn. Bytes 6 and 7 are left
    // untouched.
    const int at = AtomsChBase + 8 * c;
    rec.volume = quint16(get16(at));
    rec.delay = quint16(get16(at + 2));
    rec.phase = b[at + 4];
    rec.soundOn = b[at + 5];
    return rec;
}

void EffectBlock::setAtomsCh(int c, const AtomsChannel &rec)
{
    if (c < 0 || c >= ChannelCount)
        return;
    const int at = AtomsChBase + 8 * c;
    set16(at, rec.volume);
    set16(at + 2, rec.delay);
    b[at + 4] = rec.phase;
    b[at + 5] = rec.soundOn;
}

// Bus 0 is the left mix and bus 1 the right, two bytes per source, of which only the first is
// used. For bus 1 and k = 3, the offset is MixRightBase + 6.
int EffectBlock::mixLevelOffset(int bus, int k)
{
    if (k < 0 || k >= MixSourceCount)
        return -1;
    if (bus == 0)
        return MixLeftBase + 2 * k;
    if (bus == 1)
        return MixRightBase + 2 * k;
    return -1;
}

int EffectBlock::mixLevel(int bus, int k) const
{
    const int at = mixLevelOffset(bus, k);
    return at < 0 ? 0 : b[at];
}

void EffectBlock::setMixLevel(int bus, int k, int level)
{
    const int at = mixLevelOffset(bus, k);
    // Levels are truncated to one byte.
    if (at >= 0)
        b[at] = quint8(level);
}

int EffectBlock::bassEnhance(int k) const
{
    return k < 0 || k >= SourceClassCount ? 0 : b[BassBase + 2 * k];
}

void EffectBlock::setBassEnhance(int k, int level)
{
    if (k >= 0 && k < SourceClassCount)
        b[BassBase + 2 * k] = quint8(level);
}

int EffectBlock::trebleEnhance(int k) const
{
    return k < 0 || k >= SourceClassCount ? 0 : b[TrebleBase + 2 * k];
}

void EffectBlock::setTrebleEnhance(int k, int level)
{
    if (k >= 0 && k < SourceClassCount)
        b[TrebleBase + 2 * k] = quint8(level);
}
