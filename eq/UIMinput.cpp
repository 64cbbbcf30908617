#include "eq/UIMinput.h"
#include "ui_UIMinput.h"

#include "common/TextTable.h"
#include "device/edits/SystemRecordEdits.h"
#include "device/model/MacModel.h"
#include "eq/UIEQInput.h"

UIMinput::UIMinput(QWidget *parent) : QWidget(parent), ui(new Ui::UIMinput)
{
    ui->setupUi(this);
    buttons[0] = ui->btnCh_1;
    buttons[1] = ui->btnCh_2;
    buttons[2] = ui->btnCh_3;
    buttons[3] = ui->btnCh_4;
    selected = 255;
    styleNormal = QStringLiteral(
        "background: qradialgradient(cx:0.5, cy:0.5, radius: 1, fx:0.8, fy:0.8, stop:0.3 #333333, "
        "stop:1 #333333);border-color:#888888;border-radius:1px;border-width:1px;border-style: solid;");
    styleSelected = QStringLiteral(
        "background: qradialgradient(cx:0.5, cy:0.5, radius: 1, fx:0.4, fy:0.4,  stop:0.5 #8bc400, "
        "stop:1 #FFC830);border-color:#8bc400;border-radius:1px;border-width:1px;border-style: solid;");
    ui->gbCon->setStyleSheet(QStringLiteral(
        "QGroupBox{border: 0px solid #26282b;border-radius: 0px;background: #26282b;}"
        "QGroupBox::title{subcontrol-origin: margin;subcontrol-position: top center;}"));
    ui->OutEQQW->setStyleSheet(QStringLiteral(
        "color:#ffffff;background-color:#333333;border-top-left-radius:5px;border-top-right-radius:5px;"
        "border-bottom-left-radius:5px;border-bottom-right-radius:5px;padding-left:0px;padding-right:0px;"));
    showHighlight();
}

UIMinput::~UIMinput() { delete ui; }

UIEQInput *UIMinput::editor() const { return ui->OutEQQW; }

void UIMinput::showHighlight()
{
    for (int i = 0; i < 4; ++i) {
        const QString &style = i == selected ? styleSelected : styleNormal;
        if (buttons[i]->styleSheet() != style)
            buttons[i]->setStyleSheet(style);
    }
}

void UIMinput::selectChannel(int button)
{
    selected = button;
    showHighlight();
    if (button < 0 || button > 3)
        return;
    switch (mainSource()) {
    case 1: gMac.curInCh = quint16(button); break;
    case 3: gMac.curInCh = quint16(button + 4); break;
    case 2: gMac.curInCh = quint16(button + 8); break;
    default: break;
    }
    ui->OutEQQW->updateUI();
}

void UIMinput::updateUI()
{
    selected = 0;
    gMac.curInCh = 0;
    const int source = mainSource();
    if (source == 1) {
        const QString high[4] = {QStringLiteral("高电平1"), QStringLiteral("高电平2"),
                                 QStringLiteral("高电平3"), QStringLiteral("高电平4")};
        for (int i = 0; i < 4; ++i) {
            buttons[i]->setText(translateText(high[i]));
            buttons[i]->show();
        }
    } else if (source == 3) {
        const QString low[4] = {QStringLiteral("低电平1"), QStringLiteral("低电平2"),
                                QStringLiteral("低电平3"), QStringLiteral("低电平4")};
        for (int i = 0; i < 4; ++i)
            buttons[i]->setText(translateText(low[i]));
        const bool two = gMac.deviceVariant == 1;
        buttons[2]->setHidden(two);
        buttons[3]->setHidden(two);
        gMac.curInCh = 4;
    } else if (source == 2) {
        buttons[0]->setText(translateText(QStringLiteral("蓝牙左")));
        buttons[1]->setText(translateText(QStringLiteral("蓝牙右")));
        buttons[2]->hide();
        buttons[3]->hide();
        gMac.curInCh = 8;
    }
    selectChannel(0);
}

void UIMinput::on_btnCh_1_clicked() { selectChannel(0); }

void UIMinput::on_btnCh_2_clicked() { selectChannel(1); }

void UIMinput::on_btnCh_3_clicked() { selectChannel(2); }

void UIMinput::on_btnCh_4_clicked() { selectChannel(3); }
