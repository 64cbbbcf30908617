// Runs the program's start-up with a guard key and settings file given on the
// command line; modes: "run" (prints READY once the window is up, then runs
// the event loop until its standard input closes), "crash" (takes the guard and dies without
// cleaning up) and "fonts" (prints the face of a page button before and after the first page click,
// then quits). The start-up's result follows as "ENDED <code>".
//
// With QUENDRAL_PROBE_KEYS_BY_NAME set, every IPC key file maps to a key made
// from its path alone, as when a key file made again gets the inode of the
// one it replaces: the case where a dead run's segment meets the new file.
#include "app/AppStartup.h"
#include "app/SingleInstanceGuard.h"
#include "common/Setting.h"
#include "device/model/MacModel.h"

#include <QApplication>
#include <QFontInfo>
#include <QPushButton>
#include <QSocketNotifier>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

#if defined(Q_OS_UNIX)
#include <dlfcn.h>
#include <sys/ipc.h>

extern "C" key_t ftok(const char *path, int projectId)
{
    using Ftok = key_t (*)(const char *, int);
    static const Ftok real = reinterpret_cast<Ftok>(dlsym(RTLD_NEXT, "ftok"));
    static const bool byName = qEnvironmentVariableIsSet("QUENDRAL_PROBE_KEYS_BY_NAME");
    const key_t key = real(path, projectId);
    if (!byName || key == -1)
        return key;
    quint32 h = 2166136261u; // FNV-1a of the path
    for (const char *p = path; *p; ++p)
        h = (h ^ quint8(*p)) * 16777619u;
    return key_t((h & 0x00ffffffu) | (quint32(projectId & 0x7f) << 24));
}
#endif

int main(int argc, char *argv[])
{
    prepareApplicationEnvironment();
    QApplication app(argc, argv);
    if (argc != 4)
        return 2;
    const QString mode = QString::fromLocal8Bit(argv[1]);
    const QString key = QString::fromLocal8Bit(argv[2]);
    Setting::setFilePathOverride(QString::fromLocal8Bit(argv[3]));

    if (mode == QLatin1String("crash")) {
        static SingleInstanceGuard guard(key);
        if (!guard.acquire())
            return 3;
        std::fflush(stdout);
        std::_Exit(0);
    }
    if (mode == QLatin1String("fonts")) {
        QTimer::singleShot(0, [] {
            QPushButton *page = nullptr, *other = nullptr;
            for (QWidget *w : QApplication::allWidgets()) {
                if (w->objectName() == QLatin1String("btnFun_0"))
                    page = qobject_cast<QPushButton *>(w);
                if (w->objectName() == QLatin1String("btnFun_1"))
                    other = qobject_cast<QPushButton *>(w);
            }
            if (!page || !other) {
                QCoreApplication::exit(4);
                return;
            }
            const auto face = [page] {
                const QFontInfo info(page->font());
                return QStringLiteral("%1 %2").arg(info.family()).arg(info.pointSize());
            };
            const QString before = face();
            other->click();
            std::printf("BEFORE %s\nAFTER %s\n", qPrintable(before), qPrintable(face()));
            std::fflush(stdout);
            QCoreApplication::quit();
        });
    }
    // Quit cleanly when the test closes our input, so nothing is left behind.
    QSocketNotifier input(0, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&input] {
        char buf[64];
        if (std::fread(buf, 1, 1, stdin) == 0) {
            input.setEnabled(false);
            QCoreApplication::quit();
        }
    });
    QTimer::singleShot(0, [] {
        std::printf("READY language %d\n", int(gMac.var.language));
        std::fflush(stdout);
    });
    const int result = runApplication(app, key, [](const QString &title, const QString &text) {
        std::printf("REFUSED\n%s\n%s\n", title.toUtf8().constData(), text.toUtf8().constData());
        std::fflush(stdout);
    });
    std::printf("ENDED %d\n", result);
    std::fflush(stdout);
    return result;
}
