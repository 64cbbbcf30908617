/*
 * Chooser for the main input source. Each of five radio rows maps through kRowSource to a source
 * value. updateUI reads the stored source into pendingSource and checks its row, and a row click
 * overwrites pendingSource. OK writes the value back with setMainSource and emits updateSource
 * before closing. Cancel closes without writing, and the next updateUI discards the unsaved
 * choice.
 */
#include "presets/InputSourceDialog.h"

#include "common/TextTable.h"
#include "common/Theme.h"
#include "device/edits/SystemRecordEdits.h"
#include "ui_InputSourceDialog.h"

#include <QRadioButton>

namespace {
// Row n holds source kRowSource[n-1]; row 4 carries source 0, and no row carries 4.
constexpr int kRowSource[5] = {1, 2, 3, 0, 5};
} // namespace

InputSourceDialog::InputSourceDialog(QWidget *parent)
    : QDialog(parent), ui(new Ui::InputSourceDialog)
{
    ui->setupUi(this);
    setAttribute(Qt::WA_StyledBackground);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setFixedSize(size());
    // This replaces every flag set above with plain Qt::Dialog, so the earlier mask no longer has
    // any effect.
    setWindowFlags(Qt::Dialog);
    setFixedSize(size());
    ui->gba->setStyleSheet(
        QStringLiteral("background-color:%1;color:black;").arg(Theme::SourceList));
    const QString rowStyle = Theme::clearValue(Theme::Surface);
    for (QPushButton *b :
         {ui->pushButton_1, ui->pushButton_2, ui->pushButton_3, ui->pushButton_4, ui->pushButton_5})
        b->setStyleSheet(rowStyle);
    for (QRadioButton *r : {ui->radioButton_1, ui->radioButton_2, ui->radioButton_3,
                            ui->radioButton_4, ui->radioButton_5})
        r->setStyleSheet(Theme::radioButton(rowStyle));
    ui->BtnOK->setStyleSheet(Theme::button());
    ui->BtnCannel->setStyleSheet(Theme::button());
    updateUI();
}

InputSourceDialog::~InputSourceDialog() { delete ui; }

int InputSourceDialog::sourceOfRow(int row)
{
    return (row >= 1 && row <= 5) ? kRowSource[row - 1] : -1;
}

int InputSourceDialog::rowOfSource(int source)
{
    for (int row = 1; row <= 5; ++row)
        if (kRowSource[row - 1] == source)
            return row;
    // 0 is never a row, so it marks a source with no radio button, such as 4.
    return 0;
}

void InputSourceDialog::updateUI()
{
    setWindowTitle(translateText(QStringLiteral("主音源选择")));
    ui->pushButton_1->setText(translateText(QStringLiteral("高电平")));
    ui->pushButton_2->setText(translateText(QStringLiteral("蓝牙")));
    ui->pushButton_3->setText(translateText(QStringLiteral("低电平")));
    ui->pushButton_4->setText(translateText(QStringLiteral("光纤")));
    ui->pushButton_5->setText(translateText(QStringLiteral("U盘")));
    ui->BtnCannel->setText(translateText(QStringLiteral("取消")));
    ui->BtnOK->setText(translateText(QStringLiteral("确认")));
    pendingSource = mainSource();
    QRadioButton *const radios[5] = {ui->radioButton_1, ui->radioButton_2, ui->radioButton_3,
                                     ui->radioButton_4, ui->radioButton_5};
    const int row = rowOfSource(pendingSource);
    // With no matching row no button is checked here, and a button checked earlier stays checked.
    if (row)
        radios[row - 1]->setChecked(true);
}

void InputSourceDialog::on_radioButton_1_clicked() { pendingSource = sourceOfRow(1); }
void InputSourceDialog::on_radioButton_2_clicked() { pendingSource = sourceOfRow(2); }
void InputSourceDialog::on_radioButton_3_clicked() { pendingSource = sourceOfRow(3); }
void InputSourceDialog::on_radioButton_4_clicked() { pendingSource = sourceOfRow(4); }
void InputSourceDialog::on_radioButton_5_clicked() { pendingSource = sourceOfRow(5); }

void InputSourceDialog::on_BtnOK_clicked()
{
    // Only the low byte is stored; the radio rows give 0..5, while a source read in updateUI is
    // written back masked.
    setMainSource(pendingSource & 0xff);
    emit updateSource();
    close();
}

void InputSourceDialog::on_BtnCannel_clicked() { close(); }
