// Timings of the link against the emulated amplifier answering after 1 ms:
// a full connection sync, a whole-device read, the recall of a preset group,
// an edit of the working set until the amplifier holds it, and the CPU time
// the connected, idle link uses per second.
#include "HidEmu.h"
#include "device/COMThread.h"
#include "device/CommandBuilders.h"
#include "device/FrameCodec.h"
#include "device/MacModel.h"
#include "device/USBThread.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <benchmark/benchmark.h>
#include <cstring>
#include <ctime>
#include <functional>
#include <mutex>

namespace {

COMThread *gWorker = nullptr;

bool waitFor(const std::function<bool()> &pred, int timeoutMs, int stepUs = 200)
{
    QElapsedTimer t;
    t.start();
    while (!pred()) {
        if (t.elapsed() > timeoutMs)
            return false;
        QThread::usleep(stepUs);
    }
    return true;
}

double cpuSeconds()
{
    return double(std::clock()) / CLOCKS_PER_SEC;   // CPU time of the whole process
}

// The main window's part: the transport opens the amplifier by itself, then
// the connection sync runs.
bool connectLink()
{
    if (!waitFor([] { return gWorker->transport()->hasHandle(); }, 3000))
        return false;
    gMac.usbConnected = 1;
    syncInitList();
    return waitFor([] { return gMac.syncDone == 1; }, 10000);
}

void BM_ConnectionSync(benchmark::State &st)
{
    const int before = hidemu::stats().frames;
    for (auto _ : st) {
        syncInitList();
        if (!waitFor([] { return gMac.syncDone == 1; }, 10000)) {
            st.SkipWithError("the sync did not finish");
            break;
        }
    }
    st.counters["frames"] = double(hidemu::stats().frames - before) / double(st.iterations());
}
BENCHMARK(BM_ConnectionSync)->Iterations(5)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_WholeDeviceRead(benchmark::State &st)
{
    QTemporaryDir dir;
    {
        std::lock_guard<std::recursive_mutex> lock(gMac.macMutex);
        gMac.wholeSavePath = dir.filePath("whole-device.preset");
    }
    const int before = hidemu::stats().frames;
    for (auto _ : st) {
        readWholeDevice();
        if (!waitFor([] { return !gMac.wholeReadActive && sendQueueLength() == 0; }, 20000)) {
            st.SkipWithError("the read did not finish");
            break;
        }
    }
    st.counters["frames"] = double(hidemu::stats().frames - before) / double(st.iterations());
}
BENCHMARK(BM_WholeDeviceRead)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);

// Recall of group 3: 20 frames, ending like a sync.
void BM_GroupRecall(benchmark::State &st)
{
    const int before = hidemu::stats().frames;
    for (auto _ : st) {
        sendCallEff(3);
        if (!waitFor([] { return gMac.syncDone == 1; }, 10000)) {
            st.SkipWithError("the recall did not finish");
            break;
        }
    }
    st.counters["frames"] = double(hidemu::stats().frames - before) / double(st.iterations());
}
BENCHMARK(BM_GroupRecall)->Iterations(5)->UseRealTime()->Unit(benchmark::kMillisecond);

// An output volume changed in the working set at a random moment of the idle
// cycle, until the amplifier holds the new value.
void BM_EditToAmplifier(benchmark::State &st)
{
    QRandomGenerator rng(7);
    quint16 volume = 100;
    double worstMs = 0;
    for (auto _ : st) {
        st.PauseTiming();
        QThread::usleep(1000 * (5 + rng.bounded(60)));
        volume = quint16(volume == 100 ? 200 : 100);
        st.ResumeTiming();
        QElapsedTimer t;
        t.start();
        {
            std::lock_guard<std::recursive_mutex> lock(gMac.macMutex);
            gMac.workSet.output[2].setU16(OutParam::Volume, volume);
        }
        const bool ok = waitFor([&] {
            const EmuMemory m = hidemu::memory();
            quint16 v = 0;
            std::memcpy(&v, &m.output[0][2][248 + OutParam::Volume], 2);
            return v == volume;
        }, 3000, 100);
        worstMs = qMax(worstMs, t.nsecsElapsed() / 1e6);
        if (!ok) {
            st.SkipWithError("the edit did not arrive");
            break;
        }
    }
    st.counters["worst_ms"] = worstMs;
}
BENCHMARK(BM_EditToAmplifier)->Iterations(40)->UseRealTime()->Unit(benchmark::kMillisecond);

// Connected and in step: the worker polls the status, the transport reads.
void BM_IdleCpuPerSecond(benchmark::State &st)
{
    double cpuMs = 0;
    for (auto _ : st) {
        QThread::msleep(200);
        const double c0 = cpuSeconds();
        QThread::msleep(3000);
        cpuMs = (cpuSeconds() - c0) * 1000.0 / 3.0;
    }
    st.counters["cpu_ms_per_s"] = cpuMs;
}
BENCHMARK(BM_IdleCpuPerSecond)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

void quietDebug(QtMsgType type, const QMessageLogContext &, const QString &msg)
{
    if (type != QtDebugMsg)
        fprintf(stderr, "%s\n", qPrintable(msg));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The diagnostic lines of every frame would be most of what is measured.
    qInstallMessageHandler(quietDebug);
    hidemu::reset();
    hidemu::setLatencyMs(1);
    resetMacModel();
    int rc = 0;
    {
        COMThread worker;
        gWorker = &worker;
        worker.start();
        if (!connectLink()) {
            fprintf(stderr, "no connection to the emulated amplifier\n");
            rc = 1;
        } else {
            benchmark::Initialize(&argc, argv);
            benchmark::RunSpecifiedBenchmarks();
            benchmark::Shutdown();
        }
        worker.stop();
        worker.wait();
        gWorker = nullptr;
    }
    return rc;
}
