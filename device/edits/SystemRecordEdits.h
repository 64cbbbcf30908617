#pragma once

#include <QByteArray>
#include <QString>

// Named edits of the working set: lock, clamp, write, copy to a linked
// partner where that applies. Widgets call these instead of touching bytes.
// The system records: main source (record 2), master volume, mute and
// loudness (record 5), the aux source (record 8) and the preset-group names,
// and the subwoofer level, which is the volume of the subwoofer outputs. The
// worker's compare pass sends what changed.

// Master volume (system record 5, bytes 0..1), 0 .. MainVolMax.
int masterVolume();
// Clamps and stores the master volume; a muted output is unmuted in the same
// step. Returns true when the mute flag was switched on by this call.
bool setMasterVolume(int value);

// Mute flag of system record 5 (1 sound on, 0 muted).
int mainMuteFlag();
// Toggles the flag and returns its new value (0 or 1).
int toggleMainMute();

// Loudness flag (record 5 byte 7). Toggles and returns the new value.
int loudnessFlag();
int toggleLoudness();

// Main input source (system record 2 byte 0).
int mainSource();
void setMainSource(int source);

// Outputs with a subwoofer speaker type (27..31).
bool isSubwooferType(int type);
// Lowest volume of the subwoofer outputs, stored in gMac.subVolume. False (and
// subVolume untouched) when no output carries a subwoofer type.
bool findSubwooferLevel();
// Writes level * 10 to the volume of every subwoofer output; returns how many
// outputs were written.
int setSubwooferVolume(int level);

// Encodes a group name for the 16-byte name field: GB2312, cut after the last
// whole character that fits. Without the codec the UTF-8 bytes are used,
// cut the same way.
QByteArray groupNameBytes(const QString &name);
// Stores name and its 16 bytes as group `group` (1..20) of the working set.
// Returns the number of encoded bytes before any cut; -1 for a bad group.
int setGroupName(int group, const QString &name);
QString groupName(int group);

// Auxiliary source record (system record 8): byte 0 the source (1 high level,
// 2 Bluetooth, 3 low level, 4 player, 255 off), byte 1 the attenuation of the
// main source in percent.
int auxSource();
int auxAttenuation();
void setAux(int source, int attenuation);
