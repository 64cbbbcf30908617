#pragma once

enum : int {
    EQ_Q_COUNT = 296,    // Q indexes 0..295
    EQ_Q_MAX = 295,
    EQ_GRID_COUNT = 241, // grid points 0..240
};

// Q value of each Q index, falling strictly from 28.852 to 0.404.
extern const double eqQTable[EQ_Q_COUNT];
// Frequencies (Hz) on which every curve is computed and band handles snap.
extern const double eqFreqTable[EQ_GRID_COUNT];
