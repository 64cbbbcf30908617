#include "app/DialogAboutUs.h"

#include "common/TextTable.h"
#include "common/Theme.h"
#include "device/link/LinkStatus.h"
#include "device/model/MacModel.h"
#include "ui_DialogAboutUs.h"

#include <QLayout>

DialogAboutUs::DialogAboutUs(QWidget *parent) : QDialog(parent), ui(new Ui::DialogAboutUs)
{
    ui->setupUi(this);
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint);
    ui->titleBar->setTitle(translateText(QStringLiteral("关于")));
    ui->titleBar->setMaxButtonHidden(true);
    ui->titleBar->setMinButtonHidden(true);
    setStyleSheet(Theme::window());
    ui->gbCon->setStyleSheet(Theme::content());
    ui->lbMAC->setText(QStringLiteral("QUENDRAL"));
    ui->lbSWV->setText(QStringLiteral("V1.00.250108"));
    ui->lbCPY->setText(QStringLiteral("Copyright (C) KALDORN"));
    fitToCaptions();
}

DialogAboutUs::~DialogAboutUs() { delete ui; }

void DialogAboutUs::updateLanguage()
{
    const QString version = LinkStatus::firmwareVersionText();
    // Only the last five characters of the firmware text are shown; a shorter string is shown
    // whole.
    ui->lbHDV->setText(version.right(5));
    if (lastLanguage == gMac.var.language)
        return;
    lastLanguage = gMac.var.language;
    ui->lbSWVTitle->setText(translateText(QStringLiteral("软件版本：")));
    ui->lbHDVTitle->setText(translateText(QStringLiteral("固件版本：")));
    ui->titleBar->setTitle(translateText(QStringLiteral("关于")));
    fitToCaptions();
}

void DialogAboutUs::fitToCaptions()
{
    // The form's size, unless the captions of the language need more.
    layout()->activate();
    // activate() above makes minimumSizeHint reflect the new captions; e.g. a hint of 300x200
    // gives a fixed size of 320x200.
    setFixedSize(QSize(320, 180).expandedTo(minimumSizeHint()));
}
