#pragma once
#include "HidEmu.h"
#include "device/model/MacData.h"
#include <QString>

// Byte-for-byte comparison of the amplifier's current sound (inputs 0..9,
// outputs 0..7, system records 2, 5, 6, 7, 8) with one data set. Returns an
// empty text when equal, else where they first differ.
QString diffAmplifier(const EmuMemory &amp, const MacData &set);
// The same between two data sets.
QString diffSets(const MacData &a, const MacData &b);

// Test cleanup: every handle the transport opened is closed again and the
// emulator saw no protocol violation.
void checkEmulatorClean();
