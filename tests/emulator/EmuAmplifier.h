#pragma once
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

// One frame as the amplifier sees it: header fields and data.
struct EmuFrame {
    uint8_t frameType = 0;
    uint8_t devAddr = 0;
    uint8_t userId = 0;
    uint8_t dataType = 0;
    uint8_t channelId = 0;
    uint8_t dataId = 0;
    std::vector<uint8_t> data;
    // Received only: the open (1, 2, ...) of the handle the frame came through.
    int link = 0;
    // Received only: when its last report was written.
    std::chrono::steady_clock::time_point at;

    // Start, header, data, XOR checksum and tail.
    std::vector<uint8_t> pack() const;
};

// What the amplifier keeps. Group 0 is the current sound, 1..6 the stored
// preset groups. Input records are kept in their 136-byte wire form.
struct EmuMemory {
    enum : int { Groups = 7, Channels = 16, InSize = 136, OutSize = 296, Names = 21 };
    uint8_t input[Groups][Channels][InSize];
    uint8_t output[Groups][Channels][OutSize];
    uint8_t system[9][8]; // records 2, 5, 6, 7, 8 used
    uint8_t groupName[Names][16];
    uint8_t softwarePassword[8];
    uint8_t lockPassword[8];
    uint8_t version[16];
    uint8_t curGroup;
    uint8_t statusBits;
    uint8_t voltage; // tenths of a volt

    // Deterministic contents that differ from the program's own defaults.
    void fill(int seed);
};

// The amplifier's firmware: reassembles frames from output reports, applies
// writes to its memory and builds the answers. Not thread-safe; the hidapi
// layer serialises every call.
class EmuAmplifier {
public:
    enum Mode { App, BootLoader };
    enum Restart { NoRestart, RestartToBoot, RestartToApp };

    struct Outcome {
        bool answer = false;
        EmuFrame reply;
        Restart restart = NoRestart;
    };

    EmuAmplifier();

    // Feeds one 64-byte report. Complete frames that pass the checks are
    // appended to `frames`; problems are appended to `problems`. Returns true
    // when the report was the boot-loader wake-up preamble.
    bool feedReport(const uint8_t *report, std::vector<EmuFrame> &frames,
                    std::vector<std::string> &problems);

    // Handles one frame: memory change, answer and restart request.
    Outcome handle(const EmuFrame &f);

    // Factory reset of the current sound.
    void restoreFactory();

    EmuMemory mem;
    Mode mode = App;
    bool erased = false;
    std::vector<uint8_t> flash;     // program packets since the erase
    std::vector<uint8_t> installed; // image accepted by the last good end packet
    int upgrades = 0;

private:
    Outcome handleApp(const EmuFrame &f);
    Outcome handleBoot(const EmuFrame &f);
    static Outcome ack(const EmuFrame &f);
    static Outcome nak(const EmuFrame &f);
    static Outcome data(const EmuFrame &f, const uint8_t *bytes, int n);

    // Receiver state.
    bool inFrame = false;
    int syncCount = 0;
    std::vector<uint8_t> raw;
    int expected = -1;
};
