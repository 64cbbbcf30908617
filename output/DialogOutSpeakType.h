#pragma once

#include <QDialog>

namespace Ui {
class DialogOutSpeakType;
}

// Asks whether to clear the output configuration and clears it: no speaker
// types, and a flat crossover on every output in use.
class DialogOutSpeakType : public QDialog {
    Q_OBJECT

public:
    explicit DialogOutSpeakType(QWidget *parent = nullptr);
    ~DialogOutSpeakType() override;

    void updateLanguage();

signals:
    void send_Signals_Fun_SpeakTypeChange();

private slots:
    void on_btnClean_clicked();
    void on_btnCannel_clicked();

private:
    Ui::DialogOutSpeakType *ui;
    int lastLanguage = 255;
};
