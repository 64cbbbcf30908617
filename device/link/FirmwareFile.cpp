/*
 * Loads firmware files under a size cap, strips their header, and hands the image to the upgrade
 * through gMac.firmwareImage, which is guarded by gMac.macMutex. startUpgrade stores the image and
 * calls syncProgramPackage, which queues the whole exchange and then clears the image.
 */
#include "device/link/FirmwareFile.h"

#include "device/link/FirmwarePackets.h"
#include "device/link/FrameCodec.h"
#include "device/model/MacModel.h"

#include <QFile>
#include <QFileInfo>
#include <mutex>

namespace FirmwareFile {

Load read(const QString &path, QByteArray &bytes)
{
    bytes.clear();
    // The size is checked before opening, so a file reported as oversized is never read.
    if (QFileInfo(path).size() > MaxBytes)
        return Load::TooLarge;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Load::OpenFailed;
    // One byte past the cap tells a file that grew meanwhile.
    QByteArray all = file.read(MaxBytes + 1);
    file.close();
    if (all.size() > MaxBytes)
        return Load::TooLarge;
    bytes = all;
    return Load::Ok;
}

QByteArray imageOf(const QByteArray &file)
{
    QByteArray image = file;
    // Example: a 20-byte file gives a 12-byte image; an 8-byte file gives an empty one.
    if (image.size() > 7)
        image.remove(0, 8);
    return image;
}

void setImage(const QByteArray &image)
{
    std::lock_guard<std::recursive_mutex> lock(gMac.macMutex);
    gMac.firmwareImage = image;
}

bool hasImage()
{
    std::lock_guard<std::recursive_mutex> lock(gMac.macMutex);
    return !gMac.firmwareImage.isEmpty();
}

Progress upgradeProgress()
{
    std::lock_guard<std::recursive_mutex> lock(gMac.macMutex);
    Progress p;
    p.total = gMac.iapPacketCount;
    // left counts every queued entry, including the preamble and the end packet.
    p.left = gMac.sendQueue.size();
    return p;
}

bool startUpgrade(const QByteArray &image)
{
    // These flags are read without taking the lock.
    if (image.isEmpty() || gMac.iapMode || !gMac.usbConnected)
        return false;
    {
        std::lock_guard<std::recursive_mutex> lock(gMac.macMutex);
        gMac.firmwareImage = image;
    }
    syncProgramPackage(IAP_PROGRAM);
    return true;
}

} // namespace FirmwareFile
