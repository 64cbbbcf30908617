#pragma once

enum : int {
    EQ_Q_COUNT = 296, // Q indexes 0..295
    EQ_Q_MAX = 295,
    EQ_GRID_COUNT = 241, // grid points 0..240
};

// Q value of each Q index, falling strictly from 28.852 to 0.404.
extern const double eqQTable[EQ_Q_COUNT];
// Frequencies (Hz) on which every curve is computed and band handles snap.
extern const double eqFreqTable[EQ_GRID_COUNT];

// Q value to Q index 0..295 (a value between two entries takes the lower index).
int qToIndex(double q);
// Frequency to the nearest grid index 0..240 (an exact tie goes up).
int freqToIndex(double hz);
// Bandwidth in octaves that eqQTable[index] belongs to.
double qIndexToOctaves(int index);
// Q value shown for a Q index; indexes above 295 show as 295.
double qIndexToQ(int index);
