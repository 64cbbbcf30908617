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

// The box alone, as a page draws it: no window background, no children.
constexpr QWidget::RenderFlags kAlone = {};
// A box whose paint changes more pixels than this is not kept: a copy costs
// by the pixel, while most of a big box's paint is a fast fill.
constexpr int kMaxMask = 64 * 1024;
// Gaps of clear pixels this short are kept with the stretches about them.
constexpr int kMaskGap = 4;

// QPainter::begin finds a widget's paint target through these; asked here,
// no painter is built at each paint. A pointer to a member declared in
// QWidget may be called on any widget.
struct Peek : QWidget {
    static QPaintDevice *deviceOf(const QWidget *w, QPoint *offset)
    {
        constexpr auto of = &Peek::redirected;
        return (w->*of)(offset);
    }
    static QPainter *sharedPainterOf(const QWidget *w)
    {
        constexpr auto of = &Peek::sharedPainter;
        return (w->*of)();
    }
};

bool covers(const QRegion &dirty, const QRect &rect)
{
    return dirty.rectCount() == 1 ? dirty.boundingRect().contains(rect)
                                  : (QRegion(rect) - dirty).isEmpty();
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
// bit set, a literal of n pixels followed by the pixels. A line that repeats
// the line before it (a box's fill and sides) is one word.
constexpr quint32 kLiteral = 0x80000000u;
constexpr quint32 kAgain = 0x40000000u;
constexpr int kMinRepeat = 3;

int repeatEnd(const quint32 *row, int x, int w)
{
    int e = x + 1;
    while (e < w && row[e] == row[x])
        ++e;
    return e;
}
} // namespace

void PaintCache::Pixels::take(const QImage &from, const QPoint &at, const QSize &sz,
                              const Mask *mask)
{
    size = sz;
    const int lines = mask ? int(mask->size()) : sz.height();
    auto line = [&](int i, int *n) {
        const Run run = mask ? (*mask)[size_t(i)] : Run{i, 0, sz.width()};
        *n = run.n;
        return reinterpret_cast<const quint32 *>(from.constScanLine(at.y() + run.y)) + at.x()
            + run.x;
    };
    // A plain background, the common case, is told quickly.
    int n = 0;
    const quint32 first = *line(0, &n);
    plain = true;
    for (int i = 0; i < lines && plain; ++i) {
        const quint32 *row = line(i, &n);
        // All equal to the first: the first is, and each equals the next.
        plain = row[0] == first && std::memcmp(row, row + 1, size_t(n - 1) * 4) == 0;
    }
    if (plain) {
        code = {first};
        return;
    }
    static thread_local std::vector<quint32> scratch;
    scratch.clear();
    const quint32 *before = nullptr;
    int beforeN = 0;
    for (int i = 0; i < lines; ++i) {
        const quint32 *row = line(i, &n);
        const bool again = before && beforeN == n && std::memcmp(row, before, size_t(n) * 4) == 0;
        before = row;
        beforeN = n;
        if (again) {
            scratch.push_back(kAgain);
            continue;
        }
        for (int x = 0; x < n;) {
            int e = repeatEnd(row, x, n);
            if (e - x >= kMinRepeat) {
                scratch.insert(scratch.end(), {quint32(e - x), row[x]});
                x = e;
                continue;
            }
            // Up to where the next repeat starts.
            const int start = x;
            for (x = e; x < n; x = e) {
                e = repeatEnd(row, x, n);
                if (e - x >= kMinRepeat)
                    break;
            }
            scratch.push_back(kLiteral | quint32(x - start));
            scratch.insert(scratch.end(), row + start, row + x);
        }
    }
    code.assign(scratch.cbegin(), scratch.cend());
}

