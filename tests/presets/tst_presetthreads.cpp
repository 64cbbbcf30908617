// The whole-device writer runs on the transport thread while the GUI thread
// loads and saves files and edits the working set.
#include "device/model/MacModel.h"
#include "device/model/ModelAccess.h"
#include "presets/PresetFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <thread>

namespace {
// Discards every Qt message; it is installed for the whole run so log lines from the many loads
// and saves stay out of the test output.
void quiet(QtMsgType, const QMessageLogContext &, const QString &) {}

QByteArray fixture(const char *name)
{
    // PRESET_FIXTURES is a directory macro supplied by the build; a missing fixture aborts the run
    // through qFatal.
    QFile f(QStringLiteral(PRESET_FIXTURES "/") + QLatin1String(name));
    if (!f.open(QIODevice::ReadOnly))
        qFatal("fixture %s missing", name);
    return f.readAll();
}
} // namespace

class TestPresetThreads : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        qInstallMessageHandler(quiet);
        initMacData();
    }

    void writerBesideLoads()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QByteArray single = fixture("single_small.json");
        const QByteArray whole = fixture("whole_small.json");
        const QString wholePath = dir.filePath("transport.zvea");
        const QString singlePath = dir.filePath("gui.zves");

        std::atomic<int> written{0};
        // The transport thread saves the whole device eight times while this thread loads, saves
        // and edits. written is atomic because it is incremented on the transport thread.
        std::thread transport([&] {
            for (int i = 0; i < 8; ++i)
                if (writeWholeFile(wholePath))
                    ++written;
        });

        bool ok = true;
        for (int i = 0; i < 8; ++i) {
            // Writing ok = call && ok runs every call even after one fails, so each round
            // exercises all three file paths.
            ok = readSingleFile(single) && ok;
            ok = readWholeFile(whole) && ok;
            ok = writeSingleFile(singlePath) && ok;
            // Each round edits the notes and output 0 in the working set, so the writer may run
            // while the model is being changed.
            withModel([i](MacModel &m) {
                m.notes[i] = QStringLiteral("edit %1").arg(i);
                m.workSet.output[0].setU16(2, quint16(500 + i));
            });
        }
        transport.join();
        QVERIFY(ok);
        QCOMPARE(written.load(), 8);

        QByteArray plain;
        // The last whole-device file written must still load and parse, so no save was left
        // half-written by the concurrent edits.
        QCOMPARE(loadPresetFile(wholePath, plain), PresetLoad::Ok);
        QVERIFY(readWholeFile(plain));
    }
};

QTEST_GUILESS_MAIN(TestPresetThreads)
#include "tst_presetthreads.moc"
