#pragma once
#include "device/model/OutputChannel.h"

// One group of a preset-file image or of the whole-device buffer. Input slots
// are in wire order: the first 136 bytes are the wire record.
struct GroupImage {
    quint8 input[16][288];
    qint32 musicCount; // input arrays taken from the last file read
    OutputChannel output[16];
    qint32 outputCount; // output arrays taken from the last file read
    quint8 name[16];    // GBK bytes
};
