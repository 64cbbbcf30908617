/*
 * Returns the shared model to its startup state in three steps. Under gMac.macMutex it first wipes
 * what an earlier connection read and initMacData keeps: firmware version, passwords, group names
 * and the current group. It then calls initMacData and clearSendQueue, and finally clears every
 * link and transfer flag under the lock again before resetting the receiver.
 */
#include "device/link/LinkReset.h"

#include "device/link/FrameCodec.h"
#include "device/model/MacModel.h"

#include <cstring>
#include <mutex>

void resetMacModel()
{
    {
        // What an earlier connection read; initMacData leaves it alone.
        std::lock_guard<std::recursive_mutex> lock(gMac.macMutex);
        MacData &w = gMac.workSet;
        std::memset(w.mcuVersion, 0, sizeof w.mcuVersion);
        std::memset(w.softwarePassword, 0, sizeof w.softwarePassword);
        std::memset(w.lockPassword, 0, sizeof w.lockPassword);
        std::memset(w.groupNameRaw, 0, sizeof w.groupNameRaw);
        for (QString &n : w.groupName)
            n.clear();
        gMac.mcuVersionText.clear();
        gMac.softwarePasswordText.clear();
        gMac.superPasswordText.clear();
        gMac.curGroup = 0;
    }
    // These two calls run outside the first lock; clearSendQueue locks gMac.macMutex itself.
    initMacData();
    clearSendQueue();
    std::lock_guard<std::recursive_mutex> lock(gMac.macMutex);
    gMac.usbConnected = 0;
    gMac.autoConnectOff = 0;
    gMac.syncDone = 0;
    gMac.frameReceived = 0;
    gMac.frameQueued = 0;
    gMac.factoryResetPending = 0;
    gMac.iapMode = 0;
    gMac.transferring = 0;
    gMac.wholeReadActive = 0;
    // firmwareOk is the only flag here that resets to 1 rather than 0.
    gMac.firmwareOk = 1;
    gMac.deviceVariant = 0;
    gMac.dataEncrypted = 0;
    gMac.lastSource = 0;
    gMac.polledSource = 0;
    gMac.transferTotal = 0;
    gMac.iapPacketCount = 0;
    gMac.maxGroup = 0;
    gMac.firmwareImage.clear();
    gMac.wholeSavePath.clear();
    resetReceiver();
}
