/*
 * Checks the compiled-in image resources against the list in resources/images/images.txt.
 * listedImages reads that list and the two tests use it. One test loads each listed name from the
 * resources and rejects any image that fails to load or looks blank. The other scans the source
 * areas' .cpp, .h and .ui files for image resource paths and reports every file and name not on
 * the list. If the list file cannot be opened, listedImages returns an empty list and the first
 * test fails on its size check.
 */
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QSet>
#include <QtTest>

namespace {
// Keeps the first space-separated word of each trimmed line that is neither blank nor starts with
// '#'. For example, "  alert.png  icon" gives "alert.png". A file that cannot be opened yields an
// empty list.
QStringList listedImages()
{
    QFile f(QStringLiteral(QUENDRAL_SOURCE_DIR "/resources/images/images.txt"));
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QStringList names;
    for (const QString &line : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
        const QString t = line.trimmed();
        if (!t.isEmpty() && !t.startsWith(QLatin1Char('#')))
            names << t.section(QLatin1Char(' '), 0, 0);
    }
    return names;
}
} // namespace

class TestResources : public QObject
{
    Q_OBJECT

private slots:
    void everyListedImageIsBundledAndDrawn()
    {
        const QStringList names = listedImages();
        // Without this bound, a truncated or empty list would pass with zero iterations.
        QVERIFY(names.size() > 50);
        for (const QString &name : names) {
            const QImage img(QStringLiteral(":/images/") + name);
            QVERIFY2(!img.isNull(), qPrintable(name));
            // never a blank square: several distinct colours and some opaque pixels
            QSet<QRgb> colours;
            int opaque = 0;
            for (int y = 0; y < img.height(); y += 1)
                for (int x = 0; x < img.width(); x += 1) {
                    const QRgb c = img.pixel(x, y);
                    // Alpha above 128 counts as opaque.
                    if (qAlpha(c) > 128)
                        ++opaque;
                    // Insertion stops at eight colours, which is more than the check of three
                    // below needs.
                    if (colours.size() < 8)
                        colours.insert(c);
                }
            QVERIFY2(colours.size() >= 3, qPrintable(name));
            // At least one pixel in twenty must be opaque. For a 32×32 image of 1024 pixels that
            // means 52 opaque pixels, since 51×20 = 1020 falls short and 52×20 = 1040 does not.
            QVERIFY2(opaque * 20 >= img.width() * img.height(), qPrintable(name));
        }
        // the form of the resource path without a slash reaches the same files
        QVERIFY(!QImage(QStringLiteral(":images/delayset_mcar.png")).isNull());
    }

    // Every image our forms and code name must be on the list.
    void everyNamedImageIsListed()
    {
        const QStringList names = listedImages();
        const QSet<QString> listed(names.begin(), names.end());
        // Matches both ":/images/x.png" and ":images/x.png" and captures only the file name. The
        // character class excludes '/', so a path with a further folder is not matched.
        const QRegularExpression ref(QStringLiteral(":/?images/([A-Za-z0-9_.\\-]+\\.(?:png|ico|jpg))"));
        QStringList missing;
        const QStringList areas = {"app", "device", "eq", "output", "delay", "mixer", "presets", "unshown", "forms"};
        for (const QString &area : areas) {
            QDirIterator it(QStringLiteral(QUENDRAL_SOURCE_DIR "/") + area,
                            {QStringLiteral("*.cpp"), QStringLiteral("*.h"), QStringLiteral("*.ui")}, QDir::Files,
                            QDirIterator::Subdirectories);
            while (it.hasNext()) {
                QFile f(it.next());
                QVERIFY(f.open(QIODevice::ReadOnly));
                auto m = ref.globalMatch(QString::fromUtf8(f.readAll()));
                while (m.hasNext()) {
                    const QString name = m.next().captured(1);
                    // A name is reported once for each occurrence, prefixed with the file it was
                    // found in.
                    if (!listed.contains(name))
                        missing << QStringLiteral("%1: %2").arg(it.fileName(), name);
                }
            }
        }
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QLatin1Char('\n'))));
    }
};

QTEST_MAIN(TestResources)
#include "test_resources.moc"
