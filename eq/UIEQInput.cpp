/*
 * Builds the input EQ editor from its form and hands the work to an EqEditorCore on the input
 * side. The constructor gathers the 31 band columns, the channel buttons, labels and reset and
 * mode buttons into the core's widget set. It also gives the core hooks that update a column, mark
 * a column selected, redraw the graph and toggle a graph overlay. Column reports, graph drag and
 * channel signals and a 100 ms timer tick all route into the core. Most routes end by refreshing
 * the bypass button and the graph.
 */
#include "eq/UIEQInput.h"
#include "ui_UIEQInput.h"

#include "device/edits/EqEdits.h"
#include "device/model/MacModel.h"
#include "eq/EqEditorCore.h"

#include <QTimer>
#include <algorithm>

UIEQInput::UIEQInput(QWidget *parent) : QWidget(parent), ui(new Ui::UIEQInput)
{
    ui->setupUi(this);
    setAttribute(Qt::WA_StyledBackground);
    // The channel toggle strip is hidden at once, yet the core still receives its sixteen buttons
    // in the widget set.
    ui->wgCH->hide();

    // Every band of all 16 input slots in gMac.inEqStore is set to 600 whenever an editor is
    // constructed, overwriting what the model held.
    for (int ch = 0; ch < 16; ++ch)
        for (int b = 0; b < 31; ++b)
            gMac.inEqStore[ch][b] = 600;

    // The form numbers its columns 1..31, but they are stored at 0..30, so items[b] is band b and
    // the hooks index items with the core's band number as is.
    UIEQItemIN *const form[31] = {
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
    // Aggregate order fixes each hook's role: update one column, set a column's selection, redraw
    // the graph, toggle a channel overlay.
    EqEditorCore::Hooks h{[this](int b) { items[b]->updateUI(); },
                          [this](int b, bool on) { items[b]->setSelected(on); },
                          [this] { ui->eqGraph->updateCurve(); },
                          [this](int ch, bool on) { ui->eqGraph->setChannelOverlay(ch, on); }};
    core.reset(new EqEditorCore(this, EqEditorCore::Side::Input, w, h));

    for (int b = 0; b < 31; ++b) {
        // Column b gets its band number, and all 31 columns forward their reports to the one slot
        // below.
        items[b]->setIndex(b);
        connect(items[b], SIGNAL(sendEQItem_singals_Update(EqBandControlCore::Report, int)), this,
                SLOT(RecEQItem_singals_Update(EqBandControlCore::Report, int)));
    }
    // updateUI toggles only columns 5..14, so columns 15..30 stay hidden after this and at most 15
    // columns ever show.
    for (int b = 15; b < 31; ++b)
        items[b]->hide();

    connect(ui->eqGraph, SIGNAL(sendEQGraphDataChangeFun()), this, SLOT(recEQGraphDataChangeFun()));
    connect(ui->eqGraph, SIGNAL(sendEQGraphChChangeFun()), this, SLOT(recEQGraphChChangeFun()));
    connect(ui->eqGraph, SIGNAL(sendHLPassDataChange()), this, SLOT(recEQGraphHLPassDataChange()));

    // The timer is parented to the editor, so it dies with it. Every 100 ms it calls core->tick().
    timer = new QTimer(this);
    connect(timer, SIGNAL(timeout()), this, SLOT(timeoutSlot()));
    timer->start(100);
}

UIEQInput::~UIEQInput()
{
    // The core is released before the form, while the widgets in its widget set and the targets of
    // its hooks still exist.
    core.reset();
    delete ui;
}

void UIEQInput::updateUI()
{
    core->updateTexts();
    core->showToggleStyles();
    // The Bluetooth inputs (9 and 10) have five bands.
    const bool fiveBands = core->channel() > 7;
    for (int b = 5; b < 15; ++b)
        items[b]->setHidden(fiveBands);
    core->updateBypassButton();
    ui->eqGraph->updateCurve();
    core->showEqMode();
    // The mode buttons are hidden after showEqMode runs, so they never appear whatever mode it
    // displays.
    ui->RBPEQ->hide();
    ui->RBGEQ->hide();
    putInEqInPeq(core->channel());
    // Bands are refreshed before the selection is restored from gMac.curInBand, so the selected
    // column shows current values.
    core->refreshBands();
    core->selectBand(gMac.curInBand);
}

void UIEQInput::updateBand(int band) { core->updateBand(band); }

void UIEQInput::refreshBands() { core->refreshBands(); }

void UIEQInput::selectBand(int band) { core->selectBand(band); }

void UIEQInput::updateBypassButton() { core->updateBypassButton(); }

void UIEQInput::showBypassState(bool offerBypass) { core->showBypassState(offerBypass); }

void UIEQInput::showEqMode() { core->showEqMode(); }

void UIEQInput::showMsg(MessageKind type, const QString &title, const QString &text)
{
    core->showMsg(type, title, text);
}

void UIEQInput::timeoutSlot() { core->tick(); }

void UIEQInput::recEQGraphHLPassDataChange() { emit sendEQGraphHLPassDataChange(); }

// Only the selected band, the one dragged, can have changed.
void UIEQInput::recEQGraphDataChangeFun()
{
    core->updateBand(gMac.curInBand);
    core->updateBypassButton();
}

// A channel change from the graph reselects gMac.curInBand, so the columns follow the graph.
void UIEQInput::recEQGraphChChangeFun() { core->selectBand(gMac.curInBand); }

void UIEQInput::RecEQItem_singals_Update(EqBandControlCore::Report type, int eqCh)
{
    // A column's report can change band values, so after the core handles it the bypass button and
    // the curve are refreshed too.
    core->bandReported(type, eqCh);
    core->updateBypassButton();
    ui->eqGraph->updateCurve();
}
