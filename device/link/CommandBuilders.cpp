/*
 * Builds and queues the protocol frames that keep the amplifier in step with gMac. queueCommand
 * packs one frame from a FrameHead and wakes the worker. The compare pass walks each kept 8-byte
 * item of gMac.workSet against gMac.devImage, copies what differs into the image and can queue the
 * writes. Batch senders recall and save preset groups, build the connection sync list, and read or
 * write the whole device through gMac.wholeDeviceBuf, nesting freely under the recursive
 * gMac.macMutex.
 */
#include "device/link/CommandBuilders.h"
#include "device/link/FrameCodec.h"
#include "device/link/LinkWake.h"
#include "device/model/ChannelRecords.h"
#include "device/model/Limits.h"
#include "device/model/MacModel.h"
#include "device/model/RecordItems.h"
#include <QDebug>
#include <cstring>
#include <mutex>

namespace {

using Lock = std::lock_guard<std::recursive_mutex>;

constexpr int kSlots = 16;
constexpr int kWholeGroups = 7; // wholeDeviceBuf groups, UserID 0..6

// This is the highest group number the senders use: GroupMax bounded to 0..6, so each group fits
// one of the seven buffer groups; a GroupMax of 20 gives 6.
int groupCount() { return qBound(0, int(gMac.GroupMax), kWholeGroups - 1); }

// Copies one 8-byte item into the device image when it differs; with send
// queues its write. Returns true when the item differed.
bool syncItem(quint8 *dev, const quint8 *work, bool send, int dataType, int channel, int dataId)
{
    if (std::memcmp(dev, work, 8) == 0)
        return false;
    std::memcpy(dev, work, 8);
    if (send)
        queueCommand(FRAME_WRITE, 0, dataType, channel, dataId, 8);
    return true;
}

// Every 8-byte item the compare pass keeps in step, in sending order (system
// records 2,5,6,7,8, then inputs, then outputs): fn(dev, work, dataType,
// channel, dataId). Stops at the first call that returns true; true then.
template <class Dev, class Fn>
bool forEachSetItem(Dev &dev, const MacData &work, Fn fn)
{
    for (int record : kSetSystemRecords)
        if (fn(dev.systemRecord(record), work.systemRecord(record), SYSTEM_TYPE, record, 0))
            return true;

    using namespace RecordItems;
    // Bands past InMaxBand / OutMaxBand stay out; the items after the bands
    // always take part.
    const int inBands = qBound(0, int(gMac.InMaxBand), int(InputBands));
    for (int i = 0; i < Limits::inputsInUse(); ++i) {
        auto &d = dev.input[i];
        const InputChannel &w = work.input[i];
        // For example, with InMaxBand 5 the walk visits ids 0..4 and every id from InputBands up
        // to InputItems - 1, and skips ids 5 to InputBands - 1.
        for (int id = 0; id < InputItems; ++id)
            if ((id < inBands || id >= InputBands)
                && fn(itemBytes(d, id), itemBytes(w, id), INPUT_TYPE, i, id))
                return true;
    }

    const int outBands = qBound(0, int(gMac.OutMaxBand), int(OutputBands));
    for (int j = 0; j < Limits::outputsInUse(); ++j) {
        auto &d = dev.output[j];
        const OutputChannel &w = work.output[j];
        for (int id = 0; id < OutputItems; ++id)
            if ((id < outBands || id >= OutputBands)
                && fn(itemBytes(d, id), itemBytes(w, id), OUTPUT_TYPE, j, id))
                return true;
    }
    return false;
}

// Applies the whole-device buffer's system block and group 0 to the working set.
void applyWholeGroup0(int outputs)
{
    WholeDeviceBuffer &buf = gMac.wholeDeviceBuf;
    // The system block holds the first five set records, 8 bytes each at offset 8 * r, in
    // kSetSystemRecords order.
    for (int r = 0; r < 5; ++r)
        applyRecord(SYSTEM_TYPE, kSetSystemRecords[r], buf.system + 8 * r);
    for (int i = 0; i < kSlots; ++i)
        applyRecord(INPUT_TYPE, i, buf.group[0].input[i]);
    // Only the first `outputs` slots are applied; later output slots of the working set keep what
    // they held.
    for (int k = 0; k < outputs; ++k)
        applyRecord(OUTPUT_TYPE, k, buf.group[0].output[k].bytes());
}

int storedOutputCount(int group)
{
    return qBound(0, int(gMac.wholeDeviceBuf.group[group].outputCount), kSlots);
}

} // namespace

