/*
 * Checks the bundled image resources against the image list kept under QUENDRAL_SOURCE_DIR and
 * against the pixels of the images themselves. listedImages reads the list, and two tests use it:
 * one loads each listed image and rejects blank or nearly empty ones, the other scans source,
 * header and form files for image paths that are not listed. The remaining tests judge content:
 * the success icon's colours, and the side on which each speaker family's notch and mute cross
 * sit, found by averaging pixel offsets from the centre.
 */
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QSet>
#include <QtTest>

#include <cmath>
#include <functional>

namespace {
QStringList listedImages()
{
    QFile f(QStringLiteral(QUENDRAL_SOURCE_DIR "/resources/images/images.txt"));
    // A list that cannot be opened yields no names, so the size check in the first test fails and
    // the naming test reports every referenced image as missing.
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QStringList names;
    for (const QString &line : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
        const QString t = line.trimmed();
        // Blank lines and lines starting with '#' are skipped, and only the text before the first
        // space is kept, so "foo.png 32x32" gives "foo.png".
        if (!t.isEmpty() && !t.startsWith(QLatin1Char('#')))
            names << t.section(QLatin1Char(' '), 0, 0);
    }
    return names;
}
} // namespace

class TestResources : public QObject {
    Q_OBJECT

private slots:
    void everyListedImageIsBundledAndDrawn()
    {
        const QStringList names = listedImages();
        // Keeps an empty or cut-short list from passing the per-image loop with nothing to check.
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
                    if (qAlpha(c) > 128)
                        ++opaque;
                    // The set stops growing at 8 colours, since only reaching 3 matters to the
                    // check below.
                    if (colours.size() < 8)
                        colours.insert(c);
                }
            QVERIFY2(colours.size() >= 3, qPrintable(name));
            // At least one pixel in twenty must be more than half opaque: a 32x32 image needs 52
            // of its 1024 pixels (52 × 20 ≥ 1024).
            QVERIFY2(opaque * 20 >= img.width() * img.height(), qPrintable(name));
        }
        // the form of the resource path without a slash reaches the same files
        QVERIFY(!QImage(QStringLiteral(":images/delayset_mcar.png")).isNull());
    }

    // The success icon is a white tick on green, unlike the amber and red
    // warnings: most of the disc is green and its middle holds white.
    void successIconIsAGreenTick()
    {
        const QImage img =
            QImage(QStringLiteral(":/images/success.png")).convertToFormat(QImage::Format_ARGB32);
        QVERIFY(!img.isNull());
        int opaque = 0, green = 0, whiteMiddle = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                const QColor c = img.pixelColor(x, y);
                // Pixels with alpha under 200, such as soft edges and see-through corners, count
                // toward neither the green share nor the white middle.
                if (c.alpha() < 200)
                    continue;
                ++opaque;
                if (c.green() > c.red() + 40 && c.green() > c.blue() + 80)
                    ++green;
                // The middle is the central half on each axis: on a 64-pixel-wide image, |x − 32|
                // < 16 admits x from 17 to 47.
                const bool middle = qAbs(x - img.width() / 2) < img.width() / 4
                    && qAbs(y - img.height() / 2) < img.height() / 4;
                if (middle && c.red() > 230 && c.green() > 230 && c.blue() > 230)
                    ++whiteMiddle;
            }
        QVERIFY(green * 2 > opaque);
        // More white middle pixels than half the width are needed, for example over 32 on a
        // 64-pixel-wide icon.
        QVERIFY(whiteMiddle > img.width() / 2);
    }

    // A family's speaker pictures all face the side the family is named after:
    // the notch of the plain speaker and the cross of the muted one.
    void speakerFamiliesFaceTheirSide_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<QPoint>("side");
        QTest::newRow("left") << "left" << QPoint(-1, 0);
        QTest::newRow("right") << "right" << QPoint(1, 0);
        QTest::newRow("top") << "top" << QPoint(0, -1);
        QTest::newRow("down") << "down" << QPoint(0, 1);
    }
    void speakerFamiliesFaceTheirSide()
    {
        QFETCH(QString, family);
        QFETCH(QPoint, side);
        // Mean offset from the centre of the pixels that pass, reduced to the
        // main axis.
        const auto facing = [](const QImage &img, const std::function<bool(QRgb, qreal)> &take) {
            const QPointF c(img.width() / 2.0, img.height() / 2.0);
            QPointF sum;
            int n = 0;
            for (int y = 0; y < img.height(); ++y)
                for (int x = 0; x < img.width(); ++x) {
                    const QPointF d = QPointF(x + 0.5, y + 0.5) - c;
                    // The distance is divided by the width, so the 0.40 rim bound below means 40%
                    // of the width from the centre at any image size.
                    if (take(img.pixel(x, y), std::hypot(d.x(), d.y()) / img.width())) {
                        sum += d;
                        ++n;
                    }
                }
            if (n == 0)
                return QPoint();
            // The axis with the larger summed offset wins, and a tie goes to the vertical axis;
            // with no passing pixel the result is QPoint(), which equals none of the four sides.
            if (std::abs(sum.x()) > std::abs(sum.y()))
                return QPoint(sum.x() > 0 ? 1 : -1, 0);
            return QPoint(0, sum.y() > 0 ? 1 : -1);
        };
        const QImage plain(QStringLiteral(":/images/%1_normal.png").arg(family));
        const QImage muted(QStringLiteral(":/images/%1_normal_mute.png").arg(family));
        QVERIFY(!plain.isNull() && !muted.isNull());
        // the notch is the only opaque part outside the speaker's rim
        QCOMPARE(facing(plain, [](QRgb c, qreal r) { return qAlpha(c) > 128 && r > 0.40; }), side);
        QCOMPARE(facing(muted,
                        [](QRgb c, qreal) {
                            // Only opaque, strongly red pixels are counted, which are taken as the
                            // cross of the muted picture.
                            return qAlpha(c) > 128 && qRed(c) > 180 && qGreen(c) < 110
                                && qBlue(c) < 110;
                        }),
                 side);
    }

    // Every image our forms and code name must be on the list.
    void everyNamedImageIsListed()
    {
        const QStringList names = listedImages();
        const QSet<QString> listed(names.begin(), names.end());
        // Matches both ":/images/" and ":images/" and captures the bare file name; a slash is
        // outside the character class, so a name under a subfolder is never captured.
        const QRegularExpression ref(
            QStringLiteral(":/?images/([A-Za-z0-9_.\\-]+\\.(?:png|ico|jpg))"));
        QStringList missing;
        const QStringList areas = {"app",   "common", "device",  "eq",      "output",
                                   "delay", "mixer",  "presets", "unshown", "forms"};
        for (const QString &area : areas) {
            QDirIterator it(
                QStringLiteral(QUENDRAL_SOURCE_DIR "/") + area,
                {QStringLiteral("*.cpp"), QStringLiteral("*.h"), QStringLiteral("*.ui")},
                QDir::Files, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                QFile f(it.next());
                // Every file the iterator finds must open, or the test stops here.
                QVERIFY(f.open(QIODevice::ReadOnly));
                auto m = ref.globalMatch(QString::fromUtf8(f.readAll()));
                while (m.hasNext()) {
                    const QString name = m.next().captured(1);
                    if (!listed.contains(name))
                        missing << QStringLiteral("%1: %2").arg(it.fileName(), name);
                }
            }
        }
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QLatin1Char('\n'))));
    }
};

QTEST_MAIN(TestResources)
#include "tst_resources.moc"
