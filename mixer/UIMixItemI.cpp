#include "mixer/UIMixItemI.h"
#include "ui_UIMixItemI.h"

#include "device/MacModel.h"
#include "device/MixEdits.h"

#include <QApplication>
#include <QDebug>
#include <QKeyEvent>
#include <QRegExpValidator>
#include <QTimer>
#include <QWheelEvent>
#include <algorithm>

namespace {

const char kTransparent[] = "background-color:#00000000;border-width:0px;";

// Walk limits from the model header, held to the matrix so a bad header can
// never select outside it.
int sourceLimit()
{
    return std::clamp<int>(gMac.MixMaxSrc, 1, MixEdits::SourceCount);
}

int outputLimit()
{
    return std::clamp<int>(gMac.OutMaxCh, 1, MixEdits::OutputCount);
}

}  // namespace

UIMixItemI::UIMixItemI(QWidget *parent)
    : QWidget(parent), ui(new Ui::UIMixItemI)
{
    selectedStyle = QStringLiteral(
        "#groupBox{background-color:#333333;color:#ffffff;border-color:#8bc400;border-radius:0px;"
        "border-width:1px;border-style: solid;}");
    normalStyle = QStringLiteral(
        "#groupBox{background-color:#333333;color:#ffffff;border-color:#666666;border-radius:0px;"
        "border-width:1px;border-style: solid;}");
    iconOn = QIcon(QStringLiteral(":/images/2switch_press.png"));
    iconOff = QIcon(QStringLiteral(":/images/1switch_normal.png"));
    ui->setupUi(this);

    setCursor(Qt::PointingHandCursor);

    ui->leVal->setFrame(false);
    ui->leVal->setContextMenuPolicy(Qt::NoContextMenu);
    ui->leVal->setStyleSheet(QLatin1String(kTransparent));
    ui->leVal->setMaxLength(3);
    ui->btnSW->setStyleSheet(QLatin1String(kTransparent));
    showSwitch(0);
    ui->leVal->setValidator(new QRegExpValidator(QRegExp(QStringLiteral("[0-9]+$")), this));

    ui->groupBox->setStyleSheet(normalStyle);

    ui->leVal->installEventFilter(this);
    connect(ui->leVal, SIGNAL(returnPressed()), this, SLOT(leVal_returnPress()));
    connect(ui->leVal, SIGNAL(textChanged(QString)), this, SLOT(leVal_textChanged(QString)));
}

UIMixItemI::~UIMixItemI()
{
    delete ui;
}

void UIMixItemI::setPos(int outCh, int source)
{
    ch = outCh;
    id = source;
    updateUI();
}

void UIMixItemI::setSelected(bool on)
{
    if (on != selected) {
        selected = on;
        ui->groupBox->setStyleSheet(on ? selectedStyle : normalStyle);
    }
    // A cell on a page that is not shown must not pull the focus off the
    // page that is.
    if (on && ui->leVal->isVisible())
        ui->leVal->setFocus(Qt::OtherFocusReason);
}

int UIMixItemI::value() const
{
    return MixEdits::mixLevel(ch, id);
}

void UIMixItemI::showValue(int v)
{
    const QString text = QString::number(v);
    if (ui->leVal->text() == text)
        return;
    const bool was = ui->leVal->blockSignals(true);
    ui->leVal->setText(text);
    ui->leVal->blockSignals(was);
}

void UIMixItemI::showSwitch(int v)
{
    const int on = v != 0 ? 1 : 0;
    if (on == switchShown)
        return;
    switchShown = on;
    ui->btnSW->setIcon(on ? iconOn : iconOff);
}

void UIMixItemI::updateUI()
{
    const int v = value();
    showValue(v);
    showSwitch(v);
}

void UIMixItemI::stepUp()
{
    const int v = MixEdits::stepMixLevel(ch, id, true);
    showSwitch(v);
    showValue(v);
}

