#pragma once
#include <QString>
#include <QtGlobal>

// What the transport stored from the amplifier and the counters of a running
// transfer, read and set for the views. The transport writes these under the
// model's lock; these functions take it, so no caller outside device/ does.
namespace LinkStatus {

// The last status poll: supply voltage in tenths of a volt and the status bits.
struct Reading {
    qint32 voltage = 0;
    qint32 statusBits = 0;
};
Reading readStatus();

// The firmware version text the amplifier reported at connection.
QString firmwareVersionText();

// Takes the current send-queue length as the size of the transfer that the
// progress display follows.
void countTransferFromQueue();

// The preset group the amplifier now holds (the receiver also sets it).
void setCurrentGroup(int group);

} // namespace LinkStatus
