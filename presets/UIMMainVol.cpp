#include "presets/UIMMainVol.h"

#include "device/MacModel.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QPushButton>

UIMMainVol::UIMMainVol(QWidget *parent) : QWidget(parent)
{
    auto *lay = new QHBoxLayout(this);
    mBtnConnect = new QPushButton(this);
    mBtnConnect->setObjectName(QStringLiteral("btnConnect"));
    lay->addWidget(mBtnConnect);
    connect(mBtnConnect, &QPushButton::clicked, this, &UIMMainVol::send_Signals_Connect);
    const char *names[4] = {"btnFunInput", "btnFunMix", "btnFunEQ", "btnFunDelay"};
    for (int i = 0; i < 4; ++i) {
        mFunButtons[i] = new QPushButton(QString::number(i), this);
        mFunButtons[i]->setObjectName(QLatin1String(names[i]));
        lay->addWidget(mFunButtons[i]);
        connect(mFunButtons[i], &QPushButton::clicked, this, [this, i] {
            if (gMac.iapMode || gMac.transferring)
                return;
            updateFunButtons(i);
            emit send_UIMMainVol_Signals_To_UpdateFuns(i);
        });
    }
    setConnectIcon(false);
}

void UIMMainVol::updateUI() {}

void UIMMainVol::updateFunButtons(int funId)
{
    for (int i = 0; i < 4; ++i)
        mFunButtons[i]->setStyleSheet(i == funId ? QStringLiteral("color:#8bc400;border:1px solid #8bc400;")
                                                 : QString());
}

void UIMMainVol::updateMainSourceUI() {}

void UIMMainVol::setConnectIcon(bool connected)
{
    mBtnConnect->setIcon(QIcon(connected ? QStringLiteral(":/images/connected.png")
                                         : QStringLiteral(":/images/disconnect.png")));
}

void UIMMainVol::recCallEff(int group)
{
    emit callEff(group);
}

void UIMMainVol::recSaveEff(int group)
{
    emit saveEff(group);
}
