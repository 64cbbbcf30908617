// The effect block: its byte map, the named edits and entry parsing, and that
// the block never leaves the program.
#include "device/link/CommandBuilders.h"
#include "device/edits/EffectEdits.h"
#include "device/model/EffectBlock.h"
#include "device/model/MacModel.h"
#include "presets/PresetFile.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>
#include <cstring>
#include <functional>

namespace {

using Edit = std::function<void(EffectBlock &)>;
using Bytes = QList<QPair<int, int>>; // (position, value)
using Action = std::function<void()>;

QByteArray blockOf(const MacData &set)
{
    // Copies exactly EffectBlock::Size bytes from the set's effect data, so sets can be compared
    // as byte arrays.
    return QByteArray(reinterpret_cast<const char *>(set.effectData), EffectBlock::Size);
}

void clearWorkBlock() { std::memset(gMac.workSet.effectData, 0, EffectBlock::Size); }

QString presetWithoutTime(const QString &path)
{
    QByteArray plain;
    if (loadPresetFile(path, plain) != PresetLoad::Ok)
        return {};
    // Every time stamp of the form year/month/day-hour:minute:second.millis becomes "T", so two
    // saves made at different moments compare equal. A failed load gives an empty string.
    return QString::fromUtf8(plain).replace(
        QRegularExpression(R"(\d{4}/\d\d/\d\d-\d\d:\d\d:\d\d\.\d{3})"), "T");
}

} // namespace

// These std::function and list types are used as QTest data columns, which requires them to be
// registered metatypes.
Q_DECLARE_METATYPE(Edit)
Q_DECLARE_METATYPE(Bytes)
Q_DECLARE_METATYPE(Action)

class TestEffectBlock : public QObject {
    Q_OBJECT

private slots:
    // Runs before every test function and every data row, so no row sees model state or queued
    // frames from an earlier one.
    void init()
    {
        initMacData();
        gMac.sendQueue.clear();
    }

