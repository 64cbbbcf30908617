#pragma once
// Frames the emulated amplifier received, filtered.
#include "HidEmu.h"
#include "device/link/FrameCodec.h"
#include <vector>

namespace kit {

// The window's periodic status read.
inline bool isStatusPoll(const EmuFrame &f)
{
    return f.frameType == FRAME_READ && f.dataType == SYSTEM_TYPE && f.channelId == LED_DATA;
}

// Any status frame, read or written.
inline bool isLedFrame(const EmuFrame &f)
{
    return f.dataType == SYSTEM_TYPE && f.channelId == LED_DATA;
}

// Frames from index `from` on, those matching `skip` left out.
template <class Skip>
std::vector<EmuFrame> framesSince(size_t from, Skip skip)
{
    const std::vector<EmuFrame> all = hidemu::frames();
    std::vector<EmuFrame> out;
    for (size_t i = from; i < all.size(); ++i)
        if (!skip(all[i]))
            out.push_back(all[i]);
    return out;
}

} // namespace kit
