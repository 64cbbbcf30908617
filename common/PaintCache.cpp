#include "common/PaintCache.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPicture>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTimer>

#include <algorithm>
#include <cstring>
#include <utility>

namespace {
// Bigger widgets are rare; they, and pictures that code to more than their
// own size (noise), would cost more memory than their paint costs time.
constexpr int kMaxArea = 128 * 64;

QPointer<PaintCache> gInstalled;

enum Flag : quint32 {
    Enabled = 1u << 0,
    Focus = 1u << 1,
    Active = 1u << 2,
    KeyboardFocus = 1u << 3,
    RightToLeft = 1u << 4,
    Down = 1u << 5,
    Checked = 1u << 6,
    Checkable = 1u << 7,
    Flat = 1u << 8,
    Default = 1u << 9,
    AutoDefault = 1u << 10,
    Menu = 1u << 11,
    WordWrap = 1u << 12,
    Scaled = 1u << 13,
    ReadOnly = 1u << 14,
    Framed = 1u << 15,
    Placeholder = 1u << 16,
    SliderDown = 1u << 17,
    Inverted = 1u << 18,
};

// Only the classes themselves: a subclass may paint from state of its own.
template <class T>
const T *exactly(const QWidget *w)
{
    return w->metaObject() == &T::staticMetaObject ? static_cast<const T *>(w) : nullptr;
}

int packMargins(const QMargins &m)
{
    return (m.left() & 0xff) | (m.top() & 0xff) << 8 | (m.right() & 0xff) << 16
        | (m.bottom() & 0xff) << 24;
}
} // namespace

void PaintCache::install()
{
    QCoreApplication *app = QCoreApplication::instance();
    if (gInstalled || !app)
        return;
    gInstalled = new PaintCache(app);
    app->installEventFilter(gInstalled);
}

PaintCache *PaintCache::instance() { return gInstalled; }

QImage *PaintCache::asImage(QPaintDevice *device)
{
    return device && device->devType() == QInternal::Image ? static_cast<QImage *>(device)
                                                           : nullptr;
}

bool PaintCache::State::operator==(const State &o) const
{
    return size == o.size && format == o.format && flags == o.flags && image == o.image
        && std::memcmp(n, o.n, sizeof n) == 0 && text == o.text;
}

namespace {
// A code word: a repeat of n pixels followed by its value, or, with the top
// bit set, a literal of n pixels followed by the pixels.
constexpr quint32 kLiteral = 0x80000000u;
constexpr int kMinRepeat = 3;

int repeatEnd(const quint32 *row, int x, int w)
{
    int e = x + 1;
    while (e < w && row[e] == row[x])
        ++e;
    return e;
}
} // namespace

void PaintCache::Pixels::take(const QImage &from, const QPoint &at, const QSize &sz)
{
    size = sz;
    const int w = sz.width();
    auto source = [&](int y) {
        return reinterpret_cast<const quint32 *>(from.constScanLine(at.y() + y)) + at.x();
    };
    // A plain background, the common case, is told quickly.
    const quint32 *top = source(0);
    plain = std::all_of(top, top + w, [first = top[0]](quint32 c) { return c == first; });
    for (int y = 1; y < sz.height() && plain; ++y)
        plain = std::memcmp(source(y), top, size_t(w) * 4) == 0;
    if (plain) {
        code = {top[0]};
        return;
    }
    static thread_local std::vector<quint32> scratch;
    scratch.clear();
    for (int y = 0; y < sz.height(); ++y) {
        const quint32 *row = source(y);
        for (int x = 0; x < w;) {
            int e = repeatEnd(row, x, w);
            if (e - x >= kMinRepeat) {
                scratch.insert(scratch.end(), {quint32(e - x), row[x]});
                x = e;
                continue;
            }
            // Up to where the next repeat starts.
            const int start = x;
            for (x = e; x < w; x = e) {
                e = repeatEnd(row, x, w);
                if (e - x >= kMinRepeat)
                    break;
            }
            scratch.push_back(kLiteral | quint32(x - start));
            scratch.insert(scratch.end(), row + start, row + x);
        }
    }
    code.assign(scratch.cbegin(), scratch.cend());
}

