#pragma once

#include <QString>

// Style sheets shared by the program's frameless dialogs.
namespace DialogStyle {
QString window();
QString content();
QString transparent();
QString entry();
QString button();
// The message icon for a message type: 0 alert, 2 USB, anything else alarm.
QString iconForType(int type);
} // namespace DialogStyle
