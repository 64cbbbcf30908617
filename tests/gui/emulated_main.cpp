// The program linked with the emulated amplifier instead of hidapi, for
// looking at it and measuring it without hardware.
//   --shots DIR     after the connection sync, screenshots of the whole screen
//                   (each page, upgrade dialog, message, English, a preset
//                   recall with its progress in both languages), then quit
//   --first-paint   quit as soon as the window has painted; prints the time
//   --idle SECONDS  after the sync, stay idle that long, then print the CPU
//                   time per wall second and the memory, and quit
#include "HidEmu.h"
#include "app/AppStartup.h"
#include "app/DialogShowMsg.h"
#include "app/DialogUpgrade.h"
#include "app/MainWindow.h"
#include "app/TextTable.h"
#include "app/Setting.h"
#include "device/MacModel.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QEvent>
#include <QDir>
#include <QGuiApplication>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <functional>
#include <sys/resource.h>
#include <unistd.h>

namespace {
MainWindow *findWindow()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *m = qobject_cast<MainWindow *>(w))
            return m;
    return nullptr;
}

void shoot(const QString &dir, const char *name)
{
    QScreen *screen = QGuiApplication::primaryScreen();
    const QString path = dir + QLatin1Char('/') + QLatin1String(name);
    if (!screen || !screen->grabWindow(0).save(path))
        std::fprintf(stderr, "screenshot failed: %s\n", qPrintable(path));
}

double cpuSeconds()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_utime.tv_sec + u.ru_utime.tv_usec / 1e6 + u.ru_stime.tv_sec + u.ru_stime.tv_usec / 1e6;
}

QString memoryLine()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    QStringList out;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS") || line.startsWith("RssAnon") || line.startsWith("VmHWM"))
            out << QString::fromLatin1(line.simplified());
    return out.join(QStringLiteral(", "));
}

// Milliseconds since the kernel started this process (10 ms steps), so the
// figure includes loading the libraries, not only what follows main(). Both
// readings count from boot: the start in clock ticks, /proc/uptime in seconds.
long long msSinceProcessStart()
{
    QFile stat(QStringLiteral("/proc/self/stat"));
    QFile uptime(QStringLiteral("/proc/uptime"));
    if (!stat.open(QIODevice::ReadOnly) || !uptime.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray line = stat.readAll();
    // Fields after the command name, which is in parentheses and may hold spaces.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 20)
        return -1;
    const double startSeconds = fields[19].toDouble() / sysconf(_SC_CLK_TCK);
    const double nowSeconds = uptime.readAll().split(' ').value(0).toDouble();
    return static_cast<long long>((nowSeconds - startSeconds) * 1000.0);
}

// Quits at the first paint of the main window.
class FirstPaint : public QObject
{
public:
    explicit FirstPaint(QElapsedTimer *clock) : mClock(clock) {}
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::Paint && qobject_cast<MainWindow *>(o) && !mDone) {
            mDone = true;
            std::printf("first paint after %lld ms (%lld ms since the process started)\n",
                        static_cast<long long>(mClock->elapsed()), msSinceProcessStart());
            std::fflush(stdout);
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        }
        return false;
    }

private:
    QElapsedTimer *mClock;
    bool mDone = false;
};

void showMessage(MainWindow *w)
{
    w->showMsg(0, translateText(QStringLiteral("提示")), translateText(QStringLiteral("升级时间较长，请勿断电！")));
}

void hideMessage(MainWindow *w)
{
    if (auto *m = w->findChild<DialogShowMsg *>(QString(), Qt::FindDirectChildrenOnly))
        m->hide();
}

// As the user switches pages: the panel's page button.
void clickPage(MainWindow *w, int page)
{
    if (auto *b = w->findChild<QPushButton *>(QStringLiteral("btnFun_%1").arg(page)))
        b->click();
}

// A slow amplifier, so the progress of a recall stays on screen for the shot.
void recallGroup(MainWindow *w, int group)
{
    hidemu::setLatencyMs(80);
    if (auto *b = w->findChild<QPushButton *>(QStringLiteral("btnEffectCall")))
        b->click();
    for (QWidget *top : QApplication::topLevelWidgets())
        if (top->isVisible())
            if (auto *b = top->findChild<QPushButton *>(QStringLiteral("btnEFF_%1").arg(group)))
                b->click();
}

