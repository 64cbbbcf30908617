/*
 * Fits a name into a fixed box: one line if it fits, else the best two-line split, with the font
 * shrinking by half points until fits accepts it; captionWidth measures a button's caption from
 * its font alone.
 */
#include "common/TextFit.h"

#include <QAbstractButton>
#include <QFontMetrics>
#include <QStringList>

namespace {

// A break at a space drops the space.
QString twoLines(const QString &text, const QFontMetrics &fm)
{
    // Tries every split point and keeps the one whose wider half is narrowest; on a tie a point at
    // a space wins. With equal-width letters "AB CD" gives "AB\nCD"; a one-letter text has no
    // split point and comes back unchanged.
    int best = -1;
    int bestWidth = 0;
    for (int i = 1; i < text.size(); ++i) {
        const int w = qMax(fm.horizontalAdvance(text.left(i).trimmed()),
                           fm.horizontalAdvance(text.mid(i).trimmed()));
        if (best < 0 || w < bestWidth || (w == bestWidth && text.at(i).isSpace())) {
            best = i;
            bestWidth = w;
        }
    }
    if (best < 0)
        return text;
    return text.left(best).trimmed() + QLatin1Char('\n') + text.mid(best).trimmed();
}

bool fits(const QString &text, const QFontMetrics &fm, const QSize &room)
{
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (const QString &line : lines)
        if (fm.horizontalAdvance(line) > room.width())
            return false;
    // Both limits must hold: every line within the width, and the line count times the line
    // spacing within the height.
    return lines.size() * fm.lineSpacing() <= room.height();
}

} // namespace

FittedText fitText(const QString &text, const QFont &font, const QSize &room)
{
    if (fits(text, QFontMetrics(font), room))
        return {text, font, false};
    QFont f = font;
    QString shown = twoLines(text, QFontMetrics(f));
    // Half-point steps down to a size that still reads.
    while (!fits(shown, QFontMetrics(f), room) && f.pointSizeF() > 5.5) {
        f.setPointSizeF(f.pointSizeF() - 0.5);
        shown = twoLines(text, QFontMetrics(f));
    }
    return {shown, f, true};
}

int captionWidth(const QAbstractButton *button)
{
    QString shown = button->text();
    // "&&" shows one ampersand, a single one marks a shortcut.
    shown.replace(QStringLiteral("&&"), QStringLiteral("\x01")).remove(QLatin1Char('&'));
    shown.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    int text = 0;
    for (const QString &line : shown.split(QLatin1Char('\n')))
        text = qMax(text, button->fontMetrics().horizontalAdvance(line));
    const int icon = button->icon().isNull() ? 0 : button->iconSize().width() + 4;
    // 4 pixels are the gap between icon and text, and 8 are the allowance for the frame.
    return text + icon + 8;
}
