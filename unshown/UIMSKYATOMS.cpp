/*
 * Builds the effects page. The constructor styles every panel, numbers the four level widgets and
 * the two mixer sides, binds the seven channel strips to channels 0..6 and connects their reports,
 * and prepares the three subwoofer entries. updateUI refreshes every child, then shows the page's
 * own controls from EffectEdits::settings(), redoing translated captions only when
 * gMac.var.language has changed. Strip reports set gMac.curSurroundCh and move the highlight,
 * while subwoofer edits go through EffectEdits and are shown again from the stored settings. The
 * wheel goes to the subwoofer EntryGroup, which keeps its field index in wheelTarget.
 */
#include "unshown/UIMSKYATOMS.h"
#include "common/EntryGroup.h"
#include "common/IconCache.h"
#include "common/TextTable.h"
#include "common/Theme.h"
#include "device/edits/EffectEdits.h"
#include "device/model/MacModel.h"
#include "ui_UIMSKYATOMS.h"

#include <QRegExpValidator>
#include <QWheelEvent>

namespace {

const QString kPanel = Theme::page();
// Without an explicit border style Qt falls back to a native, opaque button.
const QString kTransparent = Theme::transparentButton();
const QString kSubEntry = Theme::numberEntry();

// Surface background, with the given colour for both text and border; the strength button swaps
// between the two variants built from it.
QString roundLook(QLatin1String colour)
{
    return QStringLiteral(
               "background-color:%1;color:%2;border-color:%2;border-radius:10px;border-width:1px;"
               "border-style:solid;")
        .arg(Theme::Surface, colour);
}

// In combo box order; updateUI writes only as many as the box holds.
const char *const kEffects[EffectEdits::EffectCount] = {"舞曲", "流行", "广场", "影院",
                                                        "歌厅", "摇滚", "爵士"};

} // namespace