FrameHead commandHead(int frameType, int userId, int dataType, int channelId, int dataId,
                      int length)
{
    FrameHead d;
    d.frameType = frameType;
    d.devAddr = gMac.DevAddr;
    d.userId = userId;
    d.dataType = dataType;
    d.channelId = channelId;
    d.dataId = dataId;
    d.res10 = 0;
    d.res11 = 0;
    d.length = length;
    return d;
}

void queueCommand(int frameType, int userId, int dataType, int channelId, int dataId, int length)
{
    Lock lock(gMac.macMutex);
    gMac.frameDesc = commandHead(frameType, userId, dataType, channelId, dataId, length);
    // The flag is set under the lock before packing, so the worker's idle pass, which clears it
    // before comparing, notices a frame queued after that point.
    gMac.frameQueued = 1;
    packFrame(0);
    LinkWake::notify();
}

void sendChangedData(int send)
{
    Lock lock(gMac.macMutex);
    const bool s = send != 0;
    forEachSetItem(gMac.devImage, gMac.workSet,
                   [s](quint8 *dev, const quint8 *work, int dataType, int channel, int dataId) {
                       // The lambda returns false, so the walk never stops early and every
                       // differing item is copied. With send 0 no frame is queued and the image is
                       // only brought level with the working set.
                       syncItem(dev, work, s, dataType, channel, dataId);
                       return false;
                   });
}

bool workSetDiffers()
{
    Lock lock(gMac.macMutex);
    return forEachSetItem(static_cast<const MacData &>(gMac.devImage), gMac.workSet,
                          [](const quint8 *dev, const quint8 *work, int, int, int) {
                              // The walk stops at the first differing item, so the result is true
                              // as soon as one kept item differs.
                              return std::memcmp(dev, work, 8) != 0;
                          });
}

QByteArray packLedPoll()
{
    Lock lock(gMac.macMutex);
    gMac.frameDesc = commandHead(FRAME_READ, 0, SYSTEM_TYPE, LED_DATA, 0, 0);
    // The poll is packed with packFrame(1) and its bytes are returned, and the worker sends them
    // and waits for the answer itself.
    return packFrame(1);
}

void sendRestoreFactory()
{
    queueCommand(FRAME_WRITE, 0, SYSTEM_TYPE, RESTORE_FACTORY_DEVICE, 0, 0);
}

void sendMainSource()
{
    Lock lock(gMac.macMutex);
    // The image is updated before queueing, so the compare pass finds no difference for this
    // record.
    std::memcpy(gMac.devImage.mainSourceRec, gMac.workSet.mainSourceRec, 8);
    queueCommand(FRAME_WRITE, 0, SYSTEM_TYPE, MAIN_SOURCE_DATA, 0, 8);
}

void sendMainVolume()
{
    Lock lock(gMac.macMutex);
    std::memcpy(gMac.devImage.mainVolumeRec, gMac.workSet.mainVolumeRec, 8);
    queueCommand(FRAME_WRITE, 0, SYSTEM_TYPE, MAIN_VOLUME_DATA, 0, 8);
}

void clearUserGroup(int group)
{
    if (group < 0 || group > 20) {
        qDebug() << "clearUserGroup: group out of range" << group;
        return;
    }
    Lock lock(gMac.macMutex);
    for (MacData *set : {&gMac.workSet, &gMac.devImage}) {
        std::memset(set->groupNameRaw[group], 0, 16);
        set->groupName[group].clear();
    }
    queueCommand(FRAME_WRITE, group, SYSTEM_TYPE, USER_GROUP_NAME, 0, 16);
}

