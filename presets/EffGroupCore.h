#pragma once

#include "common/MessageKind.h"
#include <QString>

class DialogACK;
class DialogShowMsg;
class MessageCountdown;
class QMouseEvent;
class QPushButton;
class QWidget;

// What the recall and save dialogs share: the six group buttons, their
// highlight and hit test, the two-second message and the delete on a
// right-button release.
class EffGroupCore {
public:
    EffGroupCore(QWidget *dialog, QPushButton *const buttons[6]);
    ~EffGroupCore();

    static QString normalStyle();
    static QString selectedStyle();

    // Button texts from the working set's names, then the highlight of curGroup.
    void refreshButtons();
    void selectGroup(int group);
    // Group 1..6 under a dialog position; 255 for none.
    int groupAt(int x, int y) const;
    int selectedGroup() const { return mSelected; }

    void showMsg(MessageKind type, const QString &title, const QString &text);
    void tick();
    // Release of a mouse button over the dialog. Returns true when a group name
    // was deleted (the owner then refreshes).
    bool mouseRelease(QMouseEvent *event);

    DialogShowMsg *msgDialog() const { return mMsg; }
    DialogACK *ackDialog() const { return mAck; }

private:
    QWidget *mDialog;
    QPushButton *mButtons[6];
    DialogShowMsg *mMsg;
    DialogACK *mAck;
    MessageCountdown *mCountdown;
    int mSelected = 0;
};
