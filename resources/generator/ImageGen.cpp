// Paints the program's images from resources/images/images.txt.
// Usage: quendral_imagegen <images.txt> <output folder>
#include <QCoreApplication>
#include <QDir>
#include <QFontMetricsF>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QMap>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QTextStream>

#include <cmath>
#include <cstdio>
#include <functional>

namespace {

// Palette shared by all painters. kAccent is the green used for "on" and "pressed" states.
const QColor kAccent(0x8b, 0xc4, 0x00);
const QColor kWhite(0xff, 0xff, 0xff);
const QColor kGrey(0xba, 0xba, 0xba);
const QColor kDark1(0x12, 0x17, 0x1b);
const QColor kDark2(0x22, 0x2d, 0x37);
const QColor kDark3(0x26, 0x28, 0x2b);
const QColor kPanel(0x33, 0x33, 0x33);
const QColor kRed(0xe5, 0x39, 0x35);
const QColor kAmber(0xff, 0xb3, 0x00);
const QColor kBlue(0x40, 0xac, 0xff);

// Square icons are drawn on a 100 x 100 canvas scaled to the image size.
using Painter = std::function<void(QPainter &)>;

// Round caps and joins give thick strokes on the 100-unit canvas rounded ends and corners.
QPen pen(const QColor &c, qreal w)
{
    return QPen(c, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// Outline of a loudspeaker whose cone flares to the right. With the defaults (10, 30, 1) it spans
// x 10..52 and y 18..82. The s argument scales the shape about (x, y).
void speakerShape(QPainter &p, const QColor &fill, qreal x = 10, qreal y = 30, qreal s = 1.0)
{
    QPainterPath path;
    path.moveTo(x, y + 10 * s);
    path.lineTo(x + 18 * s, y + 10 * s);
    path.lineTo(x + 42 * s, y - 12 * s);
    path.lineTo(x + 42 * s, y + 52 * s);
    path.lineTo(x + 18 * s, y + 30 * s);
    path.lineTo(x, y + 30 * s);
    path.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawPath(path);
}

// Three arcs of radius 10, 21 and 32 about (cx, cy). Qt angles are in sixteenths of a degree, so a
// start of -50 degrees and a span of 100 degrees centre each arc on three o'clock.
void soundWaves(QPainter &p, const QColor &c, qreal cx = 56, qreal cy = 50)
{
    p.setBrush(Qt::NoBrush);
    p.setPen(pen(c, 6));
    for (int i = 0; i < 3; ++i) {
        const qreal r = 10 + i * 11;
        p.drawArc(QRectF(cx - r, cy - r, 2 * r, 2 * r), -50 * 16, 100 * 16);
    }
}

// Two diagonals of half-size r. With the defaults the cross covers 62..88 on both axes.
void redCross(QPainter &p, qreal cx = 75, qreal cy = 50, qreal r = 13, qreal w = 8)
{
    p.setPen(pen(kRed, w));
    p.drawLine(QPointF(cx - r, cy - r), QPointF(cx + r, cy + r));
    p.drawLine(QPointF(cx - r, cy + r), QPointF(cx + r, cy - r));
}

// The disc spans 4..96 of the canvas. A ringWidth of 0 draws no outline at all.
void roundDisc(QPainter &p, const QColor &fill, const QColor &ring, qreal ringWidth = 4)
{
    p.setPen(ringWidth > 0 ? pen(ring, ringWidth) : Qt::NoPen);
    p.setBrush(fill);
    p.drawEllipse(QRectF(4, 4, 92, 92));
}

// The head lines leave the tip at ±0.6 radians from the shaft's reverse direction. Example: from
// (50, 10) to (50, 70), a is π/2, so the head ends lie near (39.8, 55.1) and (60.2, 55.1).
void arrow(QPainter &p, QPointF from, QPointF to, const QColor &c, qreal w = 9, qreal head = 18)
{
    p.setPen(pen(c, w));
    p.drawLine(from, to);
    const qreal a = std::atan2(to.y() - from.y(), to.x() - from.x());
    const QPointF l(to.x() - head * std::cos(a - 0.6), to.y() - head * std::sin(a - 0.6));
    const QPointF r(to.x() - head * std::cos(a + 0.6), to.y() - head * std::sin(a + 0.6));
    p.drawLine(to, l);
    p.drawLine(to, r);
}

// An open tray: its left, bottom and right sides, with no top, spanning x 14..86 and y 66..88.
void tray(QPainter &p, const QColor &c)
{
    p.setPen(pen(c, 8));
    p.setBrush(Qt::NoBrush);
    QPainterPath t;
    t.moveTo(14, 66);
    t.lineTo(14, 88);
    t.lineTo(86, 88);
    t.lineTo(86, 66);
    p.drawPath(t);
}

// The arc starts at 60 degrees and turns 290 degrees counter-clockwise, leaving a gap near the
// start.
void circularArrow(QPainter &p, const QColor &c)
{
    p.setPen(pen(c, 9));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(18, 18, 64, 64), 60 * 16, 290 * 16);
    // head at the arc's start (60 degrees), pointing along the turn
    const QPointF tip(50 + 32 * std::cos(M_PI / 3), 50 - 32 * std::sin(M_PI / 3));
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    QPolygonF h;
    // The head triangle is placed by offsets from the tip, so it moves with the tip.
    h << tip + QPointF(-4, -16) << tip + QPointF(14, 4) << tip + QPointF(-12, 12);
    p.drawPolygon(h);
}

// Closed: the shackle's arc is centred at x 50 with legs at x 30 and x 70 down into the body.
// Open: the arc shifts right and up, with a single leg at x 86, clear of the body's top at y 44.
void padlock(QPainter &p, bool closed, const QColor &body, const QColor &shackle)
{
    p.setPen(pen(shackle, 9));
    p.setBrush(Qt::NoBrush);
    if (closed)
        p.drawArc(QRectF(30, 12, 40, 44), 0, 180 * 16);
    else
        p.drawArc(QRectF(46, 6, 40, 44), 0, 180 * 16);
    // The keyhole is drawn last in dark, over the body, as a circle with a slot below it.
    if (closed) {
        p.drawLine(QPointF(30, 34), QPointF(30, 46));
        p.drawLine(QPointF(70, 34), QPointF(70, 46));
    } else {
        p.drawLine(QPointF(86, 28), QPointF(86, 40));
    }
    p.setPen(Qt::NoPen);
    p.setBrush(body);
    p.drawRoundedRect(QRectF(20, 44, 60, 46), 8, 8);
    p.setBrush(kDark1);
    p.drawEllipse(QRectF(44, 56, 12, 12));
    p.drawRect(QRectF(47.5, 64, 5, 14));
}

// Two pill shapes overlap between x -6 and 6, then turn -45 degrees about the centre into a
// diagonal chain rising to the upper right. save and restore keep the rotation from reaching later
// drawing.
void chainLink(QPainter &p, const QColor &c)
{
    p.setPen(pen(c, 9));
    p.setBrush(Qt::NoBrush);
    p.save();
    p.translate(50, 50);
    p.rotate(-45);
    p.drawRoundedRect(QRectF(-44, -13, 50, 26), 13, 13);
    p.drawRoundedRect(QRectF(-6, -13, 50, 26), 13, 13);
    p.restore();
}

void usbPlug(QPainter &p, const QColor &c)
{
    // The USB trident: a shaft with a circle, a square and an arrow head.
    p.setPen(pen(c, 7));
    p.setBrush(Qt::NoBrush);
    p.drawLine(QPointF(50, 90), QPointF(50, 20));
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    QPolygonF head;
    head << QPointF(50, 6) << QPointF(40, 22) << QPointF(60, 22);
    p.drawPolygon(head);
    p.drawEllipse(QRectF(41, 80, 18, 18));
    p.setPen(pen(c, 6));
    p.setBrush(Qt::NoBrush);
    p.drawLine(QPointF(50, 66), QPointF(28, 52));
    p.drawLine(QPointF(28, 52), QPointF(28, 40));
    p.drawLine(QPointF(50, 58), QPointF(72, 46));
    p.drawLine(QPointF(72, 46), QPointF(72, 36));
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawEllipse(QRectF(21, 28, 14, 14));
    p.drawRect(QRectF(65, 24, 14, 14));
}

// Body and prongs move by dx, while the cable always starts at x 4 and stretches to the body.
void plug(QPainter &p, const QColor &c, qreal dx)
{
    // A mains-style plug body with two prongs pointing right.
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawRoundedRect(QRectF(18 + dx, 32, 28, 36), 6, 6);
    p.drawRect(QRectF(46 + dx, 38, 14, 6));
    p.drawRect(QRectF(46 + dx, 56, 14, 6));
    p.setPen(pen(c, 7));
    p.drawLine(QPointF(4, 50), QPointF(18 + dx, 50));
}

// The socket moves by dx, and its cable always reaches the right edge at x 100.
void socket(QPainter &p, const QColor &c, qreal dx)
{
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawRoundedRect(QRectF(60 + dx, 28, 26, 44), 6, 6);
    p.setPen(pen(c, 7));
    p.drawLine(QPointF(86 + dx, 50), QPointF(100, 50));
}

// Example: w 100, h 50 gives r 25, a track at (3, 3, 94, 44) with radius 22, and a knob of radius
// 17 centred at x 75 when on or x 25 when off, at y 25.
void toggle(QPainter &p, qreal w, qreal h, bool on)
{
    // A pill-shaped switch: green with the knob right when on.
    const qreal r = h / 2;
    p.setPen(pen(on ? kAccent : QColor(0x55, 0x5e, 0x66), h * 0.08));
    p.setBrush(on ? kAccent : kDark2);
    p.drawRoundedRect(QRectF(h * 0.06, h * 0.06, w - h * 0.12, h * 0.88), r * 0.88, r * 0.88);
    p.setPen(Qt::NoPen);
    p.setBrush(on ? kWhite : kGrey);
    const qreal kr = r * 0.68;
    const qreal cx = on ? w - r : r;
    p.drawEllipse(QPointF(cx, r), kr, kr);
}

// Filled: the sign is filled and its exclamation mark drawn dark. Outline: an open triangle with
// the mark in the sign's own colour.
void triangleSign(QPainter &p, const QColor &c, bool outline)
{
    QPolygonF t;
    t << QPointF(50, 8) << QPointF(94, 88) << QPointF(6, 88);
    if (outline) {
        p.setPen(pen(c, 7));
        p.setBrush(Qt::NoBrush);
    } else {
        p.setPen(pen(c, 4));
        p.setBrush(c);
    }
    p.drawPolygon(t);
    const QColor mark = outline ? c : kDark1;
    p.setPen(pen(mark, 9));
    p.drawLine(QPointF(50, 36), QPointF(50, 62));
    p.setPen(Qt::NoPen);
    p.setBrush(mark);
    p.drawEllipse(QPointF(50, 76), 5.5, 5.5);
}

// Four cubic segments form the bell's flared sides. Two dots add the clapper below and the knob on
// top.
void bell(QPainter &p, const QColor &c)
{
    QPainterPath b;
    b.moveTo(20, 74);
    b.cubicTo(28, 66, 26, 50, 28, 40);
    b.cubicTo(30, 22, 42, 16, 50, 16);
    b.cubicTo(58, 16, 70, 22, 72, 40);
    b.cubicTo(74, 50, 72, 66, 80, 74);
    b.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawPath(b);
    p.drawEllipse(QPointF(50, 82), 8, 8);
    p.drawEllipse(QPointF(50, 12), 5, 5);
}

// Loudspeaker seen from the front; the notch turns with the rotation (0 faces
// up); pressed adds a green ring, muted is an 80 px crossed-out speaker.
void carSpeaker(QPainter &p, qreal rotation, bool pressed)
{
    // Rotating about the canvas centre (50, 50) keeps the speaker in place while the notch turns.
    // Rotation 0 puts the notch at the top, and positive angles turn clockwise because y grows
    // downwards.
    p.save();
    p.translate(50, 50);
    p.rotate(rotation);
    p.translate(-50, -50);
    if (pressed) {
        p.setPen(pen(kAccent, 7));
        p.setBrush(QColor(0x8b, 0xc4, 0x00, 60));
        p.drawEllipse(QRectF(5, 5, 90, 90));
    }
    QRadialGradient g(QPointF(50, 50), 36);
    g.setColorAt(0, QColor(0x6a, 0x72, 0x7a));
    g.setColorAt(1, QColor(0x2a, 0x30, 0x36));
    p.setPen(pen(kGrey, 4));
    p.setBrush(g);
    p.drawEllipse(QRectF(16, 16, 68, 68));
    p.setPen(pen(QColor(0x99, 0xa0, 0xa6), 3));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(28, 28, 44, 44));
    // The dust cap is the accent colour when pressed and white otherwise.
    p.setPen(Qt::NoPen);
    p.setBrush(pressed ? kAccent : kWhite);
    p.drawEllipse(QRectF(41, 41, 18, 18));
    // a small notch shows which way the speaker faces
    QPolygonF n;
    n << QPointF(50, 4) << QPointF(43, 14) << QPointF(57, 14);
    p.setBrush(pressed ? kAccent : kGrey);
    p.drawPolygon(n);
    p.restore();
}

// The pressed red disc is drawn before the rotation, since a circle looks the same at any angle.
void carSpeakerMuted(QPainter &p, qreal rotation, bool pressed)
{
    if (pressed) {
        p.setPen(Qt::NoPen);
        p.setBrush(kRed);
        p.drawEllipse(QRectF(3, 3, 94, 94));
    }
    // speaker symbol turned with its position, crossed out at its mouth
    p.save();
    p.translate(50, 50);
    p.rotate(rotation);
    p.translate(-50, -50);
    // The speaker, shrunk to 0.75, is crossed out to its right, so the cross always sits at its
    // mouth as it turns.
    speakerShape(p, pressed ? kWhite : kGrey, 16, 34, 0.75);
    p.setPen(pen(pressed ? kWhite : kRed, 8));
    p.drawLine(QPointF(60, 34), QPointF(86, 66));
    p.drawLine(QPointF(60, 66), QPointF(86, 34));
    p.restore();
}

// Parametric draws one bell-shaped curve over a baseline. Otherwise four sliders are drawn.
void eqBars(QPainter &p, const QColor &c, bool parametric)
{
    if (parametric) {
        // a smooth bell curve over a baseline
        p.setPen(pen(kGrey, 4));
        p.drawLine(QPointF(8, 70), QPointF(92, 70));
        QPainterPath curve;
        curve.moveTo(8, 70);
        curve.cubicTo(36, 70, 38, 18, 50, 18);
        curve.cubicTo(62, 18, 64, 70, 92, 70);
        p.setPen(pen(c, 8));
        p.setBrush(Qt::NoBrush);
        p.drawPath(curve);
        return;
    }
    // graphic EQ: sliders with knobs at different heights
    const qreal knobs[4] = {60, 30, 48, 22};
    // Tracks sit at x 18, 39, 60 and 81. Each knob is an 18 x 12 rounded rectangle centred on its
    // height from the knobs table.
    for (int i = 0; i < 4; ++i) {
        const qreal x = 18 + i * 21;
        p.setPen(pen(kGrey, 5));
        p.drawLine(QPointF(x, 12), QPointF(x, 88));
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        p.drawRoundedRect(QRectF(x - 9, knobs[i] - 6, 18, 12), 3, 3);
    }
}

// Text is centred in r at a fixed pixel size, so its size does not depend on the screen's
// resolution.
void textIn(QPainter &p, const QRectF &r, const QString &text, const QColor &c, int pixelSize,
            bool bold = true)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    p.setFont(f);
    p.setPen(c);
    p.drawText(r, Qt::AlignCenter, text);
}

