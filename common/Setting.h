#pragma once

#include <QObject>
#include <QString>

// The program's settings file: one text value per key in an ini file. Every
// call opens the file, does one operation and closes it again, so values are
// on disk when the call returns.
class Setting : public QObject {
    Q_OBJECT

public:
    explicit Setting(QObject *parent = nullptr);
    ~Setting() override;

    void write(const QString &key, const QString &value);
    QString read(const QString &key);
    void remove(const QString &key);

    // Where the file lives: "C:/KALDORN/QUENDRAL/settings.ini" on Windows, the
    // same relative path under the user's configuration folder elsewhere.
    static QString filePath();
    // Tests point the store at a file of their own; an empty path restores
    // the default.
    static void setFilePathOverride(const QString &path);
};
