#pragma once
#include "device/model/FrameHead.h"
#include <QByteArray>
#include <QString>

// Every builder fills gMac.frameDesc and packs frames with packFrame, holding
// gMac.macMutex for its whole run. Queued frames set gMac.frameQueued.

// A frame head with DevAddr from gMac and the reserved bytes zero.
FrameHead commandHead(int frameType, int userId, int dataType, int channelId, int dataId,
                      int length);

// Fills frameDesc (DevAddr from gMac, bytes 10/11 zero) and queues the frame
// (packFrame mode 0); sets frameQueued. Locks gMac.macMutex itself.
void queueCommand(int frameType, int userId, int dataType, int channelId, int dataId, int length);

// Brings the device image up to the working set item by item; with send = 1
// queues one 8-byte write per changed item (system records 2,5,6,7,8, then
// inputs, then outputs). frameQueued is set only when something was queued.
void sendChangedData(int send);
// True when an item that sendChangedData keeps in step differs between the
// working set and the device image; changes nothing. Locks gMac.macMutex.
bool workSetDiffers();

// Status poll: read of system record 3, returned (16 bytes), not queued.
QByteArray packLedPoll();

void sendRestoreFactory();
void sendMainSource();
void sendMainVolume();

// Clears the name of group (0..20) in the working set and device image and
// queues the 16 zero bytes as its name. Needs no connection.
void clearUserGroup(int group);

// Recall / store of preset group 0..GroupMax. Do nothing unless connected.
void sendCallEff(int group);
void sendSaveEff(int group);

// Queues the read of every group into gMac.wholeDeviceBuf (needs a
// connection); the receiver writes gMac.wholeSavePath when the last arrives.
void readWholeDevice();
// Where the receiver writes the whole-device file once the read completes.
void setWholeSavePath(const QString &path);

// Applies group 0 of gMac.wholeDeviceBuf to the working set and device image;
// with a connection also writes every held group to the amplifier.
void writeWholeDevice();

// The held single file into the working set, then sent and stored as group 0.
void applySingleFile();
// The whole-device buffer to the working set and the amplifier.
void applyWholeFile();

// The connection sync: empties the queue and queues the 33 reads.
void syncInitList();
