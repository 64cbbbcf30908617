#include "mixer/UIMixItemI.h"
#include "ui_UIMixItemI.h"

#include "device/edits/MixEdits.h"
#include "device/model/MacModel.h"

#include <QApplication>
#include <QDebug>
#include <QKeyEvent>
#include <QPointer>
#include <QRegExpValidator>
#include <QTimer>
#include <QWheelEvent>
#include <algorithm>

namespace {

// With a border style named, so the switch is not painted as a native button.
const char kTransparent[] = "background-color:#00000000;border-width:0px;border-style:none;";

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

// The two switch icons, loaded once and shared by every cell (a page holds
// hundreds). Owned by the application, so they go before it does.
class SwitchIcons : public QObject
{
public:
    using QObject::QObject;
    QIcon on{QStringLiteral(":/images/2switch_press.png")};
    QIcon off{QStringLiteral(":/images/1switch_normal.png")};
};

const SwitchIcons &switchIcons()
{
    static QPointer<SwitchIcons> icons;
    if (!icons)
        icons = new SwitchIcons(QCoreApplication::instance());
    return *icons;
}

}  // namespace

UIMixItemI::UIMixItemI(QWidget *parent)
    : QWidget(parent)
{
    selectedStyle = QStringLiteral(
        "#groupBox{background-color:#333333;color:#ffffff;border-color:#8bc400;border-radius:0px;"
        "border-width:1px;border-style: solid;}");
    normalStyle = QStringLiteral(
        "#groupBox{background-color:#333333;color:#ffffff;border-color:#666666;border-radius:0px;"
        "border-width:1px;border-style: solid;}");
    setCursor(Qt::PointingHandCursor);
}

UIMixItemI::~UIMixItemI()
{
    delete ui;
}

// The field and the switch are made when the page builds the cells in use
// or when the cell is first shown: a page holds hundreds of cells of which
// only the rows and columns in use are ever seen.
void UIMixItemI::build()
{
    if (ui)
        return;
    const SwitchIcons &icons = switchIcons();
    iconOn = icons.on;
    iconOff = icons.off;
    // One style sheet on the cell, set before its children exist, styles the
    // field, the switch and the frame.
    setStyleSheet(cellStyle(selected));
    ui = new Ui::UIMixItemI;
    ui->setupUi(this);

    ui->leVal->setFrame(false);
    ui->leVal->setContextMenuPolicy(Qt::NoContextMenu);
    ui->leVal->setMaxLength(3);
    ui->leVal->setValidator(new QRegExpValidator(QRegExp(QStringLiteral("[0-9]+$")), this));

    ui->leVal->installEventFilter(this);
    connect(ui->leVal, SIGNAL(returnPressed()), this, SLOT(leVal_returnPress()));
    connect(ui->leVal, SIGNAL(textChanged(QString)), this, SLOT(leVal_textChanged(QString)));

    updateUI();
    // Made inside a shown cell, so shown by hand (inside a hidden one it then
    // shows with the cell).
    ui->groupBox->show();
}

void UIMixItemI::showEvent(QShowEvent *event)
{
    build();
    QWidget::showEvent(event);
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
        if (ui)
            setStyleSheet(cellStyle(on));
    }
    // A cell on a page that is not shown must not pull the focus off the
    // page that is.
    if (on && ui && ui->leVal->isVisible())
        ui->leVal->setFocus(Qt::OtherFocusReason);
}

QString UIMixItemI::cellStyle(bool on) const
{
    return QStringLiteral("#leVal,#btnSW{%1}").arg(QLatin1String(kTransparent))
        + (on ? selectedStyle : normalStyle);
}

int UIMixItemI::value() const
{
    return MixEdits::mixLevel(ch, id);
}

void UIMixItemI::showValue(int v)
{
    if (!ui)
        return;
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
    if (!ui || on == switchShown)
        return;
    switchShown = on;
    ui->btnSW->setIcon(on ? iconOn : iconOff);
}

void UIMixItemI::updateUI()
{
    if (!ui)
        return;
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
    if (!ui)
        return;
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
    if (!ui || watched != ui->leVal)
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
