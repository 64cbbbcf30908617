/*
 * Fills the panel's combo box with one "USB n" entry per enumerated device and, on OK, hands the
 * chosen index to the transport given by setTransport, or stores it in usbDevIndex when no
 * transport is set. The list and the choice therefore go through the same transport.
 */
#include "app/UIUSBDevSelect.h"

#include "common/TextTable.h"
#include "common/Theme.h"
#include "device/model/MacModel.h"
#include "ui_UIUSBDevSelect.h"

#include <QLayout>

#include <iterator>

UIUSBDevSelect::UIUSBDevSelect(QWidget *parent) : QWidget(parent), ui(new Ui::UIUSBDevSelect)
{
    ui->setupUi(this);
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("background-color:%1;color:black;").arg(Theme::DeviceList));
}

UIUSBDevSelect::~UIUSBDevSelect() { delete ui; }

void UIUSBDevSelect::updateDeviceList()
{
    setWindowTitle(translateText(QStringLiteral("USB 设备")));
    ui->lbMsg->setText(translateText(QStringLiteral("请选择要连接的USB设备")));
    ui->lbT->setText(translateText(QStringLiteral("设备")));
    fitToTexts();
    ui->cbCon->clear();
    // The count comes from the transport; never list more than its table holds.
    const int found = mDeviceCount ? mDeviceCount() : static_cast<int>(usbDevCount);
    // With found 5 and a table of 4 entries, count is 4. A negative count gives 0, so nothing is
    // added and the combo's current index stays -1.
    const int count = qBound(0, found, static_cast<int>(std::size(usbDevTable)));
    for (int i = 0; i < count; ++i)
        ui->cbCon->addItem(QString::asprintf("USB %d", i + 1));
    if (count > 0)
        ui->cbCon->setCurrentIndex(0);
}

void UIUSBDevSelect::fitToTexts()
{
    // 320 x 120 unless the texts of the language need more; the message wraps
    // before the panel widens.
    layout()->activate();
    // A hint 280 wide still gives 320; the height is what the layout needs at that width, never
    // under 120.
    const int w = qMax(320, minimumSizeHint().width());
    resize(w, qMax(120, layout()->totalHeightForWidth(w)));
}

void UIUSBDevSelect::on_btnOK_clicked()
{
    close();
    // Read after close(); with an empty list the index is -1, and it is stored and passed on
    // unchanged.
    const int index = ui->cbCon->currentIndex();
    mChosen = index;
    if (mSelectDevice)
        mSelectDevice(index);
    else
        usbDevIndex = index;
    // Emitted only after the index is stored, so a receiver already sees the new choice.
    emit usbDevSelected();
}

void UIUSBDevSelect::on_btnCanncel_clicked() { close(); }
