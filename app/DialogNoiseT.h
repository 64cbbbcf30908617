#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class DialogNoiseT;
}
class EntryGroup;

// Noise-gate threshold: typed, stepped with the arrow keys or the wheel.
// Edits the working set only; the worker sends the changed record.
class DialogNoiseT : public QDialog {
    Q_OBJECT

public:
    explicit DialogNoiseT(QWidget *parent = nullptr);
    ~DialogNoiseT() override;

    void updateUI();

protected:
    void wheelEvent(QWheelEvent *event) override;

private slots:
    void on_BtnOK_clicked();

private:
    void setUpEntry();
    void leNoise_returnPress();
    void showValue();

    Ui::DialogNoiseT *ui;
    std::unique_ptr<EntryGroup> entries;
    int lastLanguage = 255;
};
