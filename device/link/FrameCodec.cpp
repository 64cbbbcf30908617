/*
 * Encodes command frames, reassembles answers byte by byte, stores answers in the model, and keeps
 * the numbered send queue that the worker drains. A frame is the four start bytes, then a ten-byte
 * head (type, address, user, data type, channel, data id, two reserved bytes, 16-bit little-endian
 * length), then the data, an XOR of head and data, and a tail byte. packFrame builds the data from
 * gMac.devImage for gMac.frameDesc. parseRxByte fills rxHead and rxData, then dispatchFrame stores
 * the answer under gMac.macMutex. Queue entries carry sequence numbers, so a link change can drop
 * older frames and the worker removes only the frame it sent.
 */
#include "device/link/FrameCodec.h"
#include "device/link/FirmwarePackets.h"
#include "device/link/LinkWake.h"
#include "device/model/ChannelRecords.h"
#include "device/model/MacModel.h"
#include "device/model/RecordItems.h"
#include "device/model/TimeStamp.h"
#include <QDebug>
#include <atomic>
#include <cstring>
#include <mutex>

namespace {

using Lock = std::lock_guard<std::recursive_mutex>;

const quint8 kStart[4] = {0x13, 0x13, 0x13, 0xEE};

// Slot ranges of the model: replies outside them must never be stored.
constexpr int kChannelSlots = 16;
constexpr int kWholeGroups = 7; // wholeDeviceBuf groups, UserID 0..6
constexpr int kNameSlots = 21;  // groupNameRaw entries, UserID 0..20

void appendRecordBytes(QByteArray &f, const quint8 *p, int n)
{
    f.append(reinterpret_cast<const char *>(p), n);
}

void appendZeros(QByteArray &f, int n)
{
    // Capped at MaxData, so even an oversized requested length builds a frame within the data
    // limit.
    if (n > 0)
        f.append(qMin(n, int(FrameLayout::MaxData)), '\0');
}

// Data of a write frame to a system record; logs as the amplifier protocol
// notes for records no command writes.
void appendSystemWrite(QByteArray &f, const FrameHead &d, const MacData &dev)
{
    switch (d.channelId) {
    case USER_GROUP_NAME:
        if (d.userId >= 0 && d.userId < kNameSlots)
            appendRecordBytes(f, dev.groupNameRaw[d.userId], 16);
        else
            appendZeros(f, 16);
        break;
    case EFF_GROUP_NAME: qDebug() << "请增加代码！EFF_GROUP_NAME"; break;
    case MAIN_SOURCE_DATA:
    case MAIN_VOLUME_DATA:
    case SPEAKER_TYPE_DATA_1:
    case SPEAKER_TYPE_DATA_2:
    // These five records are sent whole, as 8 bytes from the device image.
    case AUX_DATA: appendRecordBytes(f, dev.systemRecord(d.channelId), 8); break;
    case LED_DATA: qDebug() << "请增加代码！LED_DATA"; break;
    case SOFTWARE_VERSION: qDebug() << "请增加代码！SOFTWARE_VERSION"; break;
    case LOGO_INFO: qDebug() << "请增加代码！LOGO_INFO"; break;
    case SYSTEM_MCU_INFO: qDebug() << "请增加代码！SYSTEM_MCU_INFO"; break;
    case SOFTWARE_PASSWORD: appendRecordBytes(f, dev.softwarePassword, 8); break;
    case SYSTEM_SUPER_PASSWORD: appendRecordBytes(f, dev.lockPassword, 8); break;
    case BACKLIGHT_INFO: qDebug() << "请增加代码！BACKLIGHT_INFO"; break;
    case DEVICE_ID_INFO: qDebug() << "请增加代码！DEVICE_ID_INFO"; break;
    case TEMPERATURE_INFO: qDebug() << "请增加代码！TEMPERATURE_INFO"; break;
    case SYSTEM_DATA_ALL: qDebug() << "请增加代码！SYSTEM_DATA_ALL"; break;
    case READ_PROGRAM_GROUP: qDebug() << "请增加代码！READ_PROGRAM_GROUP"; break;
    case CUR_PROGRAM_INFO: qDebug() << "请增加代码！CUR_PROGRAM_INFO"; break;
    case STARTUP_DATA_INFO: qDebug() << "请增加代码！STARTUP_DATA_INFO"; break;
    // The enter request carries only zero bytes, as many as the head's length.
    case IAP_ENTER: appendZeros(f, d.length); break;
    case IAP_ERASE:
        f.append(char(0x08)).append(char(0x00)).append(char(0x50)).append(char(0x00));
        qDebug() << "-----升级开始(擦除FLASH)";
        break;
    case IAP_PROGRAM:
    case DSP_IAP_PROGRAM:
        // Clamped to 0..PacketSize bytes taken from iapPacket.
        appendRecordBytes(f, dev.iapPacket, qBound(0, d.length, int(Iap::PacketSize)));
        break;
    case IAP_END:
    case DSP_IAP_END: appendRecordBytes(f, dev.iapPacket, 1); break;
    case DSP_IAP_ENTER: break;
    case DSP_VERSION: qDebug() << "请增加代码！DSP_VERSION"; break;
    case RESTORE_FACTORY_DEVICE: qDebug() << "//恢复出厂设置成功！"; break;
    case PHONE: qDebug() << "请增加代码！PHONE"; break;
    case UNLOCK_DEVICE: qDebug() << "请增加代码！UNLOCK_DEVICE"; break;
    default: break;
    }
}

void appendData(QByteArray &f, const FrameHead &d, const MacData &dev)
{
    // A read carries as many zero bytes as its length (capped at MaxData). A type other than read
    // or write carries no data.
    if (d.frameType == FRAME_READ) {
        appendZeros(f, d.length);
        return;
    }
    if (d.frameType != FRAME_WRITE)
        return;
    const int ch = d.channelId;
    const int id = d.dataId;
    if (d.dataType == INPUT_TYPE) {
        if (ch < 0 || ch >= kChannelSlots)
            return;
        const InputChannel &in = dev.input[ch];
        // A whole input record goes out in its wire layout, converted from the slot. Any other
        // length sends the one ItemSize item chosen by dataId, or nothing for an unknown item.
        if (d.length == InputChannel::WireSize) {
            quint8 wire[InputChannel::WireSize];
            inputSlotToWire(in, wire);
            appendRecordBytes(f, wire, sizeof wire);
        } else if (const quint8 *item = RecordItems::itemBytes(in, id)) {
            appendRecordBytes(f, item, RecordItems::ItemSize);
        }
    } else if (d.dataType == OUTPUT_TYPE) {
        if (ch < 0 || ch >= kChannelSlots)
            return;
        const OutputChannel &out = dev.output[ch];
        // Output records are sent as their in-memory bytes, with no conversion.
        if (d.length == int(sizeof(OutputChannel)))
            appendRecordBytes(f, out.bytes(), sizeof(OutputChannel));
        else if (const quint8 *item = RecordItems::itemBytes(out, id))
            appendRecordBytes(f, item, RecordItems::ItemSize);
    } else if (d.dataType == SYSTEM_TYPE) {
        appendSystemWrite(f, d, dev);
    }
}

// Raw bytes 8 and 9 hold the length, low byte first; for example 0x10, 0x01 gives 272.
int rxLength() { return gMac.rxRaw[8] | (gMac.rxRaw[9] << 8); }

// Counts every frame that passed the tail and XOR checks. answersReceived reads it without taking
// gMac.macMutex.
std::atomic<quint64> gAnswers{0};

void searchAgain()
{
    gMac.rxInFrame = 0;
    gMac.rxSyncCount = 0;
    gMac.rxIndex = 0;
}

// Smallest data length of each system record answer that is stored.
int systemAnswerMinLength(int record)
{
    switch (record) {
    case MAIN_SOURCE_DATA:
    case MAIN_VOLUME_DATA:
    case SPEAKER_TYPE_DATA_1:
    case SPEAKER_TYPE_DATA_2:
    case AUX_DATA:
    case SOFTWARE_PASSWORD:
    case SYSTEM_SUPER_PASSWORD: return 8;
    case LED_DATA: return 20; // byte 19 is the voltage
    case CUR_PROGRAM_INFO: return 1;
    default: return 0; // texts (names, version) are zero-filled past their length
    }
}

// Set when the last answer of a whole-device read arrived; whoever owns the
// link writes the file, so a slow disk never delays an answer.
thread_local bool tWholeReadDone = false;
thread_local QString tWholeReadPath;

void dispatchSystemData(const FrameHead &h)
{
    // Checked first, so storeGroupName never gets a slot outside 0..20.
    if (h.channelId == USER_GROUP_NAME && (h.userId < 0 || h.userId >= kNameSlots)) {
        qDebug() << "用户数据组名称 用户组出错:" << h.userId;
        return;
    }
    // Example: a 4-byte MAIN_VOLUME_DATA answer is refused because it needs 8. A name answer of
    // any length is stored, since rxData is zero past the length.
    const int need = systemAnswerMinLength(h.channelId);
    if (h.length < need) {
        qDebug() << "系统数据长度不足:" << h.channelId << ",len:" << h.length;
        return;
    }
    if (h.channelId == USER_GROUP_NAME) {
        storeGroupName(h.userId, gMac.rxData, h.length);
        return;
    }
    applyRecord(SYSTEM_TYPE, h.channelId, gMac.rxData);
    // What the amplifier holds; edits made meanwhile still differ and get sent.
    unpackChannelRecord(SYSTEM_TYPE, h.channelId, gMac.rxData);
}

void dispatchInputData(const FrameHead &h)
{
    // An answer that is not exactly one whole wire record is dropped.
    if (h.length != InputChannel::WireSize) {
        qDebug() << "读取输入数据长度出错！INPUT_TYPE_T136Q15M2:" << h.length;
        return;
    }
    if (h.channelId < 0 || h.channelId >= kChannelSlots) {
        qDebug() << "读取输入通道号出错！:" << h.channelId;
        return;
    }
    // A whole record for users 1..6 belongs to a whole-device read and goes only into its buffer.
    // User 0, or any other data id, updates the live model.
    if (h.userId != 0 && h.dataId == WHOLE_RECORD) {
        if (h.userId < 0 || h.userId >= kWholeGroups) {
            qDebug() << "读取输入用户组出错！:" << h.userId;
            return;
        }
        std::memcpy(gMac.wholeDeviceBuf.group[h.userId].input[h.channelId], gMac.rxData,
                    InputChannel::WireSize);
        return;
    }
    applyRecord(INPUT_TYPE, h.channelId, gMac.rxData);
    // What the amplifier holds; edits made meanwhile still differ and get sent.
    unpackChannelRecord(INPUT_TYPE, h.channelId, gMac.rxData);
}

void dispatchOutputData(const FrameHead &h)
{
    if (h.length != int(sizeof(OutputChannel))) {
        qDebug() << "读取输出数据长度出错！:" << h.length;
        return;
    }
    if (h.channelId < 0 || h.channelId >= kChannelSlots) {
        qDebug() << "读取输出通道号出错！:" << h.channelId;
        return;
    }
    if (h.userId != 0 && h.dataId == WHOLE_RECORD) {
        if (h.userId < 0 || h.userId >= kWholeGroups) {
            qDebug() << "读取输出用户组出错！:" << h.userId;
            return;
        }
        std::memcpy(gMac.wholeDeviceBuf.group[h.userId].output[h.channelId].bytes(), gMac.rxData,
                    sizeof(OutputChannel));
        // The last output channel of the last group ends the whole-device read. Clearing
        // wholeReadActive keeps a repeated answer from finishing it twice.
        if (h.userId == gMac.GroupMax && h.channelId == gMac.OutMaxCh - 1
            && gMac.wholeReadActive.load()) {
            gMac.wholeReadActive = 0;
            qDebug() << "读取整机文件同步完成！";
            tWholeReadDone = true;
            // The path is copied now, so a later setWholeSavePath does not change where this read
            // is written.
            tWholeReadPath = gMac.wholeSavePath;
        }
        return;
    }
    applyRecord(OUTPUT_TYPE, h.channelId, gMac.rxData);
    // What the amplifier holds; edits made meanwhile still differ and get sent.
    unpackChannelRecord(OUTPUT_TYPE, h.channelId, gMac.rxData);
}

void dispatchAck(const FrameHead &h)
{
    // Only system acknowledgements change state; all others are ignored.
    if (h.dataType != SYSTEM_TYPE)
        return;
    switch (h.channelId) {
    case IAP_ENTER: qDebug() << "请求申请进入IAP程序回复正确!"; break;
    case IAP_ERASE: qDebug() << "请求擦除FLASH回复正确!，开始编程..."; break;
    case IAP_PROGRAM: qDebug() << "编程包回复"; break;
    case IAP_END:
        qDebug() << "升级结束包回复OK!，编程完成！";
        gMac.iapMode = 0;
        break;
    case DSP_IAP_ENTER:
        qDebug() << "DSP请求程序升级回复正确!，开始编程......";
        // Runs with gMac.macMutex held; the recursive mutex lets syncProgramPackage lock it again.
        syncProgramPackage(DSP_IAP_PROGRAM);
        break;
    case DSP_IAP_PROGRAM: qDebug() << "DSP编程包回复"; break;
    case DSP_IAP_END:
        qDebug() << "DSP升级结束包回复OK!，编程完成！";
        gMac.iapMode = 0;
        break;
    case RESTORE_FACTORY_DEVICE:
        // The amplifier now holds its factory sound; the working set is stale
        // until the next sync has read it.
        gMac.factoryResetPending = 1;
        break;
    default: break;
    }
}

// Offset within its output record of the first data byte a frame carries.
int outputDataOffset(int dataId, int length)
{
    // A frame covering a whole record starts at 0; an item frame starts at that item's offset
    // within the record.
    if (length >= int(sizeof(OutputChannel)))
        return 0;
    const int at = RecordItems::outputItemOffset(dataId);
    return at < 0 ? 0 : at; // unknown item: assume it starts at 0
}

void dispatchLocked();

} // namespace

