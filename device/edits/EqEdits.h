#pragma once
#include "device/model/EqBand.h"
#include "device/model/InputChannel.h"
#include "device/model/OutputChannel.h"
#include <QString>

// Named edits of the EQ bands in the working set: lock macMutex, write, and
// copy an output's EQ to its linked partner where output link is on. Channel
// indexes outside 0..15 change nothing. Inputs are never link-copied.

// Copies output ch's bands and crossover to its pair (ch with the lowest bit
// flipped) when output link is on; otherwise nothing.
void linkCopyOutEq(int ch);

// True when any of the channel's first OutMaxBand / InMaxBand gains is not
// 0 dB: the bypass button then offers Bypass, otherwise Restore.
bool outEqHasGain(int ch);
bool inEqHasGain(int ch);

// Any mode byte other than 0 is a graphic EQ.
bool outEqIsGeq(int ch);
bool inEqIsGeq(int ch);

// Factory bands from the backup set; the channel's saved gains become 0 dB.
// The mode byte stays. Outputs are then link-copied.
void resetOutEq(int ch);
void resetInEq(int ch);

// Bypass saves every gain in outEqStore / inEqStore and sets it to 0 dB;
// restore writes the saved gains back (the store keeps them). Outputs are
// then link-copied; the partner's saved gains are not touched.
void bypassOutEq(int ch);
void restoreOutEq(int ch);
void bypassInEq(int ch);
void restoreInEq(int ch);

// Mode switch: the mode byte (1 graphic, 0 parametric) and the factory bands,
// saved gains 0 dB. With output link on the partner gets the same mode byte
// along with the copied bands, so a linked pair never mixes modes.
void setOutEqMode(int ch, bool geq);
void setInEqMode(int ch, bool geq);

// Writes only the input's mode byte as parametric (the input page always
// shows and edits inputs in PEQ).
void putInEqInPeq(int ch);

// ---- one band, for the graph and the band controls -------------------------
// Bands outside 0..30 are held to it; channels outside 0..15 read a zero band
// and change nothing. None of these link-copies: the callers do so after
// they have shown the change.
enum class EqSide { Output, Input };

EqBand eqBand(EqSide side, int ch, int b);
bool eqIsGeq(EqSide side, int ch);
// The factory frequency of band b (the graphic EQ's fixed grid).
int eqBackupFreq(EqSide side, int ch, int b);
// The crossover words the graph draws.
int eqHighPassFreq(EqSide side, int ch);
int eqLowPassFreq(EqSide side, int ch);
// Copies of one whole record, for drawing its curve.
OutputChannel outChannelCopy(int ch);
InputChannel inChannelCopy(int ch);

// Graph drags of one band: frequency and gain, words held to 16 bits, or
// the Q index held to 0..EQ_Q_MAX. Unlike the reads above, a band outside
// 0..30 changes nothing. No link copy here: the graph copies to the partner
// once it has redrawn and reported the change.
void setEqBandFreqGain(EqSide side, int ch, int b, int freq, int gain);
void setEqBandQ(EqSide side, int ch, int b, int q);

// Band controls; column 1 frequency, 2 Q, 3 gain (others change nothing).
// A typed text as the entry commits it (EqBandEdit's rules).
void commitEqBandText(EqSide side, int ch, int b, int column, const QString &text);
// One step up or down.
void stepEqBand(EqSide side, int ch, int b, int column, bool up);
// The gain slider's position (0 = the side's lowest gain).
void setEqBandSlider(EqSide side, int ch, int b, int value);
// Reset button: a 0 dB band gets its saved gain back, any other gain is saved
// and set to 0 dB.
void toggleEqBandZero(EqSide side, int ch, int b);
