#pragma once
#include "device/FrameHead.h"
#include <QByteArray>
#include <QList>
#include <QString>

// Frame layout: 13 13 13 EE | FrameType DevAddr UserID DataType ChannelID
// DataID 0 0 | length u16 LE | data | XOR of bytes 4..13+L | AA.

// FrameType.
enum : int {
    FRAME_ACK = 0x51,
    FRAME_NAK = 0x52,
    FRAME_DATA = 0x53,
    FRAME_WRITE = 0xA1,
    FRAME_READ = 0xA2,
};

// DataType.
enum : int {
    MIC_TYPE = 1,
    EFFECT_TYPE = 2,
    INPUT_TYPE = 3,
    OUTPUT_TYPE = 4,
    SYSTEM_TYPE = 9,
};

// DataID of a read request for a whole channel record.
enum : int { WHOLE_RECORD = 119 };

// System record numbers beyond those in MacModel.h.
enum : int {
    LOGO_INFO = 16,
    SYSTEM_MCU_INFO = 17,
    BACKLIGHT_INFO = 20,
    DEVICE_ID_INFO = 21,
    TEMPERATURE_INFO = 22,
    SYSTEM_DATA_ALL = 24,
    READ_PROGRAM_GROUP = 25,
    STARTUP_DATA_INFO = 53,
    IAP_ENTER = 54,
    IAP_ERASE = 55,
    IAP_PROGRAM = 56,
    IAP_END = 57,
    DSP_IAP_ENTER = 58,
    DSP_IAP_PROGRAM = 59,
    DSP_IAP_END = 60,
    DSP_VERSION = 82,
    PHONE = 150,
    UNLOCK_DEVICE = 151,
};

namespace FrameLayout {
enum : int {
    HeadSize = 14,        // start sequence + ten header bytes
    Overhead = 16,        // HeadSize + checksum + tail
    MaxData = 500,        // longest data the receiver accepts
    ReportSize = 64,      // one HID report
    Tail = 0xAA,
};
}

// Builds one frame from gMac.frameDesc, taking its data from the device
// image. mode 0: appends it to gMac.sendQueue and returns an empty array;
// mode 1: returns it and leaves the queue alone. Locks gMac.macMutex itself;
// builders hold it from their first frameDesc change to their last call.
QByteArray packFrame(int mode);

// Feeds one received byte to the receiver (transport thread). A frame that
// passes its checks is handed to dispatchFrame under gMac.macMutex, copied to
// gMac.rxHead / gMac.rxData, and then gMac.frameReceived is set to 1.
void parseRxByte(quint8 byte);

// Handles the frame now in gMac.rxHead / gMac.rxData. Called by parseRxByte
// with gMac.macMutex held.
void dispatchFrame();

// Copy of gMac.rxHead taken under gMac.macMutex; the worker reads the head
// of the last answer through this after it sees gMac.frameReceived.
FrameHead lastRxHead();

// ---- Send queue -------------------------------------------------------------
// gMac.sendQueue holds finished frames; frame i has the sequence number
// gMac.sendQueueHeadSeq + i. Appending (packFrame, enqueueFrame) keeps the
// numbers; clearing and head removal must go through the functions below so
// that a worker never drops a frame it did not send. All lock gMac.macMutex.

// Appends a finished frame (or the raw firmware preamble); returns its number.
quint64 enqueueFrame(const QByteArray &frame);
// Drops every queued frame; numbers already handed out are never reused.
void clearSendQueue();
// Copies the head frame and its number; false when the queue is empty.
bool peekSendHead(QByteArray *frame, quint64 *seq);
// Removes the head only if it is still the frame numbered seq.
bool removeSendHead(quint64 seq);
int sendQueueLength();

// Cuts a frame into 64-byte reports, the last one zero-filled.
QList<QByteArray> splitIntoReports(const QByteArray &frame);

// ---- Log helpers ------------------------------------------------------------
// text followed by every byte as "%02x ". A byte run that starts with a frame
// head (13 13 13 EE + header) is treated as a frame: the data bytes of frames
// that carry a password are shown as "** " (see frameHasSecret). Dump whole
// frames before cutting them into reports; never dump single reports.
QString hexString(const QString &text, const quint8 *bytes, int count);
QString hexString(const QString &text, const QByteArray &bytes);

// True when the data of this frame holds a password: system records 18 and
// 19, and output records 0..2 when the data include parameter bytes 36..37
// (item 35 or a whole 296-byte record).
bool frameHasSecret(const QByteArray &frame);
bool headHasSecret(int dataType, int channelId, int dataId, int length);

// Writes an unanswered frame to the log: its dump, then its head in words.
void logPacketHead(const QString &label, const QByteArray &frame);

// Local time as "[yyyy/mm/dd-hh:mm:ss.zzz]：".
QString logTimeStamp();
