#pragma once
#include "device/model/InputChannel.h"
#include "device/model/OutputChannel.h"

#include <cstddef>

// The 8-byte items of a channel record, as write frames and the compare pass
// address them by DataID. Inputs: bands 0..14, block A (15), block B (16).
// Outputs: bands 0..30, then the parameter block as items 31..36. Any other
// id names no item.
namespace RecordItems {

enum : int {
    ItemSize = 8,
    InputBands = 15,
    InputItems = 17,
    OutputBands = 31,
    OutputItems = 37,
};

// Offset of the item within its record; -1 when id names no item.
inline int inputItemOffset(int id)
{
    if (id >= 0 && id < InputBands)
        return id * ItemSize;
    if (id == InputBands)
        return int(offsetof(InputChannel, blockA));
    if (id == InputBands + 1)
        return int(offsetof(InputChannel, blockB));
    return -1;
}

// The parameter block follows the bands directly, so every output item sits
// at id * 8.
inline int outputItemOffset(int id) { return id >= 0 && id < OutputItems ? id * ItemSize : -1; }

inline quint8 *itemBytes(InputChannel &c, int id)
{
    const int at = inputItemOffset(id);
    return at < 0 ? nullptr : c.bytes() + at;
}

inline const quint8 *itemBytes(const InputChannel &c, int id)
{
    const int at = inputItemOffset(id);
    return at < 0 ? nullptr : c.bytes() + at;
}

inline quint8 *itemBytes(OutputChannel &c, int id)
{
    const int at = outputItemOffset(id);
    return at < 0 ? nullptr : c.bytes() + at;
}

inline const quint8 *itemBytes(const OutputChannel &c, int id)
{
    const int at = outputItemOffset(id);
    return at < 0 ? nullptr : c.bytes() + at;
}

} // namespace RecordItems
