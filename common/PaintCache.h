#pragma once

#include <QHash>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QVector>

#include <memory>
#include <vector>

class QGroupBox;
class QPaintDevice;
class QPaintEvent;
class QWidget;

// Buttons, entries, labels, sliders and drop-down lists under the window's
// style sheets draw themselves from scratch at every paint, and a page switch
// repaints a few hundred of them that look just as they did when the page was
// last shown.
// Installed once on the application, this keeps, for each such widget, the
// pixels it was painted over and the pixels it left. When the widget is next
// painted whole, in the same state and over the same pixels, the pixels it
// left are copied back in place of the paint: same input, same picture.
// A widget is served, or kept anew, at its first paint into an image (the
// window's backing store, the pages' off-screen warm-up) after it was shown;
// a widget repainted while it stays shown has changed. A render through a
// painter of the caller's paints as ever.
// Group boxes take a pass through the style sheets at each paint too, and
// the bordered ones (rounded borders, titles) cost the most of all. What a
// box draws in its state is learned once, after its paint, from a render of
// it alone over clear pixels: a box that draws nothing skips its paints; for
// one that draws a border, title or fill the render marks every pixel its
// paint can change (a paint lays nothing over a pixel left clear), and those
// pixels, taken under and after a paint, are copied back as above.
class PaintCache : public QObject {
    Q_OBJECT

public:
    // Once per application; later calls do nothing.
    static void install();
    // The installed cache, or nullptr.
    static PaintCache *instance();
    // The image a device is, or nullptr (a widget's painter paints into the
    // window's backing store: painter.paintEngine()->paintDevice()).
    static QImage *asImage(QPaintDevice *device);

    struct Counts {
        int copied = 0;      // paints served from what was kept
        int painted = 0;     // paints made and kept
        int skipped = 0;     // paints of boxes that draw nothing, skipped
        int boxesCopied = 0; // of those copied, boxes with a border or title
    };
    Counts counts() const { return tally; }
    // Off: every widget paints (a reference picture for a comparison).
    void setEnabled(bool on) { enabled = on; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    using QObject::QObject;

    // What a widget's picture depends on besides the sheets, palette and
    // font (a change of those drops what was kept).
    struct State {
        QSize size;
        QImage::Format format = QImage::Format_Invalid;
        quint32 flags = 0;
        qint64 image = 0;
        int n[6] = {};
        QString text;
        bool operator==(const State &o) const;
    };
    // Stretches of a box's rows: the pixels its own paint can change.
    struct Run {
        int y, x, n;
    };
    using Mask = std::vector<Run>;
    // A rectangle of 32-bit pixels (or only a mask's stretches of it) coded
    // line by line as repeats of one value and literal stretches, or as the
    // line before again: widgets are mostly flat colour, a box's fill and
    // sides the same from line to line. Pixels all of one colour (a plain
    // background) are that colour alone.
    struct Pixels {
        QSize size;
        bool plain = false;
        std::vector<quint32> code;
        void take(const QImage &from, const QPoint &at, const QSize &size,
                  const Mask *mask = nullptr);
        bool same(const QImage &from, const QPoint &at, const Mask *mask = nullptr) const;
        void put(QImage *to, const QPoint &at, const Mask *mask = nullptr) const;
        template <class Row, class Repeat, class Literal, class Again>
        bool walk(const Mask *mask, Row rowAt, Repeat repeat, Literal literal, Again again) const;
    };
    struct Kept {
        State state;
        Pixels under;
        Pixels left;
        bool fresh = false;  // shown since it was last painted
        bool costly = false; // codes poorly in this state: not kept
    };

    struct Box {
        State state;
        bool blank = false;
        // Null when blank or when it changes too many pixels to keep.
        std::shared_ptr<const Mask> mask;
    };

    bool paint(QWidget *w, QPaintEvent *e);
    static bool stateOf(const QWidget *w, State *s);
    // Where a widget's paint goes, if into an image this cache can read.
    static bool target(QWidget *w, QImage **image, QPoint *at);
    bool serve(QWidget *w, QPaintEvent *e, const State &state, QImage *device, const QPoint &at,
               const Mask *mask);
    bool paintBox(QGroupBox *box, QPaintEvent *e);
    static std::shared_ptr<const Mask> maskOf(const QImage &image, bool *blank);
    void learnBoxes();
    void forget(const QObject *o);

    QHash<const QObject *, Kept> kept;
    QHash<const QObject *, Box> boxes;
    QVector<QPointer<QGroupBox>> toLearn;
    Counts tally;
    bool enabled = true;
    bool learning = false; // boxes paint as ever while their looks are learned
};