// Visits the rectangle row by row, in step with the code:
// repeat(row, n, value) and literal(row, n, pixels) for each stretch, row
// pointing at its first pixel; either returns false to stop.
template <class Row, class Repeat, class Literal>
bool PaintCache::Pixels::walk(Row rowAt, Repeat repeat, Literal literal) const
{
    const int w = size.width();
    size_t i = 0;
    for (int y = 0; y < size.height(); ++y) {
        auto *row = rowAt(y);
        if (plain) {
            if (!repeat(row, w, code[0]))
                return false;
            continue;
        }
        for (int x = 0; x < w;) {
            const quint32 head = code[i++];
            const int n = int(head & ~kLiteral);
            if (head & kLiteral) {
                if (!literal(row + x, n, &code[i]))
                    return false;
                i += size_t(n);
            } else if (!repeat(row + x, n, code[i++])) {
                return false;
            }
            x += n;
        }
    }
    return true;
}

bool PaintCache::Pixels::same(const QImage &from, const QPoint &at) const
{
    return !code.empty()
        && walk(
            [&](int y) {
                return reinterpret_cast<const quint32 *>(from.constScanLine(at.y() + y)) + at.x();
            },
            // All equal to the value: the first is, and each equals the next.
            [](const quint32 *p, int n, quint32 v) {
                return p[0] == v && std::memcmp(p, p + 1, size_t(n - 1) * 4) == 0;
            },
            [](const quint32 *p, int n, const quint32 *pixels) {
                return std::memcmp(p, pixels, size_t(n) * 4) == 0;
            });
}

void PaintCache::Pixels::put(QImage *to, const QPoint &at) const
{
    uchar *bits = to->bits();
    const qsizetype line = to->bytesPerLine();
    walk([&](int y) { return reinterpret_cast<quint32 *>(bits + (at.y() + y) * line) + at.x(); },
         [](quint32 *p, int n, quint32 v) {
             std::fill(p, p + n, v);
             return true;
         },
         [](quint32 *p, int n, const quint32 *pixels) {
             std::memcpy(p, pixels, size_t(n) * 4);
             return true;
         });
}

