/*
 * Frameless dialog that picks one of five auxiliary sources (1, 2, 3, 4 or 255) and one of five
 * attenuation steps. updateUI re-translates and re-fits captions only when the language has
 * changed, and on every call loads the stored source and attenuation into the radios and the combo
 * box. Radio clicks and combo changes edit only the member copies source and attenuation. OK
 * writes both through setAux, emits updateSource and closes. Cancel closes without writing, and
 * the next updateUI reloads the stored values.
 */
#include "unshown/AssistSourceDialog.h"

#include "common/TextFit.h"
#include "common/TextTable.h"
#include "common/Theme.h"
#include "device/edits/SystemRecordEdits.h"
#include "device/model/MacModel.h"
#include "ui_AssistSourceDialog.h"

#include <QSignalBlocker>

namespace {

// Index i pairs with radioButton_(i+1) and pushButton_(i+1), so order matters here.
const int kSources[5] = {1, 2, 3, 4, 255};
// Index i is combo item i. on_cbTypeL_currentIndexChanged and updateUI both rely on this pairing.
const int kAttenuations[5] = {0, 30, 50, 80, 100};

// Built once per use from the theme colour; shared by the background label and the combo box.
QString lightStyle()
{
    return QStringLiteral("background-color:%1;color:black;").arg(Theme::DeviceList);
}

} // namespace

AssistSourceDialog::AssistSourceDialog(QWidget *parent)
    : QDialog(parent), ui(new Ui::AssistSourceDialog)
{
    ui->setupUi(this);
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint);
    setFixedSize(size());
    setStyleSheet(Theme::window());
    ui->titleBar->setTitle(translateText(QStringLiteral("提示消息")));
    ui->titleBar->setMaxButtonHidden(true);
    ui->titleBar->setMinButtonHidden(true);

    ui->lbbg->setStyleSheet(lightStyle());
    ui->cbTypeL->setStyleSheet(lightStyle());
    const QString row = Theme::clearValue(Theme::Surface);
    ui->label_5->setStyleSheet(row);
    for (QPushButton *b :
         {ui->pushButton_1, ui->pushButton_2, ui->pushButton_3, ui->pushButton_4, ui->pushButton_5})
        b->setStyleSheet(row);
    for (QRadioButton *r : {ui->radioButton_1, ui->radioButton_2, ui->radioButton_3,
                            ui->radioButton_4, ui->radioButton_5})
        r->setStyleSheet(Theme::radioButton(row));
    ui->BtnOK->setStyleSheet(Theme::button());
    ui->BtnCannel->setStyleSheet(Theme::button());
    // The designer sizes are captured before the first fitCaptions. Fitting then never narrows a
    // caption below its form width and always starts from the combo box's original place.
    formCaptionWidth = ui->pushButton_1->width();
    choicePlace = ui->cbTypeL->geometry();
    ui->BtnCannel->setText(translateText(QStringLiteral("取消")));
    ui->BtnOK->setText(translateText(QStringLiteral("确认")));
    updateUI();
}

AssistSourceDialog::~AssistSourceDialog() { delete ui; }

// Linear search over kSources; returns nullptr for an unlisted value such as 5.
QRadioButton *AssistSourceDialog::radioFor(int value) const
{
    QRadioButton *radios[5] = {ui->radioButton_1, ui->radioButton_2, ui->radioButton_3,
                               ui->radioButton_4, ui->radioButton_5};
    for (int i = 0; i < 5; ++i) {
        if (kSources[i] == value)
            return radios[i];
    }
    return nullptr;
}

void AssistSourceDialog::clearRadios()
{
    // Exclusive radios cannot be unchecked one by one.
    for (QRadioButton *r : {ui->radioButton_1, ui->radioButton_2, ui->radioButton_3,
                            ui->radioButton_4, ui->radioButton_5}) {
        // With auto-exclusive off, setChecked(false) takes effect; it is switched back on
        // afterwards so the group stays exclusive for the user.
        r->setAutoExclusive(false);
        r->setChecked(false);
        r->setAutoExclusive(true);
    }
}

