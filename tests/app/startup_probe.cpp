// Runs the program's start-up with a guard key and settings file given on the
// command line; modes: "run" (prints READY once the window is up, then runs
// the event loop until its standard input closes), "crash" (takes the guard and dies without cleaning up)
// and "fonts" (prints the face of a page button before and after the first page click, then quits).
#include "app/AppStartup.h"
#include "app/Setting.h"
#include "app/SingleInstanceGuard.h"
#include "device/MacModel.h"

#include <QApplication>
#include <QFontInfo>
#include <QPushButton>
#include <QSocketNotifier>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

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
    return runApplication(app, key, [](const QString &title, const QString &text) {
        std::printf("REFUSED\n%s\n%s\n", title.toUtf8().constData(), text.toUtf8().constData());
        std::fflush(stdout);
    });
}
