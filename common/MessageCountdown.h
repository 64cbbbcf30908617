#pragma once

#include "common/MessageKind.h"
#include <QString>
#include <QtGlobal>

class DialogShowMsg;

// A non-blocking message of an owner: shown at once, hidden by the owner's
// 100 ms timer after 20 ticks (two seconds).
class MessageCountdown {
public:
    static constexpr quint8 kTicks = 20;

    explicit MessageCountdown(DialogShowMsg *dialog) : mDialog(dialog) {}

    // Shows the dialog if hidden, sets the message and restarts the countdown.
    void show(MessageKind type, const QString &title, const QString &text);
    // One timer tick: counts down and hides the dialog when it reaches 0.
    void tick();
    quint8 remaining() const { return mRemaining; }

private:
    DialogShowMsg *mDialog;
    quint8 mRemaining = 0;
};
