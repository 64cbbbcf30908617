#pragma once
#include "device/model/MacModel.h"

#include <algorithm>

// The amplifier's limits as every edit and page applies them. initMacInfo
// writes them; before that the amplifier's own delay limit holds.
namespace Limits {

enum : int { ChannelSlots = 16, DefaultDelayMax = 960 };

// Largest output delay in samples.
inline int delayMax() { return gMac.DelayMax ? int(gMac.DelayMax) : int(DefaultDelayMax); }

// Channels the amplifier has, never more than the records hold.
inline int outputsInUse() { return std::min(int(gMac.OutMaxCh), int(ChannelSlots)); }
inline int inputsInUse() { return std::min(int(gMac.InMaxCh), int(ChannelSlots)); }

} // namespace Limits
