#pragma once

#include <QString>

// Style sheets shared by the program's frameless dialogs.
namespace DialogStyle {
QString window();
QString content();
QString transparent();
QString entry();
QString button();
// A radio button with the given look whose indicator is drawn by the sheet:
// a border on the button would otherwise leave an unchecked one invisible.
QString radioButton(const QString &look);
// Message types: the owner of a message says what happened, the dialog
// shows its icon. Every value not named here is an alarm.
enum MessageType : int { MsgAlert = 0, MsgAlarm = 1, MsgUsb = 2, MsgSuccess = 4 };
// The message icon for a message type.
QString iconForType(int type);
} // namespace DialogStyle
