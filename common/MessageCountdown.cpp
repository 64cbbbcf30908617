/*
 * Shows a message at once and hides it after kTicks calls of tick; each new message restarts the
 * count.
 */
#include "common/MessageCountdown.h"

#include "common/DialogShowMsg.h"

void MessageCountdown::show(MessageKind type, const QString &title, const QString &text)
{
    if (mDialog->isHidden())
        mDialog->show();
    mDialog->setMsg(type, title, text);
    mRemaining = kTicks;
}

void MessageCountdown::tick()
{
    if (mRemaining == 0)
        return;
    if (--mRemaining == 0)
        mDialog->hide();
}
