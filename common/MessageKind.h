#pragma once

// What a message tells: its owner says what happened, the message box shows
// the matching icon. Any other value shows as an alarm.
enum class MessageKind { Alert = 0, Alarm = 1, Usb = 2, Success = 4 };
