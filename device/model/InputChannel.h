#pragma once
#include "device/model/EqBand.h"
#include <cstddef>
#include <cstring>

// An input channel slot in a MacData set: 288 bytes. On the wire only 136 of
// them travel: bands 0..14, then block A (slot 248..255), then block B (slot
// 280..287). Files and buffers hold slots in that wire order instead.
#pragma pack(push, 1)
struct InputChannel {
    EqBand band[31];  // 0..247, bands 0..14 used
    quint8 blockA[8]; // 248..255; blockA[2] is the EQ mode
    quint16 hpFreq;   // 256: shown by the input graph only, never sent
    quint8 unused258[2];
    quint16 lpFreq; // 260
    quint8 unused262[18];
    quint8 blockB[8]; // 280..287

    enum : int { WireSize = 136, SlotSize = 288, EqModeByte = 2 };
    quint8 *bytes() { return reinterpret_cast<quint8 *>(this); }
    const quint8 *bytes() const { return reinterpret_cast<const quint8 *>(this); }
};
#pragma pack(pop)
static_assert(sizeof(InputChannel) == 288, "InputChannel slot is 288 bytes");
static_assert(offsetof(InputChannel, blockA) == 248, "block A at 248");
static_assert(offsetof(InputChannel, hpFreq) == 256, "high-pass word at 256");
static_assert(offsetof(InputChannel, lpFreq) == 260, "low-pass word at 260");
static_assert(offsetof(InputChannel, blockB) == 280, "block B at 280");