// 81 points sample y = sin(2π·t·cycles) for t from 0 to 1. The curve is centred vertically in r
// and reaches its top and bottom edges. Inverted flips the sign, giving the 180-degree picture.
void waveform(QPainter &p, const QRectF &r, const QColor &c, qreal w, bool inverted,
              qreal cycles = 1.0)
{
    QPainterPath path;
    const int steps = 80;
    for (int i = 0; i <= steps; ++i) {
        const qreal t = qreal(i) / steps;
        qreal y = std::sin(t * 2 * M_PI * cycles);
        if (inverted)
            y = -y;
        const QPointF pt(r.left() + t * r.width(), r.center().y() - y * r.height() / 2);
        if (i == 0)
            path.moveTo(pt);
        else
            path.lineTo(pt);
    }
    p.setPen(pen(c, w));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
}

// Car seen from above, front at the top, on a transparent background.
void carTopView(QPainter &p, const QSizeF &s, bool outlineOnly)
{
    // Every coordinate is a fraction of the target size, so the car scales with the image size
    // given in the list file.
    const qreal w = s.width(), h = s.height();
    const QRectF body(w * 0.08, h * 0.02, w * 0.84, h * 0.96);
    QPainterPath shell;
    shell.addRoundedRect(body, w * 0.30, h * 0.10);
    if (outlineOnly) {
        // The outline pen never drops below 2 px, so small images still show the shell.
        p.setPen(pen(QColor(0x9a, 0xa0, 0xa6), std::max<qreal>(2, w * 0.02)));
        p.setBrush(Qt::NoBrush);
    } else {
        QLinearGradient g(body.topLeft(), body.topRight());
        g.setColorAt(0, QColor(0x3a, 0x42, 0x4a));
        g.setColorAt(0.5, QColor(0x55, 0x5e, 0x66));
        g.setColorAt(1, QColor(0x3a, 0x42, 0x4a));
        p.setPen(pen(QColor(0x9a, 0xa0, 0xa6), w * 0.012));
        p.setBrush(g);
    }
    p.drawPath(shell);
    // wheels
    p.setPen(Qt::NoPen);
    p.setBrush(outlineOnly ? QColor(0x70, 0x76, 0x7c) : kDark1);
    // Wheels are 7% of the width and 11% of the height. Each overhangs its side of the body by 0.6
    // of its own width.
    const qreal ww = w * 0.07, wh = h * 0.11;
    for (qreal y : {h * 0.14, h * 0.72}) {
        p.drawRoundedRect(QRectF(body.left() - ww * 0.6, y, ww, wh), ww / 3, ww / 3);
        p.drawRoundedRect(QRectF(body.right() - ww * 0.4, y, ww, wh), ww / 3, ww / 3);
    }
    // windscreen, roof, rear window
    const QColor glass = outlineOnly ? QColor(0x70, 0x76, 0x7c) : QColor(0x1c, 0x2a, 0x36);
    p.setBrush(glass);
    QPolygonF front;
    front << QPointF(w * 0.22, h * 0.30) << QPointF(w * 0.78, h * 0.30)
          << QPointF(w * 0.70, h * 0.38) << QPointF(w * 0.30, h * 0.38);
    p.drawPolygon(front);
    QPolygonF rear;
    rear << QPointF(w * 0.30, h * 0.74) << QPointF(w * 0.70, h * 0.74)
         << QPointF(w * 0.76, h * 0.80) << QPointF(w * 0.24, h * 0.80);
    p.drawPolygon(rear);
    // Only the filled version gets the roof, seats and lights.
    if (!outlineOnly) {
        p.setBrush(QColor(0x48, 0x50, 0x58));
        p.drawRoundedRect(QRectF(w * 0.28, h * 0.40, w * 0.44, h * 0.32), w * 0.05, w * 0.05);
        // seats
        p.setBrush(QColor(0x2c, 0x33, 0x3a));
        for (qreal x : {w * 0.31, w * 0.53})
            p.drawRoundedRect(QRectF(x, h * 0.43, w * 0.16, h * 0.10), w * 0.03, w * 0.03);
        p.drawRoundedRect(QRectF(w * 0.31, h * 0.59, w * 0.38, h * 0.10), w * 0.03, w * 0.03);
        // head lights
        p.setBrush(QColor(0xff, 0xf3, 0xb0));
        p.drawEllipse(QRectF(w * 0.18, h * 0.03, w * 0.14, h * 0.025));
        p.drawEllipse(QRectF(w * 0.68, h * 0.03, w * 0.14, h * 0.025));
        p.setBrush(kRed);
        p.drawRect(QRectF(w * 0.18, h * 0.955, w * 0.14, h * 0.012));
        p.drawRect(QRectF(w * 0.68, h * 0.955, w * 0.14, h * 0.012));
    }
}

