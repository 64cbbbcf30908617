#pragma once
#include <QString>
#include <QtGlobal>

// Noise gate as the system page edits it (system record 5 byte 5): its own
// range 25..125, where 25 and below mean off and a value v reads v - 145 dB.
// Each edit locks gMac.macMutex and writes the working set only; the worker's
// compare pass sends the record.
namespace SysNoise {
enum : int { Off = 25, Max = 125, Offset = 145 };
}

quint8 sysNoiseGate();
// One step: up stops at 125 (a value below 25 from elsewhere rises by one),
// down stops at 25.
void stepSysNoiseGate(bool up);
// A typed level: only "-" and the digits count, read as whole dB; -19 and
// above give 125, -120 and below give 25. False (value unchanged) when that
// is no number.
bool setSysNoiseGateFromText(const QString &text);
// "-95dB", or "OFF" for 25 and below.
QString sysNoiseGateText(quint8 value);
