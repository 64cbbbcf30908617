#pragma once

// Edits of the outputs by speaker position: the delay of a position and of
// its position group, the sound switch of the output at a position, and the
// volume and polarity of an output row. Each locks macMutex and clamps.
#include <QString>
#include <QtGlobal>

namespace SpeakerPositionEdits {

constexpr int kPositions = 29;

// Index of the first output (0..15) carrying speaker type t, or -1 when none.
int outputOfType(int t);
// True when position pos shares a range of the position-group choice g with
// anchor (the selected output's position). Value 4 or unknown: never.
bool inPositionGroup(int g, int anchor, int pos);
int speakerGroup();
void setSpeakerGroup(int g);

// One consistent read for the position map: the speaker type and sound
// switch of every output record, the outputs in use and the group choice.
struct Positions {
    int count = 0; // outputs in use, at most 16
    int type[16] = {};
    quint8 on[16] = {};
    int group = 0;
};
Positions positions();

// Sound switch p+0 and delay p+4 of an output; sound on for an index outside.
quint8 outOn(int ch);
quint16 outDelay(int ch);
// Stores the delay of output ch clamped to 0..maximum; no group applied.
void setOutDelayOnly(int ch, int samples);
// Flips the sound switch of the first output carrying type t; false (nothing
// changed) when no output carries it.
bool toggleTypeMute(int t);

// Largest sample count whose converted value in unit (0 ms, 1 cm, 2 inch)
// does not exceed x; 0 below, maximum at or above the converted maximum.
quint16 samplesAtMost(int x, int unit);
// A typed whole number for position pos: stores it on the first output of
// type pos, then the same delay on every other member of its position group.
// false (nothing changed) for empty or non-integer text.
bool commitPositionDelay(int pos, int unit, const QString &text);
// One sample up or down on position pos, then the group.
void stepPositionDelay(int pos, bool up);
// Gives every output of pos's position group (other types than pos) delay d.
void applyPositionGroup(int pos, quint16 d);
// The delay of output ch in unit as the entries show it; "" for other units.
QString delayText(int ch, int unit);

// Output-settings row: volume in whole dB typed, or one wheel notch (10 raw).
bool enterRowVolume(int ch, const QString &text);
void stepRowVolume(int ch, bool up);
int rowVolumeDb(int ch);
bool rowInverted(int ch);
void toggleRowPolarity(int ch);

} // namespace SpeakerPositionEdits
