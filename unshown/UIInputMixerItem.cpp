/*
 * Builds and drives one surround channel strip. The constructor styles and validates the widgets,
 * setUpEntries wires the volume and delay line edits into an EntryGroup, and updateUI reads the
 * channel's record from EffectEdits to show name, mute, phase, delay and volume. Each user action
 * writes through EffectEdits, redraws only the affected control with signals blocked, and reports
 * to the page through sendAtomsItem_singals_Update so the page can move the selection. The strips
 * share state in gMac: curSurroundCh is the selected strip, delayUnit the delay unit and curPage
 * the owner of the arrow keys.
 */
#include "unshown/UIInputMixerItem.h"
#include "common/EntryGroup.h"
#include "common/IconCache.h"
#include "common/TextTable.h"
#include "common/Theme.h"
#include "device/edits/EffectEdits.h"
#include "device/model/DelayUnits.h"
#include "device/model/MacModel.h"
#include "ui_UIInputMixerItem.h"

#include <QDebug>
#include <QRegExpValidator>
#include <QWheelEvent>

namespace {

// Built once during static initialisation of this file, so every strip reuses the same style
// strings.
const QString kChNormal = Theme::channelButton(false);
const QString kChSelected = Theme::channelButton(true);
const QString kAllSelected = Theme::stripFrame(true);
const QString kAllNormal = Theme::stripFrame(false);
const QString kEntry = Theme::numberEntry();
const QString kButton = Theme::plainButton();
const QString kPhaseInverted = Theme::litButton();
// Without an explicit border style Qt falls back to a native, opaque button.
const QString kTransparent = Theme::transparentButton();
// The groove and the sub-page both take the groove colour (%1); only the add-page takes the accent
// (%2).
const QString kSlider =
    QStringLiteral(
        "QSlider::groove:vertical{background:%1;width:5px;border-radius:1px;}"
        "QSlider::sub-page:vertical{background:%1;border-radius:1px;}"
        "QSlider::add-page:vertical{background:%2;width:10px;border-radius:1px;}"
        "QSlider::handle:vertical{image:url(:/images/sbeq.png);height:16px;margin:1px -5px 1px -5px;}")
        .arg(Theme::lower(Theme::Groove), Theme::lower(Theme::Accent));

// Indexed by channel; updateUI checks the range before reading it.
const char *const kChannelNames[EffectBlock::ChannelCount] = {
    "全景声前左",   "全景声前右",   "全景声中置",   "全景声左环绕",
    "全景声右环绕", "全景声左超低", "全景声右超低",
};

} // namespace

UIInputMixerItem::UIInputMixerItem(QWidget *parent) : QWidget(parent), ui(new Ui::UIInputMixerItem)
{
    qRegisterMetaType<Report>(); // known by name to queued connections and signal spies
    ui->setupUi(this);
    setAttribute(Qt::WA_StyledBackground);
    ui->btnCH->setStyleSheet(kChNormal);
    for (QLineEdit *le : {ui->leOutVol, ui->leDelayVal}) {
        le->setStyleSheet(kEntry);
        le->setContextMenuPolicy(Qt::NoContextMenu);
    }
    // The volume entry accepts digits, dot, minus and the letters d and B, up to 7 characters. The
    // delay entry accepts only digits and dot, up to 6. The numbers themselves are parsed only
    // when the entry is committed.
    ui->leOutVol->setValidator(new QRegExpValidator(QRegExp("[-dB.0-9]+$"), this));
    ui->leOutVol->setMaxLength(7);
    ui->leDelayVal->setValidator(new QRegExpValidator(QRegExp("[.0-9]+$"), this));
    ui->leDelayVal->setMaxLength(6);
    ui->btnMute->setStyleSheet(kButton);
    ui->btnPhase->setStyleSheet(kButton);
    // Raw steps from 0 to surroundVolumeMax; a page step of 1 makes a click on the groove move the
    // same single step as an arrow key.
    ui->sbOutVol->setRange(0, EffectEdits::surroundVolumeMax());
    ui->sbOutVol->setSingleStep(1);
    ui->sbOutVol->setPageStep(1);
    ui->sbOutVol->setStyleSheet(kSlider);
    ui->btnDelayType->setStyleSheet(kTransparent);
    ui->gbVol->setStyleSheet(kTransparent);
    ui->gbPM->setStyleSheet(kTransparent);
    // Only a caption: the unit is chosen elsewhere.
    ui->btnDelayType->setEnabled(false);

    setUpEntries();
}

