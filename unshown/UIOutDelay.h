#pragma once

#include <QWidget>

namespace Ui {
class UIOutDelay;
}

// Delay of the selected output on a vertical slider, shown in ms, cm and inch.
class UIOutDelay : public QWidget {
    Q_OBJECT
public:
    explicit UIOutDelay(QWidget *parent = nullptr);
    ~UIOutDelay() override;
    void updateUI();

signals:
    void sendDataChange();

private slots:
    void on_vsDelay_valueChanged(int index);

private:
    void showDelay(int d);
    Ui::UIOutDelay *ui;
};
