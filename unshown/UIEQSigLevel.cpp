/*
 * Shows and edits the bass and treble enhancement levels of one source type. Clicking button n
 * lights buttons 1..n of that bar, writes level n to EffectEdits for the current type, and
 * restyles that bar's bypass button by whether the level is zero. updateUI reads both levels back
 * from EffectEdits and redraws them. It sets the translated captions only when the language has
 * changed since the last call. The styles are built once, from Theme values, when the program
 * starts.
 */
#include "unshown/UIEQSigLevel.h"
#include "common/TextTable.h"
#include "common/Theme.h"
#include "device/edits/EffectEdits.h"
#include "device/model/MacModel.h"
#include "ui_UIEQSigLevel.h"

namespace {

// The on look uses the accent background, no border and Theme::Text, so idleText matters only for
// the off look.
QString look(int radius, bool on, const QString &idleText)
{
    if (on)
        return QStringLiteral(
                   "background-color:%1;color:%2;border-radius:%3px;border-color:%1;border-width:0px;"
                   "border-style: solid;")
            .arg(Theme::lower(Theme::Accent), Theme::Text, QString::number(radius));
    return QStringLiteral(
               "background-color:%1;color:%2;border-radius:%3px;border-color:%4;border-width:1px;"
               "border-style: solid;")
        .arg(Theme::Surface, idleText, QString::number(radius), Theme::Muted);
}
// Namespace-scope strings, built once during static initialisation rather than on each restyle.
const QString kLevelOff = look(5, false, Theme::Muted);
const QString kLevelOn = look(5, true, Theme::Muted);
const QString kBypassIdle = look(3, false, Theme::lower(Theme::Border));
const QString kBypassActive = look(3, true, Theme::lower(Theme::Border));
const QString kCaption = Theme::caption();

// Source-type captions indexed by type 0..3, passed through translateText.
const char *const kClassNames[4] = {"高电平", "低电平", "蓝牙", "数字"};

} // namespace

UIEQSigLevel::UIEQSigLevel(QWidget *parent) : QWidget(parent), ui(new Ui::UIEQSigLevel)
{
    ui->setupUi(this);
    // Button n of each bar is stored at index n-1.
    QPushButton *const bass[10] = {ui->btnSigL_1, ui->btnSigL_2, ui->btnSigL_3, ui->btnSigL_4,
                                   ui->btnSigL_5, ui->btnSigL_6, ui->btnSigL_7, ui->btnSigL_8,
                                   ui->btnSigL_9, ui->btnSigL_10};
    QPushButton *const treble[10] = {ui->btnSigH_1, ui->btnSigH_2, ui->btnSigH_3, ui->btnSigH_4,
                                     ui->btnSigH_5, ui->btnSigH_6, ui->btnSigH_7, ui->btnSigH_8,
                                     ui->btnSigH_9, ui->btnSigH_10};
    for (int i = 0; i < 10; ++i) {
        bassBtn[i] = bass[i];
        trebleBtn[i] = treble[i];
        bassBtn[i]->setStyleSheet(kLevelOff);
        trebleBtn[i]->setStyleSheet(kLevelOff);
    }
    ui->gbCon->setStyleSheet(Theme::effectFrame());
    ui->btnByPassL->setStyleSheet(kBypassIdle);
    ui->btnByPassH->setStyleSheet(kBypassIdle);
}

UIEQSigLevel::~UIEQSigLevel() { delete ui; }

void UIEQSigLevel::setType(int k)
{
    type = k;
    updateUI();
}

void UIEQSigLevel::styleBypass(QPushButton *btn, int level)
{
    // Any level other than 0 gives the bypass button the accent look; level 0 gives it the idle
    // look.
    btn->setStyleSheet(level != 0 ? kBypassActive : kBypassIdle);
}

void UIEQSigLevel::setBassButton(int i, bool on)
{
    // Numbers outside 1..10 are ignored.
    if (i >= 1 && i <= 10)
        bassBtn[i - 1]->setStyleSheet(on ? kLevelOn : kLevelOff);
}

void UIEQSigLevel::setBass(int level)
{
    EffectEdits::setBassEnhance(type, level);
    styleBypass(ui->btnByPassL, level);
}

void UIEQSigLevel::selectBass(int n)
{
    // E.g. n=3 lights buttons 1..3, turns 4..10 off and writes level 3; n=0 turns all ten off.
    for (int i = 1; i <= 10; ++i)
        setBassButton(i, i <= n);
    setBass(n);
}

