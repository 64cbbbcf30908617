/*
 * Holds a table of 36 speaker types, each with two names and default crossover frequencies, and a
 * table of left/right partners. The functions here read and write the type stored for each of 16
 * outputs, in two 8-byte system records. Setting a type also resets that output's crossover to the
 * type's frequencies, and its filter types and slopes to those of its backup record. The pairing,
 * delay-by-type and default-assignment functions find outputs through outSpeakerType under
 * gMac.macMutex.
 */
#include "device/edits/SpeakerTypes.h"
#include "device/model/Limits.h"
#include "device/model/MacModel.h"

#include <QDebug>
#include <cstring>

namespace {

using Lock = std::lock_guard<std::recursive_mutex>;

enum : int { TypeCount = 36 };

// zh and en are the two display names; hp and lp are the crossover frequencies in Hz given to an
// output that takes the type.
struct TypeInfo {
    const char *zh;
    const char *en;
    quint16 hp;
    quint16 lp;
};

// The index is the type code stored per output; type 0 carries the full 20..20000 Hz band.
const TypeInfo kTypes[TypeCount] = {
    {"空", "Null", 20, 20000},
    {"前置左高频", "FL Treble", 4000, 20000},
    {"前置左中频", "FL Midrange", 600, 3150},
    {"前置左中低频", "FL Mid Bass", 80, 500},
    {"前置左低频", "FL Bass", 20, 500},
    {"前置左全频", "FL Fullrange", 20, 20000},
    {"前置右高频", "FR Treble", 4000, 20000},
    {"前置右中频", "FR Midrange", 600, 3150},
    {"前置右中低频", "FR Mid Bass", 80, 500},
    {"前置右低频", "FR Bass", 20, 500},
    {"前置右全频", "FR Fullrange", 20, 20000},
    {"后置左高频", "RL Treble", 4000, 20000},
    {"后置左中频", "RL Midrange", 600, 3150},
    {"后置左中低频", "RL Mid Bass", 80, 500},
    {"后置左低频", "RL Bass", 20, 500},
    {"后置左全频", "RL Fullrange", 20, 20000},
    {"后置右高频", "RR Treble", 4000, 20000},
    {"后置右中频", "RR Midrange", 600, 3150},
    {"后置右中低频", "RR Mid Bass", 80, 500},
    {"后置右低频", "RR Bass", 20, 500},
    {"后置右全频", "RR Fullrange", 20, 20000},
    {"前中置高频", "FC Treble", 4000, 20000},
    {"前中置中频", "FC Midrange", 600, 3150},
    {"前中置全频", "FC Fullrange", 20, 20000},
    {"后中置高频", "RC Treble", 4000, 20000},
    {"后中置中频", "RC Midrange", 600, 3150},
    {"后中置全频", "RC Fullrange", 20, 20000},
    {"左超低1", "L SUBW 1", 20, 60},
    {"右超低1", "R SUBW 1", 20, 60},
    {"左超低2", "L SUBW 2", 20, 60},
    {"右超低2", "R SUBW 2", 20, 60},
    {"超低", "SUBW", 20, 60},
    {"前左环绕", "FL SURR", 315, 20000},
    {"前右环绕", "FR SURR", 315, 20000},
    {"后左环绕", "RL SURR", 315, 20000},
    {"后右环绕", "RR SURR", 315, 20000},
};

// {type, partner}; partner 0 = none. In every pair the left type is smaller.
const quint8 kPairs[TypeCount][2] = {
    {0, 0},   {1, 6},   {2, 7},   {3, 8},   {4, 9},   {5, 10},  {6, 1},   {7, 2},   {8, 3},
    {9, 4},   {10, 5},  {11, 16}, {12, 17}, {13, 18}, {14, 19}, {15, 20}, {16, 11}, {17, 12},
    {18, 13}, {19, 14}, {20, 15}, {21, 0},  {22, 0},  {23, 0},  {24, 0},  {25, 0},  {26, 0},
    {27, 28}, {28, 27}, {29, 30}, {30, 29}, {31, 0},  {32, 33}, {33, 32}, {34, 35}, {35, 34},
};

// The 72 names, built once.
struct NameTable {
    QString zh[TypeCount];
    QString en[TypeCount];
    NameTable()
    {
        for (int t = 0; t < TypeCount; ++t) {
            zh[t] = QString::fromUtf8(kTypes[t].zh);
            en[t] = QString::fromUtf8(kTypes[t].en);
        }
    }
};

const NameTable &names()
{
    // Built from UTF-8 once, on first use; a function-local static is initialised only once, even
    // with concurrent callers.
    static const NameTable table;
    return table;
}

bool typeOk(int t) { return t >= 0 && t < TypeCount; }
bool outOk(int n) { return n >= 0 && n < 16; }

quint8 &typeByte(MacData &d, int n)
{
    // Outputs 0..7 use the first record, and outputs 8..15 the second.
    return n < 8 ? d.speakerTypeRec1[n] : d.speakerTypeRec2[n - 8];
}

} // namespace