    // Each write lands on exactly the bytes listed; every other byte stays 0.
    void byteMap_data()
    {
        QTest::addColumn<Edit>("edit");
        QTest::addColumn<Bytes>("bytes");
        const auto ch = [](int c, AtomsChannel r) {
            return Edit([=](EffectBlock &b) { b.setAtomsCh(c, r); });
        };
        // Channel c takes 8 bytes from c*8: the volume at offset 0 and the delay at offset 2, both
        // little-endian, then phase at 4 and sound at 5. Channel 3's delay of 960 = 0x03c0 lands
        // on 26 and 27; only channels 0 to 6 are written.
        QTest::newRow("ch0 volume") << ch(0, {0x1234, 0, 0, 0}) << Bytes{{0, 0x34}, {1, 0x12}};
        QTest::newRow("ch3 delay") << ch(3, {0, 960, 0, 0}) << Bytes{{26, 0xc0}, {27, 0x03}};
        QTest::newRow("ch6 phase+sound") << ch(6, {0, 0, 1, 1}) << Bytes{{52, 1}, {53, 1}};
        QTest::newRow("ch7 ignored") << ch(7, {1, 1, 1, 1}) << Bytes{};
        QTest::newRow("ch-1 ignored") << ch(-1, {1, 1, 1, 1}) << Bytes{};
        // Left-bus levels sit at 56+k and right-bus levels at 81+k, for k from 0 to 10; k 11 and
        // bus 2 write nothing.
        QTest::newRow("left k0") << Edit([](EffectBlock &b) { b.setMixLevel(0, 0, 5); })
                                 << Bytes{{56, 5}};
        QTest::newRow("left k10") << Edit([](EffectBlock &b) { b.setMixLevel(0, 10, 6); })
                                  << Bytes{{76, 6}};
        QTest::newRow("right k0") << Edit([](EffectBlock &b) { b.setMixLevel(1, 0, 7); })
                                  << Bytes{{81, 7}};
        QTest::newRow("right k10")
            << Edit([](EffectBlock &b) { b.setMixLevel(1, 10, 8); }) << Bytes{{101, 8}};
        QTest::newRow("left k11 ignored")
            << Edit([](EffectBlock &b) { b.setMixLevel(0, 11, 9); }) << Bytes{};
        QTest::newRow("bus 2 ignored")
            << Edit([](EffectBlock &b) { b.setMixLevel(2, 0, 9); }) << Bytes{};
        QTest::newRow("effect") << Edit([](EffectBlock &b) { b.setAtomsEffect(6); })
                                << Bytes{{104, 6}};
        QTest::newRow("strong") << Edit([](EffectBlock &b) { b.setAtomsStrong(1); })
                                << Bytes{{105, 1}};
        // 0x0196 is stored low byte first at 106, high byte at 107.
        QTest::newRow("sub freq") << Edit([](EffectBlock &b) { b.setSubFreq(0x0196); })
                                  << Bytes{{106, 0x96}, {107, 0x01}};
        QTest::newRow("sub depth")
            << Edit([](EffectBlock &b) { b.setSubDepth(15); }) << Bytes{{108, 15}};
        QTest::newRow("sub strength")
            << Edit([](EffectBlock &b) { b.setSubStrength(30); }) << Bytes{{109, 30}};
        QTest::newRow("sub on") << Edit([](EffectBlock &b) { b.setSubOn(1); }) << Bytes{{110, 1}};
        // Bass and treble alternate: bass k at 112+2k and treble k at 113+2k, so k 3 gives 118 and
        // 119; k 4 writes nothing.
        QTest::newRow("bass k0") << Edit([](EffectBlock &b) { b.setBassEnhance(0, 3); })
                                 << Bytes{{112, 3}};
        QTest::newRow("bass k3") << Edit([](EffectBlock &b) { b.setBassEnhance(3, 4); })
                                 << Bytes{{118, 4}};
        QTest::newRow("treble k0")
            << Edit([](EffectBlock &b) { b.setTrebleEnhance(0, 5); }) << Bytes{{113, 5}};
        QTest::newRow("treble k3")
            << Edit([](EffectBlock &b) { b.setTrebleEnhance(3, 10); }) << Bytes{{119, 10}};
        QTest::newRow("bass k4 ignored")
            << Edit([](EffectBlock &b) { b.setBassEnhance(4, 1); }) << Bytes{};
    }
    void byteMap()
    {
        QFETCH(Edit, edit);
        QFETCH(Bytes, bytes);
        // Starting from all zeros, any write outside the listed positions shows up as a nonzero
        // byte in the comparison.
        quint8 raw[EffectBlock::Size] = {};
        EffectBlock blk(raw);
        edit(blk);
        QByteArray expected(EffectBlock::Size, '\0');
        for (const auto &b : bytes)
            expected[b.first] = char(b.second);
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(raw), EffectBlock::Size), expected);
    }

    void readsMatchWrites()
    {
        quint8 raw[EffectBlock::Size];
        // Filling with 0xAB makes any byte the setter skipped visible. Channel 2 starts at 16, so
        // raw[22] is its byte 6.
        std::memset(raw, 0xAB, sizeof raw);
        EffectBlock blk(raw);
        blk.setAtomsCh(2, {659, 481, 0, 3});
        const AtomsChannel r = blk.atomsCh(2);
        QCOMPARE(int(r.volume), 659);
        QCOMPARE(int(r.delay), 481);
        QCOMPARE(int(r.phase), 0);
        QCOMPARE(int(r.soundOn), 3);
        QCOMPARE(int(raw[22]), 0xAB); // record bytes 6..7 are nobody's
        // Reads out of range give 0, as do bus 1 at k 11, bass at -1 and channel 7.
        QCOMPARE(blk.mixLevel(1, 11), 0);
        QCOMPARE(blk.bassEnhance(-1), 0);
        QCOMPARE(blk.atomsCh(7).volume, quint16(0));
    }

    // The named edits keep each field inside the range its editor promises.
    void editsClamp_data()
    {
        QTest::addColumn<Action>("edit");
        QTest::addColumn<int>("pos");
        QTest::addColumn<int>("value"); // 16-bit little-endian at pos for volume/delay/freq
        using F = Action;
        // The ranges follow from these rows: volume 0 to 660, delay 0 to 960, mix up to 100, bass
        // up to 10, effect 0 to 6, sub frequency 20 to 150 and strength 1 to 30. Values outside
        // are clamped, except an out-of-range effect, which is ignored.
        QTest::newRow("volume above") << F([] { EffectEdits::setAtomsVolume(1, 700); }) << 8 << 660;
        QTest::newRow("volume below") << F([] { EffectEdits::setAtomsVolume(1, -5); }) << 8 << 0;
        QTest::newRow("volume step down at 0")
            << F([] { EffectEdits::stepAtomsVolume(1, false); }) << 8 << 0;
        QTest::newRow("delay above") << F([] { EffectEdits::setAtomsDelay(0, 5000); }) << 2 << 960;
        QTest::newRow("delay step up") << F([] { EffectEdits::stepAtomsDelay(0, true); }) << 2 << 1;
        QTest::newRow("mix above") << F([] { EffectEdits::setMixLevel(1, 3, 150); }) << 87 << 100;
        QTest::newRow("mix toggle") << F([] { EffectEdits::toggleMixLevel(0, 2); }) << 60 << 100;
        QTest::newRow("bass above") << F([] { EffectEdits::setBassEnhance(2, 12); }) << 116 << 10;
        QTest::newRow("effect 7 ignored") << F([] { EffectEdits::setAtomsEffect(7); }) << 104 << 0;
        QTest::newRow("effect -1 ignored")
            << F([] { EffectEdits::setAtomsEffect(-1); }) << 104 << 0;
        QTest::newRow("sub freq above") << F([] { EffectEdits::setSubFreq(200); }) << 106 << 150;
        QTest::newRow("sub freq below") << F([] { EffectEdits::setSubFreq(5); }) << 106 << 20;
        // From a cleared block, a step of the sub frequency in either direction lands on its
        // minimum of 20, and a step down of the depth lands on 1.
        QTest::newRow("sub freq step up from 0")
            << F([] { EffectEdits::stepSubFreq(true); }) << 106 << 20;
        QTest::newRow("sub freq step down from 0")
            << F([] { EffectEdits::stepSubFreq(false); }) << 106 << 20;
        QTest::newRow("depth step down from 0")
            << F([] { EffectEdits::stepSubDepth(false); }) << 108 << 1;
        QTest::newRow("strength above") << F([] { EffectEdits::setSubStrength(39); }) << 109 << 30;
        QTest::newRow("strength below") << F([] { EffectEdits::setSubStrength(0); }) << 109 << 1;
    }
    void editsClamp()
    {
        QFETCH(Action, edit);
        QFETCH(int, pos);
        QFETCH(int, value);
        clearWorkBlock();
        edit();
        const quint8 *b = gMac.workSet.effectData;
        // The volume and delay fields below 56 and the sub frequency at 106 are two bytes, read
        // little-endian; every other field is one byte.
        const int wide = (pos == 106 || pos < 56) ? 1 : 0;
        QCOMPARE(b[pos] | (wide ? b[pos + 1] << 8 : 0), value);
    }

    void toggles()
    {
        clearWorkBlock();
        // The sound and strong toggles treat any nonzero as on and turn it to 0, then turn 0 into
        // 1.
        gMac.workSet.effectData[5] = 7; // soundOn of channel 0, any nonzero value
        EffectEdits::toggleAtomsSound(0);
        QCOMPARE(int(gMac.workSet.effectData[5]), 0);
        EffectEdits::toggleAtomsSound(0);
        QCOMPARE(int(gMac.workSet.effectData[5]), 1);
        gMac.workSet.effectData[105] = 9;
        EffectEdits::toggleAtomsStrong();
        QCOMPARE(int(gMac.workSet.effectData[105]), 0);
        EffectEdits::toggleAtomsStrong();
        QCOMPARE(int(gMac.workSet.effectData[105]), 1);
        gMac.workSet.effectData[60] = 37;
        // The mix toggle goes to 0 from any level and from 0 always to 100.
        QCOMPARE(EffectEdits::toggleMixLevel(0, 2), 0);
        QCOMPARE(EffectEdits::toggleMixLevel(0, 2), 100); // not back to 37
    }

    void volumeEntries_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("raw");
        // Text in dB maps to raw as (dB + 60) * 10, truncated, over -60 to 6: 3.5 gives 635, -3.35
        // gives 566.5, which is cut to 566. The "exact" rows check that values like -0.1 land on
        // 599 and not one below.
        QTest::newRow("-60") << "-60" << true << 0;
        QTest::newRow("6") << "6" << true << 660;
        QTest::newRow("3.5dB") << "3.5dB" << true << 635;
        QTest::newRow("-0.1 exact") << "-0.1" << true << 599;
        QTest::newRow("-0.7 exact") << "-0.7" << true << 593;
        QTest::newRow("-3.3") << "-3.3" << true << 567;
        QTest::newRow("-3.35 truncates") << "-3.35" << true << 566;
        QTest::newRow("0.05 truncates") << "0.05" << true << 600;
        QTest::newRow("-0.2dB shown") << "-0.2dB" << true << 598;
        QTest::newRow("lone minus") << "-" << false << 0;
        QTest::newRow("lone point") << "." << false << 0;
        QTest::newRow("two points") << "1.2.3" << false << 0;
        QTest::newRow("dB only") << "dB" << false << 0;
    }
    void volumeEntries()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(int, raw);
        // The sentinel shows that a rejected entry leaves the output untouched.
        int got = -12345;
        QCOMPARE(EffectEdits::volumeFromText(text, got), ok);
        if (ok)
            QCOMPARE(got, raw);
        else
            QCOMPARE(got, -12345);
    }

    void tenthsEntries_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("tenths");
        QTest::newRow("1.5") << "1.5" << true << 15;
        // Tenths are truncated too: .25 gives 2, not 3.
        QTest::newRow(".25") << ".25" << true << 2;
        QTest::newRow("3.9") << "3.9" << true << 39;
        QTest::newRow("0.7 exact") << "0.7" << true << 7;
        QTest::newRow("2.3 exact") << "2.3" << true << 23;
        QTest::newRow("point") << "." << false << 0;
        QTest::newRow("two points") << "1.." << false << 0;
    }
    void tenthsEntries()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(int, tenths);
        int got = -1;
        QCOMPARE(EffectEdits::tenthsFromText(text, got), ok);
        if (ok)
            QCOMPARE(got, tenths);
    }

    void texts()
    {
        // Raw volume is shown with one decimal and a dB suffix, reversing the entry mapping: 599
        // shows as -0.1dB.
        QCOMPARE(EffectEdits::volumeText(0), QString("-60.0dB"));
        QCOMPARE(EffectEdits::volumeText(599), QString("-0.1dB"));
        QCOMPARE(EffectEdits::volumeText(660), QString("6.0dB"));
        QCOMPARE(EffectEdits::subFreqText(80), QString("80Hz"));
        QCOMPARE(EffectEdits::tenthsText(2), QString("0.2"));
        int hz = 0;
        QVERIFY(EffectEdits::subFreqFromText("80Hz", hz));
        QCOMPARE(hz, 80);
        QVERIFY(!EffectEdits::subFreqFromText("Hz", hz));
    }

    // The model starts zero-filled; start-up copies the working set's block
    // into the other two sets.
    void startsZeroInAllSets()
    {
        clearWorkBlock();
        // Filling the other two sets with 0x77 shows that initMacData overwrites them with the
        // working set's zeroed block.
        std::memset(gMac.devImage.effectData, 0x77, EffectBlock::Size);
        std::memset(gMac.backupSet.effectData, 0x77, EffectBlock::Size);
        initMacData();
        const QByteArray zero(EffectBlock::Size, '\0');
        QCOMPARE(blockOf(gMac.workSet), zero);
        QCOMPARE(blockOf(gMac.devImage), zero);
        QCOMPARE(blockOf(gMac.backupSet), zero);
    }

    // Block edits leave the device image and backup alone and queue nothing.
    void neverSent()
    {
        clearWorkBlock();
        initMacData();
        // The first call, followed by clearing the queue, sends whatever init left different. The
        // second call then shows a changed block alone queues nothing and is never copied into the
        // device image or backup.
        sendChangedData(1);
        gMac.sendQueue.clear();
        std::memset(gMac.workSet.effectData, 0x5A, EffectBlock::Size);
        sendChangedData(1);
        QVERIFY(gMac.sendQueue.isEmpty());
        QCOMPARE(blockOf(gMac.devImage), QByteArray(EffectBlock::Size, '\0'));
        QCOMPARE(blockOf(gMac.backupSet), QByteArray(EffectBlock::Size, '\0'));
    }

    void neverInPresetFiles()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString before = dir.filePath("before.bin");
        const QString after = dir.filePath("after.bin");
        // Called right after init, so "before" is saved with a zero block and "after" with 0x5A.
        // Equal files mean the block is not written.
        QVERIFY(writeSingleFile(before));
        std::memset(gMac.workSet.effectData, 0x5A, EffectBlock::Size);
        QVERIFY(writeSingleFile(after));
        QCOMPARE(presetWithoutTime(after), presetWithoutTime(before));

        // Loading a file leaves the block as it was.
        QByteArray plain;
        QCOMPARE(loadPresetFile(before, plain), PresetLoad::Ok);
        // Applying the loaded file must leave the 0x5A block in the working set untouched.
        QVERIFY(readSingleFile(plain));
        applySingleFile();
        QCOMPARE(blockOf(gMac.workSet), QByteArray(EffectBlock::Size, '\x5A'));
    }
};

QTEST_GUILESS_MAIN(TestEffectBlock)
#include "tst_effectblock.moc"