// square is true for icons drawn on the 100-unit canvas. main then scales the painter to the image
// and passes a size of 100 x 100. Other pictures get the real pixel size.
struct Entry {
    bool square;
    std::function<void(QPainter &, const QSizeF &)> paint;
};

// Maps each output file name to its painter. QMap::insert replaces an entry of the same name, so a
// later registration of a name would win.
QMap<QString, Entry> painters()
{
    QMap<QString, Entry> m;
    // sq wraps a size-blind painter as a square entry.
    auto sq = [&m](const char *name, Painter f) {
        m.insert(QString::fromLatin1(name),
                 Entry{true, [f](QPainter &p, const QSizeF &) { f(p); }});
    };
    // pic registers a painter that lays itself out from the real image size.
    auto pic = [&m](const char *name, std::function<void(QPainter &, const QSizeF &)> f) {
        m.insert(QString::fromLatin1(name), Entry{false, std::move(f)});
    };

    // Message icons.
    sq("alert.png", [](QPainter &p) { triangleSign(p, kAmber, false); });
    // The alarm bell is red. The amber triangle is the filled alert sign, and alarmline is its
    // outline.
    sq("alarm.png", [](QPainter &p) { bell(p, kRed); });
    sq("alarmline.png", [](QPainter &p) { triangleSign(p, kAmber, true); });
    // A green disc with a white tick: the operation succeeded.
    sq("success.png", [](QPainter &p) {
        // The disc has no ring, since a ring width of 0 gives no pen.
        roundDisc(p, kAccent, kAccent, 0);
        p.setPen(pen(kWhite, 11));
        p.setBrush(Qt::NoBrush);
        QPainterPath tick;
        tick.moveTo(27, 52);
        tick.lineTo(43, 68);
        tick.lineTo(74, 34);
        p.drawPath(tick);
    });
    // translate and scale shrink the 100-unit trident to about 60 x 64 units, so it sits inside
    // the disc, starting at (20, 18).
    sq("usb_connect.png", [](QPainter &p) {
        roundDisc(p, kDark2, kAccent, 4);
        p.translate(20, 18);
        p.scale(0.6, 0.64);
        usbPlug(p, kWhite);
    });

    // Application icon: a green equaliser on a dark tile.
    auto appIcon = [](QPainter &p) {
        p.setPen(Qt::NoPen);
        p.setBrush(kDark2);
        p.drawRoundedRect(QRectF(2, 2, 96, 96), 18, 18);
        // Five bars stand on y 88 at x 14, 29, 44, 59 and 74, alternating white and accent.
        const qreal h[5] = {40, 66, 30, 56, 46};
        for (int i = 0; i < 5; ++i) {
            p.setBrush(i % 2 ? kAccent : kWhite);
            p.drawRoundedRect(QRectF(14 + i * 15, 88 - h[i], 11, h[i]), 3, 3);
        }
    };
    // Both icon files share one painter.
    sq("app.ico", appIcon);
    sq("appss.ico", appIcon);

    // Window buttons of the title bars.
    sq("clo.png", [](QPainter &p) {
        // Close: a white cross. nar draws a single bar for minimise, and exp a framed window for
        // maximise.
        p.setPen(pen(kWhite, 9));
        p.drawLine(QPointF(24, 24), QPointF(76, 76));
        p.drawLine(QPointF(24, 76), QPointF(76, 24));
    });
    sq("nar.png", [](QPainter &p) {
        p.setPen(pen(kWhite, 9));
        p.drawLine(QPointF(22, 70), QPointF(78, 70));
    });
    sq("exp.png", [](QPainter &p) {
        p.setPen(pen(kWhite, 8));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(22, 22, 56, 56));
        p.drawLine(QPointF(22, 32), QPointF(78, 32));
    });
    // The second square is filled dark and drawn over the first one's corner, giving the restore
    // icon's stacked windows.
    sq("res.png", [](QPainter &p) {
        p.setPen(pen(kWhite, 7));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(36, 20, 44, 44));
        p.setBrush(kDark1);
        p.drawRect(QRectF(20, 36, 44, 44));
    });
    sq("option24.png", [](QPainter &p) {
        p.setPen(pen(kWhite, 9));
        for (qreal y : {28.0, 50.0, 72.0})
            p.drawLine(QPointF(20, y), QPointF(80, y));
    });

    // Connection state.
    sq("connected.png", [](QPainter &p) {
        // Connected: the plug shifts right by 4 and the socket left by 4, so they meet.
        plug(p, kAccent, 4);
        socket(p, kAccent, -4);
    });
    sq("disconnect.png", [](QPainter &p) {
        // Disconnected: the plug moves left by 10 and the socket right by 6. A red slash crosses
        // the gap.
        plug(p, kGrey, -10);
        socket(p, kGrey, 6);
        p.setPen(pen(kRed, 6));
        p.drawLine(QPointF(56, 26), QPointF(62, 74));
    });

    // Sources.
    sq("AuxCabel.png", [](QPainter &p) {
        // 3.5 mm jack plug with its cable
        p.setPen(pen(kGrey, 7));
        // The cable curves up from the lower left to the plug, which is centred at (50, 50).
        p.setBrush(Qt::NoBrush);
        QPainterPath cable;
        cable.moveTo(10, 92);
        cable.cubicTo(20, 60, 40, 80, 46, 60);
        p.drawPath(cable);
        p.save();
        p.translate(50, 50);
        // Rotating 45 degrees tilts the jack, drawn upright about the origin, so its tip points to
        // the upper right. The two dark bands mark the contact rings.
        p.rotate(45);
        p.setPen(Qt::NoPen);
        p.setBrush(kWhite);
        p.drawRoundedRect(QRectF(-9, -10, 18, 30), 4, 4);
        p.setBrush(kAccent);
        p.drawRect(QRectF(-4, -42, 8, 32));
        p.setBrush(kDark1);
        p.drawRect(QRectF(-4, -30, 8, 3));
        p.drawRect(QRectF(-4, -22, 8, 3));
        p.setBrush(kAccent);
        p.drawEllipse(QRectF(-5, -48, 10, 10));
        p.restore();
    });
    sq("online_bt.png", [](QPainter &p) {
        // The rune is one open path that zigzags between the centre line at x 50 and the points at
        // x 30 and x 68.
        roundDisc(p, QColor(0x1e, 0x6f, 0xd9), QColor(), 0);
        p.setPen(pen(kWhite, 7));
        p.setBrush(Qt::NoBrush);
        QPainterPath r;
        r.moveTo(30, 34);
        r.lineTo(68, 66);
        r.lineTo(50, 82);
        r.lineTo(50, 18);
        r.lineTo(68, 34);
        r.lineTo(30, 66);
        p.drawPath(r);
    });
    sq("mainvol.png", [](QPainter &p) {
        // mainvol, speakon and mutepress use the same speaker-with-waves drawing.
        speakerShape(p, kWhite, 8, 32, 1.0);
        soundWaves(p, kAccent, 54, 52);
    });
    sq("home_local_seff.png", [](QPainter &p) {
        // music note for the player source
        p.setPen(Qt::NoPen);
        p.setBrush(kAccent);
        p.drawEllipse(QRectF(16, 66, 26, 20));
        p.drawEllipse(QRectF(60, 56, 26, 20));
        p.setPen(pen(kAccent, 7));
        p.drawLine(QPointF(39, 74), QPointF(39, 18));
        p.drawLine(QPointF(83, 64), QPointF(83, 10));
        p.setPen(pen(kAccent, 11));
        p.drawLine(QPointF(39, 20), QPointF(83, 12));
    });
    // The arc starts at 120 degrees and spans 300 degrees, leaving a 60-degree gap at the top,
    // where the vertical stroke goes.
    sq("exit1.png", [](QPainter &p) {
        // power symbol for "off"
        p.setPen(pen(kRed, 9));
        p.setBrush(Qt::NoBrush);
        p.drawArc(QRectF(18, 20, 64, 64), 120 * 16, 300 * 16);
        p.drawLine(QPointF(50, 10), QPointF(50, 50));
    });

    // Mute and sound.
    sq("speakon.png", [](QPainter &p) {
        speakerShape(p, kWhite, 8, 32, 1.0);
        soundWaves(p, kAccent, 54, 52);
    });
    sq("speakoff.png", [](QPainter &p) {
        speakerShape(p, kGrey, 8, 32, 1.0);
        // speakoff is grey with a red cross. mutenormal draws the same cross over a white speaker.
        redCross(p, 76, 52, 13, 8);
    });
    // The panel loads this file as iconSoundOn, shown while the model's mute flag is set.
    sq("mutepress.png", [](QPainter &p) {
        speakerShape(p, kWhite, 8, 32, 1.0);
        soundWaves(p, kAccent, 54, 52);
    });
    // The panel loads this file as iconMuted.
    sq("mutenormal.png", [](QPainter &p) {
        speakerShape(p, kWhite, 8, 32, 1.0);
        redCross(p, 76, 52, 13, 8);
    });
    sq("mutemove.png", [](QPainter &p) {
        // A translucent accent disc behind a slightly smaller speaker and cross, for the hover
        // state.
        roundDisc(p, QColor(0x8b, 0xc4, 0x00, 70), kAccent, 4);
        speakerShape(p, kWhite, 12, 32, 0.9);
        redCross(p, 74, 50, 11, 7);
    });

    // Preset and file commands.
    sq("effect_call.png", [](QPainter &p) {
        // Recall draws the arrow into the tray. The upload icons point away from the tray, and the
        // download icons point into it in blue. The "all" variants use two thinner arrows.
        tray(p, kWhite);
        arrow(p, QPointF(50, 10), QPointF(50, 70), kAccent);
    });
    sq("effect_save.png", [](QPainter &p) {
        // floppy disk
        p.setPen(Qt::NoPen);
        p.setBrush(kWhite);
        QPolygonF d;
        d << QPointF(12, 12) << QPointF(74, 12) << QPointF(88, 26) << QPointF(88, 88)
          << QPointF(12, 88);
        p.drawPolygon(d);
        p.setBrush(kDark2);
        p.drawRect(QRectF(26, 12, 40, 24));
        p.setBrush(kAccent);
        p.drawRect(QRectF(54, 16, 8, 16));
        p.setBrush(kDark2);
        p.drawRect(QRectF(24, 52, 52, 30));
    });
    sq("net_upload.png", [](QPainter &p) {
        tray(p, kWhite);
        arrow(p, QPointF(50, 74), QPointF(50, 12), kAccent);
    });
    sq("net_upload_all.png", [](QPainter &p) {
        tray(p, kWhite);
        arrow(p, QPointF(34, 74), QPointF(34, 14), kAccent, 8, 14);
        arrow(p, QPointF(66, 74), QPointF(66, 14), kAccent, 8, 14);
    });
    sq("net_down.png", [](QPainter &p) {
        tray(p, kWhite);
        arrow(p, QPointF(50, 10), QPointF(50, 72), kBlue);
    });
    sq("net_down_all.png", [](QPainter &p) {
        tray(p, kWhite);
        arrow(p, QPointF(34, 10), QPointF(34, 72), kBlue, 8, 14);
        arrow(p, QPointF(66, 10), QPointF(66, 72), kBlue, 8, 14);
    });

    // Option menu.
    sq("option1.png", [](QPainter &p) { circularArrow(p, kWhite); });
    // Two sine cycles under a dashed accent line at y 36.
    sq("option2.png", [](QPainter &p) {
        waveform(p, QRectF(8, 22, 84, 56), kWhite, 6, false, 2.0);
        p.setPen(QPen(kAccent, 5, Qt::DashLine, Qt::FlatCap));
        p.drawLine(QPointF(6, 36), QPointF(94, 36));
    });
    sq("option3.png", [](QPainter &p) {
        // chip with an up arrow
        p.setPen(pen(kWhite, 6));
        p.setBrush(kDark2);
        p.drawRect(QRectF(24, 24, 52, 52));
        // Three pins per side, at 34, 50 and 66, run from the chip's edge out to 10 or 90.
        for (int i = 0; i < 3; ++i) {
            const qreal o = 34 + i * 16;
            p.drawLine(QPointF(o, 10), QPointF(o, 24));
            p.drawLine(QPointF(o, 76), QPointF(o, 90));
            p.drawLine(QPointF(10, o), QPointF(24, o));
            p.drawLine(QPointF(76, o), QPointF(90, o));
        }
        arrow(p, QPointF(50, 66), QPointF(50, 34), kAccent, 7, 12);
    });
    sq("option4.png", [](QPainter &p) {
        // globe
        p.setPen(pen(kWhite, 6));
        // The globe is a circle with one meridian ellipse, the two axes and two latitude arcs.
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(12, 12, 76, 76));
        p.drawEllipse(QRectF(32, 12, 36, 76));
        p.drawLine(QPointF(12, 50), QPointF(88, 50));
        p.drawLine(QPointF(50, 12), QPointF(50, 88));
        p.drawArc(QRectF(18, 6, 64, 30), 200 * 16, 140 * 16);
        p.drawArc(QRectF(18, 64, 64, 30), 20 * 16, 140 * 16);
    });
    // An accent dot over a bar inside a white ring.
    sq("option5.png", [](QPainter &p) {
        p.setPen(pen(kWhite, 6));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(10, 10, 80, 80));
        p.setPen(pen(kAccent, 10));
        p.drawLine(QPointF(50, 44), QPointF(50, 72));
        p.setPen(Qt::NoPen);
        p.setBrush(kAccent);
        p.drawEllipse(QPointF(50, 28), 6.5, 6.5);
    });

    // Output configuration buttons.
    sq("outlinknormal.png", [](QPainter &p) { chainLink(p, kGrey); });
    // The press variants of link and lock are drawn in the accent colour. The lock is also drawn
    // closed when pressed.
    sq("outlinkpress.png", [](QPainter &p) { chainLink(p, kAccent); });
    sq("outlocknormal.png", [](QPainter &p) { padlock(p, false, kGrey, kGrey); });
    sq("outlockpress.png", [](QPainter &p) { padlock(p, true, kAccent, kAccent); });
    sq("outreset.png", [](QPainter &p) { circularArrow(p, kGrey); });

    // EQ buttons.
    sq("eq_reset_normal.png", [](QPainter &p) { eqBars(p, kWhite, false); });
    // The pressed reset button shows the parametric curve, not the sliders.
    sq("eq_reset_press.png", [](QPainter &p) { eqBars(p, kAccent, true); });
    sq("eq_reset_normal1.png", [](QPainter &p) {
        // a flat 0 dB line with its marker
        p.setPen(pen(kGrey, 4));
        p.drawLine(QPointF(10, 20), QPointF(10, 80));
        p.setPen(pen(kWhite, 8));
        p.drawLine(QPointF(10, 50), QPointF(90, 50));
        // The label sits below the flat white line, in accent text 28 units high.
        textIn(p, QRectF(20, 56, 70, 36), QStringLiteral("0dB"), kAccent, 28);
    });
    sq("eq_reset_press1.png", [](QPainter &p) {
        // a curve lifted by a gain set
        p.setPen(pen(kGrey, 4));
        p.drawLine(QPointF(10, 20), QPointF(10, 80));
        QPainterPath c;
        c.moveTo(10, 64);
        c.cubicTo(34, 64, 40, 20, 56, 20);
        c.cubicTo(72, 20, 76, 64, 92, 64);
        p.setPen(pen(kAccent, 8));
        p.setBrush(Qt::NoBrush);
        p.drawPath(c);
        // The upward arrow under the curve's peak shows the lift.
        arrow(p, QPointF(56, 86), QPointF(56, 34), kWhite, 6, 12);
    });

    // Steppers.
    auto plusMinus = [](QPainter &p, bool plus, const QColor &disc) {
        // Shared by the delay and toning steppers. Only the disc colour differs, and plus adds the
        // vertical stroke.
        roundDisc(p, disc, kAccent, 4);
        p.setPen(pen(kWhite, 10));
        p.drawLine(QPointF(28, 50), QPointF(72, 50));
        if (plus)
            p.drawLine(QPointF(50, 28), QPointF(50, 72));
    };
    sq("delay_inc_button_press.png", [plusMinus](QPainter &p) { plusMinus(p, true, kDark2); });
    sq("delay_sub_button_press.png", [plusMinus](QPainter &p) { plusMinus(p, false, kDark2); });
    sq("toning_mv_inc_press.png", [plusMinus](QPainter &p) { plusMinus(p, true, kDark3); });
    sq("toning_mv_sub_press.png", [plusMinus](QPainter &p) { plusMinus(p, false, kDark3); });
    // A long arrow pointing down, from y 8 to y 90.
    sq("dir.png", [](QPainter &p) { arrow(p, QPointF(50, 8), QPointF(50, 90), kAccent, 12, 30); });

    // Switches.
    sq("switch_normal.png", [](QPainter &p) {
        // translate(0, 25) centres the 100 x 50 switch vertically on the square canvas.
        p.translate(0, 25);
        toggle(p, 100, 50, false);
    });
    sq("switch_press.png", [](QPainter &p) {
        p.translate(0, 25);
        toggle(p, 100, 50, true);
    });
    sq("switch1_normal.png", [](QPainter &p) {
        // power-style on/off button
        roundDisc(p, kDark2, kGrey, 4);
        // switch1_normal is grey on dark. switch1_press is the same power symbol in white on an
        // accent disc. The panel loads them as iconSwitchOff and iconSwitchOn.
        p.setPen(pen(kGrey, 8));
        p.setBrush(Qt::NoBrush);
        p.drawArc(QRectF(28, 30, 44, 44), 120 * 16, 300 * 16);
        p.drawLine(QPointF(50, 22), QPointF(50, 50));
    });
    sq("switch1_press.png", [](QPainter &p) {
        roundDisc(p, kAccent, kWhite, 4);
        p.setPen(pen(kWhite, 8));
        p.setBrush(Qt::NoBrush);
        p.drawArc(QRectF(28, 30, 44, 44), 120 * 16, 300 * 16);
        p.drawLine(QPointF(50, 22), QPointF(50, 50));
    });
    // These toggles are painted at their real size, so a wide image keeps a round knob.
    pic("1switch_normal.png",
        [](QPainter &p, const QSizeF &s) { toggle(p, s.width(), s.height(), false); });
    pic("2switch_press.png",
        [](QPainter &p, const QSizeF &s) { toggle(p, s.width(), s.height(), true); });
    auto slide = [](QPainter &p, const QSizeF &s, bool right) {
        // two-position selector: the knob marks coaxial (left) or optical (right)
        const qreal h = s.height(), w = s.width();
        // The knob fills one half of the track, the left half or the right half, inset by 3 px.
        p.setPen(pen(QColor(0x55, 0x5e, 0x66), 2));
        p.setBrush(kDark2);
        p.drawRoundedRect(QRectF(1, 1, w - 2, h - 2), h / 2 - 1, h / 2 - 1);
        p.setPen(Qt::NoPen);
        p.setBrush(kAccent);
        p.drawRoundedRect(QRectF(right ? w / 2 : 3, 3, w / 2 - 3, h - 6), h / 2 - 3, h / 2 - 3);
    };
    pic("switchL.png", [slide](QPainter &p, const QSizeF &s) { slide(p, s, false); });
    pic("switchR.png", [slide](QPainter &p, const QSizeF &s) { slide(p, s, true); });

    // Slider handles.
    pic("sbeq.png", [](QPainter &p, const QSizeF &s) {
        // A vertical gradient from white to grey with an accent line across the middle.
        QLinearGradient g(0, 0, 0, s.height());
        g.setColorAt(0, kWhite);
        g.setColorAt(1, QColor(0xa0, 0xa6, 0xac));
        p.setPen(pen(kDark1, 2));
        p.setBrush(g);
        p.drawRoundedRect(QRectF(1, 1, s.width() - 2, s.height() - 2), 5, 5);
        p.setPen(pen(kAccent, 3));
        p.drawLine(QPointF(5, s.height() / 2), QPointF(s.width() - 5, s.height() / 2));
    });
    // The round handle that the panel's slider style sheet uses. The gradient's radius is half the
    // width.
    pic("sbh.png", [](QPainter &p, const QSizeF &s) {
        QRadialGradient g(QPointF(s.width() / 2, s.height() / 2), s.width() / 2);
        g.setColorAt(0, kWhite);
        g.setColorAt(1, QColor(0xb0, 0xb6, 0xbc));
        p.setPen(pen(kAccent, 3));
        p.setBrush(g);
        p.drawEllipse(QRectF(2, 2, s.width() - 4, s.height() - 4));
    });

    // Car speaker positions: every picture of a family, muted or not, faces
    // the direction the family is named after.
    const struct {
        // Each entry gives a name prefix and the rotation in degrees applied to its family.
        const char *dir;
        qreal rot;
    } dirs[] = {{"left", -90}, {"right", 90}, {"top", 0}, {"down", 180}};
    // Registers four files per direction, for example left_normal.png, left_press.png,
    // left_normal_mute.png and left_press_mute.png.
    for (const auto &d : dirs) {
        const qreal rot = d.rot;
        sq(qPrintable(QStringLiteral("%1_normal.png").arg(QLatin1String(d.dir))),
           [rot](QPainter &p) { carSpeaker(p, rot, false); });
        sq(qPrintable(QStringLiteral("%1_press.png").arg(QLatin1String(d.dir))),
           [rot](QPainter &p) { carSpeaker(p, rot, true); });
        // The muted speaker's mouth faces right at rotation 0, so subtracting 90 makes it face the
        // family's way. For example, top gives -90, which turns the mouth up.
        sq(qPrintable(QStringLiteral("%1_normal_mute.png").arg(QLatin1String(d.dir))),
           [rot](QPainter &p) { carSpeakerMuted(p, rot - 90, false); });
        sq(qPrintable(QStringLiteral("%1_press_mute.png").arg(QLatin1String(d.dir))),
           [rot](QPainter &p) { carSpeakerMuted(p, rot - 90, true); });
    }
    // The same front view as top_normal, at rotation 0.
    sq("atoms_car_spkl.png", [](QPainter &p) { carSpeaker(p, 0, false); });

    // Pictures.
    pic("delayset_mcar.png", [](QPainter &p, const QSizeF &s) { carTopView(p, s, false); });
    // The filled car is used for the delay page, and the outline-only car for atoms_car.
    pic("atoms_car.png", [](QPainter &p, const QSizeF &s) { carTopView(p, s, true); });
    // The phase tile is a bordered box, a baseline, one sine cycle and a caption. Inverted swaps
    // the colours and flips the wave.
    auto phase = [](QPainter &p, const QSizeF &s, bool inverted) {
        p.setPen(pen(QColor(0x32, 0x43, 0x4f), 2));
        p.setBrush(kDark2);
        p.drawRoundedRect(QRectF(1, 1, s.width() - 2, s.height() - 2), 6, 6);
        p.setPen(pen(kGrey, 1.5));
        // The baseline at y 70 is the waveform's centre, 30 + 80 / 2, so the wave crosses it.
        p.drawLine(QPointF(10, 70), QPointF(s.width() - 10, 70));
        waveform(p, QRectF(10, 30, s.width() - 20, 80),
                 inverted ? QColor(0xa5, 0x06, 0x07) : kAccent, 4, inverted);
        // The caption fills a 34 px band starting at y 118, so the image needs to be at least
        // about 152 px tall to show it whole.
        textIn(p, QRectF(0, 118, s.width(), 34),
               inverted ? QStringLiteral("180°") : QStringLiteral("0°"), inverted ? kRed : kWhite,
               24);
    };
    pic("phase_normal.png", [phase](QPainter &p, const QSizeF &s) { phase(p, s, false); });
    pic("phase_press.png", [phase](QPainter &p, const QSizeF &s) { phase(p, s, true); });
    // Layout follows the height h. Example: h 40 gives bars 4.4 px wide, 6.16 px apart, with the
    // text starting at x 40.4.
    auto logo = [](QPainter &p, const QSizeF &s) {
        const qreal h = s.height();
        // equaliser mark, then the product name
        const qreal bars[5] = {0.45, 0.75, 0.35, 0.62, 0.52};
        const qreal bw = h * 0.11;
        p.setPen(Qt::NoPen);
        for (int i = 0; i < 5; ++i) {
            p.setBrush(i % 2 ? kAccent : kWhite);
            p.drawRoundedRect(QRectF(h * 0.12 + i * bw * 1.4, h * 0.88 - bars[i] * h * 0.8, bw,
                                     bars[i] * h * 0.8),
                              bw / 4, bw / 4);
        }
        // The text starts after a 0.12 h margin, five bar steps, and a further 0.12 h gap.
        const qreal x = h * 0.12 + 5 * bw * 1.4 + h * 0.12;
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setBold(true);
        // The font starts at 62% of the height and shrinks one pixel at a time until the name fits
        // beside the mark. It stops at 6 px even if the name still does not fit.
        int px = int(h * 0.62);
        f.setPixelSize(px);
        // shrink the name until it fits beside the mark
        while (px > 6
               && QFontMetricsF(f).horizontalAdvance(QStringLiteral("QUENDRAL"))
                   > s.width() - x - 2)
            f.setPixelSize(--px);
        p.setFont(f);
        p.setPen(kWhite);
        p.drawText(QRectF(x, 0, s.width() - x, h), Qt::AlignLeft | Qt::AlignVCenter,
                   QStringLiteral("QUENDRAL"));
    };
    pic("logo_eq.png", logo);
    pic("logo_title.png", logo);
    // A rounded panel with a vertical gradient and a faint three-cycle wave along the bottom.
    pic("effbg.png", [](QPainter &p, const QSizeF &s) {
        QLinearGradient g(0, 0, 0, s.height());
        g.setColorAt(0, QColor(0x2e, 0x3b, 0x48));
        g.setColorAt(1, QColor(0x1c, 0x25, 0x2e));
        p.setPen(pen(QColor(0x49, 0x63, 0x76), 2));
        p.setBrush(g);
        p.drawRoundedRect(QRectF(1, 1, s.width() - 2, s.height() - 2), 5, 5);
        // faint sound-wave motif along the bottom
        waveform(p, QRectF(8, s.height() - 22, s.width() - 16, 14), QColor(0x40, 0xac, 0xff, 90), 2,
                 false, 3);
    });
    // Draws the same panel as effbg and adds an emblem chosen by kind.
    auto advanced = [](QPainter &p, const QSizeF &s, int kind) {
        QLinearGradient g(0, 0, 0, s.height());
        g.setColorAt(0, QColor(0x2e, 0x3b, 0x48));
        g.setColorAt(1, QColor(0x1c, 0x25, 0x2e));
        p.setPen(pen(QColor(0x49, 0x63, 0x76), 2));
        p.setBrush(g);
        p.drawRoundedRect(QRectF(1, 1, s.width() - 2, s.height() - 2), 5, 5);
        // an emblem at the top centre; the caption sits at the bottom
        p.save();
        // Scaling by 0.30 turns the 100-unit emblem into 30 px, and the translation centres it
        // horizontally, 2 px below the top.
        p.translate(s.width() / 2 - 15, 2);
        p.scale(0.30, 0.30);
        // Kind 1 is a waveform, 2 a closed padlock and 3 a key. Any other kind, 4 here, gets the
        // circular arrow.
        switch (kind) {
        case 1:
            waveform(p, QRectF(8, 22, 84, 56), kBlue, 8, false, 2.0);
            p.setPen(QPen(kAccent, 6, Qt::DashLine));
            p.drawLine(QPointF(4, 36), QPointF(96, 36));
            break;
        case 2: padlock(p, true, kBlue, kBlue); break;
        case 3:
            // key
            p.setPen(pen(kBlue, 9));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(QRectF(8, 30, 36, 36));
            p.drawLine(QPointF(44, 48), QPointF(92, 48));
            p.drawLine(QPointF(78, 48), QPointF(78, 64));
            p.drawLine(QPointF(90, 48), QPointF(90, 60));
            break;
        default: circularArrow(p, kBlue); break;
        }
        p.restore();
    };
    // Produces misc_adv_f1.png to misc_adv_f4.png, each capturing its own k.
    for (int k = 1; k <= 4; ++k)
        pic(qPrintable(QStringLiteral("misc_adv_f%1.png").arg(k)),
            [advanced, k](QPainter &p, const QSizeF &s) { advanced(p, s, k); });
    return m;
}

} // namespace