QString speakerTypeName(int t)
{
    if (!typeOk(t))
        t = 0;
    // Language 0 selects the first name and any other value the second; out-of-range types show
    // type 0's name.
    return gMac.var.language == 0 ? names().zh[t] : names().en[t];
}

// Partner 0 means none; pairs run both ways, for example 1 with 6 and 6 with 1.
int speakerTypePartner(int t) { return typeOk(t) ? kPairs[t][1] : 0; }

int outSpeakerType(int n)
{
    if (!outOk(n))
        return 0;
    Lock lock(gMac.macMutex);
    return typeByte(gMac.workSet, n);
}

void setOutSpeakerType(int n, int t)
{
    if (!outOk(n))
        return;
    Lock lock(gMac.macMutex);
    // The byte stores t even outside 0..35, and in that case setOutTypeFilter leaves the crossover
    // unchanged.
    typeByte(gMac.workSet, n) = quint8(t & 0xff);
    setOutTypeFilter(n, t);
}

void setOutTypeFilter(int n, int t)
{
    if (!outOk(n) || !typeOk(t))
        return;
    Lock lock(gMac.macMutex);
    OutputChannel &o = gMac.workSet.output[n];
    // Filter types and slopes come from the same output's backup record, and only the frequencies
    // come from the type table. For example, type 2 gives HP 600 Hz and LP 3150 Hz.
    const OutputChannel &f = gMac.backupSet.output[n];
    o.setU16(OutParam::HpFreq, kTypes[t].hp);
    o.setU16(OutParam::LpFreq, kTypes[t].lp);
    o.param[OutParam::HpType] = f.param[OutParam::HpType];
    o.param[OutParam::HpSlope] = f.param[OutParam::HpSlope];
    o.param[OutParam::LpType] = f.param[OutParam::LpType];
    o.param[OutParam::LpSlope] = f.param[OutParam::LpSlope];
}

bool hasOutPair()
{
    Lock lock(gMac.macMutex);
    const int outs = Limits::outputsInUse();
    // True as soon as one output in use has a type whose partner is carried by another output in
    // use.
    for (int i = 0; i < outs; ++i) {
        const int partner = speakerTypePartner(outSpeakerType(i));
        if (partner == 0)
            continue;
        for (int j = 0; j < outs; ++j)
            if (outSpeakerType(j) == partner)
                return true;
    }
    return false;
}

bool checkOutLink(int n, int &pairCh, int lr[2])
{
    Lock lock(gMac.macMutex);
    const int t = outSpeakerType(n);
    if (t == 0) {
        qDebug() << "通道" << n << "输出类型为空！";
        return false;
    }
    const int partner = speakerTypePartner(t);
    if (partner == 0) {
        qDebug() << "通道" << n << "输出类型没有左右匹配";
        return false;
    }
    const int outs = Limits::outputsInUse();
    for (int i = 0; i < outs; ++i) {
        if (i == n || outSpeakerType(i) != partner)
            continue;
        pairCh = i;
        // The output with the smaller type code is the left one. Output 3 of type 6 with output 0
        // of type 1 gives pairCh 0 and lr = {0, 3}. The first matching output wins.
        lr[0] = t < partner ? n : i;
        lr[1] = t < partner ? i : n;
        return true;
    }
    return false;
}

int outChOfSpeakerType(int t)
{
    Lock lock(gMac.macMutex);
    for (int n = 0; n < 16; ++n)
        if (outSpeakerType(n) == t)
            return n;
    // Returns 0 both when no output matches and when output 0 matches.
    return 0;
}

quint16 speakerTypeDelay(int t)
{
    Lock lock(gMac.macMutex);
    for (int n = 0; n < 16; ++n)
        if (outSpeakerType(n) == t)
            return gMac.workSet.output[n].u16(OutParam::Delay);
    return 0;
}

void setSpeakerTypeDelay(int t, quint16 d)
{
    Lock lock(gMac.macMutex);
    for (int n = 0; n < 16; ++n) {
        // Only the first output of the type is written; later outputs with the same type keep
        // their delay.
        if (outSpeakerType(n) == t) {
            gMac.workSet.output[n].setU16(OutParam::Delay, d);
            return;
        }
    }
}

void defaultOutTypes()
{
    Lock lock(gMac.macMutex);
    // Unlisted entries stay 0. With 6 outputs the types are 5, 10, 15, 20, 25, 26. With 8 outputs,
    // slots 4..7 get 22, 24, 25, 25. Any other count also gets 28 and 29 in slots 8 and 9.
    quint8 types[16] = {5, 10, 15, 20};
    if (gMac.OutMaxCh == 6) {
        types[4] = 25;
        types[5] = 26;
    } else {
        types[4] = 22;
        types[5] = 24;
        types[6] = 25;
        types[7] = 25;
        if (gMac.OutMaxCh != 8) {
            types[8] = 28;
            types[9] = 29;
        }
    }
    // All 16 bytes are written, so outputs past the listed ones get type 0; the crossovers are not
    // touched here.
    std::memcpy(gMac.workSet.speakerTypeRec1, types, 8);
    std::memcpy(gMac.workSet.speakerTypeRec2, types + 8, 8);
}
