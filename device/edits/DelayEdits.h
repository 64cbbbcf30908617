#pragma once

// Named edits of the working set: lock, clamp, write, copy to a linked
// partner where that applies. Widgets call these instead of touching bytes.
#include <QString>
#include <QtGlobal>

// The three limiter settings of an output, in the order the strip shows them.
enum class Limiter { Threshold = 0, Release = 1, Attack = 2 };

// What one delay-and-limiter strip shows of its output, read in one go.
struct DelayStripView {
    bool valid = false;  // false: output index outside the table
    quint8 on = 0;       // nonzero: sound on
    quint8 polarity = 0; // nonzero: inverted
    quint16 delay = 0;   // samples
    int limiter[3] = {}; // as stored, indexed by Limiter
    int speakerType = 0;
    bool led = false; // indicator lit (outputs 0..7 only)
};

int outDelayMax();

// Reads output ch of the working set; writes nothing.
DelayStripView readDelayStrip(int ch);
quint8 outMuteByte(int ch); // 1 (sound on) for an index outside the table
bool outLedLit(int ch);     // false for an index outside 0..7

// Delay of output ch, clamped to 0..maximum. Every other output of ch's delay
// group moves by the change made from the old delay held to the maximum, each
// clamped. Returns the new delay; an output index outside the table changes
// nothing and returns 0.
quint16 setOutDelay(int ch, int samples);
quint16 stepOutDelay(int ch, bool up);
// A typed delay in unit 0 ms, 1 cm, 2 inch; false (nothing changed) when the
// text is empty or not a number.
bool enterOutDelay(int ch, int unit, const QString &text);

void toggleOutMute(int ch);
void toggleOutPolarity(int ch);

// Limiter ranges: threshold 0..145, release and attack 1..256.
int limiterMin(Limiter k);
int limiterMax(Limiter k);
// The value shown for a stored one: a release or attack of 0 reads as 1.
int limiterShown(Limiter k, int stored);
void setLimiterFromSlider(int ch, Limiter k, int value);
// A typed whole number, clamped; false (nothing changed) when not a number.
bool enterLimiter(int ch, Limiter k, const QString &text);
void stepLimiter(int ch, Limiter k, bool up);

// Delay groups (0 none, 1..5 = A..E); user-interface state of the GUI thread.
int outDelayGroupOf(int ch);              // 0 for an index outside the table
void toggleDelayGroup(int ch, int group); // same group again leaves it
void clearDelayGroups();
// True when i is another output of ch's nonzero delay group, i < OutMaxCh.
bool sameDelayGroup(int i, int ch);