// What the widget's paint depends on besides its sheets, palette and font;
// false for a widget this cache leaves alone.
bool PaintCache::stateOf(const QWidget *w, State *s)
{
    s->size = w->size();
    quint32 f = 0;
    auto mark = [&f](bool on, Flag flag) {
        if (on)
            f |= flag;
    };
    mark(w->isEnabled(), Enabled);
    mark(w->hasFocus(), Focus);
    mark(w->isActiveWindow(), Active);
    mark(w->window()->testAttribute(Qt::WA_KeyboardFocusChange), KeyboardFocus);
    mark(w->layoutDirection() == Qt::RightToLeft, RightToLeft);

    const QAbstractButton *button = exactly<QPushButton>(w);
    const QCheckBox *check = exactly<QCheckBox>(w);
    if (!button)
        button = check;
    if (!button)
        button = exactly<QRadioButton>(w);
    if (button) {
        mark(button->isDown(), Down);
        mark(button->isChecked(), Checked);
        mark(button->isCheckable(), Checkable);
        if (const QPushButton *push = exactly<QPushButton>(w)) {
            mark(push->isFlat(), Flat);
            mark(push->isDefault(), Default);
            mark(push->autoDefault(), AutoDefault);
            mark(push->menu() != nullptr, Menu);
        }
        if (check)
            s->n[0] = int(check->checkState());
        s->image = button->icon().cacheKey();
        s->n[1] = button->iconSize().width();
        s->n[2] = button->iconSize().height();
        s->text = button->text();
    } else if (const QLabel *label = exactly<QLabel>(w)) {
        // A selection made with the mouse stays when the mouse has gone.
        if (label->textInteractionFlags()
                & (Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard | Qt::TextEditable)
            || label->movie() || !label->picture(Qt::ReturnByValue).isNull())
            return false;
        mark(label->wordWrap(), WordWrap);
        mark(label->hasScaledContents(), Scaled);
        s->image = label->pixmap(Qt::ReturnByValue).cacheKey();
        s->n[0] = int(label->alignment());
        s->n[1] = label->indent();
        s->n[2] = label->margin();
        s->n[3] = int(label->textFormat());
        s->n[4] = label->frameStyle();
        s->n[5] = label->lineWidth() | label->midLineWidth() << 16;
        s->text = label->text();
    } else if (const QLineEdit *edit = exactly<QLineEdit>(w)) {
        // The caret blinks.
        if (edit->hasFocus())
            return false;
        mark(edit->isReadOnly(), ReadOnly);
        mark(edit->hasFrame(), Framed);
        s->text = edit->displayText();
        if (s->text.isEmpty()) {
            f |= Placeholder;
            s->text = edit->placeholderText();
        }
        s->n[0] = int(edit->alignment());
        s->n[1] = edit->cursorPosition();
        s->n[2] = edit->selectionStart();
        s->n[3] = int(edit->echoMode());
        s->n[4] = packMargins(edit->textMargins());
        // Where the text is scrolled to: the caret's place follows it.
        s->n[5] = edit->inputMethodQuery(Qt::ImCursorRectangle).toRect().x();
        s->image = edit->selectedText().size();
    } else if (const QComboBox *combo = exactly<QComboBox>(w)) {
        // An editable box paints through an entry of its own; an open list
        // (a popup) shows the box pressed.
        if (combo->isEditable() || QApplication::activePopupWidget())
            return false;
        mark(combo->hasFrame(), Framed);
        s->text = combo->currentText();
        if (combo->currentIndex() < 0) {
            f |= Placeholder;
            s->text += QChar::Null + combo->placeholderText();
        } else {
            s->image = combo->itemIcon(combo->currentIndex()).cacheKey();
        }
        s->n[1] = combo->iconSize().width();
        s->n[2] = combo->iconSize().height();
    } else if (const QGroupBox *box = exactly<QGroupBox>(w)) {
        // A box with a check box in its title has hover and focus looks.
        if (box->isCheckable())
            return false;
        mark(box->isFlat(), Flat);
        s->n[0] = int(box->alignment());
        s->text = box->title();
    } else if (const QSlider *slider = exactly<QSlider>(w)) {
        mark(slider->isSliderDown(), SliderDown);
        mark(slider->invertedAppearance(), Inverted);
        s->n[0] = slider->sliderPosition();
        s->n[1] = slider->minimum();
        s->n[2] = slider->maximum();
        s->n[3] = int(slider->orientation()) | int(slider->tickPosition()) << 4;
        s->n[4] = slider->tickInterval();
    } else {
        return false;
    }
    s->flags = f;
    return true;
}

bool PaintCache::paint(QWidget *w, QPaintEvent *e)
{
    if (QGroupBox *box = const_cast<QGroupBox *>(exactly<QGroupBox>(w)))
        return !learning && skipBox(box);
    // Under the mouse a widget may show hover looks its state does not name.
    if (w->testAttribute(Qt::WA_OpaquePaintEvent) || w->graphicsEffect() || w->underMouse())
        return false;
    const QSize size = w->size();
    if (size.isEmpty() || size.width() * size.height() > kMaxArea)
        return false;
    // A widget repainted while it stays shown has mostly changed, and will
    // again (a dragged slider): it is only served, or kept anew, at its first
    // paint after it is shown.
    auto found = kept.find(w);
    if (found != kept.end() && !found->fresh)
        return false;
    const QRegion &dirty = e->region();
    if (dirty.rectCount() == 1 ? !dirty.boundingRect().contains(w->rect())
                               : !(QRegion(w->rect()) - dirty).isEmpty())
        return false;
    State state;
    if (!stateOf(w, &state))
        return false;

    QImage *device = nullptr;
    QPoint at;
    {
        // The painter finds where this paint goes and where in it.
        QPainter p(w);
        device = asImage(p.paintEngine() ? p.paintEngine()->paintDevice() : nullptr);
        if (!device)
            return false;
        const QTransform t = p.deviceTransform();
        at = QPoint(int(t.dx()), int(t.dy()));
        if (t.type() > QTransform::TxTranslate || at.x() != t.dx() || at.y() != t.dy())
            return false;
        // A render through a painter of the caller's shares its clip,
        // opacity and mode, which a copy would not honour.
        if (p.hasClipping() || p.opacity() != 1.0
            || p.compositionMode() != QPainter::CompositionMode_SourceOver)
            return false;
    }
    if (device->depth() != 32 || device->devicePixelRatioF() != 1.0
        || !device->rect().contains(QRect(at, size)))
        return false;
    state.format = device->format();
    if (found != kept.end() && found->costly && found->state == state)
        return false;

    if (found != kept.end() && found->state == state && found->under.same(*device, at)) {
        found->fresh = false;
        found->left.put(device, at);
        ++tally.copied;
        return true;
    }

    Kept k;
    k.state = state;
    k.under.take(*device, at, size);
    // Straight to the widget: the paint must end before its pixels are
    // taken. (Filters on the widget itself see no paint event then; none of
    // the window's watches one.)
    static_cast<QObject *>(w)->event(e);
    // An entry's paint scrolls its text to the caret, which its state reads:
    // read again after the paint.
    if (exactly<QLineEdit>(w) && !stateOf(w, &k.state))
        return true;
    k.left.take(*device, at, size);
    const size_t area = size_t(size.width()) * size_t(size.height());
    if (k.left.code.size() > area || k.under.code.size() > area) {
        k.costly = true;
        k.under = k.left = Pixels();
    }
    connect(w, &QObject::destroyed, this, &PaintCache::forget, Qt::UniqueConnection);
    if (!k.costly)
        ++tally.painted;
    kept[w] = std::move(k);
    return true;
}