UIMSKYATOMS::UIMSKYATOMS(QWidget *parent)
    : QWidget(parent), ui(new Ui::UIMSKYATOMS), styleStrong(roundLook(Theme::MenuHighlight)),
      styleWeak(roundLook(Theme::Muted))
{
    ui->setupUi(this);

    // Each pointer is cast to QWidget* so the braced list has one element type.
    for (QWidget *gb :
         {static_cast<QWidget *>(ui->gbTop), static_cast<QWidget *>(ui->gbSig),
          static_cast<QWidget *>(ui->gbInput), static_cast<QWidget *>(ui->gbATDLC),
          static_cast<QWidget *>(ui->gbDLCAT), static_cast<QWidget *>(ui->gbCar),
          static_cast<QWidget *>(ui->gbAtoms), static_cast<QWidget *>(ui->gbInputMixerItem)})
        gb->setStyleSheet(kPanel);
    ui->gbCon->setStyleSheet(
        QStringLiteral("QGroupBox#gbCon{background-color:%1;border:0px solid %2;border-radius:0px;}"
                       "QGroupBox#gbCon::title{subcontrol-origin:margin;"
                       "subcontrol-position:top center;}")
            .arg(Theme::Black, Theme::lower(Theme::Backdrop)));
    // The arrow and title strips are plain bands: a group box frame would
    // eat the room the arrows need.
    for (QGroupBox *band : {ui->gbAtomsDir1, ui->gbAtomsDir2, ui->gbAtomsTitle})
        band->setStyleSheet(
            QStringLiteral("QGroupBox{%1border:none;margin-top:0px;padding-top:0px;}")
                .arg(Theme::page()));
    ui->lbAtomsTitle_2->setStyleSheet(
        QStringLiteral("background-color:%1;color:%2;border-color:%1;border-radius:20px;"
                       "border-width:0px;border-style:solid;")
            .arg(Theme::Badge, Theme::MenuHighlight));
    ui->cbAtomsEff->setStyleSheet(
        QStringLiteral(
            "QComboBox{background-color:%1;color:%2;border-radius:2px;border:1px solid %3;}"
            "QComboBox QAbstractItemView{border-radius:1px;padding-left:0px;padding-right:0px;"
            "margin-top:2px;outline:0px;background-color:%4;selection-background-color:%5;}")
            .arg(Theme::Surface, Theme::lower(Theme::Text), Theme::lower(Theme::Border),
                 Theme::lower(Theme::Backdrop), Theme::lower(Theme::MenuHighlight)));

    // Gives each of the four level widgets its own type index, 0 to 3.
    ui->sigWG_1->setType(0);
    ui->sigWG_2->setType(1);
    ui->sigWG_3->setType(2);
    ui->sigWG_4->setType(3);
    // Left bus 0, right bus 1, matching the channel numbering in UIInputMixer.
    ui->inputMixL->setChannel(0);
    ui->inputMixR->setChannel(1);

    // The array position equals the channel, so items[gMac.curSurroundCh] is the selected strip.
    UIInputMixerItem *const list[7] = {ui->lyCH1, ui->lyCH2, ui->lyCH3, ui->lyCH4,
                                       ui->lyCH5, ui->lyCH6, ui->lyCH7};
    for (int c = 0; c < 7; ++c) {
        items[c] = list[c];
        items[c]->setChannel(c);
        // String-based connect: the signature text must match the declaration exactly, including
        // the UIInputMixerItem:: qualifier, or the connection fails at run time with only a
        // warning.
        connect(items[c], SIGNAL(sendAtomsItem_singals_Update(UIInputMixerItem::Report, int)), this,
                SLOT(RecOutItem_singals_Update(UIInputMixerItem::Report, int)));
    }

    ui->lbBg->setPixmap(QPixmap(":images/atoms_car.png"));
    ui->lbBg->setScaledContents(true);
    ui->lbBg->setStyleSheet(kTransparent);
    // Sends the car picture behind the speaker buttons drawn over it.
    ui->lbBg->lower();
    for (QPushButton *spk : {ui->btnSPK_1, ui->btnSPK_2, ui->btnSPK_3, ui->btnSPK_4, ui->btnSPK_5,
                             ui->btnSPK_6, ui->btnSPK_7}) {
        spk->setStyleSheet(kTransparent);
        spk->setIcon(IconCache::icon(":images/atoms_car_spkl.png"));
    }

    // The field constants double as array indexes and as EntryGroup field ids.
    subEdit[SubFreq] = ui->leSubFreq;
    subEdit[SubDepth] = ui->leSubDepth;
    subEdit[SubStr] = ui->leSubStr;
    for (QLineEdit *le : subEdit) {
        le->setStyleSheet(kSubEntry);
        le->setContextMenuPolicy(Qt::NoContextMenu);
    }
    // Frequency takes digits and the letters H and z, up to 5 characters. Depth and strength share
    // one validator of digits and dot with 3 characters, which is enough for "2.5".
    ui->leSubFreq->setValidator(new QRegExpValidator(QRegExp("[Hz0-9]+$"), this));
    auto *tenths = new QRegExpValidator(QRegExp("[.0-9]+$"), this);
    ui->leSubDepth->setValidator(tenths);
    ui->leSubStr->setValidator(tenths);
    ui->leSubFreq->setMaxLength(5);
    ui->leSubDepth->setMaxLength(3);
    ui->leSubStr->setMaxLength(3);
    setUpSubEntries();

    // Both images are registered under the Normal/Off state; the switch shows its state by
    // swapping whole icons, not through the button's checked state.
    switchOff.addFile(":/images/switch1_normal.png", QSize(), QIcon::Normal, QIcon::Off);
    switchOn.addFile(":/images/switch1_press.png", QSize(), QIcon::Normal, QIcon::Off);
    ui->btnSubSW->setStyleSheet(kTransparent);
    for (QPushButton *dir : {ui->btnDir_1, ui->btnDir_2, ui->btnDir_3}) {
        dir->setStyleSheet(kTransparent + QStringLiteral("padding:0px;"));
        dir->setIcon(IconCache::icon(":images/dir.png"));
    }
}

UIMSKYATOMS::~UIMSKYATOMS() { delete ui; }

void UIMSKYATOMS::showSelection()
{
    // Every strip is cleared first, so a curSurroundCh outside 0..6 leaves no strip highlighted.
    for (UIInputMixerItem *item : items)
        item->setSelected(false);
    const int cur = gMac.curSurroundCh;
    if (cur >= 0 && cur < 7)
        items[cur]->setSelected(true);
}

void UIMSKYATOMS::showSubSwitch()
{
    ui->btnSubSW->setIcon(EffectEdits::settings().subOn ? switchOn : switchOff);
}

void UIMSKYATOMS::showStrength()
{
    const bool strong = EffectEdits::settings().strong != 0;
    ui->btnAtomsStr->setStyleSheet(strong ? styleStrong : styleWeak);
    ui->btnAtomsStr->setText(translateText(strong ? "强" : "弱"));
}

void UIMSKYATOMS::showSubField(int field)
{
    const EffectEdits::Settings s = EffectEdits::settings();
    // Frequency has its own text form; depth and strength are both shown in tenths.
    const QString text = field == SubFreq
        ? EffectEdits::subFreqText(s.subFreq)
        : EffectEdits::tenthsText(field == SubDepth ? s.subDepth : s.subStrength);
    QLineEdit *le = subEdit[field];
    // Blocked so that rewriting the text does not look like typing to the EntryGroup.
    le->blockSignals(true);
    le->setText(text);
    le->blockSignals(false);
}

