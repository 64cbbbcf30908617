#include "mixer/UIMixItemI.h"
#include "common/Theme.h"
#include "ui_UIMixItemI.h"

#include "common/EntryGroup.h"
#include "device/edits/MixEdits.h"
#include "device/model/MacModel.h"

#include <QCoreApplication>
#include <QDebug>
#include <QKeyEvent>
#include <QPointer>
#include <QRegExpValidator>
#include <QWheelEvent>
#include <algorithm>

namespace {

// With a border style named, so the switch is not painted as a native button.
const QString kTransparent = Theme::transparentButton();

// Walk limits from the model header, held to the matrix so a bad header can
// never select outside it.
int sourceLimit() { return std::clamp<int>(gMac.MixMaxSrc, 1, MixEdits::SourceCount); }

int outputLimit() { return std::clamp<int>(gMac.OutMaxCh, 1, MixEdits::OutputCount); }

// The two switch icons, loaded once and shared by every cell (a page holds
// hundreds). Owned by the application, so they go before it does.
class SwitchIcons : public QObject {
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

} // namespace

UIMixItemI::UIMixItemI(QWidget *parent) : QWidget(parent)
{
    const QString look =
        QStringLiteral("#groupBox{background-color:%1;color:%2;border-color:%3;border-radius:0px;"
                       "border-width:1px;border-style: solid;}");
    selectedStyle =
        look.arg(Theme::Surface, Theme::lower(Theme::Text), Theme::lower(Theme::Accent));
    normalStyle = look.arg(Theme::Surface, Theme::lower(Theme::Text), Theme::Panel);
    setCursor(Qt::PointingHandCursor);
    setUpEntry();
}

// The value field: the cell steps and stores through it; Left / Right walk
// the matrix. The field itself is made at the first show.
void UIMixItemI::setUpEntry()
{
    EntryGroup::Options o;
    o.sideKeys = EntryGroup::SideKeys::Move;
    o.moveSideways = [this](bool right) { walk(right); };
    o.horizontalWheel = true;
    o.zeroWheel = EntryGroup::ZeroWheel::StepDown;
    o.ctrlFromApplication = true;
    o.pressSkipped = [this] { return ch == gMac.curOutCh && id == gMac.curMixCh; };
    o.refusedReturn = EntryGroup::RefusedReturn::Commit;
    entries.reset(new EntryGroup(o));
    EntryGroup::Field f;
    f.step = [this](bool up) { up ? stepUp() : stepDown(); };
    f.commit = [this](bool) { leVal_returnPress(); };
    f.typed = [](const QString &text) { qDebug() << "leVal_textChanged:" << text; };
    f.focused = [this] {
        qDebug() << "eventFilter MouseButtonPress sendOpt";
        emit sendOpt(ch, id);
    };
    entries->add(f);
}

UIMixItemI::~UIMixItemI() { delete ui; }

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

    entries->attach(0, ui->leVal);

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
    return QStringLiteral("#leVal,#btnSW{%1}").arg(kTransparent)
        + (on ? selectedStyle : normalStyle);
}

int UIMixItemI::value() const { return MixEdits::mixLevel(ch, id); }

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
    if (!entries->wheel(event))
        return;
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
    case Qt::Key_Right: event->accept(); break;
    default: QWidget::keyPressEvent(event);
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
