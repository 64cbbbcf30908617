/*
 * Compares an emulated amplifier's memory, or a second data set, against a data set byte by byte
 * and reports the first mismatch as text. Input slots are first encoded to their 136-byte wire
 * form, outputs are compared through their 296 raw bytes, and system records through
 * systemRecord(), 8 bytes each. Each stage runs only while no difference has been found yet.
 */
#include "LinkCheck.h"
#include <QtTest>
#include "device/model/ChannelRecords.h"
#include <cstring>

namespace {

// Record 8, like any number not listed, maps to auxRec.
const quint8 *systemRecord(const MacData &s, int rec)
{
    switch (rec) {
    case 2: return s.mainSourceRec;
    case 5: return s.mainVolumeRec;
    case 6: return s.speakerTypeRec1;
    case 7: return s.speakerTypeRec2;
    default: return s.auxRec;
    }
}

QString firstDiff(const char *what, int index, const quint8 *a, const quint8 *b, int n)
{
    // Example result: "output 2 byte 40: 3 != 0"; an empty string means all n bytes match.
    for (int i = 0; i < n; ++i)
        if (a[i] != b[i])
            return QString("%1 %2 byte %3: %4 != %5")
                .arg(what)
                .arg(index)
                .arg(i)
                .arg(a[i])
                .arg(b[i]);
    return QString();
}

} // namespace

QString diffAmplifier(const EmuMemory &amp, const MacData &set)
{
    QString d;
    // Only bank 0 of the amplifier memory is compared, and the loop stops at the first mismatch.
    for (int i = 0; i < 10 && d.isEmpty(); ++i) {
        quint8 wire[136];
        inputSlotToWire(set.input[i], wire);
        d = firstDiff("input", i, amp.input[0][i], wire, 136);
    }
    for (int j = 0; j < 8 && d.isEmpty(); ++j)
        d = firstDiff("output", j, amp.output[0][j], set.output[j].bytes(), 296);
    for (int rec : {2, 5, 6, 7, 8}) {
        if (!d.isEmpty())
            break;
        d = firstDiff("system record", rec, amp.system[rec], systemRecord(set, rec), 8);
    }
    return d;
}

QString diffSets(const MacData &a, const MacData &b)
{
    QString d;
    for (int i = 0; i < 10 && d.isEmpty(); ++i) {
        quint8 wa[136], wb[136];
        inputSlotToWire(a.input[i], wa);
        inputSlotToWire(b.input[i], wb);
        d = firstDiff("input", i, wa, wb, 136);
    }
    for (int j = 0; j < 8 && d.isEmpty(); ++j)
        d = firstDiff("output", j, a.output[j].bytes(), b.output[j].bytes(), 296);
    for (int rec : {2, 5, 6, 7, 8}) {
        if (!d.isEmpty())
            break;
        d = firstDiff("system record", rec, systemRecord(a, rec), systemRecord(b, rec), 8);
    }
    return d;
}

void checkEmulatorClean()
{
    QCOMPARE(hidemu::openHandleCount(), 0);
    const auto v = hidemu::violations();
    QVERIFY2(v.empty(), v.empty() ? "" : v.front().c_str());
}
