#pragma once

#include "common/MessageKind.h"
#include <QDialog>

namespace Ui {
class DialogDeciphering;
}

// Asks once for a password and checks it: the sound-data password (mode 0,
// clears the encryption mark) or the device-lock password (mode 1, also
// accepting the configured master code, clears the lock password).
class DialogDeciphering : public QDialog {
    Q_OBJECT

public:
    enum Result { ResultCancelled = 0, ResultSoundCleared = 6, ResultLockCleared = 8 };

    explicit DialogDeciphering(QWidget *parent = nullptr);
    ~DialogDeciphering() override;

    void setup(int mode, const QString &title, const QString &msg);
    void setUnlockMasterCode(const QString &code) { unlockMasterCode = code; }

signals:
    void sendSignals_ShowMsg(MessageKind type, QString title, QString msg);

private slots:
    void on_BtnOK_clicked();
    void on_BtnCannel_clicked();
    void lePW_returnPress();

private:
    Ui::DialogDeciphering *ui;
    int mode = 0;
    int lastLanguage = 255;
    QString unlockMasterCode;
};
