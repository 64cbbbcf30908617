#pragma once

#include "common/MessageKind.h"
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
// The message icon for a message kind.
QString iconForType(MessageKind type);
} // namespace DialogStyle
