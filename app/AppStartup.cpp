#include "app/AppStartup.h"

#include "app/MainWindow.h"
#include "app/SingleInstanceGuard.h"
#include "common/Setting.h"
#include "common/TextTable.h"
#include "device/model/MacModel.h"

#include <QApplication>
#include <QDebug>
#include <QFont>
#include <QMessageBox>
#include <QScreen>
#include <QSocketNotifier>
#include <QTextCodec>

#include <memory>

#if defined(Q_OS_UNIX)
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>
#endif

#if defined(Q_OS_UNIX)
namespace {

// SIGTERM (a logout, a service manager, kill) becomes a byte on a pipe, so the
// run ends in the event loop like a close, not inside the signal handler.
int gTermPipe[2] = {-1, -1};

void onTermSignal(int)
{
    const int saved = errno;
    const char byte = 1;
    const ssize_t written = ::write(gTermPipe[1], &byte, 1);
    (void)written;
    errno = saved;
}

// The notifier that sees the pipe, or none when SIGTERM keeps its default.
std::unique_ptr<QSocketNotifier> catchTermination(struct sigaction *previous)
{
    if (::pipe2(gTermPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return nullptr;
    auto notifier = std::make_unique<QSocketNotifier>(gTermPipe[0], QSocketNotifier::Read);
    QObject::connect(notifier.get(), &QSocketNotifier::activated, [] {
        char buf[16];
        while (::read(gTermPipe[0], buf, sizeof buf) > 0) {}
    });
    struct sigaction action = {};
    action.sa_handler = onTermSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    if (::sigaction(SIGTERM, &action, previous) == 0)
        return notifier;
    notifier.reset();
    for (int &fd : gTermPipe) {
        ::close(fd);
        fd = -1;
    }
    return nullptr;
}

void releaseTermination(const struct sigaction &previous)
{
    ::sigaction(SIGTERM, &previous, nullptr);
    for (int &fd : gTermPipe) {
        ::close(fd);
        fd = -1;
    }
}

} // namespace
#endif

int fontPointSizeForScale(double scale)
{
    if (scale == 1.0)
        return 9;
    if (scale > 1.0 && scale <= 1.25)
        return 8;
    if (scale > 1.25 && scale <= 1.5)
        return 7;
    if (scale > 1.5 && scale <= 1.75)
        return 6;
    if (scale > 1.75 && scale <= 2.0)
        return 5;
    if (scale > 2.0 && scale <= 2.25)
        return 4;
    return 9;
}

quint16 parseSwitchSetting(const QString &text)
{
    bool ok = false;
    const int v = text.toInt(&ok, 10);
    return (ok && (v == 0 || v == 1)) ? static_cast<quint16>(v) : 0;
}

void loadSettingsIntoModel(Setting &setting)
{
    gMac.var.language = parseSwitchSetting(setting.read(QStringLiteral("SETTINGS_LANGUAGE")));
    gMac.languageAuto = parseSwitchSetting(setting.read(QStringLiteral("SETTINGS_LANGUAGEAUTO")));
    for (int i = 0; i < 32; ++i)
        gMac.notes[i] = setting.read(QStringLiteral("SETTINGS_NOTE%1").arg(i + 1));
    gMac.noteCar = setting.read(QStringLiteral("SETTINGS_NOTECAR"));
}

void prepareApplicationEnvironment()
{
    if (!qEnvironmentVariableIsSet("QT_XCB_GL_INTEGRATION"))
        qputenv("QT_XCB_GL_INTEGRATION", "none");
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
}

void showRefusalMessageBox(const QString &title, const QString &text)
{
    QMessageBox::critical(nullptr, title, text, QMessageBox::Ok);
}

void applyApplicationFont(int pointSize)
{
    // The UI font is asked for by name; where it is not installed, fall back
    // to a CJK-capable face so Chinese captions never render as boxes.
    QFont::insertSubstitutions(
        QStringLiteral("Microsoft YaHei"),
        {QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("WenQuanYi Zen Hei"),
         QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Source Han Sans SC"),
         QStringLiteral("Droid Sans Fallback")});
    QApplication::setFont(QFont(QStringLiteral("Microsoft YaHei"), pointSize));
}

int runApplication(QApplication &app, const QString &instanceKey, const RefusalHandler &refuse)
{
    app.setAttribute(Qt::AA_UseHighDpiPixmaps);
    // Once, here on the GUI thread: the codec is process-wide and switching it
    // while another thread converts text is not safe.
    QTextCodec::setCodecForLocale(QTextCodec::codecForName("UTF-8"));

    static Setting setting; // lives until the process ends
    loadSettingsIntoModel(setting);

    const QScreen *screen = QGuiApplication::primaryScreen();
    gMac.screenScale = screen ? screen->logicalDotsPerInch() / 96.0 : 1.0;
    qDebug() << "screenScale:" << gMac.screenScale;
    const int pointSize = fontPointSizeForScale(gMac.screenScale);

    static SingleInstanceGuard guard(instanceKey);
    if (!guard.acquire()) {
        if (refuse)
            refuse(translateText(QStringLiteral("打开程序失败")),
                   translateText(QStringLiteral("程序已经运行，无法重复打开！")));
        app.quit();
        return -1;
    }

#if defined(Q_OS_UNIX)
    // Caught while the guard is held and until the window is gone, so a
    // SIGTERM at any point from here waits for the close and the threads.
    struct sigaction previousTerm = {};
    std::unique_ptr<QSocketNotifier> termination = catchTermination(&previousTerm);
#endif
    // Before any widget exists: a widget built under another font keeps it
    // until a style sheet re-polishes it, so captions would change face later.
    applyApplicationFont(pointSize);
    int result = 0;
    {
        MainWindow w;
        w.setWindowTitle(QStringLiteral("QUENDRAL"));
#if defined(Q_OS_UNIX)
        if (termination)
            QObject::connect(termination.get(), &QSocketNotifier::activated, &w, [&w] {
                qDebug() << "SIGTERM: closing";
                w.close();
                // Also when another top-level window would keep the loop running.
                QCoreApplication::quit();
            });
#endif
        w.show();
        result = app.exec();
    }
#if defined(Q_OS_UNIX)
    if (termination) {
        termination.reset();
        releaseTermination(previousTerm);
    }
#endif
    return result;
}