// Reads the list file line by line and writes one image per valid line into the output folder. It
// exits with 0 when every line was drawn and written, 1 when any line failed, and 2 for bad
// arguments or an unreadable list.
int main(int argc, char *argv[])
{
    // A QGuiApplication is needed before fonts and text can be painted into a QImage.
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <images.txt> <output folder>\n", argv[0]);
        return 2;
    }
    QFile list(QString::fromLocal8Bit(argv[1]));
    if (!list.open(QIODevice::ReadOnly | QIODevice::Text)) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[2]));
    const QMap<QString, Entry> all = painters();
    int failures = 0;
    QTextStream in(&list);
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        // Blank lines and lines starting with # are skipped.
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        // Each line is "name width height", for example "sbh.png 14 14". Fields are split on
        // spaces only.
        const QStringList f = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        bool okW = false, okH = false;
        // Without exactly three fields, both ok flags stay false and the line counts as bad.
        const int w = f.size() == 3 ? f[1].toInt(&okW) : 0;
        const int h = f.size() == 3 ? f[2].toInt(&okH) : 0;
        // Each size must be 1..4096 pixels. A bad line is counted, and the rest of the file is
        // still processed.
        if (!okW || !okH || w <= 0 || h <= 0 || w > 4096 || h > 4096) {
            std::fprintf(stderr, "bad line: %s\n", qPrintable(line));
            ++failures;
            continue;
        }
        // A name with no painter is counted as a failure, and no file is written for it.
        const auto it = all.constFind(f[0]);
        if (it == all.constEnd()) {
            std::fprintf(stderr, "no painter for %s\n", qPrintable(f[0]));
            ++failures;
            continue;
        }
        // The image starts fully transparent, so anything the painter leaves unpainted stays
        // see-through.
        QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::transparent);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        // Example: a 24 x 24 square icon scales by 0.24, so the canvas's 100 units fill the image.
        // Non-square pictures draw in real pixels.
        if (it->square) {
            p.scale(w / 100.0, h / 100.0);
            it->paint(p, QSizeF(100, 100));
        } else {
            it->paint(p, QSizeF(w, h));
        }
        p.end();
        const QString path = out.filePath(f[0]);
        // A .ico name is saved in ICO format, and every other name in PNG format, whatever its
        // extension.
        const QByteArray format = f[0].endsWith(QLatin1String(".ico")) ? "ICO" : "PNG";
        if (!img.save(path, format.constData())) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            ++failures;
        }
    }
    // Any bad line, unknown name or failed write makes the exit status 1.
    return failures == 0 ? 0 : 1;
}
