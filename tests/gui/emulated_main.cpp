// The program linked with the emulated amplifier instead of hidapi, for
// looking at it without hardware (xvfb-run). With "--shots DIR" it waits for
// the connection sync, writes screenshots of the whole screen into DIR
// (connected, upgrade dialog, message, English) and quits.
#include "HidEmu.h"
#include "app/AppStartup.h"
#include "app/MainWindow.h"
#include "app/Setting.h"
#include "device/MacModel.h"
#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <functional>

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
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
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
                      [w] { w->showUpgradeDialog(); },
                      [dir] { shoot(dir, "2-upgrade-zh.png"); },
                      [w] { w->showMsg(0, QStringLiteral("提示"), QStringLiteral("升级时间较长，请勿断电！")); },
                      [dir] { shoot(dir, "3-message-zh.png"); },
                      [w] { w->setLanguageEnglish(); },
                      [dir] { shoot(dir, "4-upgrade-message-en.png"); },
                      [w] { w->close(); }},
                     400);
        });
        wait->start(100);
    }
    return runApplication(app, QStringLiteral("QUENDRAL-emulated"), showRefusalMessageBox);
}