// Volume and delay: keys only while the input page has them; Left / Right
// walk the surround channels without wrapping.
void UIInputMixerItem::setUpEntries()
{
    EntryGroup::Options o;
    // Key handling runs only while curPage names the input page; otherwise keysRefused just logs
    // the page that holds the keys.
    o.keysAllowed = [] { return gMac.curPage == PAGE_FUN_INPUT; };
    o.keysRefused = [] { qDebug().noquote() << "Not in PAGE_FUN_INPUT!->" << gMac.curPage; };
    o.sideKeys = EntryGroup::SideKeys::Move;
    // Clamped to 0..ChannelCount-1 without wrapping. With ChannelCount 7 and curSurroundCh 6,
    // Right leaves it at 6, yet Used is still emitted and the page reselects the same strip.
    o.moveSideways = [this](bool right) {
        if (right) {
            if (gMac.curSurroundCh < EffectBlock::ChannelCount - 1)
                ++gMac.curSurroundCh;
            qDebug() << "Key_Right";
        } else {
            if (gMac.curSurroundCh > 0)
                --gMac.curSurroundCh;
            qDebug() << "Key_Left";
        }
        emit sendAtomsItem_singals_Update(Report::Used, gMac.curSurroundCh);
    };
    o.zeroWheel = EntryGroup::ZeroWheel::StepDown;
    // editTarget goes in by address; the field ids 0 and 1 added below match the editTarget values
    // that setSelected reads to choose which entry takes focus.
    entries.reset(new EntryGroup(o, &editTarget));
    // Field 0 is the volume entry and field 1 the delay entry; each lambda picks its path from the
    // captured flag.
    for (int target : {0, 1}) {
        const bool volume = target == 0;
        EntryGroup::Field f;
        f.entry = volume ? ui->leOutVol : ui->leDelayVal;
        f.id = target;
        f.step = [this, volume](bool up) { volume ? stepVolume(up) : stepDelay(up); };
        // The bool is ignored, so a commit runs the same parsing as pressing Return.
        f.commit = [this, volume](bool) {
            volume ? leOutVol_returnPress() : leDelayVal_returnPress();
        };
        // Picking an entry claims the arrow keys, and asks the page to select this strip if
        // another one is selected.
        f.chosen = [this, volume] {
            qDebug() << (volume ? "调节音量" : "调节延时");
            takeKeys();
            announceIfNotSelected();
        };
        f.typed = [this, volume](const QString &text) {
            takeKeys();
            qDebug().noquote() << (volume ? "leOutVol_textChanged:" : "leDelayVal_textChanged:")
                               << text;
        };
        entries->add(f);
    }
}

// Only ui is deleted by hand; entries is released by its unique_ptr.
UIInputMixerItem::~UIInputMixerItem() { delete ui; }

void UIInputMixerItem::setChannel(int ch) { channel = ch; }

bool UIInputMixerItem::isSelectedChannel() const { return channel == int(gMac.curSurroundCh); }

// Emits nothing when this strip is already the selected one, so repeated edits on it send no
// reports.
void UIInputMixerItem::announceIfNotSelected()
{
    if (!isSelectedChannel())
        emit sendAtomsItem_singals_Update(Report::Used, channel);
}

// The effects page owns the arrow keys through curPage, like the other panels
// outside the output EQ page; focusOwner belongs to the EQ bands and strips.
void UIInputMixerItem::takeKeys() { gMac.curPage = PAGE_FUN_INPUT; }

// A hidden item never takes the keyboard focus; the highlight still moves.
void UIInputMixerItem::setSelected(bool on)
{
    // Deselecting only restyles; keyboard focus is left where it is.
    if (!on) {
        ui->btnCH->setStyleSheet(kChNormal);
        ui->gbAll->setStyleSheet(kAllNormal);
        return;
    }
    ui->btnCH->setStyleSheet(kChSelected);
    ui->gbAll->setStyleSheet(kAllSelected);
    // Focus goes to the entry named by editTarget: 1 picks the delay entry, any other value the
    // volume entry.
    if (isVisible())
        (editTarget == 1 ? ui->leDelayVal : ui->leOutVol)->setFocus(Qt::OtherFocusReason);
}

void UIInputMixerItem::showMute(int soundOn)
{
    // Any nonzero soundOn shows the speaker-on icon.
    ui->btnMute->setIcon(
        IconCache::icon(soundOn ? ":/images/speakon.png" : ":/images/speakoff.png"));
}

void UIInputMixerItem::showPhase(int phase)
{
    // A nonzero phase shows the lit style and the inverted caption; zero shows the plain style and
    // the normal caption.
    ui->btnPhase->setStyleSheet(phase ? kPhaseInverted : kButton);
    ui->btnPhase->setText(translateText(phase ? "反相" : "正相"));
}

void UIInputMixerItem::updateVolume()
{
    // Signals are blocked on both widgets so that writing back does not run
    // on_sbOutVol_valueChanged, which would store the value again and take the keys.
    const int volume = EffectEdits::atomsChannel(channel).volume;
    ui->leOutVol->blockSignals(true);
    ui->leOutVol->setText(EffectEdits::volumeText(volume));
    ui->leOutVol->blockSignals(false);
    ui->sbOutVol->blockSignals(true);
    ui->sbOutVol->setValue(volume);
    ui->sbOutVol->blockSignals(false);
}

