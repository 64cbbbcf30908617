#pragma once

#include "common/MessageKind.h"
#include <QDialog>

namespace Ui {
class DialogDeciphering;
}

// Asks once for a password and checks it: the sound-data password (clears
// the encryption mark) or the device-lock password (also accepting the
// configured master code, clears the lock password).
class DialogDeciphering : public QDialog {
    Q_OBJECT

public:
    enum Result { ResultCancelled = 0, ResultSoundCleared = 6, ResultLockCleared = 8 };
    enum class Mode { Sound = 0, Lock = 1 }; // which password is asked for

    explicit DialogDeciphering(QWidget *parent = nullptr);
    ~DialogDeciphering() override;

    void setup(Mode mode, const QString &title, const QString &msg);
    void setUnlockMasterCode(const QString &code) { unlockMasterCode = code; }

signals:
    void sendSignals_ShowMsg(MessageKind type, QString title, QString msg);

private slots:
    void on_BtnOK_clicked();
    void on_BtnCannel_clicked();
    void lePW_returnPress();

private:
    Ui::DialogDeciphering *ui;
    Mode mode = Mode::Sound;
    int lastLanguage = 255;
    QString unlockMasterCode;
};
