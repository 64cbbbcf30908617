#pragma once

#include <QDialog>

namespace Ui {
class DialogNoiseT;
}

// Noise-gate threshold: typed, stepped with the arrow keys or the wheel.
// Edits the working set only; the worker sends the changed record.
class DialogNoiseT : public QDialog
{
    Q_OBJECT

public:
    explicit DialogNoiseT(QWidget *parent = nullptr);
    ~DialogNoiseT() override;

    void updateUI();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private slots:
    void on_BtnOK_clicked();
    void leNoise_textChanged(QString edit);
    void leNoise_returnPress();

private:
    void showValue();

    Ui::DialogNoiseT *ui;
    bool editPending = false;
    int lastLanguage = 255;
};
