#pragma once

#include <QWidget>

#include <functional>

namespace Ui {
class UIUSBDevSelect;
}

// Small panel for choosing one of several attached amplifiers.
class UIUSBDevSelect : public QWidget {
    Q_OBJECT

public:
    explicit UIUSBDevSelect(QWidget *parent = nullptr);
    ~UIUSBDevSelect() override;

    // The transport whose device table is listed; its thread rewrites the
    // table, so the list is read and the choice stored under its lock. Kept
    // in the header so only callers that hold a transport link against it.
    template <class Transport>
    void setTransport(Transport *transport)
    {
        mDeviceCount = [transport] { return transport->deviceCount(); };
        mSelectDevice = [transport](int index) { transport->selectDevice(index); };
    }

    // Re-sets the texts and lists the devices of the latest enumeration.
    void updateDeviceList();
    // The index chosen by the last OK; -1 with an empty list.
    int chosenIndex() const { return mChosen; }

signals:
    void usbDevSelected();

private slots:
    void on_btnOK_clicked();
    void on_btnCanncel_clicked();

private:
    void fitToTexts();

    Ui::UIUSBDevSelect *ui;
    std::function<int()> mDeviceCount;
    std::function<void(int)> mSelectDevice;
    int mChosen = -1;
};
