#include "app/DialogNoiseT.h"

#include "common/DialogStyle.h"
#include "common/TextTable.h"
#include "device/edits/ServiceEdits.h"
#include "device/model/MacModel.h"
#include "ui_DialogNoiseT.h"

#include <QDebug>
#include <QKeyEvent>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QWheelEvent>

namespace {
constexpr int kNoisePage = 8;   // curPage while the user types here
}

DialogNoiseT::DialogNoiseT(QWidget *parent) : QDialog(parent), ui(new Ui::DialogNoiseT)
{
    ui->setupUi(this);
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint);
    setFixedSize(260, 160);
    ui->titleBar->setTitle(translateText(QStringLiteral("噪声门限")));
    ui->titleBar->setMaxButtonHidden(true);
    ui->titleBar->setMinButtonHidden(true);
    setStyleSheet(DialogStyle::window());
    ui->gbCon->setStyleSheet(DialogStyle::content());
    ui->leNoise->setStyleSheet(DialogStyle::entry());
    ui->BtnOK->setStyleSheet(DialogStyle::button());
    ui->leNoise->setFocus();
    ui->leNoise->setMaxLength(6);
    ui->BtnOK->setText(translateText(QStringLiteral("退出")));
    ui->leNoise->installEventFilter(this);
    ui->leNoise->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[-.dB0-9]+$")), this));
    connect(ui->leNoise, &QLineEdit::returnPressed, this, &DialogNoiseT::leNoise_returnPress);
    connect(ui->leNoise, &QLineEdit::textChanged, this, &DialogNoiseT::leNoise_textChanged);
}

DialogNoiseT::~DialogNoiseT()
{
    delete ui;
}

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
    if (noiseGate() > 125)
        setNoiseGate(125);
    const int byte = noiseGate();
    const QSignalBlocker block(ui->leNoise);
    ui->leNoise->setText(byte == 0 ? QStringLiteral("OFF") : QString::asprintf("%ddB", byte - 145));
}

void DialogNoiseT::on_BtnOK_clicked()
{
    close();
}

void DialogNoiseT::leNoise_textChanged(QString edit)
{
    qDebug() << "leNoise_textChanged:" << edit;
    editPending = true;
    gMac.curPage = kNoisePage;
}

void DialogNoiseT::leNoise_returnPress()
{
    quint8 byte = 0;
    if (noiseGateFromText(ui->leNoise->text(), &byte))
        setNoiseGate(byte);
    showValue();
}

bool DialogNoiseT::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ui->leNoise) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            ui->leNoise->setFocus();
            QTimer::singleShot(0, ui->leNoise, &QLineEdit::selectAll);
            break;
        case QEvent::FocusOut:
            if (editPending) {
                editPending = false;
                leNoise_returnPress();
            }
            break;
        case QEvent::KeyPress:
            if (!gMac.iapMode && !gMac.transferring) {
                const int key = static_cast<QKeyEvent *>(event)->key();
                if (key == Qt::Key_Up || key == Qt::Key_Right) {
                    stepNoiseGate(true);
                    showValue();
                } else if (key == Qt::Key_Down || key == Qt::Key_Left) {
                    stepNoiseGate(false);
                    showValue();
                }
            }
            break;
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void DialogNoiseT::wheelEvent(QWheelEvent *event)
{
    event->accept();
    if (event->modifiers() & Qt::ControlModifier)
        return;
    stepNoiseGate(event->angleDelta().y() > 0);
    showValue();
}
