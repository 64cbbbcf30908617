#pragma once
#include "device/model/EffectBlock.h"
#include <QString>

// Named edits of the working set's effect block: lock, clamp, write. The block
// is local data, so nothing here queues a frame.
namespace EffectEdits {

enum : int {
    MixLevelMax = 100,
    EnhanceMax = 10,
    EffectCount = 7,
    SubFreqMin = 20,
    SubFreqMax = 150,
    SubTenthsMin = 1, // depth and strength, tenths
    SubTenthsMax = 30,
};

struct Settings {
    int effect = 0;
    int strong = 0;
    int subFreq = 0;
    int subDepth = 0;
    int subStrength = 0;
    int subOn = 0;
};

int surroundVolumeMax();

// Reads of the working set (copies taken under the lock).
AtomsChannel atomsChannel(int c);
int mixLevel(int bus, int k);
int bassEnhance(int k);
int trebleEnhance(int k);
Settings settings();

// Surround channels 0..6; other channels are ignored.
void setAtomsVolume(int c, int raw); // 0..surroundVolumeMax
void stepAtomsVolume(int c, bool up);
void setAtomsDelay(int c, int samples); // 0..Limits::delayMax
void stepAtomsDelay(int c, bool up);
void toggleAtomsPhase(int c); // writes 1 or 0
void toggleAtomsSound(int c); // writes 1 or 0

// Input-mix buses (0 left, 1 right), sources 0..10.
void setMixLevel(int bus, int k, int level); // 0..100
int toggleMixLevel(int bus, int k);          // 0 -> 100, else 0; returns the new level
void stepMixLevel(int bus, int k, bool up);

// Loudness enhancement of source class 0..3.
void setBassEnhance(int k, int level); // 0..10
void setTrebleEnhance(int k, int level);

// Effect preset and subwoofer.
void setAtomsEffect(int index); // 0..6, others ignored
void toggleAtomsStrong();
void toggleSubOn();
void setSubFreq(int hz); // 20..150
void stepSubFreq(bool up);
void setSubDepth(int tenths); // 1..30
void stepSubDepth(bool up);
void setSubStrength(int tenths); // 1..30
void stepSubStrength(bool up);

// Entry texts. Each keeps only '-', '.' and digits before reading, so shown
// units ("dB", "Hz") fall away; false when the rest is not a number.
// Decimal entries are read exactly: -0.1 dB is raw 599 and 0.7 is 7 tenths.
bool volumeFromText(const QString &text, int &raw);    // unclamped raw
bool subFreqFromText(const QString &text, int &hz);    // decimal integer
bool tenthsFromText(const QString &text, int &tenths); // unclamped tenths

QString volumeText(int raw);    // "%.1fdB"
QString tenthsText(int tenths); // "%.1f"
QString subFreqText(int hz);    // "%dHz"

} // namespace EffectEdits
