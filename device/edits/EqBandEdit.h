#pragma once
#include <QString>

// Parsing, clamping and stepping of the values of one EQ band as the band
// controls edit them. Every result stays inside its field's range; out-of-range
// starting values (from the amplifier or a file) are held to it first, so no
// step ever wraps an unsigned field.
namespace EqBandEdit {

enum : int { FreqMin = 20, FreqMax = 20000 };

// Typed frequency (decimal integer), clamped to 20..20000; invalid keeps cur.
int committedFreq(const QString &text, int cur);
// Typed Q value to a Q index; invalid (or not finite) keeps cur.
int committedQ(const QString &text, int cur);
// Typed gain in dB to a raw gain in min..min+span; invalid keeps raw.
int committedGain(const QString &text, int raw, int gainMin, int gainSpan);

int steppedFreq(int freq, bool up);
int steppedQ(int q, bool up);
int steppedGain(int raw, bool up, int gainMin, int gainSpan);

QString freqText(int freq);
QString qText(int q);      // "%.3f" of eqQTable, index held to 0..295
QString gainText(int raw); // "%.1f" dB

// Point size of the band entries for a screen scale.
int entryPointSize(double screenScale);

} // namespace EqBandEdit
