/*
 * Moves preset-file images between the model and the file code. The writers pack the working set
 * and the notes into the held single-file image or whole-device buffer and hand back copies. The
 * start functions give the reader groups already filled from the working set, without changing the
 * held images. The take functions store an accepted image. Every public function takes
 * gMac.macMutex, and packChannelRecord locks it again from inside, which the recursive mutex
 * allows.
 */
#include "device/edits/PresetImages.h"

#include "device/model/ChannelRecords.h"
#include "device/model/Limits.h"
#include "device/model/MacModel.h"

#include <QDebug>
#include <algorithm>
#include <cstring>
#include <mutex>

namespace {

using Lock = std::lock_guard<std::recursive_mutex>;

constexpr int kSlots = 16;
constexpr int kGroups = 7;
constexpr int kNotes = 32;
constexpr int kNameBytes = 16;
constexpr int kSystemBytes = 40;
constexpr int kOutputBytes = int(sizeof(OutputChannel)); // 296

// Copies all 32 note entries and noteCar into the header about to be written.
void takeNotes(PresetHeader &h)
{
    for (int i = 0; i < kNotes; ++i)
        h.noteArr[i] = gMac.notes[i];
    h.noteCar = gMac.noteCar;
}

// Called under the lock when a file has been accepted; a refused file leaves
// the user's notes alone.
void takeFileNotes(const PresetHeader &h)
{
    // Overwrites the user's notes entry by entry; only reached when the caller passed notesGiven.
    gMac.noteCar = h.noteCar;
    for (int i = 0; i < kNotes; ++i) {
        gMac.notes[i] = h.noteArr[i];
        qDebug() << "noteArr:" << i << "->" << h.noteArr[i];
    }
}

// Group 0 of a fresh image starts as the current sound: records the file does
// not give keep their value instead of turning into zeros.
void startFromWorkingSet(GroupImage &g)
{
    // Input records fill only their first 136 bytes, so the rest of each input slot keeps what the
    // copied-in held image had.
    for (int c = 0; c < kSlots; ++c) {
        packChannelRecord(INPUT_TYPE, c, g.input[c]);
        packChannelRecord(OUTPUT_TYPE, c, g.output[c].bytes());
    }
    std::memcpy(g.name, gMac.workSet.groupNameRaw[0], kNameBytes);
    // The counts are zeroed here rather than carried over from the held image.
    g.musicCount = 0;
    g.outputCount = 0;
}

} // namespace

void packChannelRecord(int type, int channel, quint8 *dest)
{
    if (!dest)
        return;
    // Locks even when the caller already holds the lock; the recursive mutex lets the nested calls
    // from the public functions go through.
    Lock lock(gMac.macMutex);
    const MacData &w = gMac.workSet;
    switch (type) {
    case INPUT_TYPE:
        if (channel >= 0 && channel < kSlots)
            inputSlotToWire(w.input[channel], dest);
        break;
    case OUTPUT_TYPE:
        if (channel >= 0 && channel < kSlots)
            std::memcpy(dest, w.output[channel].bytes(), kOutputBytes);
        break;
    case SYSTEM_TYPE:
        // Five 8-byte records laid end to end, 40 bytes in all, in the order kSetSystemRecords
        // lists them.
        for (int r = 0; r < 5; ++r)
            std::memcpy(dest + 8 * r, w.systemRecord(kSetSystemRecords[r]), 8);
        break;
    default: break;
    }
}

void singleForWriting(SingleFileImage &out, int &inputs, int &outputs)
{
    Lock lock(gMac.macMutex);
    // Fills the held image in place, so gMac.singleFile keeps the packed state after it is copied
    // to out.
    SingleFileImage &img = gMac.singleFile;
    std::memcpy(img.group.name, gMac.workSet.groupNameRaw[0], kNameBytes);
    for (int c = 0; c < kSlots; ++c) {
        packChannelRecord(INPUT_TYPE, c, img.group.input[c]);
        packChannelRecord(OUTPUT_TYPE, c, img.group.output[c].bytes());
    }
    packChannelRecord(SYSTEM_TYPE, 0, img.system);
    takeNotes(img.header);
    out = img;
    inputs = Limits::inputsInUse();
    outputs = Limits::outputsInUse();
}

void wholeForWriting(WholeDeviceBuffer &out, PresetHeader &header)
{
    Lock lock(gMac.macMutex);
    WholeDeviceBuffer &buf = gMac.wholeDeviceBuf;
    GroupImage &g0 = buf.group[0];
    std::memcpy(g0.name, gMac.workSet.groupNameRaw[0], kNameBytes);
    for (int c = 0; c < kSlots; ++c)
        packChannelRecord(INPUT_TYPE, c, g0.input[c]);
    // Only outputs in use are packed; the records of higher outputs keep whatever the buffer
    // already held.
    for (int c = 0; c < Limits::outputsInUse(); ++c)
        packChannelRecord(OUTPUT_TYPE, c, g0.output[c].bytes());
    packChannelRecord(SYSTEM_TYPE, 0, buf.system);
    // The notes go into the held whole-file header, which is then returned through header.
    takeNotes(gMac.wholeFile);
    out = buf;
    header = gMac.wholeFile;
}

void singleStart(GroupImage &group)
{
    Lock lock(gMac.macMutex);
    // Starting from the held image carries over the bytes the working set does not cover; the
    // working set then overwrites the name and the records.
    group = gMac.singleFile.group; // keeps input slot bytes 136..287
    startFromWorkingSet(group);
}

void takeSingle(const PresetHeader &header, const GroupImage &group, bool notesGiven)
{
    Lock lock(gMac.macMutex);
    // The header and group are stored in every case; only the notes depend on notesGiven.
    if (notesGiven)
        takeFileNotes(header);
    gMac.singleFile.header = header;
    gMac.singleFile.group = group;
}

void wholeStart(GroupImage *groups, quint8 *system)
{
    Lock lock(gMac.macMutex);
    for (int g = 0; g < kGroups; ++g)
        groups[g] = gMac.wholeDeviceBuf.group[g];
    startFromWorkingSet(groups[0]);
    packChannelRecord(SYSTEM_TYPE, 0, system);
}

void takeWhole(const PresetHeader &header, const GroupImage *groups, const bool *nameGiven,
               const quint8 *system, bool notesGiven)
{
    Lock lock(gMac.macMutex);
    if (notesGiven)
        takeFileNotes(header);
    gMac.wholeFile = header;
    for (int g = 0; g < kGroups; ++g) {
        gMac.wholeDeviceBuf.group[g] = groups[g];
        // nameGiven must hold kGroups flags; a group without a given name has its image replaced
        // but keeps its working-set name.
        if (nameGiven[g])
            gMac.workSet.groupName[g] = groupNameText(groups[g].name);
    }
    std::memcpy(gMac.wholeDeviceBuf.system, system, kSystemBytes);
    // After a whole file is taken, maxGroup is set to all seven groups.
    gMac.maxGroup = kGroups;
}
