/*
 * Modeless name entry for one preset group. setIndex relabels the dialog and clears the field. The
 * textChanged handler rejects any edit whose weight passes kMaxWeight by restoring the last
 * accepted text. OK either emits the name and closes, or shakes the window when the field is
 * empty.
 */
#include "presets/DialogInputStr.h"

#include "common/TextTable.h"
#include "common/Theme.h"
#include "ui_DialogInputStr.h"

#include <QDebug>
#include <QTimer>

namespace {
// Label for each group, picked by setIndex as index minus one.
const char *const kIndexTexts[6] = {"序号1：", "序号2：", "序号3：",
                                    "序号4：", "序号5：", "序号6："};
}

DialogInputStr::DialogInputStr(QWidget *parent) : QDialog(parent), ui(new Ui::DialogInputStr)
{
    ui->setupUi(this);
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint);
    setFixedSize(size());
    ui->titleBar->setTitle(translateText(QStringLiteral("请输入场景名字")));
    ui->titleBar->setMaxButtonHidden(true);
    ui->titleBar->setMinButtonHidden(true);
    setStyleSheet(Theme::window());
    ui->gbCon->setStyleSheet(Theme::content());
    ui->lbT->setStyleSheet(Theme::transparent());
    ui->leStr->setStyleSheet(Theme::entry());
    ui->BtnOK->setStyleSheet(Theme::button());
    ui->BtnCannel->setStyleSheet(Theme::button());
    ui->leStr->setFocus();
    // The character cap alone would allow 14 ideographs; the weight check in leStr_textChanged
    // brings that down to 7.
    ui->leStr->setMaxLength(kMaxWeight);
    connect(ui->leStr, SIGNAL(textChanged(QString)), this, SLOT(leStr_textChanged(QString)));
    connect(ui->leStr, SIGNAL(returnPressed()), this, SLOT(leStr_returnPress()));
    ui->BtnCannel->setText(translateText(QStringLiteral("取消")));
    ui->BtnOK->setText(translateText(QStringLiteral("保存")));
    shakeTimer = new QTimer(this);
    shakeTimer->setInterval(50);
    connect(shakeTimer, SIGNAL(timeout()), this, SLOT(shake()));
}

DialogInputStr::~DialogInputStr() { delete ui; }

void DialogInputStr::applyTexts()
{
    ui->titleBar->setTitle(translateText(QStringLiteral("请输入场景名字")));
    ui->BtnCannel->setText(translateText(QStringLiteral("取消")));
    ui->BtnOK->setText(translateText(QStringLiteral("保存")));
}

void DialogInputStr::setIndex(int index)
{
    applyTexts();
    if (index >= 1 && index <= 6)
        ui->lbT->setText(translateText(QString::fromUtf8(kIndexTexts[index - 1])));
    ui->leStr->setText(QString());
    ui->leStr->setEnabled(true);
    ui->leStr->setStyleSheet(Theme::entry());
    ui->leStr->setPlaceholderText(QString());
}

void DialogInputStr::setText(const QString &text) { ui->leStr->setText(text); }

QString DialogInputStr::text() const { return ui->leStr->text(); }

int DialogInputStr::nameWeight(const QString &text)
{
    int total = 0;
    for (const QChar c : text)
        total += (c.unicode() >= 0x4E00 && c.unicode() <= 0x9FA5) ? 2 : 1;
    return total;
}

void DialogInputStr::leStr_returnPress() { on_BtnOK_clicked(); }

void DialogInputStr::on_BtnOK_clicked()
{
    const QString name = ui->leStr->text();
    if (name.isEmpty()) {
        shaking = true;
        // Runs only while shaking: a hidden entry dialog wakes nobody.
        shakeTimer->start();
        return;
    }
    emit sendOKMsg(name);
    close();
}

void DialogInputStr::on_BtnCannel_clicked() { close(); }

void DialogInputStr::leStr_textChanged(const QString &edit)
{
    const int total = nameWeight(edit);
    if (total > kMaxWeight) {
        // Restoring lastText fires textChanged again; that text is within the limit, so the second
        // pass just keeps it. Example: seven ideographs weigh 14 and pass, while an eighth makes
        // 16 and is undone.
        ui->leStr->setText(lastText);
        return;
    }
    // Each ideograph adds 2 to the weight but only 1 to the length, so the difference counts the
    // ideographs.
    const int wide = total - edit.size();
    qDebug() << "中文字数:" << wide << ",字符总数：" << total;
    lastText = edit;
}

void DialogInputStr::shake()
{
    if (!shaking)
        return;
    ++shakeCount;
    // Ticks alternate -5 and +5 on both axes; after the sixth tick the offsets cancel, so the
    // window ends where it started.
    const int d = (shakeCount % 2) ? -5 : 5;
    move(x() + d, y() + d);
    if (shakeCount > 5) {
        shakeCount = 0;
        shaking = false;
        shakeTimer->stop();
    }
}
