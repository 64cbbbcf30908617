#pragma once
#include "eq/EqTables.h"

#include <algorithm>

// Frequency to the nearest grid index 0..240 (an exact tie goes up); NaN and
// anything at or below the first grid point give 0.
inline int freqToIndex(double hz)
{
    if (!(hz > eqFreqTable[0]))
        return 0;
    // First grid point at or above hz (the table rises strictly).
    const double *end = eqFreqTable + EQ_GRID_COUNT;
    const double *up = std::lower_bound(eqFreqTable + 1, end, hz);
    if (up == end)
        return EQ_GRID_COUNT - 1;
    const int i = int(up - eqFreqTable) - 1;
    return (eqFreqTable[i + 1] - hz <= hz - eqFreqTable[i]) ? i + 1 : i;
}
