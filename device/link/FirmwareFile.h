#pragma once
#include <QByteArray>
#include <QString>

// Firmware image files as the upgrade dialog and the system page load them:
// a file is refused above the size cap, its 8-byte header is not sent, and an
// upgrade starts only with a non-empty image while none runs.
namespace FirmwareFile {

// Firmware images are far smaller; anything larger is not one.
constexpr qint64 MaxBytes = 4 * 1024 * 1024;

enum class Load { Ok, OpenFailed, TooLarge };

// Reads the whole file into bytes; refuses it above MaxBytes (also when it
// grew while being read). bytes is left empty unless Ok.
Load read(const QString &path, QByteArray &bytes);

// The image that is sent: the file without its 8-byte header. A file of
// exactly 8 bytes gives an empty image; a shorter one is sent whole.
QByteArray imageOf(const QByteArray &file);

// The image the upgrade dialog loaded, kept for the upgrade button; and
// whether one is held (an upgrade uses it up).
void setImage(const QByteArray &image);
bool hasImage();

// Frames of the running upgrade: packets queued at its start and frames still
// waiting in the send queue.
struct Progress {
    int total = 0;
    int left = 0;
};
Progress upgradeProgress();

// Queues the microcontroller upgrade of image. False, and nothing queued,
// when the image is empty, an upgrade already runs or there is no link.
bool startUpgrade(const QByteArray &image);

} // namespace FirmwareFile
