#pragma once
// Small helpers shared by the end-to-end tests of this folder.
#include "HidEmu.h"
#include "device/link/FrameCodec.h"
#include <vector>

inline bool isStatusPoll(const EmuFrame &f)
{
    return f.frameType == FRAME_READ && f.dataType == SYSTEM_TYPE && f.channelId == 3;
}

// Frames the amplifier received from index `from` on, status polls left out.
inline std::vector<EmuFrame> framesSince(size_t from)
{
    const std::vector<EmuFrame> all = hidemu::frames();
    std::vector<EmuFrame> out;
    for (size_t i = from; i < all.size(); ++i)
        if (!isStatusPoll(all[i]))
            out.push_back(all[i]);
    return out;
}
