/*
 * Each accessor takes gMac.macMutex for one read or write of the shared model, so a view gets
 * voltage and status bits from the same poll.
 */
#include "device/link/LinkStatus.h"

#include "device/model/MacModel.h"

#include <mutex>

namespace LinkStatus {

namespace {
using Lock = std::lock_guard<std::recursive_mutex>;
}

Reading readStatus()
{
    Lock lock(gMac.macMutex);
    Reading r;
    r.voltage = gMac.voltage;
    r.statusBits = gMac.statusBits;
    return r;
}

QString firmwareVersionText()
{
    Lock lock(gMac.macMutex);
    return gMac.mcuVersionText;
}

void countTransferFromQueue()
{
    Lock lock(gMac.macMutex);
    // Frames queued after this call are not counted.
    gMac.transferTotal = gMac.sendQueue.size();
}

void setCurrentGroup(int group)
{
    Lock lock(gMac.macMutex);
    gMac.curGroup = group;
}

} // namespace LinkStatus
