/*
 * Declares the shutdown-delay dialog; its owner calls updateUI to reload slider and text from the
 * model.
 */
#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class DialogShutDownDelay;
}
class EntryGroup;

// Shutdown delay of 0..255 seconds (system record 5 byte 7).
class DialogShutDownDelay : public QDialog {
    Q_OBJECT

public:
    explicit DialogShutDownDelay(QWidget *parent = nullptr);
    ~DialogShutDownDelay() override;

    void updateUI();

protected:
    void wheelEvent(QWheelEvent *event) override;

private slots:
    void on_btnVolSub_clicked();
    void on_btnVolInc_clicked();
    void on_hsVol_valueChanged(int value);

private:
    void setUpWheel();
    void showValue();

    Ui::DialogShutDownDelay *ui;
    // Built in setUpWheel during construction; wheelEvent forwards every wheel event to it.
    std::unique_ptr<EntryGroup> wheelSteps;
};
