/*
 * Shows a titled progress bar with a percentage label. The slider runs from 0 to 100 and is
 * disabled, so it only displays what setValue passes. lastLanguage starts at 255, so the first
 * updateLanguage call always sets the title; later calls set it only when the language has
 * changed, and then replace any text given through setTitle.
 */
#include "app/RateOfProgressQW.h"

#include "common/TextTable.h"
#include "common/Theme.h"
#include "device/model/MacModel.h"
#include "ui_RateOfProgressQW.h"

RateOfProgressQW::RateOfProgressQW(QWidget *parent) : QWidget(parent), ui(new Ui::RateOfProgressQW)
{
    ui->setupUi(this);
    ui->lbbg->setStyleSheet(Theme::content());
    ui->lbTile->setStyleSheet(Theme::titleBar());
    ui->lbTile->setIndent(5);
    ui->lbProgress->setStyleSheet(Theme::transparent());
    QFont f(QStringLiteral("Microsoft YaHei"), 9);
    f.setWeight(65);
    ui->lbProgress->setFont(f);
    ui->hsProgress->setStyleSheet(Theme::progressSlider(Theme::Panel));
    ui->hsProgress->setMaximum(100);
    ui->hsProgress->setValue(0);
    ui->hsProgress->setEnabled(false);
}

RateOfProgressQW::~RateOfProgressQW() { delete ui; }

void RateOfProgressQW::setValue(int percent)
{
    ui->hsProgress->setValue(percent);
    // Slider and label move together; 42 is shown as "42%".
    ui->lbProgress->setText(QString::asprintf("%d%%", percent));
}

void RateOfProgressQW::setTitle(const QString &text) { ui->lbTile->setText(text); }

void RateOfProgressQW::updateLanguage()
{
    if (lastLanguage == gMac.var.language)
        return;
    lastLanguage = gMac.var.language;
    ui->lbTile->setText(translateText(QStringLiteral("数据传输......")));
}
