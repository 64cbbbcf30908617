#pragma once
#include <QtGlobal>

struct MacData;

// One surround output channel of the effect block (8 bytes, the last two
// unused).
struct AtomsChannel {
    quint16 volume = 0; // tenths of a dB, 600 = 0 dB
    quint16 delay = 0;  // samples at 48 kHz
    quint8 phase = 0;   // 0 normal, nonzero inverted
    quint8 soundOn = 0; // 0 muted
};

// Typed view over the first 1920 bytes of a data set: the surround, input-mix,
// subwoofer and loudness settings of the effects page. The area is local to
// the program: no command, reply or preset file carries it.
//
// Reads outside a field's index range give 0 and writes there do nothing, so
// no index can reach a byte that belongs to another field.
class EffectBlock {
public:
    enum : int {
        Size = 1920,
        ChannelCount = 7,
        MixSourceCount = 11,
        SourceClassCount = 4,

        AtomsChBase = 0,   // 8 bytes per channel
        MixLeftBase = 56,  // source k at 56 + 2k
        MixRightBase = 81, // source k at 81 + 2k
        EffectAt = 104,
        StrongAt = 105,
        SubFreqAt = 106, // 2 bytes
        SubDepthAt = 108,
        SubStrengthAt = 109,
        SubOnAt = 110,
        BassBase = 112,   // class k at 112 + 2k
        TrebleBase = 113, // class k at 113 + 2k
    };

    explicit EffectBlock(quint8 *bytes) : b(bytes) {}
    explicit EffectBlock(MacData &set);

    AtomsChannel atomsCh(int c) const;
    void setAtomsCh(int c, const AtomsChannel &rec);

    int mixLevel(int bus, int k) const; // bus 0 left, 1 right
    void setMixLevel(int bus, int k, int level);

    int atomsEffect() const { return b[EffectAt]; }
    void setAtomsEffect(int v) { b[EffectAt] = quint8(v); }
    int atomsStrong() const { return b[StrongAt]; }
    void setAtomsStrong(int v) { b[StrongAt] = quint8(v); }
    int subFreq() const { return get16(SubFreqAt); }
    void setSubFreq(int v) { set16(SubFreqAt, v); }
    int subDepth() const { return b[SubDepthAt]; }
    void setSubDepth(int v) { b[SubDepthAt] = quint8(v); }
    int subStrength() const { return b[SubStrengthAt]; }
    void setSubStrength(int v) { b[SubStrengthAt] = quint8(v); }
    int subOn() const { return b[SubOnAt]; }
    void setSubOn(int v) { b[SubOnAt] = quint8(v); }

    int bassEnhance(int k) const;
    void setBassEnhance(int k, int level);
    int trebleEnhance(int k) const;
    void setTrebleEnhance(int k, int level);

    // Byte position of a mix level, or -1 outside the bus or source range.
    static int mixLevelOffset(int bus, int k);

private:
    int get16(int at) const { return b[at] | (b[at + 1] << 8); }
    void set16(int at, int v)
    {
        b[at] = quint8(v);
        b[at + 1] = quint8(v >> 8);
    }

    quint8 *b;
};
