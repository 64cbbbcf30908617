/*
 * Drives the shutdown-delay dialog, where the model's delay in seconds is changed by the minus and
 * plus buttons, the slider and the wheel. Each button or wheel path writes through
 * setShutdownDelay, then sets the slider from shutdownDelay() and redraws the label. This keeps
 * the stored value, the slider and the text in step. Moving the slider writes its value straight
 * back through on_hsVol_valueChanged.
 */
#include "app/DialogShutDownDelay.h"

#include "common/EntryGroup.h"
#include "common/IconCache.h"
#include "common/TextTable.h"
#include "common/Theme.h"
#include "device/edits/ServiceEdits.h"
#include "ui_DialogShutDownDelay.h"

#include <QWheelEvent>

DialogShutDownDelay::DialogShutDownDelay(QWidget *parent)
    : QDialog(parent), ui(new Ui::DialogShutDownDelay)
{
    ui->setupUi(this);
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint);
    // The size given in the form becomes fixed, so the dialog cannot be resized.
    setFixedSize(size());
    ui->titleBar->setTitle(translateText(QStringLiteral("关机延时")));
    ui->titleBar->setMaxButtonHidden(true);
    ui->titleBar->setMinButtonHidden(true);
    setStyleSheet(Theme::window());
    ui->gbCon->setStyleSheet(Theme::content());
    QFont f(QStringLiteral("Microsoft YaHei"), 12);
    f.setBold(true);
    ui->leVol->setFont(f);
    ui->leVol->setStyleSheet(Theme::clearValue());
    for (QPushButton *b : {ui->btnVolSub, ui->btnVolInc}) {
        b->setIconSize(QSize(30, 30));
        b->setStyleSheet(QStringLiteral("background-color:%1;").arg(Theme::ClearSlate));
    }
    ui->btnVolSub->setIcon(IconCache::icon(QStringLiteral(":/images/delay_sub_button_press.png")));
    ui->btnVolInc->setIcon(IconCache::icon(QStringLiteral(":/images/delay_inc_button_press.png")));
    ui->hsVol->setStyleSheet(
        QStringLiteral(
            "QSlider::groove:horizontal{background:%1;height:8px;border-radius:2px;left:6px;right:6px;}"
            "QSlider::handle:horizontal{border-image:url(:/images/sbeq.png);width:14px;"
            "margin-top:-3px;margin-bottom:-3px;margin-left:-2px;margin-right:-2px;}"
            "QSlider::handle:horizontal:hover{border-image:url(:/images/sbeq.png);width:14px;"
            "margin-top:-3px;margin-bottom:-3px;margin-left:-2px;margin-right:-2px;}"
            "QSlider::sub-page:horizontal{background:%2;}"
            "QSlider::add-page:horizontal{background:gray;}")
            .arg(Theme::DelayGroove, Theme::DelayFill));
    // The slider covers 0..255 with the minimum left at QSlider's default of 0, matching one delay
    // byte.
    ui->hsVol->setMaximum(255);
    setUpWheel();
    // Fills slider and label from the model before the dialog is first shown.
    updateUI();
}

// The value shown is not typed: only the wheel steps it, by a second.
void DialogShutDownDelay::setUpWheel()
{
    EntryGroup::Options o;
    o.zeroWheel = EntryGroup::ZeroWheel::StepDown;
    wheelSteps.reset(new EntryGroup(o));
    EntryGroup::Field f;
    f.step = [this](bool up) {
        // One wheel notch changes the delay by one second; what happens past 0 or 255 is left to
        // setShutdownDelay.
        setShutdownDelay(shutdownDelay() + (up ? 1 : -1));
        // When the value differs, setValue also emits valueChanged, so on_hsVol_valueChanged
        // stores the same value once more; this holds for both buttons too.
        ui->hsVol->setValue(shutdownDelay());
        showValue();
    };
    wheelSteps->add(f);
}

DialogShutDownDelay::~DialogShutDownDelay() { delete ui; }

void DialogShutDownDelay::updateUI()
{
    ui->hsVol->setValue(shutdownDelay());
    showValue();
}

void DialogShutDownDelay::showValue()
{
    // The number is followed by the seconds character, e.g. 30 shows as 30秒; this unit is not
    // passed through translateText.
    ui->leVol->setText(QString::asprintf("%d", shutdownDelay()) + QStringLiteral("秒"));
}

void DialogShutDownDelay::on_btnVolSub_clicked()
{
    setShutdownDelay(shutdownDelay() - 1);
    ui->hsVol->setValue(shutdownDelay());
    showValue();
}

void DialogShutDownDelay::on_btnVolInc_clicked()
{
    setShutdownDelay(shutdownDelay() + 1);
    ui->hsVol->setValue(shutdownDelay());
    showValue();
}

void DialogShutDownDelay::on_hsVol_valueChanged(int value)
{
    // Values from the slider already lie in 0..255, so drags need no extra limit here.
    setShutdownDelay(value);
    showValue();
}

void DialogShutDownDelay::wheelEvent(QWheelEvent *event) { wheelSteps->wheel(event); }
