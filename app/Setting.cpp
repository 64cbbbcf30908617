/*
 * Reads and writes string values under keys in an INI file. Every call opens the file anew and
 * write and remove sync at once, so no value is cached between calls and separate Setting objects
 * see each other's changes. The path is an override when one is set; otherwise it is a fixed
 * folder on Windows and the user's generic config folder elsewhere.
 */
#include "app/Setting.h"

#include <QSettings>
#include <QStandardPaths>

namespace {
// A function-local static, so one override is shared by every Setting; an empty string means no
// override.
QString &pathOverride()
{
    static QString path;
    return path;
}
} // namespace

Setting::Setting(QObject *parent) : QObject(parent) {}

Setting::~Setting() = default;

QString Setting::filePath()
{
    if (!pathOverride().isEmpty())
        return pathOverride();
#ifdef Q_OS_WIN
    return QStringLiteral("C:/KALDORN/QUENDRAL/settings.ini");
#else
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/KALDORN/QUENDRAL/settings.ini");
#endif
}

void Setting::setFilePathOverride(const QString &path)
{
    pathOverride() = path;
}

void Setting::write(const QString &key, const QString &value)
{
    QSettings s(filePath(), QSettings::IniFormat);
    s.setValue(key, value);
    s.sync();
}

QString Setting::read(const QString &key)
{
    QSettings s(filePath(), QSettings::IniFormat);
    const QVariant v = s.value(key);
    // A hand-edited value with unquoted commas comes back as a list.
    if (v.type() == QVariant::StringList)
        return v.toStringList().join(QLatin1Char(','));
    return v.toString();
}

void Setting::remove(const QString &key)
{
    QSettings s(filePath(), QSettings::IniFormat);
    s.remove(key);
    s.sync();
}