QByteArray encodeFrame(const FrameHead &head, const QByteArray &data)
{
    QByteArray f;
    f.reserve(FrameLayout::Overhead + data.size());
    f.append(reinterpret_cast<const char *>(kStart), 4);
    f.append(char(head.frameType & 0xFF));
    f.append(char(head.devAddr & 0xFF));
    f.append(char(head.userId & 0xFF));
    f.append(char(head.dataType & 0xFF));
    f.append(char(head.channelId & 0xFF));
    f.append(char(head.dataId & 0xFF));
    f.append(char(head.res10 & 0xFF));
    // Byte 11 is always sent as zero, whatever res11 holds.
    f.append(char(0));
    f.append(char(head.length & 0xFF));
    f.append(char((head.length >> 8) & 0xFF));
    f.append(data);
    // The XOR covers head and data but not the start bytes, matching the check in parseRxByte.
    quint8 x = 0;
    for (int i = 4; i < f.size(); ++i)
        x ^= quint8(f[i]);
    f.append(char(x));
    f.append(char(FrameLayout::Tail));
    return f;
}

QByteArray packFrame(int mode)
{
    Lock lock(gMac.macMutex);
    const FrameHead &d = gMac.frameDesc;
    QByteArray data;
    appendData(data, d, gMac.devImage);
    const QByteArray f = encodeFrame(d, data);
    // Mode 1 returns the frame to the caller, as the status poll needs. Any other mode queues it
    // and returns an empty array.
    if (mode == 1)
        return f;
    enqueueFrame(f);
    return QByteArray();
}

