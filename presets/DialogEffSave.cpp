/*
 * Save dialog for the six preset groups. With USB connected, a group button highlights the group
 * and opens the name entry, filled with the group's current name. The accepted text arrives in
 * recInputStr, which stores it as the name of the remembered target group, redraws the buttons and
 * emits saveGroup. An EffGroupCore, shared with the recall dialog, draws the buttons, runs the 100
 * ms message countdown and deletes a name on a right-button release.
 */
#include "presets/DialogEffSave.h"

#include "common/TextTable.h"
#include "common/Theme.h"
#include "device/edits/SystemRecordEdits.h"
#include "device/model/MacModel.h"
#include "presets/DialogInputStr.h"
#include "presets/EffGroupCore.h"
#include "ui_DialogEffSave.h"

#include <QDebug>
#include <QTimer>

DialogEffSave::DialogEffSave(QWidget *parent) : QDialog(parent), ui(new Ui::DialogEffSave)
{
    ui->setupUi(this);
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint);
    setFixedSize(404, 184);
    ui->titleBar->setTitle(translateText(QStringLiteral("保存音效")));
    ui->titleBar->setMaxButtonHidden(true);
    ui->titleBar->setMinButtonHidden(true);
    ui->groupBox->setStyleSheet(Theme::window());
    ui->gBa->setStyleSheet(Theme::titleBar());
    QPushButton *const buttons[6] = {ui->btnEFF_1, ui->btnEFF_2, ui->btnEFF_3,
                                     ui->btnEFF_4, ui->btnEFF_5, ui->btnEFF_6};
    nameDialog = new DialogInputStr(this);
    mCore = new EffGroupCore(this, buttons);
    // The entry emits sendOKMsg only with non-empty text, and closes itself right after.
    connect(nameDialog, SIGNAL(sendOKMsg(QString)), this, SLOT(recInputStr(QString)));
    timer = new QTimer(this);
    timer->setInterval(100);
    connect(timer, SIGNAL(timeout()), this, SLOT(timeoutSlot()));
    timer->start();
}

DialogEffSave::~DialogEffSave()
{
    delete mCore;
    delete ui;
}

void DialogEffSave::updateUI()
{
    ui->titleBar->setTitle(translateText(QStringLiteral("保存音效")));
    ui->lbIndex->setText(translateText(QStringLiteral("*鼠标右键可删除预置音效")));
    ui->lbIndex->setStyleSheet(QStringLiteral("border-width:0px;"));
    mCore->refreshButtons();
}

void DialogEffSave::selectGroup(int group) { mCore->selectGroup(group); }

int DialogEffSave::groupAt(int x, int y) const { return mCore->groupAt(x, y); }

void DialogEffSave::showMsg(MessageKind type, const QString &title, const QString &text)
{
    mCore->showMsg(type, title, text);
}

void DialogEffSave::askGroupName(int group)
{
    // Without a device the entry is not opened and targetGroup keeps its previous value.
    if (!gMac.usbConnected) {
        showMsg(MessageKind::Usb, translateText(QStringLiteral("提示")),
                translateText(QStringLiteral("设备未连接！")));
        return;
    }
    targetGroup = group;
    nameDialog->show();
    // setIndex clears the line edit, so the current name must be set after it, not before.
    nameDialog->setIndex(group);
    nameDialog->setText(groupName(group));
}

void DialogEffSave::recInputStr(QString Str)
{
    // targetGroup is 0 until askGroupName has run, so a name that arrives before any pick is
    // dropped.
    if (targetGroup < 1 || targetGroup > 6)
        return;
    // An empty name keeps the stored one, but the save is still announced for the group.
    if (!Str.isEmpty()) {
        const int len = setGroupName(targetGroup, Str);
        updateUI();
        qDebug() << "Name:" << Str << ",Len:" << len;
    }
    emit saveGroup(targetGroup);
}

void DialogEffSave::timeoutSlot() { mCore->tick(); }

void DialogEffSave::pick(int group)
{
    selectGroup(group);
    askGroupName(group);
}

void DialogEffSave::on_btnEFF_1_clicked() { pick(1); }
void DialogEffSave::on_btnEFF_2_clicked() { pick(2); }
void DialogEffSave::on_btnEFF_3_clicked() { pick(3); }
void DialogEffSave::on_btnEFF_4_clicked() { pick(4); }
void DialogEffSave::on_btnEFF_5_clicked() { pick(5); }
void DialogEffSave::on_btnEFF_6_clicked() { pick(6); }

void DialogEffSave::mouseReleaseEvent(QMouseEvent *event)
{
    if (mCore->mouseRelease(event))
        updateUI();
}
