// Long random input for the frame receiver: no crash, no write past the
// receiver's buffers or the model's slots. Runs under ASan/UBSan in CI.
#include "CodecFrames.h"
#include "device/link/LinkReset.h"
#include "device/model/ChannelRecords.h"
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>
#include <cstring>
#include <memory>

using namespace tf;

namespace {

// Drops all Qt log output, so millions of bytes of junk do not flood the run with debug lines.
void dropMessages(QtMsgType, const QMessageLogContext &, const QString &) {}

// Three times in four returns one of the common values, where a value listed twice is twice as
// likely. Otherwise it returns any value from 0 to rareMax.
int pick(QRandomGenerator &rng, std::initializer_list<int> common, int rareMax)
{
    if (rng.bounded(4) == 0)
        return int(rng.bounded(rareMax + 1));
    return *(common.begin() + rng.bounded(int(common.size())));
}

} // namespace

class TestCodecFuzz : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void randomBytes();
    void randomFrames();

private:
    void checkReceiver();
    void checkUntouched();

    QtMessageHandler m_prev = nullptr;
    std::unique_ptr<MacData> m_devImage;
    std::unique_ptr<MacData> m_backup;
};

void TestCodecFuzz::initTestCase() { m_prev = qInstallMessageHandler(dropMessages); }

void TestCodecFuzz::cleanupTestCase() { qInstallMessageHandler(m_prev); }

void TestCodecFuzz::init()
{
    resetMacModel();
    // Copies the device image and backup set right after the reset, so checkUntouched can compare
    // against them.
    m_devImage.reset(new MacData(gMac.devImage));
    m_backup.reset(new MacData(gMac.backupSet));
}

void TestCodecFuzz::checkReceiver()
{
    // The receiver invariants: index within rxRaw, sync counter from 0 to 3, in-frame flag 0 or 1.
    QVERIFY(gMac.rxIndex <= sizeof gMac.rxRaw);
    QVERIFY(gMac.rxSyncCount >= 0 && gMac.rxSyncCount <= 3);
    QVERIFY(gMac.rxInFrame <= 1);
}

// Replies store into the working set, the device image (the same records) and
// the whole-device buffer, nowhere else.
void TestCodecFuzz::checkUntouched()
{
    const MacData &w = gMac.workSet;
    const MacData &d = gMac.devImage;
    // The working set and the device image hold the same 16 input and 16 output records, compared
    // in wire form for inputs.
    for (int i = 0; i < 16; ++i) {
        quint8 a[InputChannel::WireSize], b[InputChannel::WireSize];
        inputSlotToWire(w.input[i], a);
        inputSlotToWire(d.input[i], b);
        QVERIFY(std::memcmp(a, b, sizeof a) == 0);
        QVERIFY(std::memcmp(w.output[i].bytes(), d.output[i].bytes(), sizeof(OutputChannel)) == 0);
    }
    QVERIFY(std::memcmp(w.mainSourceRec, d.mainSourceRec, 8) == 0);
    QVERIFY(std::memcmp(w.mainVolumeRec, d.mainVolumeRec, 8) == 0);
    QVERIFY(std::memcmp(w.speakerTypeRec1, d.speakerTypeRec1, 8) == 0);
    QVERIFY(std::memcmp(w.speakerTypeRec2, d.speakerTypeRec2, 8) == 0);
    QVERIFY(std::memcmp(w.auxRec, d.auxRec, 8) == 0);
    // Effect data and the backup set must still equal the copies from init, no reply may raise
    // maxGroup and none may queue a frame.
    QVERIFY(std::memcmp(d.effectData, m_devImage->effectData, sizeof d.effectData) == 0);
    QVERIFY(gMac.backupSet.sameAs(*m_backup));
    QCOMPARE(gMac.maxGroup, 0);
    QVERIFY(gMac.sendQueue.isEmpty());
}

