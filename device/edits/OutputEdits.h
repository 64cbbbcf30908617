#pragma once

// Named edits of the working set: lock, clamp, write, copy to a linked
// partner where that applies. Widgets call these instead of touching bytes.
#include "device/model/EqTables.h"

#include <QString>
#include <QtGlobal>

namespace OutputEdits {

// One output as its strip shows it.
struct StripValues {
    bool on = false;
    bool inverted = false;
    int volume = 0; // raw, read as signed; 600 = 0 dB
    int delay = 0;  // samples
    int phase = 0;  // degrees (shares its bytes with the limiter release)
};

// One output's crossover as stored.
struct Crossover {
    int hpFreq = 0;
    int hpType = 0;
    int hpSlope = 0;
    int lpFreq = 0;
    int lpType = 0;
    int lpSlope = 0;
};

enum : int {
    FreqMin = 20,
    FreqMax = 20000,
    TypeMax = 2,  // 0 Linkwitz-Riley, 1 Bessel, 2 Butterworth
    SlopeOff = 8, // 0..7 = 6..48 dB/oct, 8 = off
    PhaseMax = 360,
};

int volumeMax();

StripValues stripValues(int ch);
Crossover crossover(int ch);

// Strip edits. Each returns what it stored.
bool toggleOn(int ch);
bool togglePolarity(int ch);
// Stores raw (clamped to 0..volumeMax) and returns the previous raw level,
// held to 0..volumeMax.
int setVolume(int ch, int raw);
// One raw unit from the stored level held to 0..volumeMax; returns the change
// made from that level (0 at a bound).
int stepVolume(int ch, bool up);
// Moves every other synced output among the first OutMaxCh by `change`,
// clamped; only when `ch` itself is synced.
void shiftSyncedVolumes(int ch, int change);
int setDelay(int ch, int samples);
int stepDelay(int ch, bool up);
int setPhase(int ch, int degrees);
int stepPhase(int ch, bool up);

// Typed texts. false: nothing usable, the caller shows the stored value again.
bool volumeFromText(const QString &text, int &raw);
bool delayFromText(const QString &text, int unit, int &samples);
bool phaseFromText(const QString &text, int &degrees);
QString volumeText(int raw);
QString delayText(int samples, int unit);
QString phaseText(int degrees);

// Crossover edits of output ch. The frequency setters keep HP <= LP and return
// the stored value.
void setHpType(int ch, int code);
void setLpType(int ch, int code);
void setHpSlope(int ch, int code);
void setLpSlope(int ch, int code);
int setHpFreq(int ch, int freq);
int setLpFreq(int ch, int freq);
// Digits of the text as Hz (at most 7 digits); false when there is none.
bool freqFromText(const QString &text, int &freq);
QString freqText(int freq);
// Frequency grid positions (0..240) used by the step keys.
using ::freqToIndex;
int indexToFreq(int index);
// Moves *pos one grid step and stores its frequency; returns the stored value.
int stepHpFreq(int ch, int &pos, bool up);
int stepLpFreq(int ch, int &pos, bool up);

// While link is on, bands and crossover of ch onto ch with its lowest bit
// inverted.
void copyToLinkedPartner(int ch);
// Link and lock flags together (link on implies lock on); switching link off
// clears the partner fields of the first OutMaxCh pair records.
void setLinkFlag(bool on);
void setLockFlag(bool on);
// The link dialog's direction: 0 left onto right, 1 right onto left.
int linkDirection();
// Fills the pair records of the first OutMaxCh outputs from their speaker
// types (the last matching partner wins; outputs without a match keep theirs).
void pairOutputsBySpeakerType();
// Copies each left/right speaker pair in `direction` (0 left onto right);
// returns the number of copies made.
int copySpeakerPairs(int direction);
// Copies output pairs (0,1), (2,3)... in `direction`.
void copyChannelPairs(int direction);
bool hasOutSpeakerType();
// Clears every speaker type and resets the crossover of the first OutMaxCh
// outputs to 20 Hz / 20000 Hz, type 0, slope 0.
void resetOutputConfig();

} // namespace OutputEdits
