#include "eq/UIMEQ.h"
#include "common/Theme.h"
#include "ui_UIMEQ.h"

#include "device/model/MacModel.h"
#include "eq/UIEQ.h"
#include "output/UIOutCh.h"
#include "output/UIOutHLFilter.h"

#include <QDebug>

UIMEQ::UIMEQ(QWidget *parent) : QWidget(parent), ui(new Ui::UIMEQ)
{
    ui->setupUi(this);
    ui->gbCon->setStyleSheet(Theme::pageFrame());
    // Everything inside a panel takes its colours from here, but only the
    // panels and what shows its own corners (two buttons, dialogs, popups) are
    // rounded: a rounded fill under every widget of the page made a switch slow.
    // The zero radius stays declared: it keeps buttons and labels styled.
    const QString child =
        QStringLiteral("*{") + Theme::roundedPanel()
        + QStringLiteral(
            "}"
            "#OutHLFilterQW *,#OutEQQW *,#OutCHQW *{border-radius:0px;}"
            "#OutEQQW #BtnResetEQ,#OutEQQW #BtnResetGain,"
            "#OutHLFilterQW QDialog,#OutHLFilterQW QDialog *,#OutHLFilterQW QMenu,#OutHLFilterQW QComboBox *,"
            "#OutEQQW QDialog,#OutEQQW QDialog *,#OutEQQW QMenu,#OutEQQW QComboBox *,"
            "#OutCHQW QDialog,#OutCHQW QDialog *,#OutCHQW QMenu,#OutCHQW QComboBox *{border-radius:5px;}");
    ui->OutHLFilterQW->setStyleSheet(child);
    ui->OutEQQW->setStyleSheet(child);
    ui->OutCHQW->setStyleSheet(child);

    connect(ui->OutHLFilterQW, SIGNAL(sendDataChange()), this, SLOT(recDataChange_OutHLFilterQW()));
    connect(ui->OutHLFilterQW, SIGNAL(sendUIOutHLFilter_singals_Update(UIOutHLFilter::Report, int)),
            this, SLOT(recUIOutHLFilter_singals_Update(UIOutHLFilter::Report, int)));
    connect(ui->OutCHQW, SIGNAL(sendUIOutCh_Signals_Fun_UpdateChannelUI()), this,
            SLOT(recUIOutCh_Signals_Fun_UpdateChannelUI()));
    connect(ui->OutCHQW, SIGNAL(sendUIOutCh_Signals_Fun_UpdateChannelData()), this,
            SLOT(recUIOutCh_Signals_Fun_UpdateChannelData()));
    connect(ui->OutEQQW, SIGNAL(sendEQGraphHLPassDataChange()), this,
            SLOT(recEQGraphHLPassDataChange()));
    connect(ui->OutEQQW, SIGNAL(sendEQGraphOutputDataChange()), this,
            SLOT(recEQGraphOutputDataChange()));
}

UIMEQ::~UIMEQ() { delete ui; }

UIOutCh *UIMEQ::outCh() const { return ui->OutCHQW; }

UIOutHLFilter *UIMEQ::outHLFilter() const { return ui->OutHLFilterQW; }

UIEQ *UIMEQ::eqEditor() const { return ui->OutEQQW; }

void UIMEQ::updateUI()
{
    ui->OutHLFilterQW->updateUI();
    ui->OutCHQW->updateUI();
    ui->OutEQQW->updateUI();
}

void UIMEQ::updateLed() { ui->OutCHQW->updateLed(); }

void UIMEQ::updateVolume() { ui->OutCHQW->updateVolume(); }

// The crossover or the output's configuration changed: the graph shows the
// new crossover, the strips the new configuration.
void UIMEQ::recDataChange_OutHLFilterQW()
{
    ui->OutEQQW->updateUI();
    ui->OutCHQW->updateUI();
}

void UIMEQ::recUIOutHLFilter_singals_Update(UIOutHLFilter::Report type, int ch)
{
    if (type == UIOutHLFilter::Report::DelayUnit)
        ui->OutCHQW->updateDelay();
    qDebug() << "UIOutHLFilter update, ch:" << ch;
}

void UIMEQ::recUIOutCh_Signals_Fun_UpdateChannelUI()
{
    if (gMac.curOutCh == lastOutCh)
        return;
    lastOutCh = gMac.curOutCh;
    ui->OutHLFilterQW->updateUI();
    ui->OutEQQW->updateUI();
}

void UIMEQ::recUIOutCh_Signals_Fun_UpdateChannelData() { updateUI(); }

void UIMEQ::recEQGraphHLPassDataChange() { ui->OutHLFilterQW->updateUI(); }

void UIMEQ::recEQGraphOutputDataChange() { ui->OutCHQW->updateUI(); }
