/*
 * Builds the output EQ editor and forwards most of its work to an EqEditorCore. The constructor
 * sets every stored value of gMac.outEqStore to 600 and gathers the 31 band controls. It hands the
 * widgets and four hooks to the core, wires the band controls' and graph's signals, and starts a
 * 100 ms timer. Band reports and graph drags then reach the core, which updates the band controls,
 * the bypass button and the curve.
 */
#include "eq/UIEQ.h"
#include "ui_UIEQ.h"

#include "device/edits/EqEdits.h"
#include "device/model/MacModel.h"
#include "eq/EqEditorCore.h"

#include <QTimer>
#include <algorithm>

UIEQ::UIEQ(QWidget *parent) : QWidget(parent), ui(new Ui::UIEQ)
{
    ui->setupUi(this);
    setAttribute(Qt::WA_StyledBackground);

    // 16 channels × 31 bands are set before the core is created.
    for (int ch = 0; ch < 16; ++ch)
        for (int b = 0; b < 31; ++b)
            gMac.outEqStore[ch][b] = 600;

    // Listed in band order so that items[b] is band b; setIndex and the hooks index by that same
    // b.
    UIEQItem *const form[31] = {
        ui->eqItem_1,  ui->eqItem_2,  ui->eqItem_3,  ui->eqItem_4,  ui->eqItem_5,  ui->eqItem_6,
        ui->eqItem_7,  ui->eqItem_8,  ui->eqItem_9,  ui->eqItem_10, ui->eqItem_11, ui->eqItem_12,
        ui->eqItem_13, ui->eqItem_14, ui->eqItem_15, ui->eqItem_16, ui->eqItem_17, ui->eqItem_18,
        ui->eqItem_19, ui->eqItem_20, ui->eqItem_21, ui->eqItem_22, ui->eqItem_23, ui->eqItem_24,
        ui->eqItem_25, ui->eqItem_26, ui->eqItem_27, ui->eqItem_28, ui->eqItem_29, ui->eqItem_30,
        ui->eqItem_31};
    std::copy(form, form + 31, items);

    EqEditorCore::Widgets w{{ui->BtnEQCH_1, ui->BtnEQCH_2, ui->BtnEQCH_3, ui->BtnEQCH_4,
                             ui->BtnEQCH_5, ui->BtnEQCH_6, ui->BtnEQCH_7, ui->BtnEQCH_8,
                             ui->BtnEQCH_9, ui->BtnEQCH_10, ui->BtnEQCH_11, ui->BtnEQCH_12,
                             ui->BtnEQCH_13, ui->BtnEQCH_14, ui->BtnEQCH_15, ui->BtnEQCH_16},
                            {ui->lbID, ui->lbFreq, ui->lbQ, ui->lbG, ui->lbR},
                            ui->BtnResetEQ,
                            ui->BtnResetGain,
                            ui->RBGEQ,
                            ui->RBPEQ};
    // These hooks let the core refresh or select one band control, redraw the curve and toggle a
    // channel overlay without knowing the widget types. They read items, which is filled just
    // above, before the core exists.
    EqEditorCore::Hooks h{[this](int b) { items[b]->updateUI(); },
                          [this](int b, bool on) { items[b]->setSelected(on); },
                          [this] { ui->eqGraph->updateCurve(); },
                          [this](int ch, bool on) { ui->eqGraph->setChannelOverlay(ch, on); }};
    core.reset(new EqEditorCore(this, EqEditorCore::Side::Output, w, h));

    for (int b = 0; b < 31; ++b) {
        items[b]->setIndex(b);
        // A string-based connection: the signature text must match the declared signal and slot,
        // and a mismatch is only reported at run time.
        connect(items[b], SIGNAL(sendEQItem_singals_Update(EqBandControlCore::Report, int)), this,
                SLOT(RecEQItem_singals_Update(EqBandControlCore::Report, int)));
    }

    connect(ui->eqGraph, SIGNAL(sendEQGraphDataChangeFun()), this, SLOT(recEQGraphDataChangeFun()));
    connect(ui->eqGraph, SIGNAL(sendEQGraphChChangeFun()), this, SLOT(recEQGraphChChangeFun()));
    connect(ui->eqGraph, SIGNAL(sendHLPassDataChange()), this, SLOT(recEQGraphHLPassDataChange()));

    timer = new QTimer(this);
    connect(timer, SIGNAL(timeout()), this, SLOT(timeoutSlot()));
    // Parented to this widget, so it stops with it; each timeout calls core->tick().
    timer->start(100);
}

UIEQ::~UIEQ()
{
    // The core is released explicitly, before the ui object is deleted.
    core.reset();
    delete ui;
}

void UIEQ::updateUI()
{
    // Selection comes last, after the texts, toggles, curve, mode and band refresh, so that it is
    // applied to the refreshed band controls.
    core->updateTexts();
    // The variant toggles are shown only when deviceVariant is 1.
    core->showVariantToggles(gMac.deviceVariant == 1);
    core->showToggleStyles();
    core->updateBypassButton();
    ui->eqGraph->updateCurve();
    core->showEqMode();
    core->refreshBands();
    core->selectBand(gMac.curOutBand);
}

void UIEQ::updateBand(int band) { core->updateBand(band); }

void UIEQ::refreshBands() { core->refreshBands(); }

void UIEQ::selectBand(int band) { core->selectBand(band); }

void UIEQ::updateBypassButton() { core->updateBypassButton(); }

void UIEQ::showBypassState(bool offerBypass) { core->showBypassState(offerBypass); }

void UIEQ::showEqMode() { core->showEqMode(); }

void UIEQ::showMsg(MessageKind type, const QString &title, const QString &text)
{
    core->showMsg(type, title, text);
}

void UIEQ::timeoutSlot() { core->tick(); }

void UIEQ::recEQGraphHLPassDataChange() { emit sendEQGraphHLPassDataChange(); }

// A band or Q handle was dragged: the graph has written the selected band
// and made the link copy. Only that band's column can have changed.
void UIEQ::recEQGraphDataChangeFun()
{
    core->updateBand(gMac.curOutBand);
    core->updateBypassButton();
}

// A band handle was pressed: the core reselects gMac.curOutBand.
void UIEQ::recEQGraphChChangeFun() { core->selectBand(gMac.curOutBand); }

// The core takes the report first. A KeysToOutputs report is also passed on outward. Then the
// bypass button and curve are refreshed, and the core's channel is link-copied last.
void UIEQ::RecEQItem_singals_Update(EqBandControlCore::Report type, int eqCh)
{
    core->bandReported(type, eqCh);
    if (type == EqBandControlCore::Report::KeysToOutputs)
        emit sendEQGraphOutputDataChange();
    core->updateBypassButton();
    ui->eqGraph->updateCurve();
    linkCopyOutEq(core->channel());
}
