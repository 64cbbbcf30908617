#pragma once

#include <QByteArray>
#include <QImage>
#include <QPoint>
#include <QSize>

class QPainter;

// A graph's last whole paint and what it was painted from. A page switch
// repaints the graph whole though nothing on it changed: its pixels are then
// copied back in place of drawing the grid, curves and handles again.
// Only for a paint that covers every pixel of the graph with opaque ones, so
// that what lay under it does not matter.
class EqGraphFrame {
public:
    // Copies the pixels kept for `key` to where `painter` paints a widget of
    // `size`; false when none are kept for it or the painter is no plain one
    // into an image.
    bool serve(QPainter &painter, const QSize &size, const QByteArray &key);
    // Keeps what `painter` has just painted over `size`, for `key`.
    void keep(QPainter &painter, const QSize &size, const QByteArray &key);
    void drop();

private:
    static QImage *target(QPainter &painter, const QSize &size, QPoint *at);

    QByteArray kept;
    QImage pixels;
};
