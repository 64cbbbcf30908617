/*
 * Group-button logic shared by the recall and save dialogs. refreshButtons writes each stored
 * name, or the group's default name when none is stored, through a fitting step that shrinks the
 * font rather than cutting the text. It then highlights gMac.curGroup. groupAt turns a dialog
 * position into a group number, which mouseRelease uses to confirm and clear a group on a
 * right-button release. Messages go through a countdown that the owner ticks.
 */
#include "presets/EffGroupCore.h"

#include "common/DialogACK.h"
#include "common/DialogRunner.h"
#include "common/DialogShowMsg.h"
#include "common/MessageCountdown.h"
#include "common/TextFit.h"
#include "common/TextTable.h"
#include "common/Theme.h"
#include "device/edits/SystemRecordEdits.h"
#include "device/link/CommandBuilders.h"
#include "device/model/MacModel.h"
#include "presets/PresetNames.h"

#include <QApplication>
#include <QDebug>
#include <QMouseEvent>
#include <QPushButton>

namespace {

// A name as long as the amplifier holds (16 bytes) is wider than a group
// button; it is never cut.
void showName(QPushButton *button, const QString &name)
{
    const QWidget *parent = button->parentWidget();
    const QSize room(button->width() - 6, button->height() - 4); // inside the border
    const FittedText fitted = fitText(name, parent ? parent->font() : QApplication::font(), room);
    // When the name fits as it is, the button returns to a default font and drops any tooltip left
    // over from a longer name.
    button->setFont(fitted.changed ? fitted.font : QFont());
    button->setToolTip(fitted.changed ? name : QString());
    button->setText(fitted.text);
}

} // namespace

EffGroupCore::EffGroupCore(QWidget *dialog, QPushButton *const buttons[6]) : mDialog(dialog)
{
    for (int i = 0; i < 6; ++i) {
        mButtons[i] = buttons[i];
        mButtons[i]->setStyleSheet(normalStyle());
    }
    mMsg = new DialogShowMsg(dialog);
    mAck = new DialogACK(dialog);
    mCountdown = new MessageCountdown(mMsg);
}

EffGroupCore::~EffGroupCore() { delete mCountdown; }

QString EffGroupCore::normalStyle() { return Theme::greyButton(); }

QString EffGroupCore::selectedStyle() { return Theme::accentButton(); }

void EffGroupCore::refreshButtons()
{
    for (int g = 1; g <= 6; ++g) {
        const QString name = groupName(g);
        showName(mButtons[g - 1], name.isEmpty() ? translateText(presetDefaultName(g)) : name);
    }
    selectGroup(gMac.curGroup);
}

void EffGroupCore::selectGroup(int group)
{
    for (QPushButton *b : mButtons)
        b->setStyleSheet(normalStyle());
    // Any group outside 1..6 clears every highlight and records 0.
    mSelected = (group >= 1 && group <= 6) ? group : 0;
    if (mSelected)
        mButtons[mSelected - 1]->setStyleSheet(selectedStyle());
}

int EffGroupCore::groupAt(int x, int y) const
{
    // Button positions are inside the group box, which sits below the 30 px
    // title bar.
    const int w = mButtons[0]->width();
    // Every button is taken to have the first button's size, and edges count as hits. Example: a
    // button at (10, 20) of 100 x 40 covers x 10..110 and y 50..90.
    const int h = mButtons[0]->height();
    for (int n = 1; n <= 6; ++n) {
        const QPoint p = mButtons[n - 1]->pos();
        if (p.x() <= x && x <= p.x() + w && p.y() + 30 <= y && y <= p.y() + h + 30)
            return n;
    }
    return 255;
}

void EffGroupCore::showMsg(MessageKind type, const QString &title, const QString &text)
{
    mCountdown->show(type, title, text);
}

void EffGroupCore::tick() { mCountdown->tick(); }

bool EffGroupCore::mouseRelease(QMouseEvent *event)
{
    // Without USB the event is left unaccepted and nothing is deleted.
    if (!gMac.usbConnected) {
        showMsg(MessageKind::Usb, translateText(QStringLiteral("提示")),
                translateText(QStringLiteral("设备未连接！")));
        return false;
    }
    event->accept();
    const QPoint pos = event->localPos().toPoint();
    if (event->button() == Qt::LeftButton) {
        qDebug() << "LeftButton :" << groupAt(pos.x(), pos.y());
        return false;
    }
    if (event->button() != Qt::RightButton)
        return false;
    const int g = groupAt(pos.x(), pos.y());
    qDebug() << "RightButton :" << g;
    // 255 from groupAt means no button was hit, so this rejects releases between buttons.
    if (g > 6)
        return false;
    mAck->setMsg(MessageKind::Alarm, translateText(QStringLiteral("提示")),
                 translateText(QStringLiteral("是否删除此组场景！")));
    // Only an answer of 1 from the confirmation deletes; any other result keeps the name.
    if (DialogRunner::exec(mAck) != 1)
        return false;
    clearUserGroup(g);
    return true;
}
