/*
 * Sets a new password that must be typed twice: setup picks whether the sound-data or lock
 * password is being set and resets both fields, and OK or Return in either field validates the
 * pair. An invalid or mismatched entry emits sendSignals_ShowMsg and leaves the dialog open. A
 * good pair is written through setSoundPassword or setLockPassword, and the dialog closes with
 * ResultSoundSet (5) or ResultLockSet (7).
 */
#include "app/DialogEncryption.h"

#include "common/TextTable.h"
#include "common/Theme.h"
#include "device/edits/ServiceEdits.h"
#include "device/model/MacModel.h"
#include "ui_DialogEncryption.h"

DialogEncryption::DialogEncryption(QWidget *parent) : QDialog(parent), ui(new Ui::DialogEncryption)
{
    ui->setupUi(this);
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint);
    setFixedSize(260, 200);
    ui->titleBar->setTitle(translateText(QStringLiteral("输入加密密码")));
    ui->titleBar->setMaxButtonHidden(true);
    ui->titleBar->setMinButtonHidden(true);
    setStyleSheet(Theme::window());
    ui->gbCon->setStyleSheet(Theme::content());
    // Both fields get the same style, masking, six-character cap and Return handling, so Return in
    // the second field submits too.
    for (QLineEdit *e : {ui->lePW, ui->lePW_2}) {
        e->setStyleSheet(Theme::entry());
        e->setEchoMode(QLineEdit::Password);
        e->setMaxLength(6);
        connect(e, &QLineEdit::returnPressed, this, &DialogEncryption::lePW_returnPress);
    }
    ui->BtnOK->setStyleSheet(Theme::button());
    ui->BtnCannel->setStyleSheet(Theme::button());
    ui->lePW->setFocus();
    ui->BtnCannel->setText(translateText(QStringLiteral("取消")));
    ui->BtnOK->setText(translateText(QStringLiteral("确认")));
    ui->lbFT->setText(translateText(QStringLiteral("第一次")));
    ui->lbST->setText(translateText(QStringLiteral("第二次")));
}

DialogEncryption::~DialogEncryption() { delete ui; }

void DialogEncryption::setup(Mode newMode, const QString &title, const QString &msg)
{
    mode = newMode;
    ui->titleBar->setTitle(title);
    ui->lbMsg->setText(msg);
    ui->lbMsg->setWordWrap(true);
    ui->lePW->clear();
    // Both fields are cleared on each setup so a reused dialog starts empty, and focus goes back
    // to the first field.
    ui->lePW_2->clear();
    ui->lePW->setFocus();
    // Only after a language change are the button and row captions retranslated; otherwise those
    // set earlier stay.
    if (lastLanguage != gMac.var.language) {
        lastLanguage = gMac.var.language;
        ui->BtnCannel->setText(translateText(QStringLiteral("取消")));
        ui->BtnOK->setText(translateText(QStringLiteral("确认")));
        ui->lbFT->setText(translateText(QStringLiteral("第一次")));
        ui->lbST->setText(translateText(QStringLiteral("第二次")));
    }
}

void DialogEncryption::on_BtnOK_clicked()
{
    const QString first = ui->lePW->text();
    const QString second = ui->lePW_2->text();
    const QString tips = translateText(QStringLiteral("提示"));
    // Only six printable ASCII characters, so the amplifier stores exactly
    // what was typed.
    if (first.isEmpty() || !isValidPassword(second)) {
        // Only the second entry goes through isValidPassword; the first is only checked for being
        // non-empty. Because of the equality test below, a stored password passes the same rule.
        emit sendSignals_ShowMsg(MessageKind::Alarm, tips,
                                 translateText(QStringLiteral("请输入6位数字密码！")));
        return;
    }
    // Example: 123456 and 123465 both pass the check above but differ here, so nothing is stored.
    if (first != second) {
        emit sendSignals_ShowMsg(MessageKind::Alarm, tips,
                                 translateText(QStringLiteral("两次密码输入不一致！")));
        return;
    }
    switch (mode) {
    case Mode::Sound:
        setSoundPassword(first);
        done(ResultSoundSet);
        break;
    case Mode::Lock:
        setLockPassword(first);
        done(ResultLockSet);
        break;
    // An unknown mode closes as cancelled without storing anything.
    default: done(ResultCancelled); break;
    }
}

void DialogEncryption::on_BtnCannel_clicked() { done(ResultCancelled); }

void DialogEncryption::lePW_returnPress() { on_BtnOK_clicked(); }
