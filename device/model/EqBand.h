#pragma once
#include <QtGlobal>

// One EQ band as the amplifier stores it: 8 bytes, little-endian.
#pragma pack(push, 1)
struct EqBand {
    quint16 freq; // Hz, 20..20000
    quint16 gain; // tenths of a dB offset by 600 (600 = 0 dB)
    quint16 q;    // index into eqQTable, 0..295
    quint8 res6;  // carried
    quint8 res7;  // carried
};
#pragma pack(pop)
static_assert(sizeof(EqBand) == 8, "EqBand is 8 bytes on the wire");
