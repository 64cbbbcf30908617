/*
 * Confirmation dialog for clearing the output configuration. Clear calls
 * OutputEdits::resetOutputConfig, emits send_Signals_Fun_SpeakTypeChange and closes. Cancel closes
 * with nothing changed. The constructor styles the alarm icon and message, and updateLanguage
 * retranslates the title, message and buttons only when gMac.var.language changed since its last
 * run.
 */
#include "output/DialogOutSpeakType.h"

#include "common/IconCache.h"
#include "common/TextTable.h"
#include "common/Theme.h"
#include "device/edits/OutputEdits.h"
#include "device/model/MacModel.h"
#include "ui_DialogOutSpeakType.h"

DialogOutSpeakType::DialogOutSpeakType(QWidget *parent)
    : QDialog(parent), ui(new Ui::DialogOutSpeakType)
{
    ui->setupUi(this);
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint);
    // Fixed at the size the form was laid out with.
    setFixedSize(size());
    ui->titleBar->setTitle(translateText(QStringLiteral("通道重置")));
    ui->titleBar->setMaxButtonHidden(true);
    ui->titleBar->setMinButtonHidden(true);
    setStyleSheet(Theme::window());
    ui->gbCon->setStyleSheet(Theme::content());
    ui->btnIndex->setStyleSheet(Theme::transparent());
    ui->lbMsg->setStyleSheet(Theme::transparent());
    ui->btnCannel->setStyleSheet(Theme::button());
    ui->btnClean->setStyleSheet(Theme::button());
    ui->btnIndex->setIcon(IconCache::icon(QStringLiteral(":/images/alarmline.png")));
    ui->btnIndex->setIconSize(QSize(40, 40));
    // Wrapping lets a translated message of any length stay inside the fixed-size dialog.
    ui->lbMsg->setWordWrap(true);
}

DialogOutSpeakType::~DialogOutSpeakType() { delete ui; }

void DialogOutSpeakType::updateLanguage()
{
    if (lastLanguage == gMac.var.language)
        return;
    lastLanguage = gMac.var.language;
    ui->titleBar->setTitle(translateText(QStringLiteral("通道重置")));
    ui->lbMsg->setText(translateText(QStringLiteral("是否清空配置？")));
    ui->btnCannel->setText(translateText(QStringLiteral("取消")));
    ui->btnClean->setText(translateText(QStringLiteral("清空")));
}

void DialogOutSpeakType::on_btnClean_clicked()
{
    // The reset runs before the signal, so receivers see the cleared configuration when they
    // refresh.
    OutputEdits::resetOutputConfig();
    emit send_Signals_Fun_SpeakTypeChange();
    close();
}

void DialogOutSpeakType::on_btnCannel_clicked() { close(); }
