/*
 * Declares the firmware-upgrade dialog that MainWindow creates and feeds with worker answers and
 * language refreshes.
 */
#pragma once

#include "common/MessageKind.h"
#include "device/link/FirmwareFile.h"
#include "device/link/WorkerEvent.h"

#include <QDialog>

namespace Ui {
class DialogUpgrade;
}

class DialogShowMsg;
class QTimer;
class Setting;

// Loads a firmware image and runs the amplifier's in-application upgrade,
// following it through the answers the main window passes on.
class DialogUpgrade : public QDialog {
    Q_OBJECT

public:
    // Tied to FirmwareFile::MaxBytes, so the dialog's image limit follows the firmware file's.
    static constexpr qint64 MaxImageBytes = FirmwareFile::MaxBytes;

    explicit DialogUpgrade(QWidget *parent = nullptr);
    ~DialogUpgrade() override;

    // MainWindow::refreshAll calls this only while the dialog is visible.
    void updateLanguage();
    // MainWindow::updateUI calls this with WorkerEvent::Answer and each id masked to its low byte,
    // e.g. 0x1234 arrives as 0x34.
    void showUpgradeState(WorkerEvent Type, quint16 FrameType, quint16 UserID, quint16 DataType,
                          quint16 ChannelID, quint16 DataID);
    bool imageReady() const { return imageLoaded; }

private slots:
    void timeoutSlot();
    void on_BtnLoad_clicked();
    void on_BtnMCU_clicked();

private:
    void showMsg(MessageKind type, const QString &title, const QString &text);
    void appendLog(bool clear, const QString &text);
    void updateProgress();

    Ui::DialogUpgrade *ui;
    QTimer *mTimer = nullptr;
    DialogShowMsg *mDialogShowMsg = nullptr;
    Setting *mSetting = nullptr;
    bool imageLoaded = false;
    quint8 msgCountdown = 0;
    int lastLanguage = 255;
};
