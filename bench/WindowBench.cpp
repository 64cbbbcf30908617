// The main window against the emulated amplifier, driven through the window
// system's mouse path: page switches (first and later ones), the EQ handle
// drag step, its repaint and its CPU load at a steady move rate.
//
//   xvfb-run -a -s "-screen 0 1280x800x24" build/bench/bench_window
//   build/bench/bench_window --paint-table [moves]   who repaints what
//
// Without a display it runs on the offscreen platform.
#include "BenchApplication.h"
#include "EqDrag.h"
#include "PaintLog.h"
#include "WindowDriver.h"

#include "app/AppStartup.h"
#include "app/MainWindow.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

const char *const kPageName[4] = {"input", "mixer", "eq", "delay"};

// The spread of the repetitions besides Google Benchmark's mean, median and
// standard deviation.
void withSpread(benchmark::internal::Benchmark *b)
{
    b->ComputeStatistics("min", [](const std::vector<double> &v) {
         return *std::min_element(v.begin(), v.end());
     })->ComputeStatistics("max", [](const std::vector<double> &v) {
        return *std::max_element(v.begin(), v.end());
    });
}

// One window for the benchmarks that do not need a fresh one.
std::unique_ptr<WindowDriver> &sharedSlot()
{
    static std::unique_ptr<WindowDriver> driver;
    return driver;
}

WindowDriver &shared()
{
    auto &slot = sharedSlot();
    if (!slot)
        slot = std::make_unique<WindowDriver>();
    return *slot;
}

// The page a switch to `page` starts from: the EQ page (where the program
// opens), or for the EQ page itself the input page.
int fromPage(int page) { return page == 2 ? 0 : 2; }

void setSwitchCounters(benchmark::State &state, const WindowDriver::Switch &s)
{
    state.SetIterationTime(s.settledMs / 1e3);
    state.counters["press_ms"] = s.pressMs;
    state.counters["handler_ms"] = s.handlerMs;
    state.counters["quiet_ms"] = s.quietMs;
    state.counters["first_repaint_ms"] = s.firstRepaintMs;
    state.counters["repaints"] = s.repaints;
    state.counters["paint_events"] = s.paintEvents;
    state.counters["area_kpx"] = s.paintedArea / 1e3;
}

// The first switch to a page in a new process (--first-switch PAGE): a window
// that is connected and quiet, one click, the figures on one line. A process
// of its own, because Qt keeps glyphs, pixmaps and style rules for the whole
// process: a second window would find them made by the first.
int firstSwitchChild(int page)
{
    WindowDriver d;
    if (page == 2) {
        d.clickPage(fromPage(page));
        WindowDriver::waitQuiet();
    }
    const WindowDriver::Switch s = d.clickPage(page);
    std::printf("first-switch %.4f %.4f %.4f %d %d %.0f %.4f %.4f\n", s.handlerMs, s.firstRepaintMs,
                s.settledMs, s.repaints, s.paintEvents, s.paintedArea, s.pressMs, s.quietMs);
    return 0;
}

