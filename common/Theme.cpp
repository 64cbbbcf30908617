/*
 * Turns the theme's colour names into text for style sheets and into QColor for painting, and
 * builds each shared sheet by filling those names into a template with QString::arg. Every builder
 * is a free function that returns a fresh string and keeps no state between calls; callers hand
 * the result to setSheet so that an unchanged sheet is not set again. Whether a colour goes in
 * through lower() or as spelled is fixed per sheet, since the exact sheet text is what gets
 * compared.
 */
#include "common/Theme.h"

#include <QStringList>
#include <QWidget>

namespace Theme {

QString lower(QLatin1String colour) { return QString(colour).toLower(); }

QColor color(QLatin1String colour)
{
    // Hex and named spellings, including "#AARRGGBB" with alpha first, are left to QColor's own
    // parser.
    if (!colour.startsWith(QLatin1String("rgb")))
        return QColor(colour);
    // "rgb(r, g, b)" or "rgba(r, g, b, a)", alpha 0..255 as in a sheet.
    const int open = colour.indexOf(QLatin1Char('('));
    // Takes the text between the brackets: "rgba(0, 102,255,255)" splits into 0, 102, 255 and 255;
    // "rgb(57, 158,252)" has three parts, so alpha keeps its 255.
    const QStringList parts =
        QString(colour.mid(open + 1, colour.size() - open - 2)).split(QLatin1Char(','));
    int v[4] = {0, 0, 0, 255};
    for (int i = 0; i < parts.size() && i < 4; ++i)
        v[i] = parts[i].trimmed().toInt();
    return QColor(v[0], v[1], v[2], v[3]);
}

QLatin1String channelColour(int ch)
{
    static constexpr QLatin1String colours[16] = {
        QLatin1String("rgba(252, 132,22,255)"), QLatin1String("rgba(0, 102,255,255)"),
        QLatin1String("rgba(50, 183,225,255)"), QLatin1String("rgba(65, 229,212,255)"),
        QLatin1String("rgba(163, 208,25,255)"), QLatin1String("rgba(182, 137,99,255)"),
        QLatin1String("rgba(7, 93,84,255)"),    QLatin1String("rgba(104, 75,255,255)"),
        QLatin1String("rgba(150, 33,119,255)"), QLatin1String("rgba(155, 133,119,255)"),
        QLatin1String("rgba(0, 209,219,255)"),  QLatin1String("rgba(155, 85,0,255)"),
        QLatin1String("rgba(23, 130,185,255)"), QLatin1String("rgba(249, 7,7,255)"),
        QLatin1String("rgba(60, 204,60,255)"),  QLatin1String("rgba(53,130, 204,255)"),
    };
    // Masking with 15 maps any channel number onto the 16 entries, so channel 17 gets the colour
    // of channel 1.
    return colours[ch & 15];
}

QString window()
{
    // Same template as content(), with the page background and a Frame border; Surface goes in as
    // spelled while Text and Frame are lowered.
    return QStringLiteral("background-color:%1;color:%2;border-color:%3;"
                          "border-radius:0px;border-width:0px;border-style: solid;")
        .arg(Surface, lower(Text), lower(Frame));
}

QString content()
{
    return QStringLiteral("background-color:%1;color:%2;border-color:%3;"
                          "border-radius:0px;border-width:0px;border-style: solid;")
        .arg(Panel, lower(Text), ContentBorder);
}

QString titleBar()
{
    // %1 fills both the background and the border, so the 1px border takes the background colour
    // and is not seen.
    return QStringLiteral("background-color:%1;color:%2;border-color:%1;"
                          "border-radius:0px;border-width:1px;border-style: solid;")
        .arg(lower(Frame), lower(Text));
}

void setSheet(QWidget *w, const QString &sheet)
{
    // The comparison is on the text alone, so the same look spelled differently is set again.
    if (w->styleSheet() != sheet)
        w->setStyleSheet(sheet);
}

// Clear has alpha 0, so the parent shows through.
QString transparent() { return QStringLiteral("background-color:%1;border-width:0px;").arg(Clear); }

QString page() { return QStringLiteral("background-color:%1;color:%2;").arg(Surface, lower(Text)); }

QString entry()
{
    // The text is drawn in Surface's dark grey on the light EntryBackground field.
    return QStringLiteral("background-color:%1;color:%2;border-color:%3;"
                          "border-radius:0px;border-width:0px;border-style: solid;")
        .arg(EntryBackground, Surface, EntryBorder);
}

QString clearValue(const QString &text)
{
    // Background and border both take ClearSlate, whose alpha is 0, so only the text colour is
    // seen.
    return QStringLiteral("background-color:%1;border-color: %1;border-width:1px;"
                          "border-style: solid;color:%2;")
        .arg(ClearSlate, text);
}

QString button()
{
    // Hover changes only the border, to Accent; pressed changes the background to ButtonPressed
    // and the border to ButtonPressedBorder.
    return QStringLiteral(
               "QPushButton {  color: white;  background-color:%1;  border-radius: 3px;  border-width:1px;"
               "  border-style: solid;  border-color: %2;}"
               "QPushButton:hover {  color: white;  background-color:%1;  border-radius: 3px;  border-width:1px;"
               "  border-style: solid;  border-color: %3;}"
               "QPushButton:pressed {  color: white;  background-color:%4;  border-radius: 3px;  border-width:1px;"
               "  border-style: solid;  border-color: %5;}")
        .arg(Surface, lower(Frame), lower(Accent), ButtonPressed, lower(ButtonPressedBorder));
}

// The indicator is 10px wide with a 2px border, 14px across, so a 7px radius makes it round; the
// checked gradient keeps the accent solid to 0.55 of the radius and clear from 0.65, which leaves
// a dot inside the ring.
QString radioButton(const QString &look)
{
    // Accent ring and dot: they read on the dark and on the light dialogs.
    return QStringLiteral(
               "QRadioButton{%1}"
               "QRadioButton::indicator{width:10px;height:10px;border:2px solid %2;"
               "border-radius:7px;background-color:transparent;}"
               "QRadioButton::indicator:checked{background-color:qradialgradient(cx:0.5,cy:0.5,"
               "radius:0.5,fx:0.5,fy:0.5,stop:0 %2,stop:0.55 %2,stop:0.65 transparent,"
               "stop:1 transparent);}")
        .arg(look, lower(Accent));
}

QString channelButton(bool selected)
{
    // Chosen: accent from the centre out to half the radius, then fading to Glow at the edge, with
    // the focus shifted up and left to 0.4.
    if (selected)
        return QStringLiteral(
                   "background: qradialgradient(cx:0.5, cy:0.5, radius: 1, fx:0.4, fy:0.4,  "
                   "stop:0.5 %1, stop:1 %2);border-color:%1;border-radius:1px;border-width:1px;"
                   "border-style: solid;")
            .arg(lower(Accent), Glow);
    // Unchosen: both stops are Surface, so the gradient paints a flat fill inside a Muted border.
    return QStringLiteral(
               "background: qradialgradient(cx:0.5, cy:0.5, radius: 1, fx:0.8, fy:0.8, "
               "stop:0.3 %1, stop:1 %1);border-color:%2;border-radius:1px;border-width:1px;"
               "border-style: solid;")
        .arg(Surface, Muted);
}

QString textButton()
{
    return QStringLiteral(
               "background-color:%1;color:%2;border-color:%3;border-radius:3px;border-width:1px;"
               "border-style: solid;")
        .arg(Surface, lower(Text), lower(Border));
}

QString greyButton()
{
    return QStringLiteral(
               "background-color:%1;color:%2;border-color:%3;border-radius:3px;border-width:1px;"
               "border-style: solid;")
        .arg(Surface, Muted, lower(Border));
}

QString accentButton()
{
    return QStringLiteral(
               "background-color:%1;color:%2;border-color:%2;border-radius:3px;border-width:1px;"
               "border-style: solid;")
        .arg(Surface, lower(Accent));
}

// Same shape as litButton, but with a 1px Muted border on the page background.
QString plainButton()
{
    return QStringLiteral(
               "background-color:%1;color:%2;border-radius:1px;border-color:%3;border-width:1px;"
               "border-style: solid;")
        .arg(Surface, lower(Text), Muted);
}

// The border takes the background colour and has no width; the text uses Text as spelled, not
// lowered.
QString litButton()
{
    return QStringLiteral(
               "background-color:%1;color:%2;border-radius:1px;border-color:%1;border-width:0px;"
               "border-style: solid;")
        .arg(lower(Accent), Text);
}

QString verticalSlider(const QString &fill, int grooveWidth, bool fillAsBackgroundColor)
{
    // %3 picks the property name, so the defaults give "add-page:vertical{background:#8bc400;" and
    // fillAsBackgroundColor gives "background-color:" instead; the groove and sub-page take the
    // Groove colour.
    return QStringLiteral(
               "QSlider::groove:vertical{background:%1;width:%2px;border-radius:1px;"
               "padding-left:-1px;padding-right:-1px;padding-top:-1px;padding-bottom:-1px;}"
               "QSlider::sub-page:vertical{background:%1;border-radius:2px;}"
               "QSlider::add-page:vertical{%3:%4;width:10px;border-radius:2px;}"
               "QSlider::handle:vertical{border-image:url(:/images/sbeq.png);"
               "margin:1px -5px 1px -5px;height:16px;}")
        .arg(lower(Groove), QString::number(grooveWidth),
             fillAsBackgroundColor ? QLatin1String("background-color")
                                   : QLatin1String("background"),
             fill);
}

QString pageFrame()
{
    // Differs from pageGroup only in spacing and in naming background rather than
    // background-color.
    return QStringLiteral(
               "QGroupBox{border: 0px solid %1;border-radius: 0px;background: %1;}"
               "QGroupBox::title{subcontrol-origin: margin;subcontrol-position: top center;}")
        .arg(lower(Backdrop));
}

QString pageGroup()
{
    return QStringLiteral(
               "QGroupBox{border:0px solid %1;border-radius:0px;background-color:%1;}"
               "QGroupBox::title{subcontrol-origin:margin;subcontrol-position:top center;}")
        .arg(lower(Backdrop));
}

QString transparentButton()
{
    return QStringLiteral("background-color:%1;border-width:0px;border-style:none;").arg(Clear);
}

QString roundedPanel()
{
    // Each corner's radius is named on its own, giving 5px on all four.
    return QStringLiteral(
               "color:%1;background-color:%2;border-top-left-radius:5px;border-top-right-radius:5px;"
               "border-bottom-left-radius:5px;border-bottom-right-radius:5px;padding-left:0px;"
               "padding-right:0px;")
        .arg(lower(Text), Surface);
}

QString choiceButton(bool on)
{
    // On gives lowered Text on ChoiceOn; off gives Black text on ChoiceOff.
    return QStringLiteral(
               "color:%1;background-color:%2;border-top-left-radius:5px;border-top-right-radius:5px;"
               "border-bottom-left-radius:5px;border-bottom-right-radius:5px;padding-left:0px;"
               "padding-right:0px;")
        .arg(on ? lower(Text) : Black, on ? ChoiceOn : ChoiceOff);
}

QString pictureButton()
{
    // Both colours have alpha 0, so neither the background nor the text is drawn.
    return QStringLiteral("background-color:%1;color:%2;").arg(ClearFrame, lower(ClearWhiteHex));
}

QString effectFrame()
{
    // The #gbCon selector applies the frame only to the widget of that object name, not to the
    // widgets inside it.
    return QStringLiteral("#gbCon{background-color:%1;color:%2;border-color:%3;border-radius:10px;"
                          "border-width:1px;border-style: solid;}")
        .arg(Surface, lower(Text), Panel);
}

QString caption()
{
    return QStringLiteral("background-color:%1;color:%2;border-width:0px;")
        .arg(Clear, lower(Border));
}

QString numberEntry()
{
    // Both stops are Black, so the gradient is a flat black field.
    return QStringLiteral(
               "background: qradialgradient(cx:0.5, cy:0.5, radius: 1, fx:0.8, fy:0.8, stop:0.3 %1, "
               "stop:1 %1);color:%2;border-color:%3;border-radius:0px;border-width:1px;"
               "border-style: solid;")
        .arg(Black, Text, Muted);
}

QString stripFrame(bool selected)
{
    // As with effectFrame, #gbAll limits the sheet to that one widget; while unchosen the border
    // is Black.
    return QStringLiteral("#gbAll{background-color:%1;color:%2;border-color:%3;border-radius:0px;"
                          "border-width:1px;border-style: solid;}")
        .arg(Surface, StripText, selected ? lower(Accent) : QString(Black));
}

QString progressSlider(QLatin1String empty)
{
    // The handle is 0px wide and ClearHandle is transparent, so only the accent sub-page and the
    // add-page in `empty` are drawn.
    return QStringLiteral(
               "QSlider::groove:horizontal {border: 0px solid #bbb;}"
               "QSlider::sub-page:horizontal {background:%1;border-radius: 0px;margin-top:0px;margin-bottom:0px;}"
               "QSlider::add-page:horizontal {background:%2;border: 0px solid #777;border-radius: 0px;"
               "margin-top:0px;margin-bottom:0px;}"
               "QSlider::handle:horizontal {background: %3;width:0px;border: 0px solid %3;"
               "border-radius: 0px;margin-top:0px;margin-bottom:0px;}"
               "QSlider::handle:horizontal:hover { background: %3;width: 0px;border: 0px solid %3;"
               "border-radius: 0px;margin-top:0px;margin-bottom:0px;}")
        .arg(lower(Accent), empty, ClearHandle);
}

QString iconForType(MessageKind type)
{
    // Any kind other than the three named gets the alarm icon.
    switch (type) {
    case MessageKind::Alert: return QStringLiteral(":/images/alert.png");
    case MessageKind::Usb: return QStringLiteral(":/images/usb_connect.png");
    case MessageKind::Success: return QStringLiteral(":/images/success.png");
    default: return QStringLiteral(":/images/alarm.png");
    }
}

} // namespace Theme
