/*
 * Menu commands that save and load single and whole-device presets through a file chooser,
 * reporting translated messages through the host callbacks. Each command returns at once while the
 * device is busy, and the whole-device commands also need a USB link. A load reads and unscrambles
 * the file, leaves an owner-only plain copy in the current directory, parses the text into the
 * image and then applies it. A whole-device save only starts a device read; the file is written
 * later by writeWholeFile, and a 100 ms timer compares the written and failed counters with their
 * values at the start to tell how the save ended.
 */
#include "presets/PresetFileCommands.h"

#include "common/Setting.h"
#include "common/TextTable.h"
#include "common/Theme.h"
#include "device/link/CommandBuilders.h"
#include "device/model/MacModel.h"
#include "presets/PresetFile.h"

#include <QtGlobal>
#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QTimer>

namespace {

// Holds the last path chosen in any dialog; startFolder reads it back.
const QString kLastPathKey = QStringLiteral("SETTINGS_FILEPATHLAST");

QString qtChooser(QWidget *parent, bool save, const QString &title, const QString &folder,
                  const QString &filter)
{
    // Qt's own dialog: the same on every desktop and reachable by tests.
    const auto options = QFileDialog::DontUseNativeDialog;
    return save ? QFileDialog::getSaveFileName(parent, title, folder, filter, nullptr, options)
                : QFileDialog::getOpenFileName(parent, title, folder, filter, nullptr, options);
}

// A file the program would load as a preset: scrambled JSON with an object.
bool isPresetFile(const QString &path)
{
    QByteArray plain;
    if (loadPresetFile(path, plain) != PresetLoad::Ok)
        return false;
    QJsonParseError err{};
    const QJsonDocument doc = QJsonDocument::fromJson(plain, &err);
    // An array document does not count, matching readRoot, which needs an object.
    return err.error == QJsonParseError::NoError && doc.isObject();
}

} // namespace

PresetFileCommands::PresetFileCommands(QWidget *window, const Host &host)
    : QObject(window), mWindow(window), mHost(host)
{
    // The timer is parented to this object and runs only while a whole-device save is being
    // watched.
    mWatch = new QTimer(this);
    mWatch->setInterval(100);
    connect(mWatch, &QTimer::timeout, this, &PresetFileCommands::watchWholeSave);
}

QString PresetFileCommands::startFolder()
{
    // Example: a remembered "/home/u/a.zves" gives "/home/u/"; with nothing remembered, the dialog
    // opens at the filesystem root.
    QString folder = QDir::rootPath();
    const QString last = Setting().read(kLastPathKey);
    if (!last.isEmpty()) {
        const int slash = last.lastIndexOf(QLatin1Char('/'));
        folder = (slash < 0 ? last : last.left(slash)) + QLatin1Char('/');
    }
    return folder;
}

QString PresetFileCommands::extension(bool whole)
{
    // The variant chooses the extension pair; whole selects the whole-device extension of that
    // pair.
    if (gMac.deviceVariant == 0)
        return whole ? QStringLiteral("zvea") : QStringLiteral("zves");
    return whole ? QStringLiteral("zvda") : QStringLiteral("zvds");
}

QString PresetFileCommands::plainCopyName(bool whole)
{
    // Example: variant 0 with whole set gives "whole.zvea".
    return QString::asprintf(whole ? "whole.%s" : "single.%s",
                             extension(whole).toLatin1().constData());
}

// Every command tests this first and returns without a message.
bool PresetFileCommands::busy() { return gMac.iapMode || gMac.transferring; }

bool PresetFileCommands::writePlainCopy(const QString &chosen, const QString &copyName,
                                        const QByteArray &plain)
{
    // The copy goes in the process's current directory, not beside the chosen file.
    const QFileInfo copy(QDir::current(), copyName);
    const QFileInfo picked(chosen);
    // The chosen file may itself be the copy's namesake: never replace it.
    if (copy.absoluteFilePath() == picked.absoluteFilePath()
        || (copy.exists() && copy.canonicalFilePath() == picked.canonicalFilePath())) {
        qDebug() << "plain copy skipped: it would replace the chosen file" << chosen;
        return false;
    }
    // The user may keep a preset of that name there; it is not a copy of ours.
    if (copy.exists() && !copy.isSymLink() && isPresetFile(copy.absoluteFilePath())) {
        qDebug() << "plain copy skipped: a preset file has its name" << copy.absoluteFilePath();
        return false;
    }
    // A fresh file (not through an old link or with old permissions).
    if (copy.exists() || copy.isSymLink())
        QFile::remove(copy.absoluteFilePath());
    // It holds the sound-data password words in clear: owner-only from the
    // moment it exists, so nobody else can open it before it is filled.
    QFile out;
#ifdef Q_OS_UNIX
    // O_EXCL and O_NOFOLLOW make the open fail, rather than write through a link, if anything
    // appears at the path after the removal.
    const int fd = ::open(QFile::encodeName(copy.absoluteFilePath()).constData(),
                          O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0
        || !out.open(fd, QIODevice::WriteOnly | QIODevice::Text, QFileDevice::AutoCloseHandle)) {
        if (fd >= 0)
            ::close(fd);
        return false;
    }
#else
    out.setFileName(copy.absoluteFilePath());
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Text))
        return false;
    out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
#endif
    // The callers ignore the result, so a failed copy never stops a load.
    const bool ok = out.write(plain) == plain.size();
    out.close();
    return ok;
}

