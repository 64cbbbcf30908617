#pragma once

#include "device/link/CommandBuilders.h"
#include "device/link/FrameCodec.h"
#include "device/model/MacModel.h"
#include "device/model/ModelAccess.h"

#include <QByteArray>
#include <QList>
#include <QVector>

// Helpers of the panel and dialog tests: a fresh model whose device image
// equals the working set, and the frames the compare pass queues for an edit.
namespace paneltest {

struct Frame {
    int frameType, userId, dataType, channelId, dataId;
    QByteArray data;
};

inline Frame decode(const QByteArray &f)
{
    const auto b = [&](int i) { return int(quint8(f[i])); };
    const int len = b(12) | (b(13) << 8);
    return {b(4), b(6), b(7), b(8), b(9), f.mid(FrameLayout::HeadSize, len)};
}

inline QVector<Frame> takeQueue()
{
    return withModel([](MacModel &m) {
        QVector<Frame> out;
        for (const QByteArray &f : m.sendQueue)
            out << decode(f);
        clearSendQueue();
        return out;
    });
}

// What the worker's idle pass would send for the edits made since the last call.
inline QVector<Frame> changedFrames()
{
    sendChangedData(1);
    return takeQueue();
}

inline void freshModel()
{
    initMacData();
    withModel([](MacModel &m) {
        for (int g = 0; g < 21; ++g) {
            m.workSet.groupName[g].clear();
            m.devImage.groupName[g].clear();
            std::memset(m.workSet.groupNameRaw[g], 0, 16);
            std::memset(m.devImage.groupNameRaw[g], 0, 16);
        }
    });
    sendChangedData(0);
    clearSendQueue();
    gMac.usbConnected = 0;
    gMac.iapMode = 0;
    gMac.transferring = 0;
    gMac.curGroup = 0;
    gMac.var.language = 0;
}

} // namespace paneltest
