/*
 * Emulates the amplifier side of the link with three parts: a receiver that turns 64-byte reports
 * into checked frames, a memory filled with deterministic pseudo-random records, and handlers that
 * apply each frame and build its answer. A frame on the wire is three 0x13 bytes and 0xEE, six
 * header bytes, two zero bytes, a little-endian 16-bit data length, the data, an XOR checksum and
 * a 0xAA tail; pack writes this and feedReport reads it. handle dispatches by mode: the
 * application serves reads and writes of input, output and system records, while the boot loader
 * accepts only the erase, program and end commands of an upgrade. Restart requests are returned in
 * the Outcome for the caller to carry out.
 */
#include "EmuAmplifier.h"
#include <cstdio>
#include <cstring>

namespace {

enum : uint8_t {
    kWrite = 0xA1,
    kRead = 0xA2,
    kAck = 0x51,
    kNak = 0x52,
    kData = 0x53,
    kInput = 3,
    kOutput = 4,
    kSystem = 9,
    kWhole = 119,
};

// Linear congruential generator; the same start state always yields the same sequence, which keeps
// fill reproducible per seed.
struct Lcg {
    uint32_t s;
    uint32_t next()
    {
        s = s * 1103515245u + 12345u;
        // Drops the low 8 bits and keeps 24, so results lie in 0..0xFFFFFF.
        return (s >> 8) & 0xFFFFFF;
    }
    // Inclusive range: range(0, 2) returns 0, 1 or 2. hi must not be below lo.
    uint16_t range(uint16_t lo, uint16_t hi) { return uint16_t(lo + next() % (hi - lo + 1u)); }
};

// Little-endian 16-bit store, the same byte order the frame length uses.
void put16(uint8_t *p, uint16_t v)
{
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}

// One 8-byte band: three 16-bit values drawn from fixed ranges, then two zero bytes.
void fillBand(uint8_t *b, Lcg &r)
{
    put16(b, r.range(20, 20000));
    put16(b + 2, r.range(480, 720));
    put16(b + 4, r.range(0, 295));
    b[6] = 0;
    b[7] = 0;
}

void fillInput(uint8_t *rec, Lcg &r)
{
    // 15 bands fill bytes 0..119. An 8-byte block follows at 120 and a text block at 128, 136
    // bytes in all to match InSize.
    for (int b = 0; b < 15; ++b)
        fillBand(rec + 8 * b, r);
    uint8_t *a = rec + 120;
    a[0] = 0;
    a[1] = 0;
    a[2] = uint8_t(r.next() & 1);
    a[3] = 1;
    put16(a + 4, r.range(0, 100));
    put16(a + 6, r.range(0, 100));
    uint8_t *bb = rec + 128;
    std::memset(bb, ' ', 7);
    bb[7] = 0;
}

void fillOutput(uint8_t *rec, int ch, Lcg &r)
{
    // 31 bands fill bytes 0..247, and the 48 parameter bytes start at 248, 296 bytes in all to
    // match OutSize.
    for (int b = 0; b < 31; ++b)
        fillBand(rec + 8 * b, r);
    uint8_t *p = rec + 248;
    p[0] = 1;
    p[1] = uint8_t(r.next() & 1);
    put16(p + 2, r.range(0, 600));
    put16(p + 4, r.range(0, 960));
    p[6] = uint8_t(r.next() & 1);
    p[7] = 6;
    put16(p + 8, r.range(20, 500));
    p[10] = uint8_t(r.range(0, 2));
    p[11] = uint8_t(r.range(0, 7));
    put16(p + 12, r.range(2000, 20000));
    p[14] = uint8_t(r.range(0, 2));
    p[15] = uint8_t(r.range(0, 7));
    for (int m = 16; m < 32; ++m)
        p[m] = uint8_t(r.range(0, 100));
    put16(p + 32, 20);
    put16(p + 34, r.range(1, 100));
    put16(p + 36, r.range(1, 360));
    p[38] = uint8_t(r.range(0, 145));
    p[39] = 0;
    std::memset(p + 40, ' ', 7); // output 0: not encrypted
    p[47] = 0;
    (void)ch;
}

} // namespace

std::vector<uint8_t> EmuFrame::pack() const
{
    // Header order matches the fields read back from raw[0..5] in feedReport; bytes 10 and 11 are
    // always zero.
    std::vector<uint8_t> f = {0x13,
                              0x13,
                              0x13,
                              0xEE,
                              frameType,
                              devAddr,
                              userId,
                              dataType,
                              channelId,
                              dataId,
                              0,
                              0,
                              uint8_t(data.size()),
                              uint8_t(data.size() >> 8)};
    f.insert(f.end(), data.begin(), data.end());
    // The checksum covers everything after the four start bytes, up to the end of the data.
    uint8_t x = 0;
    for (size_t i = 4; i < f.size(); ++i)
        x ^= f[i];
    f.push_back(x);
    f.push_back(0xAA);
    return f;
}