// Click → end of the last repaint of that switch, the first time the page is
// shown after start: every iteration runs a new process of this program.
void BM_PageSwitchFirst(benchmark::State &state)
{
    const int page = int(state.range(0));
    state.SetLabel(kPageName[page]);
    for (auto _ : state) {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--first-switch"), QString::number(page)});
        const bool done = child.waitForFinished(120000);
        const QList<QByteArray> f =
            child.readAllStandardOutput().trimmed().split('\n').last().split(' ');
        if (!done || f.size() != 9 || f[0] != "first-switch") {
            state.SkipWithError("the measuring process gave no figures");
            break;
        }
        WindowDriver::Switch s;
        s.handlerMs = f[1].toDouble();
        s.firstRepaintMs = f[2].toDouble();
        s.settledMs = f[3].toDouble();
        s.repaints = f[4].toInt();
        s.paintEvents = f[5].toInt();
        s.paintedArea = f[6].toDouble();
        s.pressMs = f[7].toDouble();
        s.quietMs = f[8].toDouble();
        setSwitchCounters(state, s);
    }
}
BENCHMARK(BM_PageSwitchFirst)
    ->Apply(withSpread)
    ->DenseRange(0, 3)
    ->Iterations(1)
    ->Repetitions(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The same for a page shown before (every page was visited once).
void BM_PageSwitch(benchmark::State &state)
{
    const int page = int(state.range(0));
    state.SetLabel(kPageName[page]);
    WindowDriver &d = shared();
    for (int p : {0, 1, 3, 2}) {
        d.clickPage(p);
        WindowDriver::waitQuiet(100, 1000);
    }
    for (auto _ : state) {
        d.clickPage(fromPage(page));
        WindowDriver::waitQuiet(100, 1000);
        setSwitchCounters(state, d.clickPage(page));
        WindowDriver::waitQuiet(50, 1000);
    }
}
BENCHMARK(BM_PageSwitch)
    ->Apply(withSpread)
    ->DenseRange(0, 3)
    ->Iterations(10)
    ->Repetitions(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// One move of a dragged band handle: mouse event → model, curve and editor
// updated (the repaint it asks for is not in the time, but in the counters).
void BM_EqDragStep(benchmark::State &state)
{
    WindowDriver &d = shared();
    EqDrag drag(d);
    state.SetLabel(QStringLiteral("F_%1").arg(drag.handle()).toStdString());
    PaintLog &log = PaintLog::instance();
    qint64 repaintNs = 0;
    int repaints = 0, paints = 0;
    double area = 0;
    for (auto _ : state) {
        log.start();
        state.SetIterationTime(drag.next() / 1e9);
        WindowDriver::drain();
        log.stop();
        for (const auto &r : log.repaints())
            repaintNs += r.endNs - r.startNs;
        repaints += log.repaints().size();
        paints += log.paintEvents();
        area += log.paintedArea();
    }
    const double n = double(state.iterations());
    state.counters["repaint_ms"] = repaintNs / n / 1e6;
    state.counters["repaints"] = repaints / n;
    state.counters["paint_events"] = paints / n;
    state.counters["area_kpx"] = area / n / 1e3;
}
BENCHMARK(BM_EqDragStep)
    ->Apply(withSpread)
    ->Iterations(300)
    ->Repetitions(5)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// Moves at a steady rate (range(0) a second; 0 = the window idle and
// connected) for range(1) seconds through the event loop, as the window
// system delivers them: CPU of the process (all threads) and of the GUI
// thread, in % of one core.
struct RateRun {
    double wallS = 0, cpuPct = 0, guiCpuPct = 0, linkCpuPct = 0, xCpuPct = 0;
    double moves = 0, repaints = 0, repaintMs = 0, paints = 0;
};

RateRun runAtRate(WindowDriver &d, int rate, int seconds)
{
    std::unique_ptr<EqDrag> drag;
    if (rate > 0)
        drag = std::make_unique<EqDrag>(d);
    else
        WindowDriver::waitQuiet();
    PaintLog &log = PaintLog::instance();
    log.start();
    QElapsedTimer wall;
    wall.start();
    const qint64 cpu0 = WindowDriver::processCpuNs();
    const qint64 gui0 = WindowDriver::threadCpuNs();
    const QStringList link = {QStringLiteral("COMThread"), QStringLiteral("USBThread")};
    const QStringList x = {QStringLiteral("QXcbEventQueue")};
    const qint64 link0 = WindowDriver::namedThreadsCpuNs(link);
    const qint64 x0 = WindowDriver::namedThreadsCpuNs(x);
    int moves = 0;
    if (rate > 0) {
        // Due times on an absolute schedule, so the rate holds on average.
        const qint64 periodNs = 1000000000LL / rate;
        const qint64 endNs = qint64(seconds) * 1000000000LL;
        QEventLoop loop;
        std::function<void()> tick;
        tick = [&] {
            drag->next();
            ++moves;
            const qint64 due = moves * periodNs;
            if (due >= endNs) {
                loop.quit();
                return;
            }
            QTimer::singleShot(int(std::max<qint64>(0, (due - wall.nsecsElapsed()) / 1000000)),
                               Qt::PreciseTimer, tick);
        };
        QTimer::singleShot(0, Qt::PreciseTimer, tick);
        loop.exec();
        WindowDriver::drain();
    } else {
        QTest::qWait(seconds * 1000);
    }
    RateRun r;
    r.wallS = wall.nsecsElapsed() / 1e9;
    r.cpuPct = 100.0 * (WindowDriver::processCpuNs() - cpu0) / 1e9 / r.wallS;
    r.guiCpuPct = 100.0 * (WindowDriver::threadCpuNs() - gui0) / 1e9 / r.wallS;
    r.linkCpuPct = 100.0 * (WindowDriver::namedThreadsCpuNs(link) - link0) / 1e9 / r.wallS;
    r.xCpuPct = 100.0 * (WindowDriver::namedThreadsCpuNs(x) - x0) / 1e9 / r.wallS;
    log.stop();
    r.moves = moves;
    r.repaints = log.repaints().size();
    qint64 ns = 0;
    for (const auto &rp : log.repaints())
        ns += rp.endNs - rp.startNs;
    r.repaintMs = ns / 1e6;
    r.paints = log.paintEvents();
    return r;
}

void BM_EqDragCpu(benchmark::State &state)
{
    const int rate = int(state.range(0));
    const int seconds = int(state.range(1));
    state.SetLabel(rate ? "dragging" : "idle, connected");
    WindowDriver &d = shared();
    for (auto _ : state) {
        const RateRun r = runAtRate(d, rate, seconds);
        state.SetIterationTime(r.wallS);
        state.counters["cpu_pct"] = r.cpuPct;
        state.counters["gui_cpu_pct"] = r.guiCpuPct;
        state.counters["link_cpu_pct"] = r.linkCpuPct;
        state.counters["x_cpu_pct"] = r.xCpuPct;
        state.counters["moves_per_s"] = r.moves / r.wallS;
        state.counters["repaints_per_s"] = r.repaints / r.wallS;
        state.counters["repaint_ms_per_s"] = r.repaintMs / r.wallS;
        if (r.moves > 0) {
            state.counters["repaint_ms_per_move"] = r.repaintMs / r.moves;
            state.counters["paints_per_move"] = r.paints / r.moves;
        }
    }
}
BENCHMARK(BM_EqDragCpu)
    ->Apply(withSpread)
    ->Args({95, 4})
    ->Args({0, 4})
    ->ArgNames({"moves_per_s", "s"})
    ->Iterations(1)
    ->Repetitions(3)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

// --paint-table: what repaints during page switches (the first window of the
// process, so the first switches find Qt's caches as a user's would) and
// during a drag in one window.
int paintTables(int moves, int rows)
{
    PaintLog &log = PaintLog::instance();
    WindowDriver d;
    std::printf("platform %s\n", qPrintable(QGuiApplication::platformName()));
    const char *when[2] = {"first", "later"};
    for (int round = 0; round < 2; ++round) {
        int from = 2;
        for (int page : {0, 1, 3, 2}) {
            WindowDriver::waitQuiet();
            const WindowDriver::Switch s = d.clickPage(page);
            log.printTable(
                stdout,
                QStringLiteral(
                    "%1 switch %2 -> %3: handled in %4 ms, first repaint ended at %5 ms, "
                    "last at %6 ms; press %7 ms, quiet after %8 ms")
                    .arg(QLatin1String(when[round]))
                    .arg(QLatin1String(kPageName[from]))
                    .arg(QLatin1String(kPageName[page]))
                    .arg(s.handlerMs, 0, 'f', 2)
                    .arg(s.firstRepaintMs, 0, 'f', 2)
                    .arg(s.settledMs, 0, 'f', 2)
                    .arg(s.pressMs, 0, 'f', 2)
                    .arg(s.quietMs, 0, 'f', 2),
                1, rows);
            from = page;
        }
    }
    {
        EqDrag drag(d);
        log.start();
        for (int i = 0; i < moves; ++i) {
            drag.next();
            WindowDriver::drain();
        }
        log.stop();
        log.printTable(stdout,
                       QStringLiteral("EQ handle drag (F_%1), %2 moves back to back")
                           .arg(drag.handle())
                           .arg(moves),
                       moves, rows);
    }
    const int seconds = std::max(1, moves / 95);
    const RateRun r = runAtRate(d, 95, seconds);
    log.printTable(
        stdout,
        QStringLiteral("EQ handle drag at 95 moves/s for %1 s through the event loop: %2 moves, "
                       "CPU %3 % of a core (GUI thread %4 %)")
            .arg(seconds)
            .arg(r.moves)
            .arg(r.cpuPct, 0, 'f', 1)
            .arg(r.guiCpuPct, 0, 'f', 1),
        std::max(1.0, r.moves), rows);
    return 0;
}

int optionValue(int &argc, char **argv, const char *name, int fallback, bool *present)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], name) != 0)
            continue;
        int value = fallback;
        int used = 1;
        if (i + 1 < argc && argv[i + 1][0] != '-') {
            value = std::atoi(argv[i + 1]);
            used = 2;
        }
        for (int j = i; j + used < argc; ++j)
            argv[j] = argv[j + used];
        argc -= used;
        if (present)
            *present = true;
        return value;
    }
    return fallback;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    prepareApplicationEnvironment();
    BenchApplication app(argc, argv);
    bool child = false;
    const int firstSwitchPage = optionValue(argc, argv, "--first-switch", 0, &child);
    if (child)
        return firstSwitchChild(std::clamp(firstSwitchPage, 0, 3));
    bool table = false;
    const int moves = optionValue(argc, argv, "--paint-table", 200, &table);
    const int rows = optionValue(argc, argv, "--rows", 40, nullptr);
    if (table) {
        const int rc = paintTables(moves, rows);
        return rc;
    }
    benchmark::AddCustomContext("platform", QGuiApplication::platformName().toStdString());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    sharedSlot().reset();
    return 0;
}