void parseRxByte(quint8 byte)
{
    MacModel &m = gMac;
    // Outside a frame the start is found by counting: three kStart[0] bytes followed by kStart[3]
    // enter the frame. Any other byte, or a fourth kStart[0], restarts the count.
    if (!m.rxInFrame) {
        if (byte == kStart[0])
            m.rxSyncCount = (m.rxSyncCount >= 3) ? 0 : m.rxSyncCount + 1;
        else if (byte == kStart[3] && m.rxSyncCount == 3) {
            m.rxInFrame = 1;
            m.rxSyncCount = 0;
        } else
            m.rxSyncCount = 0;
        m.rxIndex = 0;
        return;
    }

    m.rxSyncCount = 0;
    if (m.rxIndex >= sizeof m.rxRaw) { // cannot happen with the length check
        searchAgain();
        return;
    }
    m.rxRaw[m.rxIndex++] = byte;
    // The length is known only once the ten head bytes are in.
    if (m.rxIndex < 10)
        return;
    const int len = rxLength();
    // Checked once, at the tenth byte. A longer length makes the parser look for the next start.
    if (m.rxIndex == 10 && len > FrameLayout::MaxData) {
        // Dropped without a log line; the sender just sees no answer.
        searchAgain();
        return;
    }
    // Example: len 8 completes the frame at the 20th byte, with the XOR at rxRaw[18] and the tail
    // at rxRaw[19].
    if (m.rxIndex != len + 12)
        return;

    m.rxXor = m.rxRaw[len + 10];
    m.rxTail = m.rxRaw[len + 11];
    // The parser leaves the frame before the checks, so a bad tail or XOR drops only this frame
    // and the search for the next start begins.
    m.rxInFrame = 0;
    m.rxIndex = 0;
    if (m.rxTail != FrameLayout::Tail) {
        qDebug() << "判断包尾出错:" << m.rxTail;
        return;
    }
    quint8 x = 0;
    for (int i = 0; i < len + 10; ++i)
        x ^= m.rxRaw[i];
    if (x != m.rxXor) {
        qDebug() << "判断校验出错 G:" << m.rxXor << ",C:" << x;
        return;
    }
    {
        Lock lock(m.macMutex);
        FrameHead &h = m.rxHead;
        h.frameType = m.rxRaw[0];
        h.devAddr = m.rxRaw[1];
        h.userId = m.rxRaw[2];
        h.dataType = m.rxRaw[3];
        h.channelId = m.rxRaw[4];
        h.dataId = m.rxRaw[5];
        h.res10 = m.rxRaw[6];
        h.res11 = m.rxRaw[7];
        h.length = len;
        // Bytes past the length are zero, never left over from an earlier frame.
        std::memset(m.rxData, 0, sizeof m.rxData);
        std::memcpy(m.rxData, m.rxRaw + 10, size_t(len));
    }
    // Dispatched outside the block, since dispatchFrame takes the lock itself.
    dispatchFrame();
    // frameReceived and the answer count change only after the answer is stored; the notify then
    // wakes the worker to see them.
    m.frameReceived = 1;
    gAnswers.fetch_add(1, std::memory_order_relaxed);
    LinkWake::notify();
}

