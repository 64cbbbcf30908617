// The program linked with the emulated amplifier instead of hidapi, for
// looking at it and measuring it without hardware.
//   --shots DIR     after the connection sync, screenshots of the whole screen
//                   (each page, the dialogs, messages, in Chinese and English),
//                   then quit
//   --first-paint   quit as soon as the window has painted; prints the time
//   --idle SECONDS  after the sync, stay idle that long, then print the CPU
//                   time per wall second and the memory, and quit; also the
//                   paints, timer events and wakeups (context switches) per
//                   second, which do not depend on the machine's load
#include "HidEmu.h"
#include "app/AppStartup.h"
#include "app/DialogAboutUs.h"
#include "app/DialogUpgrade.h"
#include "app/MainWindow.h"
#include "app/UIUSBDevSelect.h"
#include "common/DialogShowMsg.h"
#include "common/Setting.h"
#include "common/TextTable.h"
#include "common/Theme.h"
#include "device/edits/SystemRecordEdits.h"
#include "device/model/MacModel.h"
#include "kit/ThreadFiles.h"
#include "output/DialogOutLink.h"
#include "presets/DialogEffSave.h"
#include "unshown/AssistSourceDialog.h"
#include "unshown/DialogMixCh.h"
#include "unshown/DialogMixI.h"
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QMap>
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
    return u.ru_utime.tv_sec + u.ru_utime.tv_usec / 1e6 + u.ru_stime.tv_sec
        + u.ru_stime.tv_usec / 1e6;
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

// Context switches of each thread of this process, by thread name: each is
// one wakeup (a sleep that ended, a wait that was woken).
QMap<QString, long long> switchesByThread()
{
    QMap<QString, long long> out;
    kit::forEachThreadFile(QStringLiteral("status"),
                           [&](const QString &name, const QString &tid, const QByteArray &status) {
                               long long n = 0;
                               for (const QByteArray &line : status.split('\n'))
                                   if (line.startsWith("voluntary_ctxt_switches")
                                       || line.startsWith("nonvoluntary_ctxt_switches"))
                                       n += line.mid(line.indexOf(':') + 1).trimmed().toLongLong();
                               out[name + QLatin1Char('/') + tid] = n;
                           });
    return out;
}

// Counts, while idle, the paint events (and the widgets that got them) and
// the timer events (by the class of the object whose timer fired).
class IdleEvents : public QObject {
public:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::Paint) {
            ++paints;
            ++painted[QString::fromLatin1(o->metaObject()->className()) + QLatin1Char(' ')
                      + o->objectName()];
        } else if (e->type() == QEvent::Timer) {
            // A QTimer by its owner, which tells which one it is.
            const QObject *owner = qobject_cast<QTimer *>(o) && o->parent() ? o->parent() : o;
            ++timers[QString::fromLatin1(owner->metaObject()->className())];
        } else if (e->type() == QEvent::UpdateRequest && o->isWidgetType()
                   && static_cast<QWidget *>(o)->isWindow()) {
            ++repaints;
        }
        return false;
    }
    long long paints = 0;
    long long repaints = 0;
    QMap<QString, long long> painted;
    QMap<QString, long long> timers;
};

