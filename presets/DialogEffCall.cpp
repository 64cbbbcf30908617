/*
 * Recall dialog for the six preset groups: it hands its six buttons to an EffGroupCore, which
 * draws the names and the highlight, hit-tests positions, shows messages and handles the
 * right-button delete. A 100 ms timer drives the core's message countdown. A group button selects
 * that group and emits callGroup. When the core reports a delete, updateUI redraws the names.
 */
#include "presets/DialogEffCall.h"

#include "common/TextTable.h"
#include "common/Theme.h"
#include "device/edits/SystemRecordEdits.h"
#include "presets/EffGroupCore.h"
#include "ui_DialogEffCall.h"

#include <QDebug>
#include <QTimer>

DialogEffCall::DialogEffCall(QWidget *parent) : QDialog(parent), ui(new Ui::DialogEffCall)
{
    ui->setupUi(this);
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint);
    // The window is fixed at the size the form gives it, so the frameless dialog cannot be
    // resized.
    setFixedSize(size());
    ui->titleBar->setTitle(translateText(QStringLiteral("调用音效")));
    ui->titleBar->setMaxButtonHidden(true);
    ui->titleBar->setMinButtonHidden(true);
    ui->groupBox->setStyleSheet(Theme::window());
    ui->gBa->setStyleSheet(Theme::titleBar());
    QPushButton *const buttons[6] = {ui->btnEFF_1, ui->btnEFF_2, ui->btnEFF_3,
                                     ui->btnEFF_4, ui->btnEFF_5, ui->btnEFF_6};
    // The core keeps these button pointers, so it can only be built after setupUi has created
    // them.
    mCore = new EffGroupCore(this, buttons);
    timer = new QTimer(this);
    timer->setInterval(100);
    connect(timer, SIGNAL(timeout()), this, SLOT(timeoutSlot()));
    timer->start();
}

DialogEffCall::~DialogEffCall()
{
    // EffGroupCore is not a QObject and has no parent, so it is deleted by hand here.
    delete mCore;
    delete ui;
}

void DialogEffCall::updateUI()
{
    for (int g = 1; g <= 6; ++g)
        qDebug() << g << "->组名：" << groupName(g);
    ui->titleBar->setTitle(translateText(QStringLiteral("调用音效")));
    ui->lbIndex->setText(translateText(QStringLiteral("*鼠标右键可删除预置音效")));
    ui->lbIndex->setStyleSheet(QStringLiteral("border-width:0px;"));
    // Redraws every button from the stored names and marks the current group again.
    mCore->refreshButtons();
}

void DialogEffCall::selectGroup(int group) { mCore->selectGroup(group); }

int DialogEffCall::groupAt(int x, int y) const { return mCore->groupAt(x, y); }

void DialogEffCall::showMsg(MessageKind type, const QString &title, const QString &text)
{
    mCore->showMsg(type, title, text);
}

void DialogEffCall::timeoutSlot() { mCore->tick(); }

void DialogEffCall::clicked() { qDebug() << "clicked"; }

void DialogEffCall::recall(int group)
{
    selectGroup(group);
    emit callGroup(group);
}

void DialogEffCall::on_btnEFF_1_clicked() { recall(1); }
void DialogEffCall::on_btnEFF_2_clicked() { recall(2); }
void DialogEffCall::on_btnEFF_3_clicked() { recall(3); }
void DialogEffCall::on_btnEFF_4_clicked() { recall(4); }
void DialogEffCall::on_btnEFF_5_clicked() { recall(5); }
void DialogEffCall::on_btnEFF_6_clicked() { recall(6); }

void DialogEffCall::mouseReleaseEvent(QMouseEvent *event)
{
    if (mCore->mouseRelease(event))
        updateUI();
}
