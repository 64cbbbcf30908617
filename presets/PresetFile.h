#pragma once
#include "device/edits/PresetImages.h"
#include "device/link/CommandBuilders.h"
#include <QByteArray>
#include <QString>

class QJsonValue;

// Preset files: one group ("single") or the whole device ("complete"), compact
// JSON scrambled byte by byte. The single-file image lives in gMac.singleFile,
// the whole-device image in gMac.wholeFile / gMac.wholeDeviceBuf / gMac.maxGroup.

// Larger files are refused before they are read; a full whole-device file is
// about 270 KB.
constexpr qint64 PresetFileMaxBytes = 16 * 1024 * 1024;

// XORs byte i with the low 8 bits of i. Its own inverse.
void scramblePresetBytes(QByteArray &bytes);

// A JSON number as a whole int32: values with a fraction, out of the int32
// range or not finite count as 0. Non-numbers also give 0; callers that must
// refuse them test isDouble() first.
qint32 presetWholeNumber(const QJsonValue &value);
// The byte of a file element: the low 8 bits of presetWholeNumber.
quint8 presetByte(const QJsonValue &value);

enum class PresetLoad { Ok, OpenFailed, TooLarge };
// Reads a preset file and undoes the scramble. A file larger than
// PresetFileMaxBytes is refused without being read.
PresetLoad loadPresetFile(const QString &path, QByteArray &plain);

// Write the current sound / the whole device. False when the file could not
// be written; an existing file is then left as it was.
bool writeSingleFile(const QString &path);
// Writes the whole-device preset file; called by the receiver when a
// whole-device read completes. Returns false when the file was not written.
bool writeWholeFile(const QString &path);
// How many whole-device files were written / failed so far; the command that
// asked for a save watches these to tell the user how it ended.
quint32 wholeFilesWritten();
quint32 wholeFilesFailed();

// Parse the plain JSON text of a preset file into the single-file image or the
// whole-device buffer; the file's notes replace those of gMac. False (and
// image and notes untouched) when refused.
bool readSingleFile(const QByteArray &json);
bool readWholeFile(const QByteArray &json);