void UIMixItemI::stepDown()
{
    const int v = MixEdits::stepMixLevel(ch, id, false);
    showSwitch(v);
    showValue(v);
}

void UIMixItemI::on_btnSW_clicked()
{
    const int v = MixEdits::toggleMixLevel(ch, id);
    showSwitch(v);
    showValue(v);
    qDebug() << "on_btnSW_clicked sendOpt";
    emit sendOpt(ch, id);
}

void UIMixItemI::leVal_textChanged(const QString &edit)
{
    qDebug() << "leVal_textChanged:" << edit;
    edited = true;
}

void UIMixItemI::leVal_returnPress()
{
    qDebug() << "UIMixItemI::leVal_returnPress()";
    MixEdits::commitMixText(ch, id, ui->leVal->text());
    // Whatever was typed, the field ends showing what is stored.
    updateUI();
}

void UIMixItemI::wheelEvent(QWheelEvent *event)
{
    event->accept();
    if ((event->modifiers() | QApplication::keyboardModifiers()) & Qt::ControlModifier)
        return;
    const QPoint d = event->angleDelta();
    if ((d.y() != 0 ? d.y() : d.x()) > 0)
        stepUp();
    else
        stepDown();
    qDebug() << "wheelEvent sendOpt";
    emit sendOpt(ch, id);
}

// Up/Down that the value field leaves unused stop here, so the scroll area
// behind does not scroll while they step the value.
void UIMixItemI::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
        event->accept();
        break;
    default:
        QWidget::keyPressEvent(event);
    }
}

// Left/Right run output by output and, within one output, source by source,
// starting from the global selection. The second variant skips the sources
// and outputs it does not have.
void UIMixItemI::walk(bool right)
{
    const bool variant = gMac.deviceVariant != 0;
    const int sources = sourceLimit();
    const int outputs = variant ? std::min(4, outputLimit()) : outputLimit();
    if (right) {
        int s = gMac.curMixCh + 1;
        if (variant && s == 6)
            s = 8;
        gMac.curMixCh = quint16(s);
        if (s < sources) {
            emit sendOpt(gMac.curOutCh, s);
            return;
        }
        gMac.curMixCh = 0;
        int o = gMac.curOutCh + 1;
        if (o >= outputs)
            o = 0;
        gMac.curOutCh = quint16(o);
        emit sendOpt(o, 0);
    } else {
        int s = gMac.curMixCh - 1;
        if (variant && s == 7)
            s = 5;
        int o = gMac.curOutCh;
        if (s < 0) {
            s = sources - 1;
            o = o - 1 < 0 ? outputs - 1 : o - 1;
            gMac.curOutCh = quint16(o);
        }
        gMac.curMixCh = quint16(s);
        emit sendOpt(o, s);
    }
}

bool UIMixItemI::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != ui->leVal)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (ch == gMac.curOutCh && id == gMac.curMixCh)
            break;
        ui->leVal->setFocus(Qt::OtherFocusReason);
        // After the press itself has placed the cursor.
        QTimer::singleShot(0, ui->leVal, &QLineEdit::selectAll);
        qDebug() << "eventFilter MouseButtonPress sendOpt";
        emit sendOpt(ch, id);
        break;
    case QEvent::FocusOut:
        if (edited) {
            edited = false;
            leVal_returnPress();
        }
        break;
    case QEvent::KeyPress:
        switch (static_cast<QKeyEvent *>(event)->key()) {
        case Qt::Key_Up:
            stepUp();
            break;
        case Qt::Key_Down:
            stepDown();
            break;
        case Qt::Key_Right:
            walk(true);
            break;
        case Qt::Key_Left:
            walk(false);
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // The field sends returnPressed only for text its validator
            // accepts; an emptied field must still show the stored value.
            if (!ui->leVal->hasAcceptableInput())
                leVal_returnPress();
            break;
        default:
            break;
        }
        break;
    default:
        break;
    }
    return false;
}
