#pragma once
#include "EmuAmplifier.h"
#include <functional>
#include <string>
#include <vector>

// Control of the emulated amplifier that stands behind the hidapi functions
// in tests. Every function is thread-safe. Amplifier index `amp` counts the
// listed amplifiers in enumeration order.
namespace hidemu {

constexpr unsigned short kVendorId = 0x0483;
constexpr unsigned short kProductId = 0x5750;

struct Stats {
    int writes = 0;       // hid_write calls that reached the device
    int failedWrites = 0; // writes refused (injected, stale handle, bad size)
    int frames = 0;       // frames received that passed the checks
    int answers = 0;      // answer frames queued for the host
    int preambles = 0;    // boot-loader wake-up reports
    int opens = 0;
    int refusedOpens = 0; // opens of a device set to refuse them
    int closes = 0;
    int restarts = 0;
    int swallowedWrites = 0; // writes to a quietly unplugged device
    int reads = 0;           // hid_read_timeout calls on the device's handles
};

// Back to one amplifier (plus one foreign device), memory as shipped, no
// faults, no latency, counters and logs cleared. Handles from before become
// unusable; call it only while no transport runs.
void reset();

// Devices: n amplifiers with their own memory, plus a foreign device with
// another vendor/product ID that must never be listed.
void setAmplifierCount(int n);
void setNullTextFields(int amp, bool on);
// Unplugged: not listed, open handles dead (reads fail). With writesFail
// false the removal is not noticed at once: writes on the old handles are
// accepted and vanish until the amplifier is plugged back, then they fail.
void unplug(int amp = 0, bool writesFail = true);
void plug(int amp = 0);
// Listed, but every open fails, as for a device node the user may not open
// (no udev rule yet); with false, opening works again.
void setOpenRefused(int amp, bool on);
std::string pathOf(int amp = 0);
int openHandleCount(int amp = -1); // handles opened and not closed yet; -1: all devices
int hidInitCount();

// Faults, applied to the answers in the order they are produced.
void setLatencyMs(int ms); // answer delivered this long after the write
void setSilent(bool on);   // no answers at all
void silenceNext(int n);   // the next n frames stay unanswered
void nakNext(int n);       // the next n answers are error answers
void badChecksumNext(int n);
void badTailNext(int n);
void shortAnswerNext(int n);     // data part cut to half
void shortReportNext(int n);     // first report of the next n answers is 40 bytes
void setSplitAnswers(bool on);   // answers straddle report boundaries
void setMergedAnswers(bool on);  // each answer followed by a copy in the same report
void setLateDuplicateMs(int ms); // < 0 off: each answer repeated this much later
void failWritesNext(int n);
void failOpensNext(int n);
void setEnumerateDelayMs(
    int ms);               // each hid_enumerate takes this long (emulator unlocked meanwhile)
void setRestartMs(int ms); // time the amplifier stays away when it restarts
// With false a restart keeps the open handles working (the amplifier keeps
// its connection while it changes between application and boot loader).
void setRestartDropsLink(bool on);
// An unsolicited frame for every open handle, delayMs from now.
void injectAnswer(const EmuFrame &frame, int delayMs, int amp = 0);
// One raw input report (up to 64 bytes, zero-filled) for every open handle.
void injectReport(const std::vector<uint8_t> &bytes, int delayMs, int amp = 0);
// Frames for which `answered` returns false get no answer (they are still
// applied). Runs under the emulator's lock: it must not call hidemu.
void setAnswerFilter(const std::function<bool(const EmuFrame &)> &answered);

// The amplifier's memory and state.
EmuMemory memory(int amp = 0);
void editMemory(const std::function<void(EmuMemory &)> &fn, int amp = 0);
void setVersionText(const std::string &text, int amp = 0);
void setMainSource(uint8_t source, int amp = 0); // front-panel change, seen by the status poll
EmuAmplifier::Mode mode(int amp = 0);
std::vector<uint8_t> installedFirmware(int amp = 0);
int upgrades(int amp = 0);

// Observation.
Stats stats(int amp = 0);
std::vector<EmuFrame> frames(int amp = 0); // every frame received, in order
std::vector<std::string> violations();     // wrong report size or ID, broken frames

} // namespace hidemu