void UIEQSigLevel::updateBass()
{
    // Reads the stored level for the current type, so the bar shows what the model holds.
    const int level = EffectEdits::bassEnhance(type);
    for (int i = 1; i <= 10; ++i)
        setBassButton(i, i <= level);
    styleBypass(ui->btnByPassL, level);
}

void UIEQSigLevel::setTrebleButton(int i, bool on)
{
    if (i >= 1 && i <= 10)
        trebleBtn[i - 1]->setStyleSheet(on ? kLevelOn : kLevelOff);
}

void UIEQSigLevel::setTreble(int level)
{
    EffectEdits::setTrebleEnhance(type, level);
    styleBypass(ui->btnByPassH, level);
}

void UIEQSigLevel::selectTreble(int n)
{
    for (int i = 1; i <= 10; ++i)
        setTrebleButton(i, i <= n);
    setTreble(n);
}

void UIEQSigLevel::updateTreble()
{
    const int level = EffectEdits::trebleEnhance(type);
    for (int i = 1; i <= 10; ++i)
        setTrebleButton(i, i <= level);
    styleBypass(ui->btnByPassH, level);
}

void UIEQSigLevel::updateUI()
{
    updateTreble();
    updateBass();
    styleBypass(ui->btnByPassH, EffectEdits::trebleEnhance(type));
    styleBypass(ui->btnByPassL, EffectEdits::bassEnhance(type));
    // lastLanguage starts at 255, so the first call sets the texts unless the language value is
    // 255.
    if (gMac.var.language == lastLanguage)
        return;
    lastLanguage = gMac.var.language;
    ui->lbSigLTitle->setText(translateText("低音增强"));
    ui->lbSigLTitle->setStyleSheet(kCaption);
    ui->lbSigHTitle->setText(translateText("高音增强"));
    ui->lbSigHTitle->setStyleSheet(kCaption);
    // A type outside 0..3 leaves the source title unchanged.
    if (type >= 0 && type < 4)
        ui->lbSigTitle->setText(translateText(kClassNames[type]));
    ui->btnByPassL->setText(translateText("直通"));
    ui->btnByPassL->setStyleSheet(kBypassIdle);
    ui->btnByPassH->setText(translateText("直通"));
    ui->btnByPassH->setStyleSheet(kBypassIdle);
}

// Each slot passes its own button number as the level.
void UIEQSigLevel::on_btnSigL_1_clicked() { selectBass(1); }
void UIEQSigLevel::on_btnSigL_2_clicked() { selectBass(2); }
void UIEQSigLevel::on_btnSigL_3_clicked() { selectBass(3); }
void UIEQSigLevel::on_btnSigL_4_clicked() { selectBass(4); }
void UIEQSigLevel::on_btnSigL_5_clicked() { selectBass(5); }
void UIEQSigLevel::on_btnSigL_6_clicked() { selectBass(6); }
void UIEQSigLevel::on_btnSigL_7_clicked() { selectBass(7); }
void UIEQSigLevel::on_btnSigL_8_clicked() { selectBass(8); }
void UIEQSigLevel::on_btnSigL_9_clicked() { selectBass(9); }
void UIEQSigLevel::on_btnSigL_10_clicked() { selectBass(10); }
void UIEQSigLevel::on_btnSigH_1_clicked() { selectTreble(1); }
void UIEQSigLevel::on_btnSigH_2_clicked() { selectTreble(2); }
void UIEQSigLevel::on_btnSigH_3_clicked() { selectTreble(3); }
void UIEQSigLevel::on_btnSigH_4_clicked() { selectTreble(4); }
void UIEQSigLevel::on_btnSigH_5_clicked() { selectTreble(5); }
void UIEQSigLevel::on_btnSigH_6_clicked() { selectTreble(6); }
void UIEQSigLevel::on_btnSigH_7_clicked() { selectTreble(7); }
void UIEQSigLevel::on_btnSigH_8_clicked() { selectTreble(8); }
void UIEQSigLevel::on_btnSigH_9_clicked() { selectTreble(9); }
void UIEQSigLevel::on_btnSigH_10_clicked() { selectTreble(10); }
// The bypass buttons select level 0.
void UIEQSigLevel::on_btnByPassL_clicked() { selectBass(0); }
void UIEQSigLevel::on_btnByPassH_clicked() { selectTreble(0); }
