#pragma once

#include "common/MessageKind.h"
#include <QByteArray>
#include <QObject>
#include <QString>
#include <functional>

class QTimer;
class QWidget;

// The main window's four preset-file commands: choose a file, remember its
// folder, write or read it, and tell the user how it went. The window gives
// its message, progress and refresh functions.
class PresetFileCommands : public QObject {
    Q_OBJECT

public:
    // Returns the chosen path or an empty text when cancelled.
    using Chooser = std::function<QString(QWidget *parent, bool save, const QString &title,
                                          const QString &folder, const QString &filter)>;
    struct Host {
        std::function<void(MessageKind type, const QString &title, const QString &text)>
            showMsg; // translated texts
        std::function<void()> showProgress;
        std::function<void()> refreshAll;
        Chooser choose; // empty: Qt's own (non-native) file dialog
    };

    PresetFileCommands(QWidget *window, const Host &host);

    void loadLocalScene();
    void saveLocalScene();
    void loadWholeScene();
    void saveWholeScene();

    // Folder of the last chosen preset file (settings), else the root folder.
    static QString startFolder();
    // File extension by kind and device variant.
    static QString extension(bool whole);
    // "single.<ext>" / "whole.<ext>" in the working folder.
    static QString plainCopyName(bool whole);
    // Writes the plain copy for the owner's eyes only; never over the chosen
    // file itself nor over a preset file of that name. False when skipped or
    // not written.
    static bool writePlainCopy(const QString &chosen, const QString &copyName,
                               const QByteArray &plain);
    // Transfers and firmware upgrades keep the commands away.
    static bool busy();

    bool wholeSavePending() const { return mWatching; }

public slots:
    // The last answer of a whole-device read has arrived: write its file.
    void writeWholeRead(const QString &path);

private slots:
    void watchWholeSave();

private:
    QString choose(bool save, bool whole, const char *title);
    bool readChosen(const QString &path, QByteArray &plain);
    void message(MessageKind type, const char *title, const char *text);
    void endWholeSave(bool written);

    QWidget *mWindow;
    Host mHost;
    QTimer *mWatch;
    bool mWatching = false;
    quint32 mWrittenAtStart = 0;
    quint32 mFailedAtStart = 0;
};
