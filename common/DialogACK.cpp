/*
 * A frameless, fixed-size question dialog whose widgets are styled from Theme. setMsg puts in the
 * icon, window title and word-wrapped message. It also re-translates the fixed title and button
 * texts when the global language has changed since the last call. The OK and Cancel buttons end
 * the dialog with done(1) and done(0).
 */
#include "common/DialogACK.h"

#include "common/TextTable.h"
#include "common/Theme.h"
#include "device/model/MacModel.h"
#include "ui_DialogACK.h"

DialogACK::DialogACK(QWidget *parent) : QDialog(parent), ui(new Ui::DialogACK)
{
    ui->setupUi(this);
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint);
    setFixedSize(400, 221);
    setStyleSheet(Theme::window());
    ui->gbCon->setStyleSheet(Theme::content());
    ui->lbImg->setStyleSheet(Theme::transparent());
    ui->lbMsg->setStyleSheet(Theme::transparent());
    ui->btnOK->setStyleSheet(Theme::button());
    ui->btnCancel->setStyleSheet(Theme::button());
    applyFixedTexts();
    ui->titleBar->setMaxButtonHidden(true);
    ui->titleBar->setMinButtonHidden(true);
    ui->lbMsg->setWordWrap(true);
}

DialogACK::~DialogACK() { delete ui; }

void DialogACK::applyFixedTexts()
{
    // translateText runs at call time, so the texts follow the language current at that moment.
    ui->titleBar->setTitle(translateText(QStringLiteral("提示")));
    ui->btnCancel->setText(translateText(QStringLiteral("取消")));
    ui->btnOK->setText(translateText(QStringLiteral("确认")));
}

void DialogACK::setMsg(MessageKind type, const QString &title, const QString &text)
{
    mIconPath = Theme::iconForType(type);
    ui->lbImg->setPixmap(QPixmap(mIconPath));
    // The title becomes the window title only; the title bar keeps its fixed text.
    setWindowTitle(title);
    ui->lbMsg->setText(text);
    // lastLanguage starts at 255, so the first setMsg reapplies the texts for any other language
    // value.
    if (lastLanguage != gMac.var.language) {
        lastLanguage = gMac.var.language;
        applyFixedTexts();
    }
}

void DialogACK::on_btnOK_clicked() { done(1); }

void DialogACK::on_btnCancel_clicked() { done(0); }
