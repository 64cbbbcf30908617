/*
 * Runs the noise-gate dialog over the model's gate byte, which the field shows as OFF or as a dB
 * figure. The EntryGroup built in setUpEntry routes arrow and wheel steps to stepNoiseGate and
 * field commits to leNoise_returnPress. Every path ends in showValue, which clamps and redraws.
 * updateUI redraws the value on every call and the captions only after a language change.
 */
#include "app/DialogNoiseT.h"

#include "common/EntryGroup.h"
#include "common/TextTable.h"
#include "common/Theme.h"
#include "device/edits/ServiceEdits.h"
#include "device/model/MacModel.h"
#include "ui_DialogNoiseT.h"

#include <QDebug>
#include <QRegularExpressionValidator>
#include <QWheelEvent>

DialogNoiseT::DialogNoiseT(QWidget *parent) : QDialog(parent), ui(new Ui::DialogNoiseT)
{
    ui->setupUi(this);
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint);
    setFixedSize(260, 160);
    ui->titleBar->setTitle(translateText(QStringLiteral("噪声门限")));
    ui->titleBar->setMaxButtonHidden(true);
    ui->titleBar->setMinButtonHidden(true);
    setStyleSheet(Theme::window());
    ui->gbCon->setStyleSheet(Theme::content());
    ui->leNoise->setStyleSheet(Theme::entry());
    ui->BtnOK->setStyleSheet(Theme::button());
    ui->leNoise->setFocus();
    ui->leNoise->setMaxLength(6);
    ui->BtnOK->setText(translateText(QStringLiteral("退出")));
    ui->leNoise->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[-.dB0-9]+$")), this));
    setUpEntry();
}

// Arrows wait while firmware goes up or a transfer runs; typing and the wheel
// do not.
void DialogNoiseT::setUpEntry()
{
    EntryGroup::Options o;
    o.keysAllowed = [] { return !gMac.iapMode && !gMac.transferring; };
    o.zeroWheel = EntryGroup::ZeroWheel::StepDown;
    entries.reset(new EntryGroup(o));
    EntryGroup::Field f;
    f.entry = ui->leNoise;
    f.step = [this](bool up) {
        stepNoiseGate(up);
        showValue();
    };
    f.commit = [this](bool) { leNoise_returnPress(); };
    f.typed = [](const QString &text) {
        qDebug() << "leNoise_textChanged:" << text;
        // Typing only marks gMac.curPage; the byte changes only through a commit or a step.
        gMac.curPage = PAGE_FUN_NOISE_ENTRY;
    };
    entries->add(f);
}

DialogNoiseT::~DialogNoiseT() { delete ui; }

void DialogNoiseT::updateUI()
{
    showValue();
    if (lastLanguage != gMac.var.language) {
        lastLanguage = gMac.var.language;
        ui->titleBar->setTitle(translateText(QStringLiteral("噪声门限")));
        ui->BtnOK->setText(translateText(QStringLiteral("退出")));
    }
}

void DialogNoiseT::showValue()
{
    // Bytes above 125 are pulled back to 125 in the model before showing, so the highest figure
    // shown is -20dB.
    if (noiseGate() > 125)
        setNoiseGate(125);
    const int byte = noiseGate();
    // Blocks the field's signals during this setText, so a redraw is not taken as typing.
    const QSignalBlocker block(ui->leNoise);
    // Byte 0 shows OFF; any other byte b shows as b-145 dB, e.g. 100 shows -45dB.
    ui->leNoise->setText(byte == 0 ? QStringLiteral("OFF") : QString::asprintf("%ddB", byte - 145));
}

void DialogNoiseT::on_BtnOK_clicked() { close(); }

void DialogNoiseT::leNoise_returnPress()
{
    quint8 byte = 0;
    // Text that noiseGateFromText rejects leaves the byte unchanged, and showValue then puts the
    // stored value back in the field.
    if (noiseGateFromText(ui->leNoise->text(), &byte))
        setNoiseGate(byte);
    showValue();
}

void DialogNoiseT::wheelEvent(QWheelEvent *event) { entries->wheel(event); }