void EmuMemory::fill(int seed)
{
    // The seed is scrambled before use. Seed 1 fills the memory at start-up and seed 2 supplies
    // the factory reset.
    Lcg r{uint32_t(seed) * 7919u + 17u};
    // Records draw from one generator in group-then-channel order, so each record depends on all
    // the draws before it.
    for (int g = 0; g < Groups; ++g) {
        for (int c = 0; c < Channels; ++c) {
            fillInput(input[g][c], r);
            fillOutput(output[g][c], c, r);
        }
    }
    std::memset(system, 0, sizeof system);
    const uint8_t src[8] = {1, 46, 0, 0, 0, 0, 0, 0};
    std::memcpy(system[2], src, 8);
    // The first byte depends on the seed, so the start-up and factory contents differ here.
    const uint8_t vol[8] = {uint8_t(30 + seed % 30), 0, 0, 0, 0, 50, 0, 0};
    std::memcpy(system[5], vol, 8);
    // Gives bytes in 1..35; seed 1 gives 2, 3, ..., 9.
    for (int i = 0; i < 8; ++i)
        system[6][i] = uint8_t(1 + (i + seed) % 35);
    const uint8_t aux[8] = {0, 0, 60, 0, 0, 0, 0, 0};
    std::memcpy(system[8], aux, 8);
    std::memset(groupName, 0, sizeof groupName);
    // Only names 1..6 get text; name 0 and names 7..20 stay zero. snprintf's limit of 16 includes
    // the terminator.
    for (int g = 1; g <= 6; ++g)
        std::snprintf(reinterpret_cast<char *>(groupName[g]), 16, "Emu %d/%d", seed, g);
    std::memcpy(softwarePassword, "135790\0\0", 8);
    std::memcpy(lockPassword, "246802\0\0", 8);
    std::memset(version, 0, sizeof version);
    std::memcpy(version, "KEVU-EV1.00", 11);
    curGroup = 1;
    statusBits = 0x5A;
    voltage = 138;
}

EmuAmplifier::EmuAmplifier()
{
    // Start-up contents; restoreFactory uses a different seed.
    mem.fill(1);
    raw.reserve(600);
}

void EmuAmplifier::restoreFactory()
{
    // A second memory filled with seed 2 supplies the factory contents.
    EmuMemory f;
    f.fill(2);
    // Only group 0 (the current sound) and the system records are reset. Stored groups, names,
    // passwords and version keep their values.
    for (int c = 0; c < EmuMemory::Channels; ++c) {
        std::memcpy(mem.input[0][c], f.input[0][c], EmuMemory::InSize);
        std::memcpy(mem.output[0][c], f.output[0][c], EmuMemory::OutSize);
    }
    std::memcpy(mem.system, f.system, sizeof mem.system);
    mem.curGroup = 1;
}

bool EmuAmplifier::feedReport(const uint8_t *rep, std::vector<EmuFrame> &frames,
                              std::vector<std::string> &problems)
{
    // A report is tested for the preamble only when no frame is being read and no start bytes are
    // pending. It counts as the preamble when all 32 byte pairs are 0x43, 0x11.
    if (!inFrame && syncCount == 0) {
        bool pre = true;
        for (int i = 0; i < 64 && pre; i += 2)
            pre = rep[i] == 0x43 && rep[i + 1] == 0x11;
        if (pre)
            return true;
    }
    for (int i = 0; i < 64; ++i) {
        const uint8_t b = rep[i];
        if (!inFrame) {
            if (b == 0x13) {
                // Counts consecutive 0x13 bytes up to 3; one more returns the count to 0, and 0xEE
                // after three starts a frame.
                syncCount = syncCount == 3 ? 0 : syncCount + 1;
            } else if (b == 0xEE && syncCount == 3) {
                inFrame = true;
                syncCount = 0;
                raw.clear();
                expected = -1;
            } else {
                syncCount = 0;
            }
            continue;
        }
        // raw holds the frame from frameType on, without the four start bytes.
        raw.push_back(b);
        // After 10 bytes the length field is known. expected counts 10 header bytes, the data, the
        // checksum and the tail, so 8 data bytes give 20.
        if (raw.size() == 10) {
            const int len = raw[8] | (raw[9] << 8);
            if (len > 500) {
                problems.push_back("frame announces " + std::to_string(len) + " data bytes");
                // The frame is dropped, and the rest of the report is scanned for a new start.
                inFrame = false;
                continue;
            }
            expected = len + 12;
        }
        if (expected > 0 && int(raw.size()) == expected) {
            inFrame = false;
            const int len = expected - 12;
            uint8_t x = 0;
            // Same range as pack's checksum, with raw[0] matching pack's byte 4. For len 8 the
            // checksum is raw[18] and the tail raw[19].
            for (int k = 0; k < len + 10; ++k)
                x ^= raw[size_t(k)];
            // The tail is checked before the checksum, so a frame with both wrong reports only the
            // tail.
            if (raw[size_t(len + 11)] != 0xAA) {
                problems.push_back("frame tail is not 0xAA");
                continue;
            }
            if (raw[size_t(len + 10)] != x) {
                problems.push_back("frame checksum mismatch");
                continue;
            }
            EmuFrame f;
            f.frameType = raw[0];
            f.devAddr = raw[1];
            f.userId = raw[2];
            f.dataType = raw[3];
            f.channelId = raw[4];
            f.dataId = raw[5];
            f.data.assign(raw.begin() + 10, raw.begin() + 10 + len);
            frames.push_back(std::move(f));
        }
    }
    // Frames may span reports: inFrame, syncCount, raw and expected carry over to the next call.
    return false;
}

