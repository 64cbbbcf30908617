/*
 * Shows and edits one mix level, picked by an output channel and a source, through a slider, a
 * text field and two step buttons. The level itself lives in MixSettingsEdits: updateUI reads it,
 * while slider moves, steps and typed commits write it. setPos picks the cell and refreshes the
 * display. Button steps, commits, frame clicks and slider presses emit sendOpt(ch, id); slider
 * value changes write the level without emitting.
 */
#include "unshown/UIMixChItem.h"
#include "common/Theme.h"
#include "ui_UIMixChItem.h"

#include "common/EntryGroup.h"
#include "device/edits/MixSettingsEdits.h"

#include <QDebug>
#include <QRegExpValidator>
#include <QWheelEvent>
#include <algorithm>

namespace {

// Normal and selected frames differ only in the border colour passed here.
QString frameStyle(QLatin1String border)
{
    return QStringLiteral(
               "#groupBox{border:1px solid %1;border-radius:5px;margin-top:1ex;"
               "font-family:\"仿宋\";font-size:13px;}"
               "#groupBox::title{subcontrol-origin:margin;subcontrol-position:top center;}")
        .arg(border);
}

QString sliderStyle()
{
    return QStringLiteral(
               "QSlider::groove:horizontal{border:0px;height:5px;}"
               "QSlider::sub-page:horizontal{background:%1;}"
               "QSlider::add-page:horizontal{background:%2;border:0px;border-radius:0px;}"
               "QSlider::handle:horizontal{background:%3;width:5px;border-radius:4px;margin:-3px 0px;}"
               "QSlider::handle:horizontal:hover{background:%4;}")
        .arg(Theme::RowFill, Theme::RowEmpty, Theme::lower(Theme::Text), Theme::RowHandleHover);
}

} // namespace

UIMixChItem::UIMixChItem(QWidget *parent) : QWidget(parent), ui(new Ui::UIMixChItem)
{
    ui->setupUi(this);
    setFixedSize(120, 30);
    setCursor(Qt::PointingHandCursor);
    // Only digits and dots get through; commitText does the rest of the parsing and reports
    // failure through ok.
    ui->leVal->setValidator(new QRegExpValidator(QRegExp(QStringLiteral("[.0-9]+$")), this));
    ui->leVal->setContextMenuPolicy(Qt::NoContextMenu);
    ui->hsVal->setStyleSheet(sliderStyle());
    styleNormal = frameStyle(Theme::GroupBorder);
    styleSelected = frameStyle(Theme::RowChosen);
    setStyleSheet(styleNormal);
    setUpEntry();
}

// The level is typed with Return only: a focus loss keeps the typing, the
// keys and a press are the field's own. The wheel steps it.
void UIMixChItem::setUpEntry()
{
    EntryGroup::Options o;
    o.keysAllowed = [] { return false; };
    o.pressSkipped = [] { return true; };
    o.focusOutCommits = [] { return false; };
    o.zeroWheel = EntryGroup::ZeroWheel::StepDown;
    levelEntry.reset(new EntryGroup(o));
    EntryGroup::Field f;
    f.entry = ui->leVal;
    f.commit = [this](bool) { commitTyped(); };
    f.step = [this](bool up) { step(up); };
    levelEntry->add(f);
}

UIMixChItem::~UIMixChItem() { delete ui; }

void UIMixChItem::setPos(int outCh, int source)
{
    ch = outCh;
    id = source;
    updateUI();
}

void UIMixChItem::setSelected(bool on)
{
    // Returning early skips reapplying an unchanged style sheet.
    if (on == selected)
        return;
    selected = on;
    setStyleSheet(on ? styleSelected : styleNormal);
}

int UIMixChItem::mixValue() const { return MixSettingsEdits::level(ch, id); }

// Only the low byte is stored, so 300 would be kept as 44.
void UIMixChItem::setMixValue(int v) { MixSettingsEdits::setLevel(ch, id, v & 0xFF); }

void UIMixChItem::showLevel(int sliderValue, int textValue)
{
    // Blocking keeps the slider's valueChanged slot from writing the shown level back to the
    // settings, and the earlier blocking state is restored afterwards.
    const bool was = ui->hsVal->blockSignals(true);
    ui->hsVal->setValue(sliderValue);
    ui->hsVal->blockSignals(was);
    ui->leVal->setText(QString::number(textValue));
}

void UIMixChItem::updateUI()
{
    value = mixValue();
    // A stored value above LevelMax is displayed as LevelMax, while value keeps the raw stored
    // number.
    const int shown = std::min(value, int(MixSettingsEdits::LevelMax));
    showLevel(shown, shown);
}

void UIMixChItem::step(bool up)
{
    // stepLevel returns the new stored level, which is then shown on both the slider and the text
    // field.
    value = MixSettingsEdits::stepLevel(ch, id, up);
    showLevel(value, value);
}

void UIMixChItem::on_btnSUB_clicked()
{
    step(false);
    emit sendOpt(ch, id);
}

void UIMixChItem::on_btnINC_clicked()
{
    step(true);
    emit sendOpt(ch, id);
}

void UIMixChItem::on_hsVal_valueChanged(int v)
{
    value = v;
    ui->leVal->setText(QString::number(v));
    setMixValue(v);
}

void UIMixChItem::commitTyped()
{
    qDebug() << "UIMixChItem::on_leVal_returnPressed()";
    bool ok = false;
    // On success, updateUI re-reads the stored level, so the field shows what was kept rather than
    // the raw typed text.
    MixSettingsEdits::commitText(ch, id, ui->leVal->text().toLatin1().constData(), &ok);
    if (!ok)
        return; // text stays as typed
    updateUI();
    emit sendOpt(ch, id);
}

void UIMixChItem::on_groupBox_clicked() { emit sendOpt(ch, id); }

void UIMixChItem::on_hsVal_sliderPressed()
{
    qDebug() << "UIMixChItem::on_hsVal_sliderPressed()";
    emit sendOpt(ch, id);
}

// Wheel events anywhere on the item go to the entry group, which calls step for each notch.
void UIMixChItem::wheelEvent(QWheelEvent *event) { levelEntry->wheel(event); }