void resetReceiver()
{
    searchAgain();
    gMac.rxBusy = 0;
}

quint64 answersReceived() { return gAnswers.load(std::memory_order_relaxed); }

bool takeFinishedWholeRead(QString *path)
{
    // Taking the result clears the flag, so each finished read is reported once.
    if (!tWholeReadDone)
        return false;
    tWholeReadDone = false;
    if (path)
        *path = tWholeReadPath;
    tWholeReadPath.clear();
    return true;
}

void dispatchFrame()
{
    Lock lock(gMac.macMutex);
    dispatchLocked();
}

namespace {
void dispatchLocked()
{
    const FrameHead h = gMac.rxHead;
    // LED_DATA answers come from the status poll and are not logged.
    if (h.channelId != LED_DATA) {
        if (h.frameType != FRAME_ACK && h.frameType != FRAME_NAK && h.frameType != FRAME_DATA)
            qDebug() << "# 未知数据类型" << h.frameType;
        qDebug() << "#DT:" << h.dataType << ",ch:" << h.channelId << ",id:" << h.dataId
                 << ",len:" << h.length;
    }
    // Lengths outside 0..MaxData are never dispatched.
    if (h.length < 0 || h.length > FrameLayout::MaxData)
        return;
    switch (h.frameType) {
    case FRAME_DATA:
        if (h.dataType == SYSTEM_TYPE)
            dispatchSystemData(h);
        else if (h.dataType == INPUT_TYPE)
            dispatchInputData(h);
        else if (h.dataType == OUTPUT_TYPE)
            dispatchOutputData(h);
        break;
    case FRAME_NAK: qDebug() << "错误回应！"; break;
    case FRAME_ACK: dispatchAck(h); break;
    default: break;
    }
}
} // namespace

