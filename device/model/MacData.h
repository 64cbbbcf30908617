#pragma once
#include "device/model/InputChannel.h"
#include "device/model/OutputChannel.h"
#include <QString>

// One complete copy of the amplifier's settings. gMac holds three of them:
// the working set, the device image and the backup set.
struct MacData {
    quint8 effectData[1920];     // unshown effects page area; never sent
    InputChannel input[16];      // 0..9 used
    OutputChannel output[16];    // 0..7 used
    quint8 mainSourceRec[8];     // system record 2
    quint8 mainVolumeRec[8];     // system record 5
    quint8 speakerTypeRec1[8];   // system record 6: outputs 1..8
    quint8 speakerTypeRec2[8];   // system record 7: outputs 9..16
    quint8 auxRec[8];            // system record 8
    quint8 groupNameRaw[21][16]; // GBK bytes, index = UserID
    QString groupName[21];
    quint8 iapPacket[48];         // payload of the firmware frame being built
    quint8 softwarePassword[8];   // system record 18
    quint8 encryptionPassword[8]; // six ASCII digits from outputs 0..2
    quint8 lockPassword[8];       // system record 19
    quint8 mcuVersion[16];        // system record 4

    // Byte-wise equality of every stored field (texts compared as texts).
    bool sameAs(const MacData &o) const;

    // The 8-byte system record `record` (2, 5, 6, 7 or 8); nullptr otherwise.
    quint8 *systemRecord(int record);
    const quint8 *systemRecord(int record) const;
};

// The system records a set holds, in their file and sending order.
constexpr int kSetSystemRecords[5] = {2, 5, 6, 7, 8};

// Main-volume record (system record 5) byte offsets.
namespace MainVol {
enum : int { VolumeLo = 0, S1 = 2, S2 = 3, S3 = 4, NoiseGate = 5, MuteFlg = 6, Flag7 = 7 };
}