void UIMSKYATOMS::updateUI()
{
    for (UIEQSigLevel *sig : {ui->sigWG_1, ui->sigWG_2, ui->sigWG_3, ui->sigWG_4})
        sig->updateUI();
    ui->inputMixL->updateUI();
    ui->inputMixR->updateUI();
    for (UIInputMixerItem *item : items)
        item->updateUI();
    showSelection();
    showSubSwitch();
    showStrength();
    for (int f = SubFreq; f <= SubStr; ++f)
        showSubField(f);
    // A refresh only shows: the index is set without running the edit slot.
    ui->cbAtomsEff->blockSignals(true);
    ui->cbAtomsEff->setCurrentIndex(EffectEdits::settings().effect);
    ui->cbAtomsEff->blockSignals(false);

    // Captions are translated only when the language differs from the one last applied.
    if (gMac.var.language == lastLanguage)
        return;
    lastLanguage = gMac.var.language;
    ui->lbEQTitle->setText(translateText("等响度参数配置"));
    ui->lbAtomsTitle->setText(translateText("全景声配置"));
    ui->lbAtomsTitle_2->setText(translateText("全景声处理器"));
    ui->lbAtomEffTitle->setText(translateText("全景声音效"));
    ui->lbAtomsStrTitle->setText(translateText("全景声强度"));
    ui->lbSubSWTitle->setText(translateText("超低音开关"));
    ui->lbSubFreqTitle->setText(translateText("超低音频率"));
    ui->lbSubDepthTitle->setText(translateText("超低音深度"));
    ui->lbSubStrTitle->setText(translateText("超低音强度"));
    // Bounded by both counts, so a combo box with fewer items is never written past its end.
    for (int i = 0; i < EffectEdits::EffectCount && i < ui->cbAtomsEff->count(); ++i)
        ui->cbAtomsEff->setItemText(i, translateText(kEffects[i]));
}

void UIMSKYATOMS::RecOutItem_singals_Update(UIInputMixerItem::Report type, int ch)
{
    // Every report sets curSurroundCh first, DelayUnit included; only Refresh and Used redraw
    // anything.
    gMac.curSurroundCh = quint16(ch);
    // Refresh redraws every strip except the selected one; Used only moves the highlight.
    if (type == UIInputMixerItem::Report::Refresh) {
        showSelection();
        for (int c = 0; c < 7; ++c)
            if (c != int(gMac.curSurroundCh))
                items[c]->updateUI();
    } else if (type == UIInputMixerItem::Report::Used) {
        showSelection();
    }
}

// Runs only on user changes, because updateUI blocks the combo box's signals while it sets the
// index.
void UIMSKYATOMS::on_cbAtomsEff_currentIndexChanged(int index)
{
    EffectEdits::setAtomsEffect(index);
}

void UIMSKYATOMS::on_btnAtomsStr_clicked()
{
    EffectEdits::toggleAtomsStrong();
    showStrength();
}

void UIMSKYATOMS::on_btnSubSW_clicked()
{
    EffectEdits::toggleSubOn();
    showSubSwitch();
}

// Text that does not parse changes no setting; showSubField then puts the stored value back in the
// entry.
void UIMSKYATOMS::commitSubField(int field)
{
    const QString text = subEdit[field]->text();
    int value = 0;
    if (field == SubFreq) {
        if (EffectEdits::subFreqFromText(text, value))
            EffectEdits::setSubFreq(value);
    } else if (EffectEdits::tenthsFromText(text, value)) {
        if (field == SubDepth)
            EffectEdits::setSubDepth(value);
        else
            EffectEdits::setSubStrength(value);
    }
    showSubField(field);
}

// Any field other than frequency or depth steps the strength.
void UIMSKYATOMS::stepSubField(int field, bool up)
{
    if (field == SubFreq)
        EffectEdits::stepSubFreq(up);
    else if (field == SubDepth)
        EffectEdits::stepSubDepth(up);
    else
        EffectEdits::stepSubStrength(up);
    showSubField(field);
}

// Frequency, depth and strength of the subwoofer block: Left / Right step
// too, the wheel steps the entry last pressed.
void UIMSKYATOMS::setUpSubEntries()
{
    // Unlike the strip entries, no keysAllowed gate is set, so keys are not tied to a page here.
    EntryGroup::Options o;
    o.zeroWheel = EntryGroup::ZeroWheel::StepDown;
    o.pressFocuses = false;
    // wheelTarget goes in by address; its start value SubFreq is the first field id.
    subEntries.reset(new EntryGroup(o, &wheelTarget));
    for (int field = SubFreq; field <= SubStr; ++field) {
        EntryGroup::Field f;
        f.entry = subEdit[field];
        f.id = field;
        f.step = [this, field](bool up) { stepSubField(field, up); };
        f.commit = [this, field](bool) { commitSubField(field); };
        subEntries->add(f);
    }
}

void UIMSKYATOMS::wheelEvent(QWheelEvent *event) { subEntries->wheel(event); }