void hideUpgrade(MainWindow *w)
{
    if (auto *d = w->findChild<DialogUpgrade *>(QString(), Qt::FindDirectChildrenOnly))
        d->hide();
}

// Runs the steps one after another, each after the previous plus delayMs.
void runSteps(const QList<std::function<void()>> &steps, int delayMs, int index = 0)
{
    if (index >= steps.size())
        return;
    QTimer::singleShot(delayMs, [steps, delayMs, index] {
        steps[index]();
        runSteps(steps, delayMs, index + 1);
    });
}
} // namespace

int main(int argc, char *argv[])
{
    QElapsedTimer clock;
    clock.start();
    prepareApplicationEnvironment();
    QApplication app(argc, argv);
    QTemporaryDir settingsDir;
    Setting::setFilePathOverride(settingsDir.filePath(QStringLiteral("settings.ini")));
    hidemu::reset();

    const QStringList args = app.arguments();
    const int shotsAt = args.indexOf(QStringLiteral("--shots"));
    if (shotsAt > 0 && shotsAt + 1 < args.size()) {
        const QString dir = args[shotsAt + 1];
        QDir().mkpath(dir);
        QTimer *wait = new QTimer(&app);
        QObject::connect(wait, &QTimer::timeout, [wait, dir] {
            MainWindow *w = findWindow();
            if (!w || !gMac.syncDone || gMac.transferring)
                return;
            wait->stop();
            runSteps({[dir] { shoot(dir, "1-connected-zh.png"); },
                      [w] { clickPage(w, 0); },
                      [dir] { shoot(dir, "1a-input-zh.png"); },
                      [w] { clickPage(w, 1); },
                      [dir] { shoot(dir, "1b-mixer-zh.png"); },
                      [w] { clickPage(w, 3); },
                      [dir] { shoot(dir, "1c-delay-zh.png"); },
                      [w] { w->setLanguageEnglish(); },
                      [dir] { shoot(dir, "1d-delay-en.png"); },
                      [w] { w->setLanguageChinese(); },
                      [w] { clickPage(w, 2); },
                      [w] { w->showUpgradeDialog(); },
                      [dir] { shoot(dir, "2-upgrade-zh.png"); },
                      [w] { showMessage(w); },
                      [dir] { shoot(dir, "3-message-zh.png"); },
                      [w] { w->setLanguageEnglish(); hideMessage(w); },
                      [dir] { shoot(dir, "4-upgrade-en.png"); },
                      [w] { showMessage(w); },
                      [dir] { shoot(dir, "5-message-en.png"); },
                      [w] { hideMessage(w); hideUpgrade(w); },
                      [dir] { shoot(dir, "6-eq-en.png"); },
                      [w] { recallGroup(w, 2); },
                      [dir] { shoot(dir, "7-recall-en.png"); },
                      [] {},
                      [] {},
                      [] {},
                      [w] { w->setLanguageChinese(); recallGroup(w, 3); },
                      [dir] { shoot(dir, "8-recall-zh.png"); },
                      [] {},
                      [] {},
                      [] {},
                      [w] { w->close(); }},
                     400);
        });
        wait->start(100);
    }
    FirstPaint firstPaint(&clock);
    if (args.contains(QStringLiteral("--first-paint")))
        app.installEventFilter(&firstPaint);
    const int idleAt = args.indexOf(QStringLiteral("--idle"));
    if (idleAt > 0 && idleAt + 1 < args.size()) {
        const int seconds = args[idleAt + 1].toInt();
        QTimer *wait = new QTimer(&app);
        QObject::connect(wait, &QTimer::timeout, [wait, seconds] {
            if (!gMac.syncDone || gMac.transferring)
                return;
            wait->stop();
            auto *wall = new QElapsedTimer;
            wall->start();
            const double cpu0 = cpuSeconds();
            QTimer::singleShot(seconds * 1000, [wall, cpu0] {
                const double cpu = cpuSeconds() - cpu0;
                const double secs = wall->elapsed() / 1000.0;
                std::printf("idle: %.3f s CPU in %.3f s wall = %.2f %% of one core; %s; %d widgets\n", cpu,
                            secs, 100.0 * cpu / secs, qPrintable(memoryLine()),
                            int(QApplication::allWidgets().size()));
                std::fflush(stdout);
                delete wall;
                QCoreApplication::quit();
            });
        });
        wait->start(100);
    }
    return runApplication(app, QStringLiteral("QUENDRAL-emulated"), showRefusalMessageBox);
}
