// Timings of the link against the emulated amplifier answering after 1 ms:
// a full connection sync (lists queued back to back and spaced), a
// whole-device read, the recall of a preset group, an edit of the working set
// until its first frame reaches the amplifier and until the amplifier holds
// it, and the CPU time the connected, idle link uses per second.
#include "HidEmu.h"
#include "device/edits/OutputEdits.h"
#include "device/link/COMThread.h"
#include "device/link/CommandBuilders.h"
#include "device/link/ConnectionCore.h"
#include "device/link/FrameCodec.h"
#include "device/link/LinkReset.h"
#include "device/link/USBThread.h"
#include "device/model/MacModel.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstring>
#include <ctime>
#include <functional>
#include <vector>

namespace {

COMThread *gWorker = nullptr;
ConnectionCore *gCore = nullptr;

// An edit as a page makes it, followed by what the main window does once it
// has handled the event: it looks for edits.
void editOutputVolume(int ch, quint16 volume)
{
    OutputEdits::setVolume(ch, volume);
    gCore->lookForEdits();
}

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
    return double(std::clock()) / CLOCKS_PER_SEC; // CPU time of the whole process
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

// Arg 0: each sync is queued as soon as the one before has ended (the worker
// is then polling the status); arg 1: at a random moment of the idle cycle.
void BM_ConnectionSync(benchmark::State &st)
{
    const bool spaced = st.range(0) != 0;
    QRandomGenerator rng(11);
    const int before = hidemu::stats().frames;
    for (auto _ : st) {
        if (spaced) {
            st.PauseTiming();
            QThread::usleep(1000 * (5 + rng.bounded(60)));
            st.ResumeTiming();
        }
        syncInitList();
        if (!waitFor([] { return gMac.syncDone == 1; }, 10000)) {
            st.SkipWithError("the sync did not finish");
            break;
        }
    }
    st.counters["frames"] = double(hidemu::stats().frames - before) / double(st.iterations());
}
BENCHMARK(BM_ConnectionSync)
    ->ArgName("spaced")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(20)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

void BM_WholeDeviceRead(benchmark::State &st)
{
    QTemporaryDir dir;
    setWholeSavePath(dir.filePath("whole-device.preset"));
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
        editOutputVolume(2, volume);
        const bool ok = waitFor(
            [&] {
                const EmuMemory m = hidemu::memory();
                quint16 v = 0;
                std::memcpy(&v, &m.output[0][2][248 + OutParam::Volume], 2);
                return v == volume;
            },
            3000, 100);
        worstMs = qMax(worstMs, t.nsecsElapsed() / 1e6);
        if (!ok) {
            st.SkipWithError("the edit did not arrive");
            break;
        }
    }
    st.counters["worst_ms"] = worstMs;
}
BENCHMARK(BM_EditToAmplifier)->Iterations(40)->UseRealTime()->Unit(benchmark::kMillisecond);

// An output volume changed in the working set at a random moment of the idle
// cycle, until its write frame reaches the amplifier (the emulator's time of
// arrival). Reports the median and the worst case.
void BM_EditToFirstFrame(benchmark::State &st)
{
    using Clock = std::chrono::steady_clock;
    QRandomGenerator rng(5);
    quint16 volume = 300;
    std::vector<double> ms;
    for (auto _ : st) {
        QThread::usleep(1000 * (5 + rng.bounded(60)));
        volume = quint16(volume == 300 ? 310 : 300);
        const size_t mark = size_t(hidemu::stats().frames);
        const Clock::time_point edited = Clock::now();
        editOutputVolume(5, volume);
        Clock::time_point arrived;
        size_t scanned = mark;
        const bool ok = waitFor(
            [&] {
                if (size_t(hidemu::stats().frames) <= scanned)
                    return false;
                const std::vector<EmuFrame> f = hidemu::frames();
                for (; scanned < f.size(); ++scanned)
                    if (f[scanned].frameType == FRAME_WRITE) {
                        arrived = f[scanned].at;
                        return true;
                    }
                return false;
            },
            3000, 100);
        if (!ok) {
            st.SkipWithError("the edit was not sent");
            break;
        }
        const double t = std::chrono::duration<double>(arrived - edited).count();
        st.SetIterationTime(t);
        ms.push_back(t * 1000.0);
    }
    if (ms.empty())
        return;
    std::sort(ms.begin(), ms.end());
    st.counters["median_ms"] = ms[ms.size() / 2];
    st.counters["worst_ms"] = ms.back();
}
BENCHMARK(BM_EditToFirstFrame)->Iterations(100)->UseManualTime()->Unit(benchmark::kMillisecond);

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
        ConnectionCore core(&worker);
        gWorker = &worker;
        gCore = &core;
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
        gCore = nullptr;
    }
    return rc;
}