void AssistSourceDialog::updateUI()
{
    // Captions are set and re-fitted only on a language change, not on every refresh.
    if (gMac.var.language != lastLanguage) {
        lastLanguage = gMac.var.language;
        setWindowTitle(translateText(QStringLiteral("辅助源选择")));
        ui->pushButton_1->setText(translateText(QStringLiteral("高电平")));
        ui->pushButton_2->setText(translateText(QStringLiteral("蓝牙")));
        ui->pushButton_3->setText(translateText(QStringLiteral("低电平")));
        ui->pushButton_4->setText(translateText(QStringLiteral("播放器")));
        ui->pushButton_5->setText(translateText(QStringLiteral("关闭")));
        ui->label_5->setText(translateText(QStringLiteral("主音源谴衰减量")));
        ui->BtnCannel->setText(translateText(QStringLiteral("取消")));
        ui->BtnOK->setText(translateText(QStringLiteral("确认")));
        fitCaptions();
    }

    // Show exactly what OK would write: a stored value without a matching
    // choice shows none selected and is kept.
    source = auxSource();
    if (QRadioButton *r = radioFor(source))
        r->setChecked(true);
    else
        clearRadios();

    attenuation = auxAttenuation();
    // Stays -1 when the stored value is not a step; for example, 40 leaves the combo box blank
    // while attenuation keeps 40.
    int index = -1;
    for (int i = 0; i < 5; ++i) {
        if (kAttenuations[i] == attenuation)
            index = i;
    }
    // Blocks the change signal. Otherwise setCurrentIndex(-1) would reach
    // on_cbTypeL_currentIndexChanged and turn a kept unmatched attenuation into 0.
    const QSignalBlocker block(ui->cbTypeL);
    ui->cbTypeL->setCurrentIndex(index);
}

void AssistSourceDialog::fitCaptions()
{
    // A row caption widens towards its radio button, the percentage choice
    // towards the attenuation caption, when their texts need more than the
    // form gives.
    for (QPushButton *b :
         {ui->pushButton_1, ui->pushButton_2, ui->pushButton_3, ui->pushButton_4, ui->pushButton_5})
        b->resize(qMax(formCaptionWidth, qMin(captionWidth(b), ui->radioButton_1->x() - b->x())),
                  b->height());
    QRect choice = choicePlace;
    // The right edge stays fixed and the left edge moves out. For example, place x 200, width 60
    // (right 259), with a hint of 90 gives left 259 + 1 - 90 = 170.
    choice.setLeft(choice.right() + 1 - qMax(choicePlace.width(), ui->cbTypeL->sizeHint().width()));
    ui->cbTypeL->setGeometry(choice);
    // The attenuation caption ends 2 pixels before the combo box's new left edge.
    ui->label_5->resize(choice.left() - 2 - ui->label_5->x(), ui->label_5->height());
}

// Only the member copy changes; nothing is written until OK.
void AssistSourceDialog::on_radioButton_1_clicked() { source = 1; }
void AssistSourceDialog::on_radioButton_2_clicked() { source = 2; }
void AssistSourceDialog::on_radioButton_3_clicked() { source = 3; }
void AssistSourceDialog::on_radioButton_4_clicked() { source = 4; }
void AssistSourceDialog::on_radioButton_5_clicked() { source = 255; }

void AssistSourceDialog::on_cbTypeL_currentIndexChanged(int index)
{
    // An index outside 0..4, such as -1 for a blank combo box, gives attenuation 0.
    attenuation = (index >= 0 && index < 5) ? kAttenuations[index] : 0;
}

void AssistSourceDialog::on_BtnOK_clicked()
{
    // Writes before emitting, so receivers of updateSource read the new values.
    setAux(source, attenuation);
    emit updateSource();
    close();
}

// Discards pending choices; the stored values are untouched.
void AssistSourceDialog::on_BtnCannel_clicked() { close(); }