void TestCodecFuzz::randomBytes()
{
    // A fixed seed makes any failure repeat with the same bytes.
    QRandomGenerator rng(0x5eed0001);
    const quint8 favourites[] = {0x13, 0x13, 0x13, 0xEE, 0xAA, 0x00, 0x53, 0x09, 0x01, 0xF4};
    // One byte in three comes from the start, tail and length bytes, so partial frames keep
    // forming. The cheap check runs after every byte and the full check every 65536 bytes,
    // starting with byte 0.
    for (int i = 0; i < 3000000; ++i) {
        const quint8 b = rng.bounded(3) == 0 ? favourites[rng.bounded(int(sizeof favourites))]
                                             : quint8(rng.bounded(256));
        parseRxByte(b);
        if (gMac.rxIndex > sizeof gMac.rxRaw || gMac.rxSyncCount > 3)
            QFAIL(qPrintable(QString("receiver state broken after byte %1").arg(i)));
        if (i % 65536 == 0) {
            checkReceiver();
            checkUntouched();
        }
    }
    checkReceiver();
    checkUntouched();
}

void TestCodecFuzz::randomFrames()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    gMac.wholeSavePath = dir.filePath("whole.zvea");
    QRandomGenerator rng(0x5eed0002);
    QByteArray stream;
    for (int n = 0; n < 40000; ++n) {
        // Common values sit on the edges the decoder checks: group 6 and 7, names 20 and 21,
        // channel 15 and 16, and lengths 135, 136, 296, 297 and 500.
        int ft = pick(rng, {FRAME_DATA, FRAME_DATA, FRAME_ACK, FRAME_NAK}, 255);
        int user = pick(rng, {0, 0, 1, 6, 7, 20, 21}, 255);
        int dt = pick(rng, {SYSTEM_TYPE, INPUT_TYPE, OUTPUT_TYPE}, 255);
        int ch = pick(rng, {0, 2, 3, 4, 5, 15, 16, 18, 19, 52, 57, 58}, 255);
        int id = pick(rng, {0, WHOLE_RECORD, 35}, 255);
        int len = pick(rng, {0, 1, 6, 8, 16, 17, 20, 135, 136, 296, 297, 500}, 500);
        // Every 400th frame is forced to be the last answer of a whole-device read, so completion
        // runs again and again.
        if (n % 400 == 0) { // the last answer of a whole-device read
            gMac.wholeReadActive = 1;
            ft = FRAME_DATA, user = 6, dt = OUTPUT_TYPE, ch = 7, id = WHOLE_RECORD, len = 296;
        }
        QByteArray data(len, '\0');
        for (int i = 0; i < len; ++i)
            data[i] = char(rng.bounded(256));
        QByteArray f = makeFrame(ft, user, dt, ch, id, data);
        // Cases 0 to 3 corrupt the checksum, tail, length bytes 12 and 13, or cut the frame short;
        // the other six in ten stay intact.
        switch (rng.bounded(10)) {
        case 0: f[f.size() - 2] = char(f[f.size() - 2] ^ 0x5A); break; // checksum
        case 1: f[f.size() - 1] = char(rng.bounded(256)); break;       // tail
        case 2:
            f[12] = char(rng.bounded(256));
            f[13] = char(rng.bounded(256));
            break;                                             // length
        case 3: f.truncate(int(rng.bounded(f.size()))); break; // cut off
        default: break;
        }
        // One frame in five gets up to 19 leading bytes, two thirds of them 0x13, to test resync
        // on near-start sequences.
        if (rng.bounded(5) == 0)
            for (int j = int(rng.bounded(20)); j > 0; --j)
                f.prepend(char(rng.bounded(3) ? 0x13 : rng.bounded(256)));
        stream += f;
        // Flushes once the stream passes 4096 bytes and after the last frame, so checks run
        // between batches.
        if (stream.size() > 4096 || n == 39999) {
            // Reports of 64 bytes as the transport delivers them.
            feedReports(stream);
            stream.clear();
            checkReceiver();
            checkUntouched();
            // Receiver may stop mid-frame; the model stays consistent.
            for (int g = 0; g < 21; ++g)
                QVERIFY(gMac.workSet.groupName[g].size() <= 16);
        }
    }
}

QTEST_GUILESS_MAIN(TestCodecFuzz)
#include "tst_codec_fuzz.moc"
