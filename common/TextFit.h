#pragma once

#include <QFont>
#include <QSize>
#include <QString>

class QAbstractButton;

// Shows a text whole in a fixed room: on one line if it fits, else on two
// lines split where the wider one is narrowest, else on two lines in a
// smaller font. Used for names of up to 16 bytes in places sized for less.
struct FittedText {
    QString text; // the text, with a line break when split
    QFont font;   // the font it fits in
    bool changed; // not shown as one line in the given font
};

FittedText fitText(const QString &text, const QFont &font, const QSize &room);

// The width a button needs to show its caption whole: text and icon with the
// gap between them and room for a frame. Taken from the font alone, so it can
// be asked before the button is polished (a style sheet's size hint also
// leaves out the gap).
int captionWidth(const QAbstractButton *button);
