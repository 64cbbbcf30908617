#pragma once
#include <QString>

// Delays are sample counts at 48 kHz shown as ms, cm or inch.
double delaySamplesToMs(int s);
int delaySamplesToCm(int s);
int delaySamplesToInch(int s);
double delayConvert(int s, int unit);
// Turns an entered value in `unit` back into samples by search; returns false
// (and leaves `samples` alone) when the text is not a number.
bool delayFromText(const QString &text, int unit, quint16 &samples);
quint16 delayFromValue(double x, int unit);