FrameHead lastRxHead()
{
    Lock lock(gMac.macMutex);
    return gMac.rxHead;
}

quint64 enqueueFrame(const QByteArray &frame)
{
    Lock lock(gMac.macMutex);
    gMac.sendQueue.append(frame);
    // The sequence number of the appended frame: with head sequence 10 and three entries it
    // returns 12.
    return gMac.sendQueueHeadSeq + quint64(gMac.sendQueue.size() - 1);
}

void clearSendQueue()
{
    Lock lock(gMac.macMutex);
    // Cleared sequence numbers are not reused: head 10 with 3 entries becomes 13, and the next
    // enqueued frame gets 13.
    gMac.sendQueueHeadSeq += quint64(gMac.sendQueue.size());
    gMac.sendQueue.clear();
}

bool peekSendHead(QByteArray *frame, quint64 *seq)
{
    Lock lock(gMac.macMutex);
    if (gMac.sendQueue.isEmpty())
        return false;
    if (frame)
        *frame = gMac.sendQueue.first();
    if (seq)
        *seq = gMac.sendQueueHeadSeq;
    return true;
}

void markLinkChanged()
{
    {
        Lock lock(gMac.macMutex);
        // Every frame queued before this call has a sequence number below linkFirstSeq, so
        // dropFramesOfEarlierLinks drops it. The link id is bumped under the same lock.
        gMac.linkFirstSeq = gMac.sendQueueHeadSeq + quint64(gMac.sendQueue.size());
        gMac.linkId.fetch_add(1);
    }
    LinkWake::notify();
}