bool PaintCache::skipBox(QGroupBox *box)
{
    State state;
    if (box->underMouse() || !stateOf(box, &state))
        return false;
    const auto found = boxes.constFind(box);
    if (found != boxes.constEnd() && found->state == state) {
        if (found->blank)
            ++tally.skipped;
        return found->blank;
    }
    // Learned after this paint, not inside it.
    if (toLearn.isEmpty())
        QTimer::singleShot(0, this, &PaintCache::learnBoxes);
    if (!toLearn.contains(box))
        toLearn.append(box);
    return false;
}

void PaintCache::learnBoxes()
{
    // A few milliseconds per pass: the window's first paints queue every box.
    QElapsedTimer spent;
    spent.start();
    learning = true;
    while (!toLearn.isEmpty() && spent.elapsed() < 4) {
        QGroupBox *box = toLearn.takeFirst();
        Box b;
        if (!box || box->underMouse() || !stateOf(box, &b.state))
            continue;
        // The box alone, its own paint. Recorded first: a box that draws a
        // shape (most that draw anything) is told without pixels. Text is
        // not measured there, so a box that seems blank is drawn into a
        // clear image too.
        QPicture picture;
        box->render(&picture, QPoint(), QRegion(), {});
        b.blank = !picture.boundingRect().isValid();
        if (b.blank) {
            QImage image(box->size(), QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            box->render(&image, QPoint(), QRegion(), {});
            for (int y = 0; y < image.height() && b.blank; ++y) {
                const auto *row = reinterpret_cast<const quint32 *>(image.constScanLine(y));
                b.blank = std::all_of(row, row + image.width(), [](quint32 px) { return px == 0; });
            }
        }
        connect(box, &QObject::destroyed, this, &PaintCache::forget, Qt::UniqueConnection);
        boxes.insert(box, b);
    }
    learning = false;
    if (!toLearn.isEmpty())
        QTimer::singleShot(0, this, &PaintCache::learnBoxes);
}

void PaintCache::forget(const QObject *o)
{
    kept.remove(o);
    boxes.remove(o);
}

bool PaintCache::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Show: {
        const auto found = kept.find(watched);
        if (found != kept.end())
            found->fresh = true;
        return false;
    }
    case QEvent::Paint:
        return enabled && watched->isWidgetType()
            && paint(static_cast<QWidget *>(watched), static_cast<QPaintEvent *>(event));
    // What the kept pixels were painted under no longer holds.
    case QEvent::StyleChange:
    case QEvent::PaletteChange:
    case QEvent::FontChange:
    case QEvent::DynamicPropertyChange:
    case QEvent::LanguageChange:
    case QEvent::LocaleChange:
    case QEvent::LayoutDirectionChange:
    case QEvent::ContentsRectChange:
    case QEvent::Polish:
    case QEvent::PolishRequest:
    case QEvent::ParentChange:
    case QEvent::ThemeChange: forget(watched); return false;
    default: return false;
    }
}
