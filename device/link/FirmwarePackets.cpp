/*
 * Builds the firmware upgrade exchange directly in gMac.sendQueue: a raw preamble, the enter
 * request, the erase request for the microcontroller stage, one fixed-size program packet per
 * slice of gMac.firmwareImage, and an end packet carrying an XOR checksum. startUpgrade calls
 * syncProgramPackage for the microcontroller stage; the receiver's acknowledgement handler calls
 * it for the DSP stage.
 */
#include "device/link/FirmwarePackets.h"
#include "device/link/CommandBuilders.h"
#include "device/link/FrameCodec.h"
#include "device/link/LinkWake.h"
#include "device/model/MacModel.h"
#include <QDebug>
#include <cstring>
#include <mutex>

QByteArray iapPreamble()
{
    QByteArray p;
    p.reserve(Iap::PreambleSize);
    for (int i = 0; i < Iap::PreambleSize / 2; ++i)
        p.append(char(0x43)).append(char(0x11));
    return p;
}

bool isIapPreamble(const QByteArray &entry)
{
    // Only the length and the first byte pair are checked.
    return entry.size() == Iap::PreambleSize && quint8(entry[0]) == 0x43
        && quint8(entry[1]) == 0x11;
}

namespace {
// Upgrade packets carry their data themselves; the device image is not involved.
void queueIapPacket(int record, const QByteArray &data)
{
    // Packets are encoded from their own data rather than through packFrame and the device image,
    // and each one wakes the worker.
    gMac.frameQueued = 1;
    enqueueFrame(
        encodeFrame(commandHead(FRAME_WRITE, 0, SYSTEM_TYPE, record, 0, data.size()), data));
    LinkWake::notify();
}
} // namespace

void syncProgramPackage(int stage)
{
    std::lock_guard<std::recursive_mutex> lock(gMac.macMutex);
    if (gMac.firmwareImage.isEmpty())
        return;
    // Packets carry ChannelID = stage; only the two program records take data.
    if (stage != IAP_PROGRAM && stage != DSP_IAP_PROGRAM) {
        qDebug() << "syncProgramPackage: unknown stage" << stage;
        return;
    }
    gMac.iapMode = 1;
    // The queue is emptied so the upgrade is not behind other pending frames; sequence numbers
    // continue past the cleared frames.
    clearSendQueue();
    enqueueFrame(iapPreamble());

    if (stage == IAP_PROGRAM) {
        queueCommand(FRAME_WRITE, 0, SYSTEM_TYPE, IAP_ENTER, 0, 16);
        qDebug() << "请求申请进入IAP程序回复正确!";
        qDebug() << "发送请求擦除FLASH命令！";
        queueCommand(FRAME_WRITE, 0, SYSTEM_TYPE, IAP_ERASE, 0, 4);
        qDebug() << "syncProgramPackage:" << gMac.sendQueue.size();
    } else {
        queueCommand(FRAME_WRITE, 0, SYSTEM_TYPE, DSP_IAP_ENTER, 0, 0);
    }

    const QByteArray &image = gMac.firmwareImage;
    const int n = image.size();
    qDebug() << "程序大小：" << n << ",包数N:" << n / Iap::PacketSize
             << ",余数L:" << n % Iap::PacketSize;

    // Example with the seed 0x12: image bytes 0x01, 0x02 give 0x12^0x01^0x02 = 0x11. The zero
    // padding added later does not change it.
    quint8 checksum = Iap::ChecksumSeed;
    for (int pos = 0; pos < n; pos += Iap::PacketSize) {
        const int count = qMin(int(Iap::PacketSize), n - pos);
        QByteArray packet = image.mid(pos, count);
        for (char c : packet)
            checksum ^= quint8(c);
        // Example: a 100-byte image gives three packets of 48, 48 and 4 bytes, the last padded
        // with 44 zeros.
        packet.append(Iap::PacketSize - count, '\0');
        queueIapPacket(stage, packet);
    }
    qDebug() << "计算结束包核验和:" << checksum;

    queueIapPacket(stage == IAP_PROGRAM ? IAP_END : DSP_IAP_END, QByteArray(1, char(checksum)));

    // Both totals count every queued entry, including the preamble, enter, erase and end, so
    // progress is measured against the whole exchange.
    gMac.iapPacketCount = gMac.sendQueue.size();
    gMac.transferTotal = gMac.sendQueue.size();
    // hasImage is false afterwards, so another upgrade needs the image loaded again.
    gMac.firmwareImage.clear();
}