EmuAmplifier::Outcome EmuAmplifier::ack(const EmuFrame &f)
{
    // Every answer echoes the request's header, including group, channel and data id, with the
    // frame type replaced and the data removed.
    Outcome o;
    o.answer = true;
    o.reply = f;
    o.reply.frameType = kAck;
    o.reply.data.clear();
    return o;
}

EmuAmplifier::Outcome EmuAmplifier::nak(const EmuFrame &f)
{
    Outcome o = ack(f);
    o.reply.frameType = kNak;
    return o;
}

EmuAmplifier::Outcome EmuAmplifier::data(const EmuFrame &f, const uint8_t *bytes, int n)
{
    Outcome o = ack(f);
    o.reply.frameType = kData;
    o.reply.data.assign(bytes, bytes + n);
    return o;
}

EmuAmplifier::Outcome EmuAmplifier::handle(const EmuFrame &f)
{
    // mode changes only when the caller carries out a restart request.
    return mode == App ? handleApp(f) : handleBoot(f);
}

EmuAmplifier::Outcome EmuAmplifier::handleBoot(const EmuFrame &f)
{
    // The boot loader handles nothing but system writes; reads and other data types get a NAK.
    if (f.frameType != kWrite || f.dataType != kSystem)
        return nak(f);
    switch (f.channelId) {
    // Acknowledged with no change to the upgrade state.
    case 54: return ack(f);
    case 55: {
        static const uint8_t eraseArg[4] = {0x08, 0x00, 0x50, 0x00};
        // The erase must carry exactly this 4-byte argument. It starts a new image by dropping any
        // packets kept since the last erase.
        if (f.data.size() != 4 || std::memcmp(f.data.data(), eraseArg, 4) != 0)
            return nak(f);
        erased = true;
        flash.clear();
        return ack(f);
    }
    case 56:
        // Program packets are taken only after an erase and only at 48 bytes each, and are
        // appended in arrival order.
        if (!erased || f.data.size() != 48)
            return nak(f);
        flash.insert(flash.end(), f.data.begin(), f.data.end());
        return ack(f);
    case 57: {
        if (!erased || f.data.size() != 1)
            return nak(f);
        // The end packet's single byte must equal 0x12 XORed with every stored flash byte, so with
        // no packets the expected byte is 0x12. A mismatch keeps the erase state, so further
        // packets or another end may follow.
        uint8_t x = 0x12;
        for (uint8_t b : flash) // fill bytes are zero and leave the XOR alone
            x ^= b;
        if (x != f.data[0])
            return nak(f);
        // On success the image becomes the installed one, the erase state ends and a restart into
        // the application is requested.
        installed = flash;
        erased = false;
        ++upgrades;
        Outcome o = ack(f);
        o.restart = RestartToApp;
        return o;
    }
    default: return nak(f);
    }
}

