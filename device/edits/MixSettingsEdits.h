#pragma once

// Named edits of the mix-settings matrix: the level of source id (0..15) on
// output ch (0..15) is byte 16 + id of the output's parameter block. These are
// not the mixer page's source bytes (see MixEdits); the matrix addresses the
// sixteen level bytes in order.
namespace MixSettingsEdits {

enum : int { SourceCount = 16, OutputCount = 16, LevelMax = 100, PresetCount = 16 };

// Parameter-block byte of source id; -1 outside 0..15.
int levelOffset(int id);

// Stored byte 0..255 as it stands (a file may hold more than 100); 0 for a
// position outside the matrix.
int level(int ch, int id);
// Each returns the byte stored afterwards; a position outside the matrix
// stores nothing and returns 0.
int setLevel(int ch, int id, int value); // held to 0..255
int stepLevel(int ch, int id, bool up);  // from the stored byte, held to 0..100
// Whole decimal text, held to at most 100; ok is false (and nothing is stored)
// when the text is no whole number.
int commitText(int ch, int id, const char *text, bool *ok);

// The sixteen cells both presets write: outputs 1..6.
struct PresetCell {
    int ch;
    int id;
};
const PresetCell *presetCells();
// Writes value (0 active input, 100 passive input) to every preset cell.
void applyPreset(int value);

} // namespace MixSettingsEdits