void sendCallEff(int group)
{
    if (!gMac.usbConnected.load())
        return;
    if (group < 0 || group > groupCount()) {
        qDebug() << "sendCallEff: group out of range" << group;
        return;
    }
    Lock lock(gMac.macMutex);
    // Clearing syncDone stops the idle compare pass during the recall; finishFrame sets it again
    // once the queue is empty.
    gMac.syncDone = 0;
    std::memcpy(gMac.devImage.mainVolumeRec, gMac.workSet.mainVolumeRec, 8);
    // Record 5 is copied into the image with its mute flag cleared before the first volume write,
    // and copied unchanged before the last, so the group's channel reads sit between these two
    // writes.
    gMac.devImage.mainVolumeRec[MainVol::MuteFlg] = 0;
    queueCommand(FRAME_WRITE, 0, SYSTEM_TYPE, MAIN_VOLUME_DATA, 0, 8);
    for (int i = 0; i < Limits::inputsInUse(); ++i)
        queueCommand(FRAME_READ, group, INPUT_TYPE, i, 0, 0);
    for (int j = 0; j < Limits::outputsInUse(); ++j)
        queueCommand(FRAME_READ, group, OUTPUT_TYPE, j, 0, 0);
    std::memcpy(gMac.devImage.mainVolumeRec, gMac.workSet.mainVolumeRec, 8);
    queueCommand(FRAME_WRITE, 0, SYSTEM_TYPE, MAIN_VOLUME_DATA, 0, 8);
}

void sendSaveEff(int group)
{
    if (!gMac.usbConnected.load())
        return;
    if (group < 0 || group > groupCount()) {
        qDebug() << "sendSaveEff: group out of range" << group;
        return;
    }
    Lock lock(gMac.macMutex);
    // The name bytes go into the image first; then the name, every input and every output of the
    // group are written as whole records.
    std::memcpy(gMac.devImage.groupNameRaw[group], gMac.workSet.groupNameRaw[group], 16);
    queueCommand(FRAME_WRITE, group, SYSTEM_TYPE, USER_GROUP_NAME, 0, 16);
    for (int i = 0; i < Limits::inputsInUse(); ++i)
        queueCommand(FRAME_WRITE, group, INPUT_TYPE, i, 0, InputChannel::WireSize);
    for (int j = 0; j < Limits::outputsInUse(); ++j)
        queueCommand(FRAME_WRITE, group, OUTPUT_TYPE, j, 0, int(sizeof(OutputChannel)));
}

void setWholeSavePath(const QString &path)
{
    Lock lock(gMac.macMutex);
    gMac.wholeSavePath = path;
}

void readWholeDevice()
{
    if (!gMac.usbConnected.load())
        return;
    Lock lock(gMac.macMutex);
    // The read is marked active before queueing. The batch asks for all names first, then all
    // inputs, then all outputs, each for groups 1..groupCount().
    gMac.wholeReadActive = 1;
    const int groups = groupCount();
    for (int g = 1; g <= groups; ++g)
        queueCommand(FRAME_READ, g, SYSTEM_TYPE, USER_GROUP_NAME, 0, 0);
    for (int g = 1; g <= groups; ++g)
        for (int i = 0; i < Limits::inputsInUse(); ++i)
            queueCommand(FRAME_READ, g, INPUT_TYPE, i, WHOLE_RECORD, 0);
    for (int g = 1; g <= groups; ++g)
        for (int j = 0; j < Limits::outputsInUse(); ++j)
            queueCommand(FRAME_READ, g, OUTPUT_TYPE, j, WHOLE_RECORD, 0);
}

