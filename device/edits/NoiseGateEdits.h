#pragma once
#include <QString>
#include <QtGlobal>

// Noise gate (system record 5 byte 5) in the range of the system page's
// entry, 25..125, where 25 and below mean off and a value v reads v - 145 dB.
// The noise-gate dialog's 0..115 steps on the same byte are in ServiceEdits.
// Each edit locks gMac.macMutex and writes the working set only; the worker's
// compare pass sends the record.
namespace NoiseGateEdits {

enum : int { Off = 25, Max = 125, Offset = 145 };

quint8 level();
// One step: up stops at 125 (a value below 25 from elsewhere rises by one),
// down stops at 25.
void stepLevel(bool up);
// A typed level: only "-" and the digits count, read as whole dB; -19 and
// above give 125, -120 and below give 25. False (value unchanged) when that
// is no number.
bool setLevelFromText(const QString &text);
// "-95dB", or "OFF" for 25 and below.
QString levelText(quint8 value);

} // namespace NoiseGateEdits
