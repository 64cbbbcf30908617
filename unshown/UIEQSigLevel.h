/*
 * Declares the bass/treble level widget. Setting a type redraws both bars for it. There is one
 * private slot per button, following Qt's on_<object>_<signal> naming, which lets the form's
 * setupUi connect them by name.
 */
#pragma once
#include <QWidget>

namespace Ui {
class UIEQSigLevel;
}
class QPushButton;

// Bass and treble enhancement levels (0 bypass, 1..10) of one input source
// class, shown as two bars of ten buttons.
class UIEQSigLevel : public QWidget {
    Q_OBJECT

public:
    explicit UIEQSigLevel(QWidget *parent = nullptr);
    ~UIEQSigLevel() override;

    void setType(int k);
    void updateUI();

private slots:
    void on_btnSigL_1_clicked();
    void on_btnSigL_2_clicked();
    void on_btnSigL_3_clicked();
    void on_btnSigL_4_clicked();
    void on_btnSigL_5_clicked();
    void on_btnSigL_6_clicked();
    void on_btnSigL_7_clicked();
    void on_btnSigL_8_clicked();
    void on_btnSigL_9_clicked();
    void on_btnSigL_10_clicked();
    void on_btnSigH_1_clicked();
    void on_btnSigH_2_clicked();
    void on_btnSigH_3_clicked();
    void on_btnSigH_4_clicked();
    void on_btnSigH_5_clicked();
    void on_btnSigH_6_clicked();
    void on_btnSigH_7_clicked();
    void on_btnSigH_8_clicked();
    void on_btnSigH_9_clicked();
    void on_btnSigH_10_clicked();
    void on_btnByPassL_clicked();
    void on_btnByPassH_clicked();

private:
    void setBassButton(int i, bool on);
    void setBass(int level);
    void selectBass(int n);
    void updateBass();
    void setTrebleButton(int i, bool on);
    void setTreble(int level);
    void selectTreble(int n);
    void updateTreble();
    void styleBypass(QPushButton *btn, int level);

    Ui::UIEQSigLevel *ui;
    // Filled in the constructor; button n sits at index n-1.
    QPushButton *bassBtn[10];
    QPushButton *trebleBtn[10];
    // Source type index; titles exist only for 0..3.
    int type = 0;
    // Language value seen at the last caption update; 255 before the first.
    int lastLanguage = 255;
};
