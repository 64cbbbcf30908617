#pragma once
#include "device/GroupImage.h"
#include "device/PresetHeader.h"

// The parsed one-group preset file.
struct SingleFileImage {
    PresetHeader header;
    GroupImage group;
    quint8 system[40];   // records 2, 5, 6, 7, 8
};
