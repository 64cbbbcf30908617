/*
 * Caption column for the output-settings rows. Its three labels keep their designed text until
 * updateLanguage sets the translated captions.
 */
#include "unshown/UIOSTitle.h"

#include "common/TextTable.h"
#include "ui_UIOSTitle.h"

UIOSTitle::UIOSTitle(QWidget *parent) : QWidget(parent), ui(new Ui::UIOSTitle)
{
    ui->setupUi(this);
}

UIOSTitle::~UIOSTitle() { delete ui; }

void UIOSTitle::updateLanguage()
{
    ui->lbCh->setText(translateText(QStringLiteral("通道")));
    ui->lbVol->setText(translateText(QStringLiteral("音量")));
    ui->lbPhase->setText(translateText(QStringLiteral("相位")));
}
