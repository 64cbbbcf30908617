/*
 * Gives a push button the four bevel shades the sheet style derives from its solid background, so
 * the palette copy made at each paint equals the button's own.
 */
#include "common/SheetBevel.h"

#include <QPalette>
#include <QPushButton>

void SheetBevel::keepCached(QPushButton *button)
{
    // Polishing applies the sheet first, so the brush read below is the sheet's background and not
    // the default one.
    button->ensurePolished();
    QPalette palette = button->palette();
    const QBrush background = palette.brush(QPalette::Active, QPalette::Button);
    if (background.style() != Qt::SolidPattern)
        return;
    // The shades the sheet style derives from a plain background.
    const QColor c = background.color();
    palette.setBrush(QPalette::Light, c.lighter(115));
    palette.setBrush(QPalette::Midlight, c.lighter(107));
    palette.setBrush(QPalette::Dark, c.darker(150));
    palette.setBrush(QPalette::Shadow, c.darker(300));
    button->setPalette(palette);
}
