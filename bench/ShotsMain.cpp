// Screenshots of the main window against the emulated amplifier, and a
// pixel-exact comparison of two sets of them: take a set before a change and
// one after it, then compare.
//
//   xvfb-run -a -s "-screen 0 1280x800x24" build/bench/bench_shots --save DIR
//   build/bench/bench_shots --compare DIR_BEFORE DIR_AFTER [--diff DIR]
//
// The pictures are what the screen shows (the window system's copy of the
// window), so a widget that is not repainted when it should be shows up too.
// --compare exits with 0 when both sets hold the same files with the same
// pixels, 1 otherwise; --diff writes each differing picture with the
// differing pixels in magenta.
#include "BenchApplication.h"
#include "EqDrag.h"
#include "WindowDriver.h"

#include "app/AppStartup.h"
#include "app/MainWindow.h"
#include "mixer/UIMMIX.h"
#include "mixer/UIMixItemI.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QStringList>
#include <cstdio>

namespace {

const char *const kPageName[4] = {"input", "mixer", "eq", "delay"};

class Shooter {
public:
    Shooter(WindowDriver &driver, const QString &dir) : d(driver), mDir(dir) {}

    void shoot(const QString &name)
    {
        WindowDriver::drain();
        WindowDriver::waitQuiet();
        const QString path = mDir.filePath(
            QStringLiteral("%1-%2.png").arg(++mCount, 2, 10, QLatin1Char('0')).arg(name));
        if (!d.grab().save(path))
            std::fprintf(stderr, "could not write %s\n", qPrintable(path));
        else
            std::printf("%s\n", qPrintable(path));
    }

    void pages(const QString &prefix)
    {
        for (int page : {0, 1, 3, 2}) {
            d.clickPage(page);
            shoot(prefix + QLatin1String(kPageName[page]));
        }
    }

private:
    WindowDriver &d;
    QDir mDir;
    int mCount = 0;
};

int save(const QString &dirPath)
{
    QDir().mkpath(dirPath);
    // A steady caret, so a focused entry looks the same in every picture.
    QApplication::setCursorFlashTime(0);
    WindowDriver d;
    Shooter s(d, dirPath);
    s.shoot(QStringLiteral("start-eq"));
    s.pages(QStringLiteral("first-"));
    s.pages(QStringLiteral("again-"));
    {
        EqDrag drag(d);
        for (int i = 0; i < 60; ++i) {
            drag.next();
            WindowDriver::drain();
        }
        s.shoot(QStringLiteral("eq-dragging"));
    }
    s.shoot(QStringLiteral("eq-dragged"));
    d.clickPage(1);
    // A press on a cell's value field selects the cell.
    if (UIMixItemI *cell = d.window()->findChild<UIMMIX *>()->cellAt(2, 4)) {
        QWidget *field = d.find(QStringLiteral("leVal"), cell);
        d.click(field, field->rect().center());
    }
    s.shoot(QStringLiteral("mixer-cell-selected"));
    d.window()->setLanguageEnglish();
    s.shoot(QStringLiteral("en-mixer"));
    s.pages(QStringLiteral("en-"));
    return 0;
}

int compare(const QString &a, const QString &b, const QString &diffPath)
{
    const QStringList filter{QStringLiteral("*.png")};
    const QStringList namesA = QDir(a).entryList(filter, QDir::Files, QDir::Name);
    const QStringList namesB = QDir(b).entryList(filter, QDir::Files, QDir::Name);
    if (!diffPath.isEmpty())
        QDir().mkpath(diffPath);
    int bad = 0;
    for (const QString &name : namesB)
        if (!namesA.contains(name)) {
            std::printf("ONLY IN %s: %s\n", qPrintable(b), qPrintable(name));
            ++bad;
        }
    for (const QString &name : namesA) {
        if (!namesB.contains(name)) {
            std::printf("ONLY IN %s: %s\n", qPrintable(a), qPrintable(name));
            ++bad;
            continue;
        }
        const QImage ia = QImage(QDir(a).filePath(name)).convertToFormat(QImage::Format_RGB32);
        const QImage ib = QImage(QDir(b).filePath(name)).convertToFormat(QImage::Format_RGB32);
        if (ia.isNull() || ib.isNull() || ia.size() != ib.size()) {
            std::printf("DIFF %s: sizes %dx%d and %dx%d\n", qPrintable(name), ia.width(),
                        ia.height(), ib.width(), ib.height());
            ++bad;
            continue;
        }
        QImage diff = ib;
        int count = 0;
        QRect box;
        for (int y = 0; y < ia.height(); ++y) {
            const QRgb *la = reinterpret_cast<const QRgb *>(ia.constScanLine(y));
            const QRgb *lb = reinterpret_cast<const QRgb *>(ib.constScanLine(y));
            QRgb *ld = reinterpret_cast<QRgb *>(diff.scanLine(y));
            for (int x = 0; x < ia.width(); ++x) {
                if (la[x] == lb[x]) {
                    ld[x] = qRgb(qGray(lb[x]) / 3, qGray(lb[x]) / 3, qGray(lb[x]) / 3);
                    continue;
                }
                ++count;
                box |= QRect(x, y, 1, 1);
                ld[x] = qRgb(255, 0, 255);
            }
        }
        if (count == 0) {
            std::printf("same %s\n", qPrintable(name));
            continue;
        }
        ++bad;
        std::printf("DIFF %s: %d pixels differ within x %d..%d, y %d..%d\n", qPrintable(name),
                    count, box.left(), box.right(), box.top(), box.bottom());
        if (!diffPath.isEmpty())
            diff.save(QDir(diffPath).filePath(name));
    }
    std::printf("%d of %d pictures differ\n", bad, int(std::max(namesA.size(), namesB.size())));
    return bad == 0 && !namesA.isEmpty() ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const QStringList args = [&] {
        QStringList l;
        for (int i = 0; i < argc; ++i)
            l << QString::fromLocal8Bit(argv[i]);
        return l;
    }();
    const int saveAt = args.indexOf(QStringLiteral("--save"));
    const int compareAt = args.indexOf(QStringLiteral("--compare"));
    const int diffAt = args.indexOf(QStringLiteral("--diff"));
    if (compareAt > 0 && compareAt + 2 < args.size()) {
        QGuiApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
        qputenv("QT_QPA_PLATFORM", "offscreen");
        QGuiApplication app(argc, argv);
        return compare(args[compareAt + 1], args[compareAt + 2],
                       diffAt > 0 && diffAt + 1 < args.size() ? args[diffAt + 1] : QString());
    }
    if (saveAt > 0 && saveAt + 1 < args.size()) {
        prepareApplicationEnvironment();
        BenchApplication app(argc, argv);
        std::printf("platform %s\n", qPrintable(QGuiApplication::platformName()));
        return save(args[saveAt + 1]);
    }
    std::fprintf(stderr, "usage: %s --save DIR | --compare DIR_BEFORE DIR_AFTER [--diff DIR]\n",
                 argv[0]);
    return 2;
}