// Visits the rectangle (or the mask's stretches) line by line, in step with
// the code: repeat(row, n, value) and literal(row, n, pixels) for each
// stretch, again(row, before, n) for a line like the one before it, row
// pointing at its first pixel; any returns false to stop.
// rowAt(y) points at the rectangle's first pixel in row y.
template <class Row, class Repeat, class Literal, class Again>
bool PaintCache::Pixels::walk(const Mask *mask, Row rowAt, Repeat repeat, Literal literal,
                              Again again) const
{
    const int lines = mask ? int(mask->size()) : size.height();
    size_t i = 0;
    decltype(rowAt(0)) before = nullptr;
    for (int l = 0; l < lines; ++l) {
        const Run run = mask ? (*mask)[size_t(l)] : Run{l, 0, size.width()};
        auto *row = rowAt(run.y) + run.x;
        const int w = run.n;
        if (plain) {
            if (!repeat(row, w, code[0]))
                return false;
            continue;
        }
        if (code[i] == kAgain) {
            ++i;
            if (!again(row, before, w))
                return false;
            before = row;
            continue;
        }
        before = row;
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

bool PaintCache::Pixels::same(const QImage &from, const QPoint &at, const Mask *mask) const
{
    return !code.empty()
        && walk(
            mask,
            [&](int y) {
                return reinterpret_cast<const quint32 *>(from.constScanLine(at.y() + y)) + at.x();
            },
            // All equal to the value: the first is, and each equals the next.
            [](const quint32 *p, int n, quint32 v) {
                return p[0] == v && std::memcmp(p, p + 1, size_t(n - 1) * 4) == 0;
            },
            [](const quint32 *p, int n, const quint32 *pixels) {
                return std::memcmp(p, pixels, size_t(n) * 4) == 0;
            },
            [](const quint32 *p, const quint32 *before, int n) {
                return std::memcmp(p, before, size_t(n) * 4) == 0;
            });
}

void PaintCache::Pixels::put(QImage *to, const QPoint &at, const Mask *mask) const
{
    uchar *bits = to->bits();
    const qsizetype line = to->bytesPerLine();
    walk(
        mask,
        [&](int y) { return reinterpret_cast<quint32 *>(bits + (at.y() + y) * line) + at.x(); },
        [](quint32 *p, int n, quint32 v) {
            // A box's fill is long: doubling copies run at the speed of
            // memcpy, a plain loop does not.
            const int head = std::min(n, 32);
            std::fill(p, p + head, v);
            for (int done = head; done < n;) {
                const int k = std::min(done, n - done);
                std::memcpy(p + done, p, size_t(k) * 4);
                done += k;
            }
            return true;
        },
        [](quint32 *p, int n, const quint32 *pixels) {
            std::memcpy(p, pixels, size_t(n) * 4);
            return true;
        },
        [](quint32 *p, const quint32 *before, int n) {
            std::memcpy(p, before, size_t(n) * 4);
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
        return !learning && paintBox(box, e);
    // Under the mouse a widget may show hover looks its state does not name.
    if (w->testAttribute(Qt::WA_OpaquePaintEvent) || w->graphicsEffect() || w->underMouse())
        return false;
    const QSize size = w->size();
    if (size.isEmpty() || size.width() * size.height() > kMaxArea)
        return false;
    // A widget repainted while it stays shown has mostly changed, and will
    // again (a dragged slider): it is only served, or kept anew, at its first
    // paint after it is shown.
    const auto found = kept.constFind(w);
    if (found != kept.constEnd() && !found->fresh)
        return false;
    State state;
    QImage *device = nullptr;
    QPoint at;
    if (!covers(e->region(), w->rect()) || !stateOf(w, &state) || !target(w, &device, &at))
        return false;
    state.format = device->format();
    return serve(w, e, state, device, at, nullptr);
}

bool PaintCache::target(QWidget *w, QImage **image, QPoint *at)
{
    // A render through a painter of the caller's shares its clip, opacity
    // and mode, which a copy would not honour.
    if (Peek::sharedPainterOf(w))
        return false;
    // The paint goes where the widget is redirected to (the window's
    // backing store), placed at minus the offset given.
    QPoint offset;
    QImage *device = asImage(Peek::deviceOf(w, &offset));
    if (!device || device->depth() != 32 || device->devicePixelRatioF() != 1.0
        || !device->rect().contains(QRect(-offset, w->size())))
        return false;
#ifndef QT_NO_DEBUG
    {
        // Where a painter would draw.
        QPainter p(w);
        Q_ASSERT(p.paintEngine()->paintDevice() == device);
        Q_ASSERT(p.deviceTransform() == QTransform::fromTranslate(-offset.x(), -offset.y()));
    }
#endif
    *image = device;
    *at = -offset;
    return true;
}

// Copies back what the widget left, when in the same state over the same
// pixels (all of its rectangle, or a box's mask); else paints and keeps.
bool PaintCache::serve(QWidget *w, QPaintEvent *e, const State &state, QImage *device,
                       const QPoint &at, const Mask *mask)
{
    const auto found = kept.find(w);
    const bool known = found != kept.end() && found->state == state;
    if (known && found->costly)
        return false;
    if (known && found->under.same(*device, at, mask)) {
        found->fresh = false;
        found->left.put(device, at, mask);
        ++tally.copied;
        if (mask)
            ++tally.boxesCopied;
        return true;
    }

    const QSize size = w->size();
    Kept k;
    k.state = state;
    k.under.take(*device, at, size, mask);
    // Straight to the widget: the paint must end before its pixels are
    // taken. (Filters on the widget itself see no paint event then; none of
    // the window's watches one.)
    static_cast<QObject *>(w)->event(e);
    // An entry's paint scrolls its text to the caret, which its state reads:
    // read again after the paint.
    if (exactly<QLineEdit>(w) && !stateOf(w, &k.state))
        return true;
    k.left.take(*device, at, size, mask);
    size_t area = 0;
    if (mask)
        for (const Run &run : *mask)
            area += size_t(run.n);
    else
        area = size_t(size.width()) * size_t(size.height());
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

bool PaintCache::paintBox(QGroupBox *box, QPaintEvent *e)
{
    State state;
    if (box->underMouse() || !stateOf(box, &state))
        return false;
    const auto found = boxes.constFind(box);
    if (found == boxes.constEnd() || !(found->state == state)) {
        // Learned after this paint, not inside it.
        if (toLearn.isEmpty())
            QTimer::singleShot(0, this, &PaintCache::learnBoxes);
        if (!toLearn.contains(box))
            toLearn.append(box);
        return false;
    }
    if (found->blank) {
        ++tally.skipped;
        return true;
    }
    // Held here: the paint may drop what was learned.
    const std::shared_ptr<const Mask> mask = found->mask;
    QImage *device = nullptr;
    QPoint at;
    if (!mask || !covers(e->region(), box->rect()) || !target(box, &device, &at))
        return false;
    state.format = device->format();
    return serve(box, e, state, device, at, mask.get());
}

// The pixels a box's paint changes over clear pixels, in stretches; null when
// none, or not worth keeping (*blank false then). Text coverage
// too faint to leave a mark on clear pixels may still tint opaque ones: each
// stretch takes a pixel more at both ends.
std::shared_ptr<const PaintCache::Mask> PaintCache::maskOf(const QImage &image, bool *blank)
{
    auto mask = std::make_shared<Mask>();
    const int w = image.width();
    int area = 0;
    *blank = false;
    for (int y = 0; y < image.height(); ++y) {
        const auto *row = reinterpret_cast<const quint32 *>(image.constScanLine(y));
        for (int x = 0; x < w;) {
            while (x < w && row[x] == 0)
                ++x;
            if (x == w)
                break;
            int end = x + 1;
            for (int gap = 0; end + gap < w && gap <= kMaskGap;)
                if (row[end + gap] != 0) {
                    end += gap + 1;
                    gap = 0;
                } else {
                    ++gap;
                }
            const int from = std::max(x - 1, 0);
            const int to = std::min(end + 1, w);
            mask->push_back({y, from, to - from});
            area += to - from;
            x = end;
        }
        if (area > kMaxMask)
            return nullptr;
    }
    *blank = mask->empty();
    // A box that only fills its rectangle with one colour paints about as
    // fast as a copy.
    const quint32 first = reinterpret_cast<const quint32 *>(image.constScanLine(0))[0];
    bool fill = first != 0;
    for (int y = 0; y < image.height() && fill; ++y) {
        const auto *row = reinterpret_cast<const quint32 *>(image.constScanLine(y));
        fill = std::all_of(row, row + w, [first](quint32 px) { return px == first; });
    }
    if (*blank || fill)
        return nullptr;
    mask->shrink_to_fit();
    return mask;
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
        // The box alone, its own paint, over clear pixels.
        QImage image(box->size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        box->render(&image, QPoint(), QRegion(), kAlone);
        b.mask = maskOf(image, &b.blank);
        connect(box, &QObject::destroyed, this, &PaintCache::forget, Qt::UniqueConnection);
        boxes.insert(box, b);
        // What was kept was coded on the mask learned before.
        kept.remove(box);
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
