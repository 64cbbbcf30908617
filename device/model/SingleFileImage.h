#pragma once
#include "device/model/GroupImage.h"
#include "device/model/PresetHeader.h"

// The parsed one-group preset file.
struct SingleFileImage {
    PresetHeader header;
    GroupImage group;
    quint8 system[40]; // records 2, 5, 6, 7, 8
};