int dropFramesOfEarlierLinks()
{
    Lock lock(gMac.macMutex);
    int n = 0;
    // Stops at the first frame of the current link, since the queue is in sequence order.
    while (!gMac.sendQueue.isEmpty() && gMac.sendQueueHeadSeq < gMac.linkFirstSeq) {
        gMac.sendQueue.removeFirst();
        ++gMac.sendQueueHeadSeq;
        ++n;
    }
    if (n > 0)
        qDebug() << "丢弃旧连接的帧:" << n;
    return n;
}

bool removeSendHead(quint64 seq)
{
    Lock lock(gMac.macMutex);
    // Removes the head only if it is still the frame that was sent. After a clear or a drop the
    // head sequence differs and nothing is removed.
    if (gMac.sendQueue.isEmpty() || gMac.sendQueueHeadSeq != seq)
        return false;
    gMac.sendQueue.removeFirst();
    ++gMac.sendQueueHeadSeq;
    return true;
}

int sendQueueLength()
{
    Lock lock(gMac.macMutex);
    return gMac.sendQueue.size();
}

QList<QByteArray> splitIntoReports(const QByteArray &frame)
{
    QList<QByteArray> reports;
    // Each report is ReportSize bytes, the last padded with zeros. For example, a frame of
    // ReportSize + 1 bytes gives two reports, the second holding one byte; an empty frame gives
    // none.
    for (int pos = 0; pos < frame.size(); pos += FrameLayout::ReportSize) {
        QByteArray r = frame.mid(pos, FrameLayout::ReportSize);
        r.append(FrameLayout::ReportSize - r.size(), '\0');
        reports.append(r);
    }
    return reports;
}

