/*
 * Returns Qt style sheet strings for the frameless dialogs and maps a message kind to an icon in
 * the Qt resource system. Every function is stateless and builds its string on each call, so
 * callers may apply the result to any widget.
 */
#include "common/DialogStyle.h"

namespace DialogStyle {

QString window()
{
    return QStringLiteral("background-color:#333333;color:#ffffff;border-color:#12171b;"
                          "border-radius:0px;border-width:0px;border-style: solid;");
}

QString content()
{
    return QStringLiteral("background-color:#666666;color:#ffffff;border-color:#222A31;"
                          "border-radius:0px;border-width:0px;border-style: solid;");
}

QString transparent() { return QStringLiteral("background-color:#00000000;border-width:0px;"); }

QString entry()
{
    return QStringLiteral("background-color:#F0F0F0;color:#333333;border-color:#555E66;"
                          "border-radius:0px;border-width:0px;border-style: solid;");
}

QString button()
{
    return QStringLiteral(
        "QPushButton {  color: white;  background-color:#333333;  border-radius: 3px;  border-width:1px;"
        "  border-style: solid;  border-color: #12171b;}"
        "QPushButton:hover {  color: white;  background-color:#333333;  border-radius: 3px;  border-width:1px;"
        "  border-style: solid;  border-color: #8bc400;}"
        "QPushButton:pressed {  color: white;  background-color:#20272E;  border-radius: 3px;  border-width:1px;"
        "  border-style: solid;  border-color: #4c555d;}");
}

// The look is substituted for %1 inside the QRadioButton block. The indicator is 10 px plus a 2 px
// border on each side, 14 px in all, so a 7 px radius makes it a circle. The checked dot stays
// solid out to 0.55 of the radius and is fully transparent by 0.65.
QString radioButton(const QString &look)
{
    // Accent ring and dot: they read on the dark and on the light dialogs.
    return QStringLiteral(
               "QRadioButton{%1}"
               "QRadioButton::indicator{width:10px;height:10px;border:2px solid #8bc400;"
               "border-radius:7px;background-color:transparent;}"
               "QRadioButton::indicator:checked{background-color:qradialgradient(cx:0.5,cy:0.5,"
               "radius:0.5,fx:0.5,fy:0.5,stop:0 #8bc400,stop:0.55 #8bc400,stop:0.65 transparent,"
               "stop:1 transparent);}")
        .arg(look);
}

QString iconForType(MessageKind type)
{
    // Any kind not listed, including ones added later, falls to the default icon.
    switch (type) {
    case MessageKind::Alert: return QStringLiteral(":/images/alert.png");
    case MessageKind::Usb: return QStringLiteral(":/images/usb_connect.png");
    case MessageKind::Success: return QStringLiteral(":/images/success.png");
    default: return QStringLiteral(":/images/alarm.png");
    }
}

} // namespace DialogStyle
