#pragma once
#include "device/model/GroupImage.h"
#include "device/model/PresetHeader.h"
#include "device/model/SingleFileImage.h"
#include "device/model/WholeDeviceBuffer.h"
#include <QtGlobal>

// The model side of preset files: what a file is written from and what an
// accepted file is taken into. Each takes the model's lock; the file text
// itself is built and read outside it.

// Copies one record of the working set in wire order: type 3 the 136-byte
// input record (bytes 136.. of dest untouched), type 4 the 296-byte output
// record, type 9 the 40-byte system block (records 2, 5, 6, 7, 8). Other
// types and channels outside 0..15 copy nothing.
void packChannelRecord(int type, int channel, quint8 *dest);

// Fills the single-file image from the working set and the notes and copies
// it to out, with the inputs and outputs in use.
void singleForWriting(SingleFileImage &out, int &inputs, int &outputs);
// Fills group 0 and the system bytes of the whole-device buffer from the
// working set, the notes into the whole-file header; copies both out.
void wholeForWriting(WholeDeviceBuffer &out, PresetHeader &header);

// A single file's group before reading: the held image (which keeps input
// slot bytes 136..287) with the working set over it.
void singleStart(GroupImage &group);
// An accepted single file into the held image; the notes only when given.
void takeSingle(const PresetHeader &header, const GroupImage &group, bool notesGiven);

// A whole file's groups and system bytes before reading: the held groups
// with the working set over group 0, and the working set's system records.
void wholeStart(GroupImage *groups, quint8 *system);
// An accepted whole file (every group) into the whole-device buffer; the
// names of groups whose name was given into the working set, the notes only
// when given.
void takeWhole(const PresetHeader &header, const GroupImage *groups, const bool *nameGiven,
               const quint8 *system, bool notesGiven);
