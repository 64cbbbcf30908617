#pragma once
#include "device/model/FrameHead.h"
#include "device/model/ProtocolConstants.h"
#include <QByteArray>
#include <QList>
#include <QString>

// Frame layout: 13 13 13 EE | FrameType DevAddr UserID DataType ChannelID
// DataID 0 0 | length u16 LE | data | XOR of bytes 4..13+L | AA.

namespace FrameLayout {
enum : int {
    HeadSize = 14,   // start sequence + ten header bytes
    Overhead = 16,   // HeadSize + checksum + tail
    MaxData = 500,   // longest data the receiver accepts
    ReportSize = 64, // one HID report
    Tail = 0xAA,
};
}

// The pure encoder: start sequence, the header fields of `head` (low bytes;
// byte 11 always 0), head.length as the length field, `data`, the XOR
// checksum and the tail. The length field is written as given even where
// fewer data bytes follow.
QByteArray encodeFrame(const FrameHead &head, const QByteArray &data);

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

// Back to searching for a frame start (transport thread only).
void resetReceiver();

// Answers that passed the checks so far; the transport compares it around a
// report to see whether the report completed an answer.
quint64 answersReceived();

// True once after the last answer of a whole-device read has been stored
// (transport thread, like parseRxByte); *path is the file to write. The
// receiver never writes the file itself.
bool takeFinishedWholeRead(QString *path);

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
// A new link (open, loss or resume): gMac.linkId changes and every frame
// queued so far belongs to the old link, so it is never sent on this one.
void markLinkChanged();
// Removes the queued frames of earlier links; returns how many.
int dropFramesOfEarlierLinks();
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

// The log prefix: timeStamp() (device/model/TimeStamp.h) as "[...]：".
QString logTimeStamp();