QString perSecond(const QMap<QString, long long> &counts, double secs)
{
    QStringList out;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > 0)
            out << QStringLiteral("%1 %2").arg(it.key()).arg(it.value() / secs, 0, 'f', 1);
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
class FirstPaint : public QObject {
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
    w->showMsg(MessageKind::Alert, translateText(QStringLiteral("提示")),
               translateText(QStringLiteral("升级时间较长，请勿断电！")));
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

template <class T>
T *child(MainWindow *w)
{
    return w->findChild<T *>(QString(), Qt::FindDirectChildrenOnly);
}

// One dialog of a kind made on demand (the unshown ones have no owner).
template <class T>
T *unshown(MainWindow *w)
{
    T *d = child<T>(w);
    if (!d)
        d = new T(w);
    d->updateUI();
    return d;
}

// Shows each dialog in turn, shoots it and hides it again; the names end in
// the language suffix.
QList<std::function<void()>> dialogShots(MainWindow *w, const QString &dir, const QString &lang)
{
    auto shot = [dir, lang](const char *what) {
        const QByteArray n = QStringLiteral("%1-%2.png").arg(QLatin1String(what), lang).toUtf8();
        return [dir, n] { shoot(dir, n.constData()); };
    };
    QList<std::function<void()>> steps;
    steps << [w] { w->showAboutDialog(); } << shot("6-about")
          << [w] { child<DialogAboutUs>(w)->hide(); };
    steps <<
        [w] {
            // Names of the longest kind the amplifier can hold (16 bytes).
            setGroupName(1, QStringLiteral("ABCDEFGHIJKLMNOP"));
            setGroupName(2, QStringLiteral("WWWWWWWWWWWWWWWW"));
            setGroupName(3, QStringLiteral("前门高音左右延时"));
            if (auto *b = w->findChild<QPushButton *>(QStringLiteral("btnEffectSave")))
                b->click();
        } << shot("7-presetsave")
          << [w] {
                 if (auto *d = w->findChild<DialogEffSave *>())
                     d->hide();
             };
    steps << [w] { unshown<DialogMixI>(w)->show(); } << shot("8-mixi")
          << [w] { child<DialogMixI>(w)->hide(); };
    steps << [w] { unshown<DialogMixCh>(w)->show(); } << shot("9-mixch")
          << [w] { child<DialogMixCh>(w)->hide(); };
    steps << [w] { unshown<AssistSourceDialog>(w)->show(); } << shot("10-assist")
          << [w] { child<AssistSourceDialog>(w)->hide(); };
    steps << [w] { w->linkMenu(); } << shot("11a-link") << [w] { child<DialogOutLink>(w)->hide(); };
    steps << [w] { w->showUsbDevSelectDialog(); } << shot("11-usbchoice") <<
        [w] {
            if (auto *c = child<UIUSBDevSelect>(w)->findChild<QComboBox *>())
                c->showPopup();
        } << shot("11b-usbchoice-list")
          << [w] {
                 if (auto *c = child<UIUSBDevSelect>(w)->findChild<QComboBox *>())
                     c->hidePopup();
                 child<UIUSBDevSelect>(w)->hide();
             };
    steps <<
        [w] {
            w->showMsg(MessageKind::Success, translateText(QStringLiteral("提示")),
                       translateText(QStringLiteral("保存成功！")));
        } << shot("12-success")
          << [w] { hideMessage(w); } <<
        [w] {
            w->showMsg(MessageKind::Alert, translateText(QStringLiteral("提示")),
                       translateText(QStringLiteral("加载失败！")));
        } << shot("13-failure")
          << [w] { hideMessage(w); };
    // The file chooser runs modally: start it from the event loop so the
    // following steps run inside it, then cancel it.
    steps <<
        [w] {
            w->showUpgradeDialog();
            QTimer::singleShot(0, [w] {
                if (auto *b = child<DialogUpgrade>(w)->findChild<QPushButton *>(
                        QStringLiteral("BtnLoad")))
                    b->click();
            });
        } << shot("14-firmwarefile")
          <<
        [] {
            for (QWidget *t : QApplication::topLevelWidgets())
                if (auto *fd = qobject_cast<QFileDialog *>(t); fd && fd->isVisible())
                    fd->reject();
        }
          << [w] { child<DialogUpgrade>(w)->hide(); };
    return steps;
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
        // Several attached, so the device choice has something to list.
        hidemu::setAmplifierCount(3);
        QDir().mkpath(dir);
        QTimer *wait = new QTimer(&app);
        QObject::connect(wait, &QTimer::timeout, [wait, dir] {
            MainWindow *w = findWindow();
            if (!w || !gMac.syncDone || gMac.transferring)
                return;
            wait->stop();
            QList<std::function<void()>> steps{[dir] { shoot(dir, "1-connected-zh.png"); },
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
                                               [w] {
                                                   w->setLanguageEnglish();
                                                   hideMessage(w);
                                               },
                                               [dir] { shoot(dir, "4-upgrade-en.png"); },
                                               [w] { showMessage(w); },
                                               [dir] { shoot(dir, "5-message-en.png"); },
                                               [w] {
                                                   hideMessage(w);
                                                   hideUpgrade(w);
                                               },
                                               [dir] { shoot(dir, "5a-eq-en.png"); }};
            steps << dialogShots(w, dir, QStringLiteral("en"));
            steps << [w] { recallGroup(w, 2); } << [dir] { shoot(dir, "15-recall-en.png"); }
                  << [] {} << [] {} << [] {};
            steps << [w] { w->setLanguageChinese(); };
            steps << dialogShots(w, dir, QStringLiteral("zh"));
            steps << [w] { recallGroup(w, 3); } << [dir] { shoot(dir, "15-recall-zh.png"); }
                  << [] {} << [] {} << [] {};
            steps << [w] { w->close(); };
            runSteps(steps, 400);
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
        QObject::connect(wait, &QTimer::timeout, [wait, seconds, &app] {
            if (!gMac.syncDone || gMac.transferring)
                return;
            wait->stop();
            // Active, as on a desktop: the window's focus (and a caret) counts.
            if (MainWindow *w = findWindow())
                w->activateWindow();
            auto *wall = new QElapsedTimer;
            wall->start();
            const double cpu0 = cpuSeconds();
            const QMap<QString, long long> switches0 = switchesByThread();
            auto *events = new IdleEvents;
            app.installEventFilter(events);
            QTimer::singleShot(seconds * 1000, [wall, cpu0, switches0, events] {
                const double cpu = cpuSeconds() - cpu0;
                const double secs = wall->elapsed() / 1000.0;
                QMap<QString, long long> switches = switchesByThread();
                long long wakeups = 0;
                for (auto it = switches.begin(); it != switches.end(); ++it) {
                    it.value() -= switches0.value(it.key());
                    wakeups += it.value();
                }
                qApp->removeEventFilter(events);
                std::printf(
                    "idle: %.3f s CPU in %.3f s wall = %.2f %% of one core; %s; %d widgets\n", cpu,
                    secs, 100.0 * cpu / secs, qPrintable(memoryLine()),
                    int(QApplication::allWidgets().size()));
                std::printf("idle per second: %.1f repaints, %.1f paint events, %.1f wakeups\n",
                            events->repaints / secs, events->paints / secs, wakeups / secs);
                std::printf("  painted: %s\n", qPrintable(perSecond(events->painted, secs)));
                std::printf("  timer events: %s\n", qPrintable(perSecond(events->timers, secs)));
                std::printf("  wakeups by thread: %s\n", qPrintable(perSecond(switches, secs)));
                if (QWidget *f = QApplication::focusWidget())
                    std::printf("  keyboard focus: %s %s\n", f->metaObject()->className(),
                                qPrintable(f->objectName()));
                std::fflush(stdout);
                delete events;
                delete wall;
                QCoreApplication::quit();
            });
        });
        wait->start(100);
    }
    return runApplication(app, QStringLiteral("QUENDRAL-emulated"), showRefusalMessageBox);
}
