/*
 * Queues password writes: each function copies the items from gMac.workSet into gMac.devImage and
 * then queues write commands for them, all under gMac.macMutex. Copying comes first because
 * packFrame takes frame data from the device image, so the frames carry the working-set values.
 */
#include "device/link/ServiceCommands.h"
#include "device/link/CommandBuilders.h"
#include "device/link/FrameCodec.h"
#include "device/model/MacModel.h"
#include <cstring>
#include <mutex>

namespace {
constexpr int kPasswordItem = 35;   // parameter bytes 32..39: p+36 holds two characters
constexpr int kEncryptionItem = 36; // parameter bytes 40..47: p+40 is the marker
constexpr int kItemSize = 8;
constexpr int kBandBytes = 31 * 8;
} // namespace

void sendEncryptionWord()
{
    std::lock_guard<std::recursive_mutex> lock(gMac.macMutex);
    MacData &w = gMac.workSet;
    MacData &d = gMac.devImage;
    // Items from 31 on follow the 31 eight-byte band blocks, so item 35 starts at 248 + 4 * 8 =
    // 280 in each output record.
    const int wordOffset = kBandBytes + (kPasswordItem - 31) * kItemSize;
    for (int ch = 0; ch < 3; ++ch) {
        std::memcpy(d.output[ch].bytes() + wordOffset, w.output[ch].bytes() + wordOffset,
                    kItemSize);
        queueCommand(FRAME_WRITE, 0, OUTPUT_TYPE, ch, kPasswordItem, kItemSize);
    }
    // Item 36 gives 248 + 5 * 8 = 288.
    const int markerOffset = kBandBytes + (kEncryptionItem - 31) * kItemSize;
    std::memcpy(d.output[0].bytes() + markerOffset, w.output[0].bytes() + markerOffset, kItemSize);
    queueCommand(FRAME_WRITE, 0, OUTPUT_TYPE, 0, kEncryptionItem, kItemSize);
    // A marker of 0x20 clears dataEncrypted; any other value sets it.
    gMac.dataEncrypted = w.output[0].param[OutParam::EncMarker] == 0x20 ? 0 : 1;
}

void sendLockPassword()
{
    std::lock_guard<std::recursive_mutex> lock(gMac.macMutex);
    std::memcpy(gMac.devImage.lockPassword, gMac.workSet.lockPassword,
                sizeof gMac.workSet.lockPassword);
    queueCommand(FRAME_WRITE, 0, SYSTEM_TYPE, SYSTEM_SUPER_PASSWORD, 0, 8);
}