void UIInputMixerItem::updateDelay()
{
    // 0 is milliseconds, 1 centimetres and 2 inches. Any other unit leaves both the entry and its
    // caption untouched.
    const int unit = gMac.delayUnit;
    if (unit < 0 || unit > 2)
        return;
    const int delay = EffectEdits::atomsChannel(channel).delay;
    // Milliseconds always get three decimals, for example "1.250". Centimetres and inches use
    // QString::number's default formatting.
    const QString text = unit == 0
        ? QString::asprintf("%.3f", delaySamplesToMs(delay))
        : QString::number(unit == 1 ? delaySamplesToCm(delay) : delaySamplesToInch(delay));
    ui->leDelayVal->blockSignals(true);
    ui->leDelayVal->setText(text);
    ui->leDelayVal->blockSignals(false);
    ui->btnDelayType->setText(translateText("延时"));
}

void UIInputMixerItem::updateUI()
{
    // An out-of-range channel keeps the old caption, but the record for that channel is still read
    // and shown.
    if (channel >= 0 && channel < EffectBlock::ChannelCount)
        ui->btnCH->setText(translateText(kChannelNames[channel]));
    ui->btnCH->setStyleSheet(isSelectedChannel() ? kChSelected : kChNormal);
    const AtomsChannel rec = EffectEdits::atomsChannel(channel);
    showMute(rec.soundOn);
    showPhase(rec.phase);
    updateDelay();
    updateVolume();
}

void UIInputMixerItem::stepVolume(bool up)
{
    // Stepping the volume also asks for this strip to be selected; stepDelay below only redraws.
    EffectEdits::stepAtomsVolume(channel, up);
    updateVolume();
    announceIfNotSelected();
}

void UIInputMixerItem::stepDelay(bool up)
{
    EffectEdits::stepAtomsDelay(channel, up);
    updateDelay();
}

void UIInputMixerItem::on_btnCH_clicked()
{
    takeKeys();
    // Emits even when this strip is already selected, so a click always reaches the page.
    emit sendAtomsItem_singals_Update(Report::Used, channel);
}

void UIInputMixerItem::on_btnMute_clicked()
{
    takeKeys();
    // After the toggle the icon is drawn from the stored record, not from a local flag.
    EffectEdits::toggleAtomsSound(channel);
    showMute(EffectEdits::atomsChannel(channel).soundOn);
    emit sendAtomsItem_singals_Update(Report::Used, channel);
}

void UIInputMixerItem::on_btnPhase_clicked()
{
    takeKeys();
    qDebug() << "on_btnPhase_clicked";
    EffectEdits::toggleAtomsPhase(channel);
    showPhase(EffectEdits::atomsChannel(channel).phase);
    emit sendAtomsItem_singals_Update(Report::Used, channel);
}

// The text is rebuilt from the stored volume rather than the slider value, so the entry shows
// whatever setAtomsVolume kept.
void UIInputMixerItem::on_sbOutVol_valueChanged(int value)
{
    takeKeys();
    EffectEdits::setAtomsVolume(channel, value);
    ui->leOutVol->blockSignals(true);
    ui->leOutVol->setText(EffectEdits::volumeText(EffectEdits::atomsChannel(channel).volume));
    ui->leOutVol->blockSignals(false);
    announceIfNotSelected();
}

void UIInputMixerItem::on_btnDelayType_clicked()
{
    takeKeys();
    // Cycles 0 to 1 to 2 and back to 0. A value of 2 or more goes to 0, and -1 becomes 0.
    gMac.delayUnit = gMac.delayUnit >= 2 ? 0 : gMac.delayUnit + 1;
    updateDelay();
    emit sendAtomsItem_singals_Update(Report::DelayUnit, channel);
}

void UIInputMixerItem::leOutVol_returnPress()
{
    qDebug() << "UIInputMixerItem::leOutVol_returnPress()";
    // Text that does not parse is thrown away, and the entry shows the stored volume again.
    int raw = 0;
    if (!EffectEdits::volumeFromText(ui->leOutVol->text(), raw)) {
        updateVolume();
        return;
    }
    EffectEdits::setAtomsVolume(channel, raw);
    updateVolume();
    announceIfNotSelected();
}

void UIInputMixerItem::leDelayVal_returnPress()
{
    qDebug() << "UIInputMixerItem::leDelayVal_returnPress()";
    // delayFromText reads the text in the current unit and converts it to samples. On failure the
    // entry reverts to the stored delay.
    quint16 samples = 0;
    if (!delayFromText(ui->leDelayVal->text(), gMac.delayUnit, samples)) {
        updateDelay();
        return;
    }
    EffectEdits::setAtomsDelay(channel, samples);
    updateDelay();
    // Unlike the volume path, this report is sent even when this strip is already selected.
    emit sendAtomsItem_singals_Update(Report::Used, channel);
}

// Wheel steps go to the EntryGroup built in setUpEntries, which picks the field.
void UIInputMixerItem::wheelEvent(QWheelEvent *event) { entries->wheel(event); }
