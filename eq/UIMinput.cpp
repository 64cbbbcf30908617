/*
 * Input page that maps four channel buttons onto gMac.curInCh according to the main source. It
 * restyles the buttons to mark the chosen one and asks the input EQ editor to redraw. updateUI
 * relabels the buttons and shows or hides them for the current source, then selects the first
 * button. selectChannel keeps the highlight and curInCh in step.
 */
#include "eq/UIMinput.h"
#include "common/Theme.h"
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
    // 255 matches no button, so the first showHighlight paints all four as unselected.
    selected = 255;
    styleNormal = Theme::channelButton(false);
    styleSelected = Theme::channelButton(true);
    ui->gbCon->setStyleSheet(Theme::pageFrame());
    ui->OutEQQW->setStyleSheet(Theme::roundedPanel());
    showHighlight();
}

UIMinput::~UIMinput() { delete ui; }

UIEQInput *UIMinput::editor() const { return ui->OutEQQW; }

void UIMinput::showHighlight()
{
    for (int i = 0; i < 4; ++i) {
        Theme::setSheet(buttons[i], i == selected ? styleSelected : styleNormal);
    }
}

void UIMinput::selectChannel(int button)
{
    selected = button;
    showHighlight();
    // A button outside 0..3 still updates the highlight, clearing it, but leaves curInCh and the
    // editor untouched.
    if (button < 0 || button > 3)
        return;
    // Source 1 maps buttons to inputs 0..3, source 3 to 4..7 and source 2 to 8..11. Button 1 under
    // source 3, for example, gives curInCh 5. Any other source leaves curInCh as it was.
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
    // curInCh is reset here and set per source below. For sources 1, 2 and 3, selectChannel(0) at
    // the end sets it again.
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
        // With deviceVariant 1 this source hides buttons 3 and 4; any other variant shows them
        // again.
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
    // This selects the first button, which also refreshes the editor. For an unknown source,
    // curInCh stays 0.
    selectChannel(0);
}

void UIMinput::on_btnCh_1_clicked() { selectChannel(0); }

void UIMinput::on_btnCh_2_clicked() { selectChannel(1); }

void UIMinput::on_btnCh_3_clicked() { selectChannel(2); }

void UIMinput::on_btnCh_4_clicked() { selectChannel(3); }