EmuAmplifier::Outcome EmuAmplifier::handleApp(const EmuFrame &f)
{
    // userId and channelId are unsigned bytes, so g and ch are never negative and only the upper
    // bounds need checking.
    const int g = f.userId;
    const int ch = f.channelId;
    const int len = int(f.data.size());
    if (f.frameType == kRead) {
        switch (f.dataType) {
        case kInput:
            if (g >= EmuMemory::Groups || ch >= EmuMemory::Channels)
                return nak(f);
            // Reading a stored group (1..6) with any data id but kWhole is a recall: it copies
            // that group's record into group 0 and makes the group current. kWhole reads the
            // stored record without a recall.
            if (g > 0 && f.dataId != kWhole) { // recall: the group becomes the current sound
                std::memcpy(mem.input[0][ch], mem.input[g][ch], EmuMemory::InSize);
                mem.curGroup = uint8_t(g);
            }
            // The answer carries group g's record; after a recall it equals group 0's.
            return data(f, mem.input[g][ch], EmuMemory::InSize);
        case kOutput:
            if (g >= EmuMemory::Groups || ch >= EmuMemory::Channels)
                return nak(f);
            if (g > 0 && f.dataId != kWhole) {
                std::memcpy(mem.output[0][ch], mem.output[g][ch], EmuMemory::OutSize);
                mem.curGroup = uint8_t(g);
            }
            return data(f, mem.output[g][ch], EmuMemory::OutSize);
        case kSystem:
            switch (ch) {
            case 0:
                if (g >= EmuMemory::Names)
                    return nak(f);
                return data(f, mem.groupName[g], 16);
            case 2:
            case 5:
            case 6:
            case 7:
            case 8: return data(f, mem.system[ch], 8);
            // A 24-byte status record built on each read. Byte 0 is the main source from system
            // record 2, byte 18 the status bits and byte 19 the voltage.
            case 3: {
                uint8_t st[24] = {};
                st[0] = mem.system[2][0];
                st[18] = mem.statusBits;
                st[19] = mem.voltage;
                return data(f, st, 24);
            }
            case 4: return data(f, mem.version, 16);
            case 18: return data(f, mem.softwarePassword, 8);
            case 19: return data(f, mem.lockPassword, 8);
            case 52: {
                uint8_t cg[8] = {mem.curGroup, 0, 0, 0, 0, 0, 0, 0};
                return data(f, cg, 8);
            }
            default: return nak(f);
            }
        default: return nak(f);
        }
    }
    if (f.frameType != kWrite)
        return nak(f);
    switch (f.dataType) {
    case kInput: {
        if (g >= EmuMemory::Groups || ch >= EmuMemory::Channels)
            return nak(f);
        uint8_t *rec = mem.input[g][ch];
        // A write of the full record size replaces the whole record. Any other write must be one
        // 8-byte block chosen by dataId.
        if (len == EmuMemory::InSize) {
            std::memcpy(rec, f.data.data(), size_t(len));
            return ack(f);
        }
        if (len != 8 || f.dataId > 16)
            return nak(f);
        // dataId 0..14 addresses the band at 8 × id, 15 the block at 120 and 16 the block at 128.
        const int off = f.dataId < 15 ? 8 * f.dataId : (f.dataId == 15 ? 120 : 128);
        std::memcpy(rec + off, f.data.data(), 8);
        return ack(f);
    }
    case kOutput: {
        if (g >= EmuMemory::Groups || ch >= EmuMemory::Channels)
            return nak(f);
        uint8_t *rec = mem.output[g][ch];
        if (len == EmuMemory::OutSize) {
            std::memcpy(rec, f.data.data(), size_t(len));
            return ack(f);
        }
        if (len != 8 || f.dataId > 36)
            return nak(f);
        // dataId 0..30 addresses the band at 8 × id, and 31..36 the parameter blocks from 248; for
        // example, dataId 33 writes bytes 264..271.
        const int off = f.dataId < 31 ? 8 * f.dataId : 248 + 8 * (f.dataId - 31);
        std::memcpy(rec + off, f.data.data(), 8);
        return ack(f);
    }
    case kSystem:
        switch (ch) {
        case 0:
            if (g >= EmuMemory::Names || len > 16)
                return nak(f);
            // Names up to 16 bytes are zero-padded; a 16-byte name has no terminator.
            std::memset(mem.groupName[g], 0, 16);
            std::memcpy(mem.groupName[g], f.data.data(), size_t(len));
            return ack(f);
        case 2:
        case 5:
        case 6:
        case 7:
        case 8:
            if (len != 8)
                return nak(f);
            std::memcpy(mem.system[ch], f.data.data(), 8);
            return ack(f);
        case 18:
        case 19:
            if (len != 8)
                return nak(f);
            std::memcpy(ch == 18 ? mem.softwarePassword : mem.lockPassword, f.data.data(), 8);
            return ack(f);
        // Requires 16 bytes of data, which are not stored; the answer asks for a restart into the
        // boot loader.
        case 54: {
            if (len != 16)
                return nak(f);
            Outcome o = ack(f);
            o.restart = RestartToBoot;
            return o;
        }
        case 55:
        case 56:
        case 57: // boot-loader commands reach the application
            return nak(f);
        // Acknowledged without any memory change, as are the unknown system channels below.
        case 58:
        case 59:
        case 60: return ack(f);
        case 96: {
            // The factory reset happens before the answer is built, and the application restart
            // follows it.
            restoreFactory();
            Outcome o = ack(f);
            o.restart = RestartToApp;
            return o;
        }
        default: return ack(f);
        }
    default: return nak(f);
    }
}
