#include "app/RateOfProgressQW.h"

#include "common/TextTable.h"
#include "device/model/MacModel.h"
#include "ui_RateOfProgressQW.h"

RateOfProgressQW::RateOfProgressQW(QWidget *parent) : QWidget(parent), ui(new Ui::RateOfProgressQW)
{
    ui->setupUi(this);
    ui->lbbg->setStyleSheet(
        QStringLiteral("background-color:#666666;color:#ffffff;border-color:#222A31;"
                       "border-radius:0px;border-width:0px;border-style: solid;"));
    ui->lbTile->setStyleSheet(
        QStringLiteral("background-color:#12171b;color:#ffffff;border-color:#12171b;"
                       "border-radius:0px;border-width:1px;border-style: solid;"));
    ui->lbTile->setIndent(5);
    ui->lbProgress->setStyleSheet(QStringLiteral("background-color:#00000000;border-width:0px;"));
    QFont f(QStringLiteral("Microsoft YaHei"), 9);
    f.setWeight(65);
    ui->lbProgress->setFont(f);
    ui->hsProgress->setStyleSheet(QStringLiteral(
        "QSlider::groove:horizontal {border: 0px solid #bbb;}"
        "QSlider::sub-page:horizontal {background:#8bc400;border-radius: 0px;margin-top:0px;margin-bottom:0px;}"
        "QSlider::add-page:horizontal {background:#666666;border: 0px solid #777;border-radius: 0px;"
        "margin-top:0px;margin-bottom:0px;}"
        "QSlider::handle:horizontal {background: #00484848;width:0px;border: 0px solid #00484848;"
        "border-radius: 0px;margin-top:0px;margin-bottom:0px;}"
        "QSlider::handle:horizontal:hover { background: #00484848;width: 0px;border: 0px solid #00484848;"
        "border-radius: 0px;margin-top:0px;margin-bottom:0px;}"));
    ui->hsProgress->setMaximum(100);
    ui->hsProgress->setValue(0);
    ui->hsProgress->setEnabled(false);
}

RateOfProgressQW::~RateOfProgressQW() { delete ui; }

void RateOfProgressQW::setValue(int percent)
{
    ui->hsProgress->setValue(percent);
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
