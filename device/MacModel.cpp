/*
 * Defines the global device model and the USB device table.
 */
#include "device/MacModel.h"

MacModel gMac;
qint32 usbDevCount = 0;
qint32 usbDevIndex = 0;
UsbDevEntry usbDevTable[10] = {};

MacModel::MacModel() = default;
