// An icon button under a background-only sheet looks the same, at rest and
// held down, whether or not its bevel's shades were given up front.
#include "common/SheetBevel.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QPushButton>
#include <QStyleFactory>
#include <QTest>
#include <QWidget>

namespace {

// Builds a 60×50 window holding one 30×30 icon button capped at 31×31, with one sheet on the
// window and another on the button. Both hosts in a test are built alike, so their pictures can be
// compared pixel for pixel.
struct Host {
    QWidget box;
    QPushButton *button;
    Host(const QString &boxSheet, const QString &buttonSheet)
    {
        auto *lay = new QHBoxLayout(&box);
        button = new QPushButton(&box);
        button->setIcon(QIcon(QStringLiteral(":/images/delay_inc_button_press.png")));
        button->setIconSize(QSize(30, 30));
        button->setMaximumSize(31, 31);
        lay->addWidget(button);
        box.setStyleSheet(boxSheet);
        button->setStyleSheet(buttonSheet);
        box.resize(60, 50);
        // Shown so the button is laid out and exposed before grab draws it.
        box.show();
    }
    // Grabs only the button's area, so the window background around it does not enter the
    // comparison.
    QImage picture() const { return button->grab().toImage(); }
};

} // namespace

class TstSheetBevel : public QObject {
    Q_OBJECT
private slots:
    // A fixed style keeps the pictures the same whatever the platform's default look.
    void initTestCase() { QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion"))); }

    void sameLook_data()
    {
        QTest::addColumn<QString>("boxSheet");
        QTest::addColumn<QString>("buttonSheet");
        QTest::addColumn<bool>("held");
        // Both colours use Qt's #AARRGGBB form with alpha 00: clear gives the window a transparent
        // background, and own gives the button a transparent background and text colour.
        const QString clear = QStringLiteral("background-color:#00ffffff;");
        const QString own = QStringLiteral("background-color:#0012171B;color:#00ffffff;");
        QTest::newRow("box's sheet") << clear << QString() << false;
        QTest::newRow("box's sheet, held") << clear << QString() << true;
        QTest::newRow("own sheet") << QString() << own << false;
        QTest::newRow("own sheet, held") << QString() << own << true;
    }
    void sameLook()
    {
        QFETCH(QString, boxSheet);
        QFETCH(QString, buttonSheet);
        QFETCH(bool, held);
        Host plain(boxSheet, buttonSheet);
        Host kept(boxSheet, buttonSheet);
        // Only kept goes through keepCached; plain is the reference drawn without it.
        SheetBevel::keepCached(kept.button);
        QVERIFY(QTest::qWaitForWindowExposed(&plain.box));
        QVERIFY(QTest::qWaitForWindowExposed(&kept.box));
        QCOMPARE(kept.button->size(), plain.button->size());
        const QImage atRest = plain.picture();
        if (held) {
            QTest::mousePress(plain.button, Qt::LeftButton);
            QTest::mousePress(kept.button, Qt::LeftButton);
        }
        const QImage expected = plain.picture();
        // Holding the button must change its picture, so the comparisons below test the pressed
        // look and not a second copy of the resting one.
        QCOMPARE(expected != atRest, held);
        QCOMPARE(kept.picture(), expected);
        QCOMPARE(kept.picture(), expected); // drawn again from the cache
    }
};

QTEST_MAIN(TstSheetBevel)
#include "tst_sheetbevel.moc"
