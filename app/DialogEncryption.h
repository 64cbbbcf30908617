#pragma once

#include "common/MessageKind.h"
#include <QDialog>

namespace Ui {
class DialogEncryption;
}

// Asks twice for a new six-character password: the sound-data password or
// the device-lock password. Only edits the model.
class DialogEncryption : public QDialog {
    Q_OBJECT

public:
    enum Result { ResultCancelled = 0, ResultSoundSet = 5, ResultLockSet = 7 };
    enum class Mode { Sound = 0, Lock = 1 }; // which password is set

    explicit DialogEncryption(QWidget *parent = nullptr);
    ~DialogEncryption() override;

    void setup(Mode mode, const QString &title, const QString &msg);

signals:
    void sendSignals_ShowMsg(MessageKind type, QString title, QString msg);

private slots:
    void on_BtnOK_clicked();
    void on_BtnCannel_clicked();
    void lePW_returnPress();

private:
    Ui::DialogEncryption *ui;
    Mode mode = Mode::Sound;
    int lastLanguage = 255;
};
