#pragma once

#include <QDialog>
#include <QRect>

namespace Ui {
class AssistSourceDialog;
}

class QRadioButton;

// Picks the auxiliary source and the attenuation of the main source; OK
// stores both into the auxiliary record of the working set.
class AssistSourceDialog : public QDialog {
    Q_OBJECT

public:
    explicit AssistSourceDialog(QWidget *parent = nullptr);
    ~AssistSourceDialog() override;

    void updateUI();

    int pickedSource() const { return source; }
    int pickedAttenuation() const { return attenuation; }

signals:
    void updateSource();

private slots:
    void on_radioButton_1_clicked();
    void on_radioButton_2_clicked();
    void on_radioButton_3_clicked();
    void on_radioButton_4_clicked();
    void on_radioButton_5_clicked();
    void on_cbTypeL_currentIndexChanged(int index);
    void on_BtnOK_clicked();
    void on_BtnCannel_clicked();

private:
    QRadioButton *radioFor(int value) const;
    void clearRadios();
    void fitCaptions();

    Ui::AssistSourceDialog *ui;
    int source = 0;
    int attenuation = 0;
    int lastLanguage = 255;
    // The form's places, from which captions that need more room widen.
    int formCaptionWidth = 0;
    QRect choicePlace;
};
