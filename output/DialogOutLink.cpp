/*
 * Dialog that asks which way each left/right output pair is copied when outputs are linked. The
 * radio buttons write gMac.linkDirection as soon as they are clicked. OK emits sendClickOK and
 * then closes, and Cancel only closes. Texts go through translateText, and updateLanguage redoes
 * them only when gMac.var.language differs from the language it last applied.
 */
#include "output/DialogOutLink.h"

#include "common/TextTable.h"
#include "common/Theme.h"
#include "device/model/MacModel.h"
#include "ui_DialogOutLink.h"

DialogOutLink::DialogOutLink(QWidget *parent) : QDialog(parent), ui(new Ui::DialogOutLink)
{
    ui->setupUi(this);
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint);
    // The dialog stays at the size the form was laid out with.
    setFixedSize(size());
    ui->titleBar->setTitle(translateText(QStringLiteral("通道联调")));
    ui->titleBar->setMaxButtonHidden(true);
    ui->titleBar->setMinButtonHidden(true);
    setStyleSheet(Theme::window());
    ui->gbCon->setStyleSheet(Theme::content());
    ui->rbL->setStyleSheet(Theme::radioButton(Theme::transparent()));
    ui->rbR->setStyleSheet(Theme::radioButton(Theme::transparent()));
    ui->btnOK->setStyleSheet(Theme::button());
    ui->btnCancel->setStyleSheet(Theme::button());
    // The direction is shared by every link dialog: show it, never reset it.
    if (gMac.linkDirection == 0)
        ui->rbL->setChecked(true);
    else
        ui->rbR->setChecked(true);
}

DialogOutLink::~DialogOutLink() { delete ui; }

void DialogOutLink::updateLanguage()
{
    // lastLanguage starts at 255, so a first call with any other language sets every text.
    if (lastLanguage == gMac.var.language)
        return;
    lastLanguage = gMac.var.language;
    ui->titleBar->setTitle(translateText(QStringLiteral("通道联调")));
    ui->rbL->setText(translateText(QStringLiteral("通道EQ、高低通从左到右复制")));
    ui->rbR->setText(translateText(QStringLiteral("通道EQ、高低通从右到左复制")));
    ui->btnOK->setText(translateText(QStringLiteral("确定")));
    ui->btnCancel->setText(translateText(QStringLiteral("取消")));
}

// The direction is stored at once, so closing with Cancel still keeps a changed direction.
void DialogOutLink::on_rbL_clicked() { gMac.linkDirection = 0; }

void DialogOutLink::on_rbR_clicked() { gMac.linkDirection = 1; }

void DialogOutLink::on_btnOK_clicked()
{
    // The receiver links and copies while the dialog is still open.
    emit sendClickOK();
    // Closes only after every receiver of sendClickOK has run.
    close();
}

void DialogOutLink::on_btnCancel_clicked() { close(); }
