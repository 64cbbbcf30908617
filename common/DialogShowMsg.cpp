/*
 * A frameless, fixed-size message dialog with no buttons and no app, min or max buttons in its
 * title bar. setMsg replaces the icon, the title-bar title and the text.
 */
#include "common/DialogShowMsg.h"

#include "common/TextTable.h"
#include "common/Theme.h"
#include "ui_DialogShowMsg.h"

DialogShowMsg::DialogShowMsg(QWidget *parent) : QDialog(parent), ui(new Ui::DialogShowMsg)
{
    ui->setupUi(this);
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint);
    setFixedSize(321, 180);
    setStyleSheet(Theme::window());
    ui->gbCon->setStyleSheet(Theme::content());
    ui->lbImg->setStyleSheet(Theme::transparent());
    ui->lbMsg->setStyleSheet(Theme::transparent());
    ui->lbMsg->setWordWrap(true);
    // Replaced by the title passed to setMsg.
    ui->titleBar->setTitle(translateText(QStringLiteral("提示")));
    ui->titleBar->setAppButtonHidden(true);
    ui->titleBar->setMaxButtonHidden(true);
    ui->titleBar->setMinButtonHidden(true);
}

DialogShowMsg::~DialogShowMsg() { delete ui; }

void DialogShowMsg::setMsg(MessageKind type, const QString &title, const QString &text)
{
    mIconPath = Theme::iconForType(type);
    ui->lbImg->setPixmap(QPixmap(mIconPath));
    // Unlike DialogACK, the given title goes onto the title bar, replacing the default set in the
    // constructor.
    ui->titleBar->setTitle(title);
    ui->lbMsg->setText(text);
}
