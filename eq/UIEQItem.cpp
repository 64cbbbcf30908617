/*
 * One output band column. The widget owns an EqBandControlCore tied to the output fields of gMac
 * and to its own label, edits, slider and reset button. The core reports through sendUpdate, which
 * is re-emitted as the column's signal, and it calls moveSideways to step left or right.
 * moveSideways finds the neighbouring band, wraps at gMac.OutMaxBand and cycles gMac.eqItemFocus
 * when it wraps. It then emits a Selected report for the target band.
 */
#include "eq/UIEQItem.h"
#include "ui_UIEQItem.h"

#include "device/edits/EqEdits.h"
#include "device/model/MacModel.h"
#include "eq/EqBandControlCore.h"

#include <QLineEdit>
#include <algorithm>

namespace {

// Output record shown by the band controls; the index is held to the table.
int outCh() { return std::min<int>(gMac.curOutCh, 15); }

EqBandControlCore::Target outputTarget()
{
    EqBandControlCore::Target t;
    t.side = EqSide::Output;
    // The function itself is passed, so the core reads the current output, capped at 15, whenever
    // it calls it.
    t.channel = outCh;
    t.gainMin = &gMac.OutGainMin;
    t.gainSpan = &gMac.OutGainSpan;
    t.itemFocus = &gMac.eqItemFocus;
    // The output side gives no selected-band pointer; the input column uses gMac.curInBand there.
    t.selectedBand = nullptr;
    t.claimsKeys = true;
    return t;
}

} // namespace

UIEQItem::UIEQItem(QWidget *parent) : QWidget(parent), ui(new Ui::UIEQItem)
{
    ui->setupUi(this);
    core.reset(new EqBandControlCore(outputTarget(),
                                     {ui->lbId, ui->leF, ui->leQ, ui->leG, ui->sbG, ui->btnRG}));
    core->sendUpdate = [this](EqBandControlCore::Report type, int band) {
        emit sendEQItem_singals_Update(type, band);
    };
    core->moveSideways = [this](bool right) { moveSideways(right); };
    core->setUp(this);
}

UIEQItem::~UIEQItem()
{
    core.reset();
    delete ui;
}

void UIEQItem::setIndex(int band) { core->setIndex(band); }

void UIEQItem::updateUI() { core->updateUI(); }

void UIEQItem::setSelected(bool selected) { core->setSelected(selected); }

void UIEQItem::on_sbG_valueChanged(int value) { core->sliderMoved(value); }

void UIEQItem::on_btnRG_clicked() { core->resetClicked(); }

// Past the last band the keyboard column moves on; past the gain column the
// keys go to the output strips.
void UIEQItem::moveSideways(bool right)
{
    // The band count is clamped to 1..31, so an OutMaxBand of 0 still counts as one band. With
    // OutMaxBand 10, moving right from band 9 wraps to band 0.
    const int maxBand = std::max(1, std::min<int>(gMac.OutMaxBand, 31));
    int target = core->index() + (right ? 1 : -1);
    if (!right && target < 0) {
        target = maxBand - 1;
        const int f = gMac.eqItemFocus;
        // Wrapping left moves focus 3 to 2 and 2 to 1, and any other value goes to 3.
        gMac.eqItemFocus = f == 3 ? 2 : f == 2 ? 1 : 3;
    } else if (right && target >= maxBand) {
        target = 0;
        const int f = gMac.eqItemFocus;
        if (f == 1) {
            gMac.eqItemFocus = 2;
        } else if (f == 2) {
            gMac.eqItemFocus = 3;
        } else if (f == 3) {
            // With focus 3 the focus value is left as is, and the KeysToOutputs report goes out
            // before the Selected report for band 0.
            gMac.focusOwner = PAGE_FUN_OUTPUT;
            emit sendEQItem_singals_Update(EqBandControlCore::Report::KeysToOutputs, 0);
        }
    }
    // Text selection in this column's edits is cleared before the new band is reported.
    for (QLineEdit *le : findChildren<QLineEdit *>())
        le->deselect();
    emit sendEQItem_singals_Update(EqBandControlCore::Report::Selected, target);
}

void UIEQItem::wheelEvent(QWheelEvent *event) { core->wheel(event); }
