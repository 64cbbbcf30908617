#pragma once
#include "device/EqBand.h"
#include "device/model/FreqGrid.h"
#include "eq/EqTables.h"
#include <array>

struct OutputChannel;
struct InputChannel;

enum : int { EQ_CALC_BANDS = 31 };

// One response curve in dB, one value per point of eqFreqTable.
using EqCurve = std::array<double, EQ_GRID_COUNT>;

// Work record of the response model. Each graph owns its own; plain data.
struct EqCurveCalc {
    qint32 bandCount;
    EqBand bands[EQ_CALC_BANDS];
    quint16 hpFreq;
    quint8 hpType;
    quint8 hpSlope;
    quint16 lpFreq;
    quint8 lpType;
    quint8 lpSlope;
    double total[EQ_GRID_COUNT];
    double highPass[EQ_GRID_COUNT];
    double lowPass[EQ_GRID_COUNT];
    double bandCurve[EQ_CALC_BANDS][EQ_GRID_COUNT];

    // What each stored curve was computed from, so that a channel curve only
    // recomputes the bands and filters that changed. Kept up to date by
    // bandResponse / highPassResponse / lowPassResponse; -1 means "none yet".
    struct BandKey {
        qint32 gridIndex = -1;
        quint16 gain = 0;
        quint16 q = 0;
    } bandKey[EQ_CALC_BANDS];
    struct FilterKey {
        qint32 freq = -1;
        quint8 type = 0;
        quint8 slope = 0;
    } hpKey, lpKey;
};

// Q value to Q index 0..295 (a value between two entries takes the lower index).
int qToIndex(double q);
// Bandwidth in octaves that eqQTable[index] belongs to.
double qIndexToOctaves(int index);
// Q value shown for a Q index; indexes above 295 show as 295.
double qIndexToQ(int index);

void initCurveCalc(EqCurveCalc &calc);
void highPassResponse(EqCurveCalc &calc);
void lowPassResponse(EqCurveCalc &calc);
void bandResponse(EqCurveCalc &calc, int band);
EqCurve outEQCurve(EqCurveCalc &calc, OutputChannel channel);
EqCurve inEQCurve(EqCurveCalc &calc, InputChannel channel);
