#pragma once
#include "device/model/EqBand.h"
#include <cstring>

// Offsets into the 48-byte parameter block that follows the 31 bands ("p+n").
namespace OutParam {
enum : int {
    On = 0,       // byte: nonzero = sound on
    Polarity = 1, // byte: 0 normal, 1 inverted
    Volume = 2,   // u16: raw 0..600, 600 = 0 dB
    Delay = 4,    // u16: samples at 48 kHz, 0..960
    EqMode = 6,   // byte: 1 GEQ, 0 PEQ
    Carried7 = 7,
    HpFreq = 8,   // u16 Hz
    HpType = 10,  // byte: 0 Linkwitz-Riley, 1 Bessel, 2 Butterworth
    HpSlope = 11, // byte: slope code
    LpFreq = 12,  // u16 Hz
    LpType = 14,
    LpSlope = 15,
    Mix = 16,       // p+16..p+31 mix levels 0..100
    Word32 = 32,    // u16, carried (factory 20)
    Attack = 34,    // u16 limiter attack ms
    Release = 36,   // u16 limiter release ms; also phase 0..360 and password digits
    Threshold = 38, // byte limiter threshold 0..145
    EncMarker = 40, // byte, output 0 only: 0x20 = not encrypted
};
}

// An output channel record: identical in memory, on the wire and in files.
#pragma pack(push, 1)
struct OutputChannel {
    EqBand band[31];
    quint8 param[48];

    quint16 u16(int off) const
    {
        quint16 v;
        std::memcpy(&v, param + off, 2);
        return v;
    }
    void setU16(int off, quint16 v) { std::memcpy(param + off, &v, 2); }
    quint8 *bytes() { return reinterpret_cast<quint8 *>(this); }
    const quint8 *bytes() const { return reinterpret_cast<const quint8 *>(this); }
};
#pragma pack(pop)
static_assert(sizeof(OutputChannel) == 296, "OutputChannel is 296 bytes");
