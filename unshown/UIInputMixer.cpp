/*
 * Mixer strip for one channel, built from CellCount designer cells found by object name, of which
 * only the first RowCount rows are used and the rest are hidden. Each row has a digits-only edit,
 * a switch icon and a caption. Levels live in EffectEdits by channel and row, and each write is
 * followed by a read-back so that the display shows the stored value. curIndex is the selected
 * row; it is shared by address with an EntryGroup that handles arrow keys, the wheel, commits and
 * side moves. Captions exist only for channels 0 and 1 and are set again only when the language
 * changes.
 */
#include "unshown/UIInputMixer.h"
#include "common/EntryGroup.h"
#include "common/IconCache.h"
#include "common/TextTable.h"
#include "common/Theme.h"
#include "device/edits/EffectEdits.h"
#include "device/model/MacModel.h"
#include "ui_UIInputMixer.h"

#include <QDebug>
#include <QRegExpValidator>
#include <QWheelEvent>

namespace {

// Without an explicit border style Qt falls back to a native, opaque button.
const QString kTransparent = Theme::transparentButton();
// The switch shows the on image for any nonzero level, the off image for zero.
const char *const kSwitchOff = ":/images/switch_normal.png";
const char *const kSwitchOn = ":/images/switch_press.png";

// Indexed [channel][row]; only channels 0 and 1 have captions.
const char *const kCaptions[2][UIInputMixer::RowCount] = {
    {"高电平1", "高电平3", "高电平5", "高电平7", "高电平9", "高电平11", "高电平13", "高电平15",
     "低电平左", "蓝牙左", "数字左"},
    {"高电平2", "高电平4", "高电平6", "高电平8", "高电平10", "高电平12", "高电平14", "高电平16",
     "低电平右", "蓝牙右", "数字右"},
};

} // namespace

// The two cell styles differ only in border colour.
UIInputMixer::UIInputMixer(QWidget *parent)
    : QWidget(parent), ui(new Ui::UIInputMixer),
      styleSelected(
          QStringLiteral(
              "background-color:%1;color:%2;border-color:%3;border-radius:0px;border-width:1px;"
              "border-style: solid;")
              .arg(Theme::Surface, Theme::lower(Theme::Text), Theme::MenuHighlight)),
      styleNormal(
          QStringLiteral(
              "background-color:%1;color:%2;border-color:%3;border-radius:0px;border-width:1px;"
              "border-style: solid;")
              .arg(Theme::Surface, Theme::lower(Theme::Text), Theme::Panel))
{
    ui->setupUi(this);
    for (int n = 0; n < CellCount; ++n) {
        const QString num = QString::number(n + 1);
        // Cells are looked up by name, gbM_1, leVal_1 and so on; Q_ASSERT checks them only in
        // debug builds.
        cell[n] = findChild<QGroupBox *>("gbM_" + num);
        edit[n] = findChild<QLineEdit *>("leVal_" + num);
        sw[n] = findChild<QPushButton *>("btnSW_" + num);
        label[n] = findChild<QLabel *>("lbMixer_" + num);
        Q_ASSERT(cell[n] && edit[n] && sw[n] && label[n]);
    }
    ui->gbCon->setStyleSheet(Theme::effectFrame());

    // One digits-only validator, owned by this widget, is shared by every row's edit.
    auto *validator = new QRegExpValidator(QRegExp("[0-9]+$"), this);
    for (int n = 0; n < RowCount; ++n) {
        QLineEdit *le = edit[n];
        le->setFrame(false);
        le->setContextMenuPolicy(Qt::NoContextMenu);
        le->setStyleSheet(kTransparent);
        // Three characters let a row take up to 999 before commitValue clamps it.
        le->setMaxLength(3);
        le->setValidator(validator);
        sw[n]->setStyleSheet(kTransparent);
        sw[n]->setIcon(IconCache::icon(kSwitchOff));
        sw[n]->setIconSize(QSize(24, 24));
        cell[n]->setStyleSheet(styleNormal);
    }
    setUpEntries();
    for (int n = RowCount; n < CellCount; ++n) {
        edit[n]->setEnabled(false);
        sw[n]->setEnabled(false);
        sw[n]->setStyleSheet(kTransparent);
        // Unused cells stay blank but keep their place in the strip.
        for (QWidget *unused : {static_cast<QWidget *>(edit[n]), static_cast<QWidget *>(sw[n])}) {
            QSizePolicy keep = unused->sizePolicy();
            // The hidden widgets keep their layout space, so the used cells do not shift.
            keep.setRetainSizeWhenHidden(true);
            unused->setSizePolicy(keep);
            unused->hide();
        }
    }
}

UIInputMixer::~UIInputMixer() { delete ui; }

void UIInputMixer::setChannel(int ch)
{
    channel = ch;
    updateUI();
}

int UIInputMixer::getValue(int index) const { return EffectEdits::mixLevel(channel, index); }

void UIInputMixer::setValue(int index, int value)
{
    EffectEdits::setMixLevel(channel, index, value);
}