bool headHasSecret(int dataType, int channelId, int dataId, int length)
{
    // A frame with no data carries no secret.
    if (length <= 0)
        return false;
    if (dataType == SYSTEM_TYPE)
        return channelId == SOFTWARE_PASSWORD || channelId == SYSTEM_SUPER_PASSWORD;
    // Only output channels 0..2 are checked for password digits.
    if (dataType != OUTPUT_TYPE || channelId < 0 || channelId > 2)
        return false;
    // The password digits sit in parameter bytes 36..37 = record bytes 284..285.
    const int first = outputDataOffset(dataId, length);
    const int secretFirst = int(offsetof(OutputChannel, param)) + OutParam::Release;
    // Tests whether the frame's bytes [first, first+length) overlap the two secret bytes. A whole
    // record (first 0) always overlaps.
    return first <= secretFirst + 1 && first + length > secretFirst;
}

bool frameHasSecret(const QByteArray &frame)
{
    if (frame.size() < FrameLayout::HeadSize || std::memcmp(frame.constData(), kStart, 4) != 0)
        return false;
    const auto b = [&](int i) { return int(quint8(frame[i])); };
    // Bytes 7, 8, 9 and 12..13 of an encoded frame are the data type, channel, data id and length.
    return headHasSecret(b(7), b(8), b(9), b(12) | (b(13) << 8));
}

QString hexString(const QString &text, const quint8 *bytes, int count)
{
    if (!bytes || count <= 0)
        return text;
    int maskFrom = count, maskTo = count;
    // Only frames with a secret have their data masked; head, XOR and tail stay readable. maskTo
    // is capped at count, so a truncated frame masks only the bytes it has.
    if (count >= FrameLayout::HeadSize && std::memcmp(bytes, kStart, 4) == 0
        && headHasSecret(bytes[7], bytes[8], bytes[9], bytes[12] | (bytes[13] << 8))) {
        maskFrom = FrameLayout::HeadSize;
        maskTo = qMin(count, FrameLayout::HeadSize + (bytes[12] | (bytes[13] << 8)));
    }
    QString s = text;
    s.reserve(text.size() + 3 * count);
    for (int i = 0; i < count; ++i) {
        if (i >= maskFrom && i < maskTo)
            s += QLatin1String("** ");
        else
            s += QString::asprintf("%02x ", bytes[i]);
    }
    return s;
}

QString hexString(const QString &text, const QByteArray &bytes)
{
    return hexString(text, reinterpret_cast<const quint8 *>(bytes.constData()), bytes.size());
}

void logPacketHead(const QString &label, const QByteArray &frame)
{
    // Missing bytes read as -1, so a short frame still logs.
    const auto at = [&](int i) { return i < frame.size() ? int(quint8(frame[i])) : -1; };
    const auto hex2 = [](int v) { return QString::asprintf("0x%.2x", v); };
    qDebug().noquote() << label << "：" << hexString(QString(), frame);
    QString kind;
    switch (at(4)) {
    case FRAME_ACK: kind = "->正确应答"; break;
    case FRAME_NAK: kind = "->错误应答"; break;
    case FRAME_DATA: kind = "->数据应答"; break;
    case FRAME_WRITE: kind = "->写入"; break;
    case FRAME_READ: kind = "->读取"; break;
    default: kind = "->未知操作字：" + hex2(at(4)); break;
    }
    qDebug().noquote() << label << kind;
    qDebug().noquote() << label << "->设备id:" << at(5);
    qDebug().noquote() << label << "->用户组:" << at(6);
    QString type;
    switch (at(7)) {
    case MIC_TYPE: type = "->麦克风数据"; break;
    case EFFECT_TYPE: type = "->效果数据"; break;
    case INPUT_TYPE: type = "->音乐数据"; break;
    case OUTPUT_TYPE: type = "->输出数据"; break;
    case SYSTEM_TYPE: type = "->系统数据"; break;
    default: type = "->未知数据类型：" + hex2(at(7)); break;
    }
    qDebug().noquote() << label << type;
    qDebug().noquote() << label << "->通道id:" << at(8);
    qDebug().noquote() << label << "->数据id" << hex2(at(9));
}

QString logTimeStamp() { return QLatin1Char('[') + timeStamp() + QStringLiteral("]："); }
