#pragma once
#include <QString>

// Named edits of the working set: lock, clamp, write, copy to a linked
// partner where that applies. Widgets call these instead of touching bytes.
//
// Mix levels: source id (0..28) of output ch (0..15) lives in one byte of the
// output's parameter block. Several sources share a byte (8/10, 9/11, 4..7 and
// 12..15) and some share bytes with the limiter; the amplifier reads them so.
namespace MixEdits {

enum : int { SourceCount = 29, OutputCount = 16, LevelMax = 100 };

// Offset of the source's byte in the parameter block (16..47); -1 for an id
// outside 0..28.
int mixByteOffset(int id);

// Stored byte 0..255 as it stands (a file or the amplifier may hold more than
// 100); 0 for an output or source outside the table.
int mixLevel(int ch, int id);

// Each returns the byte stored afterwards and writes nothing for an output or
// source outside the table.
int setMixLevel(int ch, int id, int level); // held to 0..255
int stepMixLevel(int ch, int id, bool up);  // one unit, held to 0..100
int toggleMixLevel(int ch, int id);         // 0 -> 100, anything else -> 0
// Typed decimal text, held to at most 100; text that does not convert stores
// nothing.
int commitMixText(int ch, int id, const QString &text);

// The same edits addressed by parameter-block byte (0..47) rather than source;
// the mix-settings matrix maps its cells onto bytes its own way.
int levelAt(int ch, int offset);
int setLevelAt(int ch, int offset, int level); // held to 0..255
int stepLevelAt(int ch, int offset, bool up);  // one unit, held to 0..100

// Coaxial/optical input choice, byte 7 of the main-volume record (the same
// byte is the main-volume panel's loudness switch): 0 coaxial, else optical.
bool ocSelectOptical();
// 0 -> 1, anything else -> 0; returns the new state.
bool toggleOcSelect();

} // namespace MixEdits
