#pragma once

#include <QDialog>

namespace Ui {
class DialogShutDownDelay;
}

// Shutdown delay of 0..255 seconds (system record 5 byte 7).
class DialogShutDownDelay : public QDialog
{
    Q_OBJECT

public:
    explicit DialogShutDownDelay(QWidget *parent = nullptr);
    ~DialogShutDownDelay() override;

    void updateUI();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private slots:
    void on_btnVolSub_clicked();
    void on_btnVolInc_clicked();
    void on_hsVol_valueChanged(int value);

private:
    void showValue();

    Ui::DialogShutDownDelay *ui;
};
