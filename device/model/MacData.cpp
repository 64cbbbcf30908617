/*
 * Compares two settings sets and maps system record numbers to their 8-byte arrays in the set.
 * Every byte array is compared whole with memcmp, and the group-name texts are compared as texts.
 * Both systemRecord overloads share one switch.
 */
#include "device/model/MacData.h"

#include <cstring>

bool MacData::sameAs(const MacData &o) const
{
    // Helper for one field: true only when all n bytes match.
    auto same = [](const void *a, const void *b, size_t n) { return std::memcmp(a, b, n) == 0; };
    // The first differing byte array ends the check; effectData counts even though it is never
    // sent.
    if (!same(effectData, o.effectData, sizeof effectData) || !same(input, o.input, sizeof input)
        || !same(output, o.output, sizeof output)
        || !same(mainSourceRec, o.mainSourceRec, sizeof mainSourceRec)
        || !same(mainVolumeRec, o.mainVolumeRec, sizeof mainVolumeRec)
        || !same(speakerTypeRec1, o.speakerTypeRec1, sizeof speakerTypeRec1)
        || !same(speakerTypeRec2, o.speakerTypeRec2, sizeof speakerTypeRec2)
        || !same(auxRec, o.auxRec, sizeof auxRec)
        || !same(groupNameRaw, o.groupNameRaw, sizeof groupNameRaw)
        || !same(iapPacket, o.iapPacket, sizeof iapPacket)
        || !same(softwarePassword, o.softwarePassword, sizeof softwarePassword)
        || !same(encryptionPassword, o.encryptionPassword, sizeof encryptionPassword)
        || !same(lockPassword, o.lockPassword, sizeof lockPassword)
        || !same(mcuVersion, o.mcuVersion, sizeof mcuVersion))
        return false;
    // The QString objects refer to their characters elsewhere, so comparing their bytes would not
    // compare the texts; each of the 21 names is compared by value instead.
    for (int i = 0; i < 21; ++i)
        if (groupName[i] != o.groupName[i])
            return false;
    return true;
}

const quint8 *MacData::systemRecord(int record) const
{
    switch (record) {
    case 2: return mainSourceRec;
    case 5: return mainVolumeRec;
    case 6: return speakerTypeRec1;
    case 7: return speakerTypeRec2;
    case 8: return auxRec;
    // Only the five numbers of kSetSystemRecords have a field here; any other number, such as 18
    // or 19, gives nullptr.
    default: return nullptr;
    }
}

quint8 *MacData::systemRecord(int record)
{
    // The writable overload forwards to the read-only one, so the number-to-field table is written
    // once.
    return const_cast<quint8 *>(static_cast<const MacData *>(this)->systemRecord(record));
}
