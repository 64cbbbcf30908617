#pragma once

#include <QWidget>

namespace Ui {
class UIUSBDevSelect;
}

// Small panel for choosing one of several attached amplifiers.
class UIUSBDevSelect : public QWidget
{
    Q_OBJECT

public:
    explicit UIUSBDevSelect(QWidget *parent = nullptr);
    ~UIUSBDevSelect() override;

    // Re-sets the texts and lists the devices of the latest enumeration.
    void updateDeviceList();

signals:
    void usbDevSelected();

private slots:
    void on_btnOK_clicked();
    void on_btnCanncel_clicked();

private:
    Ui::UIUSBDevSelect *ui;
};
