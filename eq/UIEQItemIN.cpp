/*
 * One input band column, built on the same EqBandControlCore as the output column but tied to the
 * input side. It uses gMac.InGainMin and InGainSpan for gain, gMac.eqInItemFocus for focus and
 * gMac.curInBand as the selected band, and it leaves claimsKeys false. Its moveSideways starts
 * from the shared selected band, not from this column's index, and it never changes the field
 * focus.
 */
#include "eq/UIEQItemIN.h"
#include "ui_UIEQItemIN.h"

#include "device/edits/EqEdits.h"
#include "device/model/MacModel.h"
#include "eq/EqBandControlCore.h"

#include <algorithm>

namespace {

// Input slot shown by the band controls; the index is held to the table.
int inCh() { return std::min<int>(gMac.curInCh, 15); }

EqBandControlCore::Target inputTarget()
{
    EqBandControlCore::Target t;
    t.side = EqSide::Input;
    // As a function, the input slot is read at call time, capped at 15.
    t.channel = inCh;
    t.gainMin = &gMac.InGainMin;
    t.gainSpan = &gMac.InGainSpan;
    t.itemFocus = &gMac.eqInItemFocus;
    t.selectedBand = &gMac.curInBand;
    t.claimsKeys = false;
    return t;
}

} // namespace

UIEQItemIN::UIEQItemIN(QWidget *parent) : QWidget(parent), ui(new Ui::UIEQItemIN)
{
    ui->setupUi(this);
    core.reset(new EqBandControlCore(inputTarget(),
                                     {ui->lbId, ui->leF, ui->leQ, ui->leG, ui->sbG, ui->btnRG}));
    core->sendUpdate = [this](EqBandControlCore::Report type, int band) {
        emit sendEQItem_singals_Update(type, band);
    };
    core->moveSideways = [this](bool right) { moveSideways(right); };
    core->setUp(this);
}

UIEQItemIN::~UIEQItemIN()
{
    core.reset();
    delete ui;
}

void UIEQItemIN::setIndex(int band) { core->setIndex(band); }

void UIEQItemIN::updateUI() { core->updateUI(); }

void UIEQItemIN::setSelected(bool selected) { core->setSelected(selected); }

void UIEQItemIN::on_sbG_valueChanged(int value) { core->sliderMoved(value); }

void UIEQItemIN::on_btnRG_clicked() { core->resetClicked(); }

void UIEQItemIN::moveSideways(bool right)
{
    // Moves from the editor's selected band, wrapping at InMaxBand.
    const int maxBand = std::max(1, std::min<int>(gMac.InMaxBand, 31));
    // Worked examples with InMaxBand 5: curInBand 4 moving right gives 0, and 0 moving left gives
    // 4. An out-of-range curInBand of 12 moving left is capped to 4, and moving right wraps to 0.
    int sel = gMac.curInBand;
    if (right)
        sel = sel + 1 >= maxBand ? 0 : sel + 1;
    else
        sel = sel - 1 < 0 ? maxBand - 1 : std::min(sel - 1, maxBand - 1);
    // gMac.curInBand is written before the report, so whatever handles Selected reads the new
    // band.
    gMac.curInBand = quint16(sel);
    emit sendEQItem_singals_Update(EqBandControlCore::Report::Selected, sel);
}

void UIEQItemIN::wheelEvent(QWheelEvent *event) { core->wheel(event); }
