#pragma once
// Helpers shared by the codec and builder tests. Frames are encoded here on
// their own, straight from the wire layout, so the tests never trust packFrame.
#include "device/link/FrameCodec.h"
#include "device/model/MacModel.h"
#include "kit/Bytes.h"
#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QStringList>
#include <QtGlobal>

namespace tf {

inline QByteArray hx(const char *hex)
{
    return QByteArray::fromHex(QByteArray(hex).replace(' ', ""));
}

// 13 13 13 EE | ft dev user dt ch id 0 0 | len | data | xor | AA
inline QByteArray makeFrame(int ft, int user, int dt, int ch, int id, const QByteArray &data,
                            int length = -1, int dev = 1)
{
    const int len = length < 0 ? data.size() : length;
    QByteArray body;
    body.append(char(ft)).append(char(dev)).append(char(user)).append(char(dt));
    body.append(char(ch)).append(char(id)).append(char(0)).append(char(0));
    body.append(char(len & 0xFF)).append(char(len >> 8));
    body.append(data);
    quint8 x = 0;
    for (char c : body)
        x ^= quint8(c);
    return hx("131313ee") + body + char(x) + char(0xAA);
}

using kit::bytesOf;

// The 136-byte input record of the wire: bands 0..14, block A, block B.
inline QByteArray inputWire(const InputChannel &in)
{
    return bytesOf(in.bytes(), 120) + bytesOf(in.bytes() + 248, 8) + bytesOf(in.bytes() + 280, 8);
}

// Feeds a byte stream as the transport does: whole 64-byte reports, the last
// one zero-filled.
inline void feedReports(const QByteArray &stream)
{
    for (int pos = 0; pos < stream.size(); pos += 64) {
        QByteArray r = stream.mid(pos, 64);
        r.append(64 - r.size(), '\0');
        for (char c : r)
            parseRxByte(quint8(c));
    }
}

// Collects every debug line while alive.
class LogCapture {
public:
    LogCapture()
    {
        s_lines().clear();
        m_prev = qInstallMessageHandler(&LogCapture::handler);
    }
    ~LogCapture() { qInstallMessageHandler(m_prev); }
    QString all() const { return s_lines().join('\n'); }

private:
    static QStringList &s_lines()
    {
        static QStringList lines;
        return lines;
    }
    static void handler(QtMsgType, const QMessageLogContext &, const QString &msg)
    {
        s_lines().append(msg);
    }
    QtMessageHandler m_prev;
};

} // namespace tf
