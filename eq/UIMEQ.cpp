#include "eq/UIMEQ.h"

#include "device/MacModel.h"
#include "output/UIOutCh.h"
#include "output/UIOutHLFilter.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QVBoxLayout>

UIMEQ::UIMEQ(QWidget *parent) : QWidget(parent)
{
    auto *page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(2);
    auto *top = new QHBoxLayout;
    OutHLFilterQW = new UIOutHLFilter(this);
    OutHLFilterQW->setObjectName(QStringLiteral("OutHLFilterQW"));
    OutHLFilterQW->setFixedWidth(110);
    top->addWidget(OutHLFilterQW);
    top->addStretch(1);  // the output EQ editor goes here
    page->addLayout(top, 1);
    OutCHQW = new UIOutCh(this);
    OutCHQW->setObjectName(QStringLiteral("OutCHQW"));
    page->addWidget(OutCHQW);

    connect(OutHLFilterQW, SIGNAL(sendDataChange()), this, SLOT(recDataChange_OutHLFilterQW()));
    connect(OutHLFilterQW, SIGNAL(sendUIOutHLFilter_singals_Update(int, int)), this,
            SLOT(recUIOutHLFilter_singals_Update(int, int)));
    connect(OutCHQW, SIGNAL(sendUIOutCh_Signals_Fun_UpdateChannelUI()), this,
            SLOT(recUIOutCh_Signals_Fun_UpdateChannelUI()));
    connect(OutCHQW, SIGNAL(sendUIOutCh_Signals_Fun_UpdateChannelData()), this,
            SLOT(recUIOutCh_Signals_Fun_UpdateChannelData()));
}

void UIMEQ::updateUI()
{
    OutHLFilterQW->updateUI();
    OutCHQW->updateUI();
}

void UIMEQ::updateLed()
{
    OutCHQW->updateLed();
}

void UIMEQ::updateVolume()
{
    OutCHQW->updateVolume();
}

void UIMEQ::recDataChange_OutHLFilterQW()
{
    OutCHQW->updateUI();
}

void UIMEQ::recUIOutHLFilter_singals_Update(int type, int ch)
{
    if (type == 3)
        OutCHQW->updateDelay();
    qDebug() << ch;
}

void UIMEQ::recUIOutCh_Signals_Fun_UpdateChannelUI()
{
    if (gMac.curOutCh == lastShownCh)
        return;
    lastShownCh = gMac.curOutCh;
    OutHLFilterQW->updateUI();
}

void UIMEQ::recUIOutCh_Signals_Fun_UpdateChannelData()
{
    updateUI();
}
