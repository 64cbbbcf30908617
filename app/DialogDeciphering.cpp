/*
 * Checks a password once: setup picks the mode and texts, and the OK button or Return in the field
 * runs the check. The dialog then closes with a result code that tells the caller which password
 * was cleared. A wrong or empty entry leaves the dialog open and emits sendSignals_ShowMsg for
 * whoever is connected to show it. Button captions are retranslated in setup only when the
 * language has changed since the last call.
 */
#include "app/DialogDeciphering.h"

#include "common/TextTable.h"
#include "common/Theme.h"
#include "device/edits/ServiceEdits.h"
#include "device/model/MacModel.h"
#include "ui_DialogDeciphering.h"

#include <QDebug>

DialogDeciphering::DialogDeciphering(QWidget *parent)
    : QDialog(parent), ui(new Ui::DialogDeciphering)
{
    ui->setupUi(this);
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint);
    setFixedSize(260, 170);
    ui->titleBar->setTitle(translateText(QStringLiteral("输入解密密码")));
    ui->titleBar->setMaxButtonHidden(true);
    ui->titleBar->setMinButtonHidden(true);
    setStyleSheet(Theme::window());
    ui->gbCon->setStyleSheet(Theme::content());
    ui->lePW->setStyleSheet(Theme::entry());
    ui->lePW->setEchoMode(QLineEdit::Password);
    // Entry is capped at six characters, but the OK handler here only rejects an empty entry.
    ui->lePW->setMaxLength(6);
    connect(ui->lePW, &QLineEdit::returnPressed, this, &DialogDeciphering::lePW_returnPress);
    ui->BtnOK->setStyleSheet(Theme::button());
    ui->BtnCannel->setStyleSheet(Theme::button());
    ui->lePW->setFocus();
    ui->BtnCannel->setText(translateText(QStringLiteral("取消")));
    ui->BtnOK->setText(translateText(QStringLiteral("确认")));
    ui->lbMsg->setText(translateText(QStringLiteral("请输入6位数字密码！")));
    ui->lbMsg->setWordWrap(true);
}

DialogDeciphering::~DialogDeciphering() { delete ui; }

void DialogDeciphering::setup(Mode newMode, const QString &title, const QString &msg)
{
    mode = newMode;
    ui->titleBar->setTitle(title);
    ui->lbMsg->setText(msg);
    // Clearing the field on every setup means a reused dialog never offers the previous entry.
    ui->lePW->clear();
    ui->lePW->setFocus();
    if (lastLanguage != gMac.var.language) {
        lastLanguage = gMac.var.language;
        ui->BtnCannel->setText(translateText(QStringLiteral("取消")));
        ui->BtnOK->setText(translateText(QStringLiteral("确认")));
    }
}

void DialogDeciphering::on_BtnOK_clicked()
{
    const QString typed = ui->lePW->text();
    const QString tips = translateText(QStringLiteral("提示"));
    if (typed.isEmpty()) {
        emit sendSignals_ShowMsg(MessageKind::Alarm, tips,
                                 translateText(QStringLiteral("请输入6位数字密码！")));
        return;
    }
    switch (mode) {
    case Mode::Sound:
        // On a match, the encryption is cleared in the model and gMac.dataEncrypted is reset
        // before done(). The caller therefore finds the model already updated when exec returns
        // ResultSoundCleared (6).
        if (encryptionPasswordMatches(typed)) {
            clearSoundEncryption();
            gMac.dataEncrypted = 0;
            qDebug() << "解密密码正确！";
            done(ResultSoundCleared);
            return;
        }
        break;
    case Mode::Lock:
        // The master code counts only when setUnlockMasterCode gave a non-empty one; otherwise
        // only the stored lock password is checked.
        if ((!unlockMasterCode.isEmpty() && typed == unlockMasterCode)
            || lockPasswordMatches(typed)) {
            clearLockPassword();
            qDebug() << "解锁密码正确！";
            done(ResultLockCleared);
            return;
        }
        break;
    // A mode outside the two known values closes as cancelled rather than reporting a wrong
    // password.
    default: done(ResultCancelled); return;
    }
    // Reached only by a failed Sound or Lock check; the dialog stays open for another try.
    emit sendSignals_ShowMsg(MessageKind::Alarm, tips,
                             translateText(QStringLiteral("请输入正确密码！")));
}

void DialogDeciphering::on_BtnCannel_clicked() { done(ResultCancelled); }

// Return in the field behaves exactly as the OK button.
void DialogDeciphering::lePW_returnPress() { on_BtnOK_clicked(); }
