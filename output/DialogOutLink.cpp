#include "output/DialogOutLink.h"

#include "device/MacModel.h"

#include <QHBoxLayout>
#include <QPushButton>

DialogOutLink::DialogOutLink(QWidget *parent) : QDialog(parent)
{
    gMac.linkDirection = 0;
    auto *lay = new QHBoxLayout(this);
    mBtnOK = new QPushButton(QStringLiteral("OK"), this);
    mBtnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    lay->addWidget(mBtnOK);
    lay->addWidget(mBtnCancel);
    connect(mBtnOK, SIGNAL(clicked()), this, SLOT(on_btnOK_clicked()));
    connect(mBtnCancel, SIGNAL(clicked()), this, SLOT(on_btnCancel_clicked()));
}

void DialogOutLink::updateLanguage() {}

void DialogOutLink::on_rbL_clicked()
{
    gMac.linkDirection = 0;
}

void DialogOutLink::on_rbR_clicked()
{
    gMac.linkDirection = 1;
}

void DialogOutLink::on_btnOK_clicked()
{
    emit sendClickOK();
    close();
}

void DialogOutLink::on_btnCancel_clicked()
{
    close();
}
