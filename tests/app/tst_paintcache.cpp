// A page shown again must look exactly as a fresh paint of it would, whether
// its widgets were copied back or painted anew: the window's pixels are
// compared with a grab (which always paints) after each kind of change made
// while the page was hidden.
#include "common/PaintCache.h"

#include <QApplication>
#include <QBackingStore>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QStyle>
#include <QTest>
#include <iterator>

namespace {

const char *const kSheet = R"(
    QPushButton { background: #3a4f6b; color: white; border: 2px solid #8fa3bf;
                  border-radius: 6px; padding: 2px 8px; }
    QPushButton:checked { background: #c0632a; }
    QPushButton:disabled { color: #777; }
    QLineEdit { background: #202020; color: #e0e0e0; border: 1px solid #555;
                border-radius: 3px; }
    QLineEdit[look="1"] { color: #ff4040; }
    QLabel { color: #f0d060; }
    QGroupBox { border: 1px solid #8fa3bf; border-radius: 4px; margin-top: 8px; color: white; }
    QGroupBox::title { subcontrol-origin: margin; left: 6px; }
    QGroupBox#filled { background: #26303c; }
    QGroupBox#plain { border: none; margin: 0; }
    QGroupBox#plain[framed="1"] { border: 1px solid #c04040; }
    QComboBox { background: #303030; color: #d0d0d0; border: 1px solid #555; padding: 1px 4px; }
    QSlider::groove:horizontal { height: 4px; background: #666; }
    QSlider::handle:horizontal { width: 10px; margin: -4px 0; background: #ddd;
                                 border-radius: 4px; }
)";

// A page that paints its own background in a colour no event announces.
class Page : public QWidget {
public:
    QColor fill{40, 44, 52};
    QRect mark; // a spot in another colour

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), fill);
        p.fillRect(mark, QColor(200, 200, 40));
        p.setPen(Qt::white);
        p.drawLine(0, height() / 2, width(), height() / 3);
    }
};

// A picture no run coding shrinks: kept by no one, painted every time.
QPixmap noisePixmap(quint32 seed)
{
    QImage image(96, 96, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            seed = seed * 1103515245u + 12345u;
            image.setPixel(x, y, seed >> 8);
        }
    return QPixmap::fromImage(image);
}

struct Window {
    QWidget top;
    Page *page = new Page;
    QWidget *other = new QWidget;
    QPushButton *button = new QPushButton(QStringLiteral("Link"));
    QCheckBox *check = new QCheckBox(QStringLiteral("Mute"));
    QLabel *label = new QLabel(QStringLiteral("Gain"));
    QLineEdit *edit = new QLineEdit(QStringLiteral("-3.5"));
    QLineEdit *longEdit = new QLineEdit(QStringLiteral("a text far too long for its entry box"));
    QSlider *slider = new QSlider(Qt::Horizontal);
    QGroupBox *box = new QGroupBox(QStringLiteral("Output"));
    QGroupBox *plain = new QGroupBox; // draws nothing: only holds the list
    QComboBox *combo = new QComboBox;
    QLabel *noise = new QLabel;

    Window()
    {
        top.setStyleSheet(QString::fromLatin1(kSheet));
        auto *lay = new QGridLayout(&top);
        lay->addWidget(page, 0, 0);
        lay->addWidget(other, 0, 0);
        other->hide();
        auto *grid = new QGridLayout(page);
        button->setCheckable(true);
        grid->addWidget(button, 0, 0);
        grid->addWidget(check, 0, 1);
        grid->addWidget(label, 1, 0);
        grid->addWidget(edit, 1, 1);
        grid->addWidget(longEdit, 2, 0);
        longEdit->setFixedWidth(80);
        grid->addWidget(slider, 2, 1);
        grid->addWidget(box, 3, 0, 1, 2);
        grid->addWidget(noise, 0, 2, 4, 1);
        box->setObjectName(QStringLiteral("filled"));
        plain->setObjectName(QStringLiteral("plain"));
        auto *plainLay = new QGridLayout(plain);
        plainLay->addWidget(combo);
        combo->addItems({QStringLiteral("Bessel"), QStringLiteral("Butterworth")});
        grid->addWidget(plain, 4, 0, 1, 2);
        noise->setPixmap(noisePixmap(1));
        box->setMinimumHeight(30);
        slider->setRange(0, 100);
        slider->setValue(30);
        top.resize(420, 240);
        top.move(40, 40);
        top.show();
    }

    void settle()
    {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }
    void switchAway()
    {
        page->hide();
        other->show();
        settle();
    }
    void switchBack()
    {
        other->hide();
        page->show();
        settle();
    }
    QImage shown() const
    {
        const auto *image = static_cast<const QImage *>(top.backingStore()->paintDevice());
        return image->copy(top.rect()).convertToFormat(QImage::Format_RGB32);
    }
    // Every widget painted anew.
    QImage painted()
    {
        PaintCache::instance()->setEnabled(false);
        const QImage image = top.grab().toImage().convertToFormat(QImage::Format_RGB32);
        PaintCache::instance()->setEnabled(true);
        return image;
    }
};

int copied() { return PaintCache::instance()->counts().copied; }

// Changes made while the page is hidden; `copies`: some widgets are still
// copied back when it is shown again.
struct Change {
    const char *name;
    void (*change)(Window &);
    bool copies;
};
const Change kChanges[] = {
    {"nothing", [](Window &) {}, true},
    {"button text", [](Window &w) { w.button->setText("Sync"); }, true},
    {"button checked", [](Window &w) { w.button->setChecked(true); }, true},
    {"button disabled", [](Window &w) { w.button->setEnabled(false); }, true},
    {"check box", [](Window &w) { w.check->setChecked(true); }, true},
    {"label text", [](Window &w) { w.label->setText("Level"); }, true},
    {"entry text", [](Window &w) { w.edit->setText("12.0"); }, true},
    {"entry caret", [](Window &w) { w.longEdit->setCursorPosition(0); }, true},
    {"entry look",
     [](Window &w) {
         w.edit->setProperty("look", 1);
         w.edit->style()->unpolish(w.edit);
         w.edit->style()->polish(w.edit);
     },
     true},
    {"slider value", [](Window &w) { w.slider->setValue(80); }, true},
    {"list choice", [](Window &w) { w.combo->setCurrentIndex(1); }, true},
    {"list item renamed", [](Window &w) { w.combo->setItemText(0, "Linkwitz"); }, true},
    // The bordered box is learned anew in its new state.
    {"box title", [](Window &w) { w.box->setTitle("Output levels"); }, true},
    {"box resized", [](Window &w) { w.box->setMinimumHeight(44); }, true},
    {"plain box titled", [](Window &w) { w.plain->setTitle("Slope"); }, true},
    {"plain box framed",
     [](Window &w) {
         w.plain->setProperty("framed", 1);
         w.plain->style()->unpolish(w.plain);
         w.plain->style()->polish(w.plain);
     },
     true},
    {"noisy picture", [](Window &w) { w.noise->setPixmap(noisePixmap(2)); }, true},
    // Only the pixels under the widgets (and under the bordered box's border
    // and title) differ: every one is painted anew.
    {"page background", [](Window &w) { w.page->fill = QColor(90, 30, 30); }, false},
    // Under the box's rounded bottom corner only, where its edge is
    // see-through: lines that were alike are not now.
    {"spot under a box corner",
     [](Window &w) {
         w.page->mark = QRect(w.box->geometry().bottomLeft() - QPoint(0, 3), QSize(4, 4));
     },
     true},
    {"window sheet",
     [](Window &w) {
         w.top.setStyleSheet(QString::fromLatin1(kSheet) + "QPushButton { border-radius: 2px; }");
     },
     false},
};

} // namespace

class TstPaintCache : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { PaintCache::install(); }

    void pageShownAgainLooksAsAFreshPaint_data()
    {
        QTest::addColumn<int>("index");
        for (int i = 0; i < int(std::size(kChanges)); ++i)
            QTest::newRow(kChanges[i].name) << i;
    }

    void pageShownAgainLooksAsAFreshPaint()
    {
        QFETCH(int, index);
        const auto change = kChanges[index].change;
        const bool copies = kChanges[index].copies;
        Window w;
        QVERIFY(QTest::qWaitForWindowExposed(&w.top));
        // Twice, so that every widget has painted in the active window.
        w.switchAway();
        w.switchBack();
        w.switchAway();
        w.switchBack();
        QCOMPARE(w.shown(), w.painted());

        w.switchAway();
        change(w);
        const int before = copied();
        w.switchBack();
        QCOMPARE(w.shown(), w.painted());
        if (copies)
            QVERIFY(copied() > before);
        else
            QCOMPARE(copied(), before);

        // And once more with nothing changed since.
        w.switchAway();
        w.switchBack();
        QCOMPARE(w.shown(), w.painted());
    }

    // Boxes are learned after one show and served at the next: the box that
    // draws nothing skips its paint, the bordered one is copied back.
    void boxesLearnedAtOneShowServeTheNext()
    {
        Window w;
        QVERIFY(QTest::qWaitForWindowExposed(&w.top));
        w.switchAway();
        w.switchBack();
        const PaintCache::Counts before = PaintCache::instance()->counts();
        w.switchAway();
        w.switchBack();
        const PaintCache::Counts after = PaintCache::instance()->counts();
        QVERIFY(after.skipped > before.skipped);
        QCOMPARE(after.boxesCopied, before.boxesCopied + 1);
        QCOMPARE(w.shown(), w.painted());
    }

    void grabsMatchTheWindowRendersThroughAPainterPaint()
    {
        Window w;
        QVERIFY(QTest::qWaitForWindowExposed(&w.top));
        w.switchAway();
        w.switchBack();
        QCOMPARE(w.top.grab().toImage().convertToFormat(QImage::Format_RGB32), w.shown());

        // The caller's painter may clip what the widgets' paint events do not
        // say; it is left to paint.
        QImage image(w.top.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::black);
        w.switchAway();
        w.page->show();
        const int before = copied();
        {
            QPainter p(&image);
            p.setClipRect(0, 0, 30, 30);
            w.top.render(&p);
        }
        QCOMPARE(copied(), before);
        QImage black(100, 100, image.format());
        black.fill(Qt::black);
        QCOMPARE(image.copy(30, 30, 100, 100), black);
    }

    void aFocusedEntryAlwaysPaints()
    {
        Window w;
        QVERIFY(QTest::qWaitForWindowExposed(&w.top));
        w.top.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w.top));
        w.switchAway();
        w.switchBack();
        w.edit->setFocus();
        w.settle();
        QVERIFY(w.edit->hasFocus());
        const PaintCache::Counts before = PaintCache::instance()->counts();
        w.edit->update();
        w.settle();
        QCOMPARE(PaintCache::instance()->counts().copied, before.copied);
        QCOMPARE(PaintCache::instance()->counts().painted, before.painted);
    }
};

QTEST_MAIN(TstPaintCache)
#include "tst_paintcache.moc"