QString PresetFileCommands::choose(bool save, bool whole, const char *title)
{
    const QString folder = startFolder();
    if (!save && !whole)
        qDebug() << "fileRoot:" << folder;
    const QString filter = QStringLiteral("*.%1").arg(extension(whole));
    const QString t = translateText(QString::fromUtf8(title));
    // A host chooser, when one is set, replaces the Qt dialog.
    const QString path = mHost.choose ? mHost.choose(mWindow, save, t, folder, filter)
                                      : qtChooser(mWindow, save, t, folder, filter);
    // A cancelled dialog returns an empty path and keeps the remembered one.
    if (!path.isEmpty())
        Setting().write(kLastPathKey, path);
    return path;
}

void PresetFileCommands::message(MessageKind type, const char *title, const char *text)
{
    // Without a showMsg callback, messages are dropped.
    if (mHost.showMsg)
        mHost.showMsg(type, translateText(QString::fromUtf8(title)),
                      translateText(QString::fromUtf8(text)));
}

bool PresetFileCommands::readChosen(const QString &path, QByteArray &plain)
{
    const PresetLoad r = loadPresetFile(path, plain);
    if (r == PresetLoad::OpenFailed) {
        message(MessageKind::Alert, "打开失败",
                "抱歉!未能打开此文件, 这可能是由于没有足够的权限造成的。");
        return false;
    }
    if (r == PresetLoad::TooLarge) {
        message(MessageKind::Alert, "提示", "加载失败！");
        return false;
    }
    const int n = plain.size();
    qDebug() << "fileSize:" << n;
    // M and L are the size in 32768-byte blocks and the remainder, as in writeWholeFile.
    qDebug() << "fileBytes.size():" << n << ",M:" << n / 32768 << ",L:" << n % 32768;
    return true;
}

void PresetFileCommands::saveLocalScene()
{
    if (busy())
        return;
    const QString path = choose(true, false, "保存本地场景");
    if (path.isEmpty())
        return;
    qDebug() << "保存本地场景:" << path;
    // On failure QSaveFile has left any existing file as it was.
    if (writeSingleFile(path))
        message(MessageKind::Success, "提示", "保存成功！");
    else
        message(MessageKind::Alert, "提示", "保存失败！");
}

void PresetFileCommands::loadLocalScene()
{
    if (busy())
        return;
    const QString path = choose(false, false, "加载本地场景");
    if (path.isEmpty())
        return;
    qDebug() << "filename->" << path;
    QByteArray plain;
    if (!readChosen(path, plain))
        return;
    // The copy is written before parsing, so a file that is then refused still leaves a plain
    // copy.
    writePlainCopy(path, plainCopyName(false), plain);
    if (!readSingleFile(plain)) {
        message(MessageKind::Alert, "提示", "加载失败！");
        return;
    }
    // Applied only after readSingleFile has accepted the whole file.
    applySingleFile();
    if (mHost.refreshAll)
        mHost.refreshAll();
    message(MessageKind::Success, "提示", "加载成功！");
}

void PresetFileCommands::loadWholeScene()
{
    if (busy())
        return;
    if (!gMac.usbConnected) {
        message(MessageKind::Usb, "提示", "设备未连接！");
        return;
    }
    const QString path = choose(false, true, "加载整机场景");
    if (path.isEmpty())
        return;
    QByteArray plain;
    if (!readChosen(path, plain))
        return;
    qDebug() << "Write fileBytes:" << plain.size();
    writePlainCopy(path, plainCopyName(true), plain);
    if (!readWholeFile(plain)) {
        message(MessageKind::Alert, "提示", "加载失败！");
        return;
    }
    applyWholeFile();
    if (mHost.refreshAll)
        mHost.refreshAll();
    if (mHost.showProgress)
        mHost.showProgress();
}

void PresetFileCommands::saveWholeScene()
{
    if (busy())
        return;
    if (!gMac.usbConnected) {
        message(MessageKind::Usb, "提示", "设备未连接！");
        return;
    }
    const QString path = choose(true, true, "保存整机场景");
    if (path.isEmpty())
        return;
    qDebug() << "保存整机场景:" << path;
    // The baselines are taken before readWholeDevice, so any write or failure that follows moves a
    // counter away from them.
    setWholeSavePath(path);
    mWrittenAtStart = wholeFilesWritten();
    mFailedAtStart = wholeFilesFailed();
    mWatching = true;
    readWholeDevice();
    if (mHost.showProgress)
        mHost.showProgress();
    // Polls every 100 ms until watchWholeSave ends the save.
    mWatch->start();
}

void PresetFileCommands::writeWholeRead(const QString &path)
{
    // An empty path writes nothing, but the check still runs at once instead of waiting for the
    // next tick.
    if (!path.isEmpty())
        writeWholeFile(path);
    watchWholeSave();
}

void PresetFileCommands::watchWholeSave()
{
    if (!mWatching) {
        mWatch->stop();
        return;
    }
    // Success is tested first, so if both counters have moved the save is reported as written.
    if (wholeFilesWritten() != mWrittenAtStart)
        endWholeSave(true);
    else if (wholeFilesFailed() != mFailedAtStart)
        endWholeSave(false);
    else if (!gMac.usbConnected)
        endWholeSave(false); // the reads ended with the link: no file
}

void PresetFileCommands::endWholeSave(bool written)
{
    // Cleared before the message is shown, so a tick that arrives while the message is open only
    // stops the timer.
    mWatching = false;
    mWatch->stop();
    if (written)
        message(MessageKind::Success, "提示", "保存成功！");
    else
        message(MessageKind::Alert, "提示", "保存失败！");
}
