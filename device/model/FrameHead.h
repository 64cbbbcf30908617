#pragma once
#include <QtGlobal>

// The header fields of one frame plus its data length. Used as the frame
// descriptor that builders fill (frameDesc) and as the receiver's last head.
struct FrameHead {
    qint32 frameType = 0;
    qint32 devAddr = 0;
    qint32 userId = 0;
    qint32 dataType = 0;
    qint32 channelId = 0;
    qint32 dataId = 0;
    qint32 res10 = 0;  // reserved frame byte 10
    qint32 res11 = 0;  // reserved frame byte 11
    qint32 length = 0; // data length
};
