#pragma once
#include <QByteArray>

namespace Iap {
enum : int {
    PacketSize = 48,   // image bytes per program packet
    PreambleSize = 64, // raw wake-up report: 32 pairs of 0x43, 0x11
    ChecksumSeed = 0x12,
};
}

// The raw 64-byte wake-up preamble queued ahead of the upgrade frames.
QByteArray iapPreamble();

// True for a queue entry that is the raw preamble rather than a frame; the
// worker writes it as one report and counts it as answered at once.
bool isIapPreamble(const QByteArray &entry);

// Queues the whole upgrade exchange for gMac.firmwareImage (stage 56 the
// microcontroller, 59 the DSP): preamble, enter, erase, program packets, end.
// Sets iapMode, empties the queue first and the image afterwards. Does
// nothing with an empty image. Holds gMac.macMutex for its whole run.
void syncProgramPackage(int stage);