void UIInputMixer::showValue(int index, int value)
{
    if (index < 0 || index >= RowCount)
        return;
    // Signals are blocked so that setting the text from code does not fire the edit's own signals.
    edit[index]->blockSignals(true);
    edit[index]->setText(QString::number(value));
    edit[index]->blockSignals(false);
    sw[index]->setIcon(IconCache::icon(value != 0 ? kSwitchOn : kSwitchOff));
}

// A hidden widget never takes the keyboard focus; the highlight still moves.
void UIInputMixer::setSelected(int index)
{
    // Every row is reset first; an out-of-range index then leaves no row highlighted.
    for (int n = 0; n < RowCount; ++n)
        cell[n]->setStyleSheet(styleNormal);
    if (index < 0 || index >= RowCount)
        return;
    cell[index]->setStyleSheet(styleSelected);
    if (isVisible())
        edit[index]->setFocus();
}

void UIInputMixer::updateUI()
{
    setSelected(curIndex);
    for (int n = 0; n < RowCount; ++n)
        showValue(n, getValue(n));
    if (gMac.var.language == lastLanguage)
        return;
    lastLanguage = gMac.var.language;
    // lastLanguage is already updated, so other channels keep their labels until the language
    // changes again.
    if (channel != 0 && channel != 1)
        return;
    for (int n = 0; n < RowCount; ++n) {
        label[n]->setText(translateText(kCaptions[channel][n]));
        label[n]->setStyleSheet(Theme::caption());
    }
}

void UIInputMixer::switchClicked(int index)
{
    curIndex = index;
    setSelected(index);
    // toggleMixLevel returns the new level, which is shown directly.
    showValue(index, EffectEdits::toggleMixLevel(channel, index));
}

void UIInputMixer::commitValue(int index, bool byReturn)
{
    qDebug().noquote() << QString("UIInputMixer::leVal_%1_returnPress()").arg(index + 1);
    const QString text = edit[index]->text();
    // Only a Return press moves the selection; a focus-out commit leaves curIndex as it was.
    if (byReturn)
        curIndex = index;
    // Keeps only digits, '-' and '.'; e.g. "1.5" fails toInt and an empty text also fails, so both
    // redisplay the stored value.
    QString digits;
    for (const QChar ch : text)
        if (ch == QLatin1Char('-') || ch == QLatin1Char('.')
            || (ch >= QLatin1Char('0') && ch <= QLatin1Char('9')))
            digits += ch;
    bool ok = false;
    const int number = digits.toInt(&ok, 10);
    if (!ok) {
        showValue(index, getValue(index));
        return;
    }
    // Caps the level at MixLevelMax, e.g. a typed 999 is stored as MixLevelMax.
    const int level = qMin(number, int(EffectEdits::MixLevelMax));
    setValue(index, level);
    // Read back after the write, so the edit shows what the model kept.
    showValue(index, getValue(index));
}

void UIInputMixer::stepValue(bool up)
{
    // Steps the selected row, whichever edit has focus.
    EffectEdits::stepMixLevel(channel, curIndex, up);
    showValue(curIndex, getValue(curIndex));
}

// Arrows and the wheel step the selected row; Left / Right move the selection
// round the rows.
void UIInputMixer::setUpEntries()
{
    EntryGroup::Options o;
    o.sideKeys = EntryGroup::SideKeys::Move;
    o.moveSideways = [this](bool right) {
        if (right)
            curIndex = curIndex >= RowCount - 1 ? 0 : curIndex + 1;
        else
            curIndex = curIndex <= 0 ? RowCount - 1 : curIndex - 1;
        setSelected(curIndex);
    };
    o.zeroWheel = EntryGroup::ZeroWheel::StepDown;
    // The group receives curIndex by address, so it and this widget work on the same selection.
    entries.reset(new EntryGroup(o, &curIndex));
    for (int n = 0; n < RowCount; ++n) {
        EntryGroup::Field f;
        f.entry = edit[n];
        f.id = n;
        f.step = [this](bool up) { stepValue(up); };
        // The commit flag is inverted, so only a commit that is not a focus-out counts as Return.
        f.commit = [this, n](bool fromFocusOut) { commitValue(n, !fromFocusOut); };
        f.chosen = [this, n] { setSelected(n); };
        entries->add(f);
    }
}

// Wheel turns anywhere on the widget go to the entry group.
void UIInputMixer::wheelEvent(QWheelEvent *event) { entries->wheel(event); }

// Defines on_btnSW_n_clicked, which the form connects by name, to toggle row n-1.
#define ROW_SLOTS(n)                                                                               \
    void UIInputMixer::on_btnSW_##n##_clicked() { switchClicked(n - 1); }

ROW_SLOTS(1)
ROW_SLOTS(2)
ROW_SLOTS(3)
ROW_SLOTS(4)
ROW_SLOTS(5)
ROW_SLOTS(6)
ROW_SLOTS(7)
ROW_SLOTS(8)
ROW_SLOTS(9)
ROW_SLOTS(10)
ROW_SLOTS(11)
