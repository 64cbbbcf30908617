// Wall time of the preset-group and whole-device exchanges against the
// emulated amplifier answering after 1 ms: recall and store of one group, a
// whole-device read that ends in the file, and a whole-device write from it.
#include "HidEmu.h"
#include "device/link/COMThread.h"
#include "device/link/CommandBuilders.h"
#include "device/link/FrameCodec.h"
#include "device/link/USBThread.h"
#include "device/model/MacModel.h"
#include "presets/PresetFile.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <benchmark/benchmark.h>
#include <functional>

namespace {

// gWorker points at main's worker only while it runs; gDir at main's temporary directory, which
// the read and write benchmarks share through one file.
COMThread *gWorker = nullptr;
QTemporaryDir *gDir = nullptr;

// Polls pred, running this thread's events and sleeping 200 µs between checks; false once more
// than timeoutMs has passed.
bool waitFor(const std::function<bool()> &pred, int timeoutMs)
{
    QElapsedTimer t;
    t.start();
    while (!pred()) {
        if (t.elapsed() > timeoutMs)
            return false;
        // The finished whole-device read reaches this thread as a queued signal.
        QCoreApplication::processEvents();
        QThread::usleep(200);
    }
    return true;
}

// Done when nothing waits to be sent and no frame is queued.
bool queueDrained() { return sendQueueLength() == 0 && gMac.frameQueued == 0; }

// Up to 3 s for the transport's handle, then the initial sync, up to 10 s for syncDone to reach 1.
bool connectLink()
{
    if (!waitFor([] { return gWorker->transport()->hasHandle(); }, 3000))
        return false;
    gMac.usbConnected = 1;
    syncInitList();
    return waitFor([] { return gMac.syncDone == 1; }, 10000);
}

void BM_RecallGroup(benchmark::State &st)
{
    for (auto _ : st) {
        sendCallEff(3);
        // A recall counts as finished only when the sync flag is back at 1 and the queue is empty.
        if (!waitFor([] { return gMac.syncDone == 1 && queueDrained(); }, 10000)) {
            st.SkipWithError("the recall did not finish");
            break;
        }
    }
}
BENCHMARK(BM_RecallGroup)->Iterations(5)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_StoreGroup(benchmark::State &st)
{
    for (auto _ : st) {
        sendSaveEff(4);
        if (!waitFor(queueDrained, 10000)) {
            st.SkipWithError("the store did not finish");
            break;
        }
    }
}
BENCHMARK(BM_StoreGroup)->Iterations(5)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_WholeDeviceReadToFile(benchmark::State &st)
{
    const QString path = gDir->filePath(QStringLiteral("all.zvea"));
    setWholeSavePath(path);
    for (auto _ : st) {
        // The count before the read; the iteration ends when writeWholeFile, run by main's
        // connection through processEvents in waitFor, has changed it.
        const quint32 written = wholeFilesWritten();
        readWholeDevice();
        if (!waitFor([written] { return wholeFilesWritten() != written && queueDrained(); },
                     20000)) {
            st.SkipWithError("the read did not finish");
            break;
        }
    }
}
BENCHMARK(BM_WholeDeviceReadToFile)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_WholeDeviceWriteFromFile(benchmark::State &st)
{
    QByteArray plain;
    // Needs the file that BM_WholeDeviceReadToFile left in gDir; without it this benchmark is
    // skipped.
    if (loadPresetFile(gDir->filePath(QStringLiteral("all.zvea")), plain) != PresetLoad::Ok
        || !readWholeFile(plain)) {
        st.SkipWithError("no whole-device file");
        return;
    }
    for (auto _ : st) {
        applyWholeFile();
        if (!waitFor(queueDrained, 20000)) {
            st.SkipWithError("the write did not finish");
            break;
        }
    }
}
BENCHMARK(BM_WholeDeviceWriteFromFile)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);

void quietDebug(QtMsgType type, const QMessageLogContext &, const QString &msg)
{
    // Debug messages are dropped so they do not mix with the benchmark output; all others go to
    // stderr.
    if (type != QtDebugMsg)
        fprintf(stderr, "%s\n", qPrintable(msg));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    qInstallMessageHandler(quietDebug);
    hidemu::reset();
    // Each frame from the emulated amplifier is answered after 1 ms.
    hidemu::setLatencyMs(1);
    initMacData();
    QTemporaryDir dir;
    gDir = &dir;
    int rc = 0;
    {
        COMThread worker;
        gWorker = &worker;
        // As the main window does: the file is written when the read ends.
        QObject::connect(&worker, &COMThread::wholeReadFinished,
                         [](const QString &path) { writeWholeFile(path); });
        worker.start();
        if (!connectLink()) {
            fprintf(stderr, "no connection to the emulated amplifier\n");
            rc = 1;
        } else {
            // Benchmark arguments are read only after the link is up, so a failed connection runs
            // none.
            benchmark::Initialize(&argc, argv);
            benchmark::RunSpecifiedBenchmarks();
            benchmark::Shutdown();
        }
        // Stopped and joined before the object goes out of scope.
        worker.stop();
        worker.wait();
        gWorker = nullptr;
    }
    return rc;
}
