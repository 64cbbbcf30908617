#pragma once
#include <QString>
#include <QtGlobal>

// Factory values and record helpers over the working set and device image.
void loadFactoryDefaults();
struct MacData;

// Copies one record into a data set: an input record (136-byte wire form),
// an output record (296 bytes) or system record 2/5/6/7/8 (8 bytes). False
// for anything else (nothing copied).
bool storeRecord(MacData &set, int type, int channel, const quint8 *bytes);
// Stores one record into the working set (type 3 input, 4 output, 9 system),
// with what the record means beyond its bytes (encryption mark, password,
// version, status poll ...). Group names go through storeGroupName.
void applyRecord(int type, int channel, const quint8 *bytes);
// Stores one record into the device image (type 3, 4, or 9 with ch 2/5/6/7/8).
void unpackChannelRecord(int type, int ch, const quint8 *bytes);
// Stores the name answer of group 0..20 (length bytes, at most 16 used).
void storeGroupName(int group, const quint8 *bytes, int length);
// Copies an input slot's 136-byte wire record out of / into a MacData slot.
void inputSlotToWire(const struct InputChannel &slot, quint8 *wire136);
void wireToInputSlot(const quint8 *wire136, struct InputChannel &slot);
// A 16-byte group name (GBK, ended by a zero byte or the field) as text.
QString groupNameText(const quint8 *raw16);
void copyOutEQ(int from, int to);
