#pragma once

#include <QWidget>

namespace Ui {
class UIOutPhaseVol;
}

// Polarity and volume of the selected output in whole-dB steps, with the
// round level ring showing the volume.
class UIOutPhaseVol : public QWidget {
    Q_OBJECT

public:
    explicit UIOutPhaseVol(QWidget *parent = nullptr);
    ~UIOutPhaseVol() override;

    void updateUI();
    void updatePhase();
    void updateVolume();

signals:
    void sendDataChange();

private slots:
    void on_btnPhaseB_clicked();
    void on_btnOutVolSub_clicked();
    void on_btnOutVolInc_clicked();
    void on_vsVol_valueChanged(int value);

private:
    void showSlider(int raw);

    Ui::UIOutPhaseVol *ui;
};
