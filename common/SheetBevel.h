#pragma once

class QPushButton;

// A push button whose style sheet gives it only a background keeps the
// native bevel. At every paint the sheet style then sets the bevel's shades
// on a copy of the button's palette; shades the button lacks make that copy
// a new palette, so the style's cached picture of the bevel never matches and
// the bevel is drawn anew. Giving the button those same shades once keeps the
// copy equal to the palette and the cached picture in use. Call it after the
// sheet that reaches the button is set; the bevel looks the same.
class SheetBevel {
public:
    static void keepCached(QPushButton *button);
};
