#pragma once
#include "device/model/GroupImage.h"

// Seven group slots, UserID 0..6: filled by a whole-device read or file,
// read by the whole-device write and the file writer.
struct WholeDeviceBuffer {
    GroupImage group[7];
    quint8 system[40]; // records 2, 5, 6, 7, 8
};