void writeWholeDevice()
{
    Lock lock(gMac.macMutex);
    WholeDeviceBuffer &buf = gMac.wholeDeviceBuf;
    // All 16 output slots of group 0 are applied, and sendChangedData(0) copies the result into
    // the image without frames; this happens even with no amplifier connected.
    applyWholeGroup0(kSlots);
    sendChangedData(0);
    if (!gMac.usbConnected.load())
        return;
    qDebug() << "maxGroup:" << gMac.maxGroup;
    // The buffer holds seven groups whatever the file claimed.
    const int groups = qBound(0, int(gMac.maxGroup), kWholeGroups);

    // Group 0 gets no name write. For example, maxGroup 4 writes names 1..3 and the channels of
    // groups 0..3.
    for (int k = 1; k < groups; ++k) {
        std::memcpy(gMac.devImage.groupNameRaw[k], buf.group[k].name, 16);
        queueCommand(FRAME_WRITE, k, SYSTEM_TYPE, USER_GROUP_NAME, 0, 16);
    }
    for (int j = 0; j < groups; ++j) {
        for (int i = 0; i < Limits::inputsInUse(); ++i) {
            // Each group's records pass through the working set's channel slots before their write
            // is queued, so group 0 is applied again afterwards.
            unpackChannelRecord(INPUT_TYPE, i, buf.group[j].input[i]);
            queueCommand(FRAME_WRITE, j, INPUT_TYPE, i, 0, InputChannel::WireSize);
        }
    }
    for (int j = 0; j < groups; ++j) {
        const int outputs = qMin(Limits::outputsInUse(), storedOutputCount(j));
        for (int k = 0; k < outputs; ++k) {
            unpackChannelRecord(OUTPUT_TYPE, k, buf.group[j].output[k].bytes());
            queueCommand(FRAME_WRITE, j, OUTPUT_TYPE, k, 0, int(sizeof(OutputChannel)));
        }
    }
    applyWholeGroup0(storedOutputCount(0));
    sendChangedData(0);
    for (int record : kSetSystemRecords)
        queueCommand(FRAME_WRITE, 0, SYSTEM_TYPE, record, 0, 8);
}

void syncInitList()
{
    Lock lock(gMac.macMutex);
    // Starts a connection sync by clearing syncDone, setting firmwareOk and discarding queued
    // frames; finishFrame marks the sync done once the queue empties.
    gMac.syncDone = 0;
    gMac.firmwareOk = 1;
    clearSendQueue();
    static const int records[] = {SOFTWARE_VERSION,    SOFTWARE_PASSWORD,   SYSTEM_SUPER_PASSWORD,
                                  MAIN_SOURCE_DATA,    CUR_PROGRAM_INFO,    MAIN_VOLUME_DATA,
                                  SPEAKER_TYPE_DATA_1, SPEAKER_TYPE_DATA_2, AUX_DATA};
    for (int record : records)
        queueCommand(FRAME_READ, 0, SYSTEM_TYPE, record, 0, 8);
    for (int i = 0; i < Limits::inputsInUse(); ++i)
        queueCommand(FRAME_READ, 0, INPUT_TYPE, i, WHOLE_RECORD, 0);
    // Group names are read between the inputs and the outputs, only for groups 1..groupCount().
    for (int g = 1; g <= groupCount(); ++g)
        queueCommand(FRAME_READ, g, SYSTEM_TYPE, USER_GROUP_NAME, 0, 0);
    for (int j = 0; j < Limits::outputsInUse(); ++j)
        queueCommand(FRAME_READ, 0, OUTPUT_TYPE, j, WHOLE_RECORD, 0);
    qDebug() << "同步初始化列表命令 OutMaxCh:" << gMac.OutMaxCh
             << ",Total Cmd:" << gMac.sendQueue.size();
}

void applySingleFile()
{
    Lock lock(gMac.macMutex);
    const GroupImage &g = gMac.singleFile.group;
    for (int c = 0; c < 16; ++c)
        applyRecord(INPUT_TYPE, c, g.input[c]);
    for (int c = 0; c < 16; ++c)
        applyRecord(OUTPUT_TYPE, c, g.output[c].bytes());
    sendChangedData(0);
    // Once the image is level, group 0 is saved to the amplifier; sendSaveEff returns at once when
    // no amplifier is connected.
    sendSaveEff(0);
}

void applyWholeFile()
{
    Lock lock(gMac.macMutex);
    writeWholeDevice();
}
