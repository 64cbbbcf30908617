/*
 * Copies a graph's last whole paint out of, and back into, the image a painter draws into. keep
 * copies the widget's rectangle row by row into pixels under a key. serve copies it back only when
 * the key, size and pixel format all match. drop empties both. target first accepts only a plain
 * painter: a 32-bit image at ratio 1, translated by whole pixels, unclipped, opaque and
 * source-over, holding the whole rectangle.
 */
#include "eq/EqGraphFrame.h"

#include "common/PaintCache.h"

#include <QPaintEngine>
#include <QPainter>

#include <cstring>

QImage *EqGraphFrame::target(QPainter &painter, const QSize &size, QPoint *at)
{
    QPaintEngine *engine = painter.paintEngine();
    QImage *image = PaintCache::asImage(engine ? engine->paintDevice() : nullptr);
    // The row copies take 4 bytes per pixel, so only 32-bit images qualify.
    if (!image || image->depth() != 32 || image->devicePixelRatioF() != 1.0)
        return nullptr;
    const QTransform t = painter.deviceTransform();
    *at = QPoint(int(t.dx()), int(t.dy()));
    // A painter of a caller's may clip, fade or blend differently.
    if (t.type() > QTransform::TxTranslate || at->x() != t.dx() || at->y() != t.dy()
        || painter.hasClipping() || painter.opacity() != 1.0
        || painter.compositionMode() != QPainter::CompositionMode_SourceOver
        || !image->rect().contains(QRect(*at, size)))
        return nullptr;
    return image;
}

bool EqGraphFrame::serve(QPainter &painter, const QSize &size, const QByteArray &key)
{
    QPoint at;
    QImage *image = target(painter, size, &at);
    if (!image || pixels.isNull() || pixels.size() != size || pixels.format() != image->format()
        || kept != key)
        return false;
    // Bytes per row, e.g. 985 pixels wide gives 3940.
    const size_t bytes = size_t(size.width()) * 4;
    for (int y = 0; y < size.height(); ++y)
        std::memcpy(image->scanLine(at.y() + y) + at.x() * 4, pixels.constScanLine(y), bytes);
    return true;
}

void EqGraphFrame::keep(QPainter &painter, const QSize &size, const QByteArray &key)
{
    QPoint at;
    const QImage *image = target(painter, size, &at);
    if (!image) {
        // A paint that could not be kept must not leave an older frame to be served for a later
        // key.
        drop();
        return;
    }
    // The buffer is reallocated only when the size or format changed.
    if (pixels.size() != size || pixels.format() != image->format())
        pixels = QImage(size, image->format());
    const size_t bytes = size_t(size.width()) * 4;
    for (int y = 0; y < size.height(); ++y)
        std::memcpy(pixels.scanLine(y), image->constScanLine(at.y() + y) + at.x() * 4, bytes);
    kept = key;
}

void EqGraphFrame::drop()
{
    kept.clear();
    pixels = QImage();
}
