#pragma once
#include <QByteArray>
#include <QtGlobal>

// Named edits of the working set made by the top bar and the service dialogs.
// Each locks gMac.macMutex, clamps and writes; the worker's compare pass
// sends what changed.

// Sequence switches S1..S3 (index 0..2): on/off in system record 5 bytes
// 2..4, step value 0..4 in system record 8 bytes 5..7.
quint8 seqSwitch(int index);
void toggleSeqSwitch(int index);
quint8 seqValue(int index);
void setSeqValue(int index, int value); // clamped to 0..4
void stepSeqValue(int index, bool up);

// Noise gate: system record 5 byte 5. 0 = off, else byte - 145 dB.
quint8 noiseGate();
void setNoiseGate(int value); // clamped to 0..125
void stepNoiseGate(bool up);  // stays within 0..115
// A typed level in dB to the byte; false when the text holds no number.
bool noiseGateFromText(const QString &text, quint8 *byte);

// Shutdown delay in seconds: system record 5 byte 7.
quint8 shutdownDelay();
void setShutdownDelay(int seconds); // clamped to 0..255

// A password the amplifier can hold: exactly six printable ASCII characters.
bool isValidPassword(const QString &text);
// Sound-data password into the words p+36 of outputs 0..2 and the marker of
// output 0 set to "encrypted". The text must be a valid password.
// This and clearSoundEncryption write those items into the device image as
// well, so the compare pass leaves them alone: the caller sends them with
// sendEncryptionWord.
void setSoundPassword(const QString &text);
// The marker of output 0 back to "not encrypted" (0x20).
void clearSoundEncryption();
bool soundDataEncrypted();
// Every output in use back to its factory record, then the sound data counts
// as not encrypted.
void restoreOutputsFromBackup();
// Lock password (system record 19 bytes 0..5), set or cleared.
void setLockPassword(const QString &text);
bool lockPasswordMatches(const QString &text);
// The sound-data password the amplifier last reported.
bool encryptionPasswordMatches(const QString &text);
void clearLockPassword();
// The device-lock flag (system record 5 byte 7).
bool deviceLocked();
void setDeviceLocked(bool locked);
