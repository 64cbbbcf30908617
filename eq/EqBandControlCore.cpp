#include "eq/EqBandControlCore.h"

#include "common/IconCache.h"
#include "device/edits/EqBandEdit.h"
#include "device/edits/EqEdits.h"
#include "device/model/MacModel.h"

#include <QDebug>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QTimer>
#include <QWheelEvent>
#include <algorithm>

namespace {

const char *kSliderStyle =
    "QSlider::groove:vertical{background:#cbcbcb;width:5px;border-radius:1px;"
    "padding-left:-1px;padding-right:-1px;padding-top:-1px;padding-bottom:-1px;}"
    "QSlider::sub-page:vertical{background:#cbcbcb;border-radius:2px;}"
    "QSlider::add-page:vertical{background:#8bc400;width:10px;border-radius:2px;}"
    "QSlider::handle:vertical{border-image:url(:/images/sbeq.png);margin:1px -5px 1px -5px;height:16px;}";

const char *const kEditedLog[4] = {"", "leF_textChanged:", "leQ_textChanged:", "leG_textChanged:"};

}  // namespace

EqBandControlCore::EqBandControlCore(const Target &target, const Widgets &widgets)
    : target(target), ui(widgets)
{
    iconZero = IconCache::icon(QStringLiteral(":/images/eq_reset_normal1.png"));
    iconSet = IconCache::icon(QStringLiteral(":/images/eq_reset_press1.png"));
    styleSelected = QStringLiteral("color: rgb(57, 158,252);background-color:rgba(255, 255, 255,0);");
    styleNormal = QStringLiteral("color:#888888;background-color:rgba(255, 255, 255,0);");
    styleFixed = QStringLiteral("color: rgb(87, 104, 120);background-color:rgba(255, 255, 255,0);");
}

void EqBandControlCore::setUp(QWidget *host)
{
    hostWidget = host;
    QFont font(QStringLiteral("Microsoft YaHei"), EqBandEdit::entryPointSize(gMac.screenScale), 10);
    ui.id->setFont(font);
    ui.freq->setFont(font);
    ui.q->setFont(font);
    ui.gain->setFont(font);

    ui.freq->setMaxLength(5);
    ui.q->setMaxLength(6);
    ui.gain->setMaxLength(5);
    for (QLineEdit *le : {ui.freq, ui.q, ui.gain}) {
        le->installEventFilter(host);
        le->setContextMenuPolicy(Qt::NoContextMenu);
        le->setFrame(false);  // five digits fit the narrow column
    }

    QObject::connect(ui.freq, SIGNAL(returnPressed()), host, SLOT(leF_returnPress()));
    QObject::connect(ui.q, SIGNAL(returnPressed()), host, SLOT(leQ_returnPress()));
    QObject::connect(ui.gain, SIGNAL(returnPressed()), host, SLOT(leG_returnPress()));
    QObject::connect(ui.freq, SIGNAL(textChanged(QString)), host, SLOT(leF_textChanged(QString)));
    QObject::connect(ui.q, SIGNAL(textChanged(QString)), host, SLOT(leQ_textChanged(QString)));
    QObject::connect(ui.gain, SIGNAL(textChanged(QString)), host, SLOT(leG_textChanged(QString)));

    ui.slider->setStyleSheet(QString::fromLatin1(kSliderStyle));
    ui.slider->setRange(0, *target.gainSpan);
    ui.slider->setSingleStep(1);
    ui.slider->setPageStep(1);

    host->setMouseTracking(true);
}

EqBand EqBandControlCore::band() const
{
    return eqBand(target.side, target.channel(), bandIndex);
}

// Graphic EQ: frequency and Q are fixed.
bool EqBandControlCore::geqMode() const
{
    return eqIsGeq(target.side, target.channel());
}

void EqBandControlCore::takeKeys()
{
    if (target.claimsKeys)
        gMac.focusOwner = PAGE_FUN_EQ;
}

bool EqBandControlCore::hasKeys() const
{
    return !target.claimsKeys || gMac.focusOwner == PAGE_FUN_EQ;
}

void EqBandControlCore::announceSelection()
{
    if (!target.selectedBand || *target.selectedBand != bandIndex)
        sendUpdate(0, bandIndex);
}

void EqBandControlCore::setIndex(int band)
{
    bandIndex = std::max(0, std::min(band, 30));
    ui.id->setText(QString::number(bandIndex + 1));
}

// Each entry remembers the value it shows, so that a refresh of an unchanged
// band (the editor refreshes all bands on every drag step) sets no text.
// Typing forgets it: the next refresh then shows the model again.
void EqBandControlCore::showFreq()
{
    const int freq = band().freq;
    if (freq == shown[1])
        return;
    shown[1] = freq;
    const QSignalBlocker block(ui.freq);
    ui.freq->setText(EqBandEdit::freqText(freq));
}

void EqBandControlCore::showQ()
{
    const int q = band().q;
    if (q == shown[2])
        return;
    shown[2] = q;
    const QSignalBlocker block(ui.q);
    ui.q->setText(EqBandEdit::qText(q));
}

void EqBandControlCore::showGainView()
{
    const int raw = band().gain;
    if (raw != shown[3]) {
        shown[3] = raw;
        const QSignalBlocker block(ui.gain);
        ui.gain->setText(EqBandEdit::gainText(raw));
    }
    {
        const QSignalBlocker block(ui.slider);
        ui.slider->setValue(raw - *target.gainMin);
    }
    const int icon = raw == 600 ? 0 : 1;
    if (icon != shownIcon) {
        shownIcon = icon;
        ui.reset->setIcon(icon == 0 ? iconZero : iconSet);
    }
}

void EqBandControlCore::showColumn(int column)
{
    if (column == 1)
        showFreq();
    else if (column == 2)
        showQ();
    else
        showGainView();
}

QLineEdit *EqBandControlCore::entry(int column) const
{
    return column == 1 ? ui.freq : column == 2 ? ui.q : ui.gain;
}

void EqBandControlCore::updateUI()
{
    showQ();
    showGainView();
    showFreq();
}

void EqBandControlCore::setSelected(bool selected)
{
    qint32 &focus = *target.itemFocus;
    if (geqMode()) {
        setStyle(ui.freq, styleFixed);
        setStyle(ui.q, styleFixed);
        if (selected) {
            setStyle(ui.gain, styleSelected);
            focus = 3;
            if (mayTakeFocus())
                ui.gain->setFocus();
        } else {
            setStyle(ui.gain, styleNormal);
        }
        return;
    }
    const QString &style = selected ? styleSelected : styleNormal;
    setStyle(ui.freq, style);
    setStyle(ui.q, style);
    setStyle(ui.gain, style);
    if (!selected)
        return;
    if (focus < 1 || focus > 3)
        focus = 3;
    if (mayTakeFocus())
        entry(focus)->setFocus();
}

// Style sheets are re-applied only when they change: a refresh of the band
// table otherwise re-polishes 93 entries.
void EqBandControlCore::setStyle(QLineEdit *le, const QString &style)
{
    if (le->styleSheet() != style)
        le->setStyleSheet(style);
}

// A control that is not on screen never takes the keyboard.
bool EqBandControlCore::mayTakeFocus() const
{
    return hasKeys() && hostWidget && hostWidget->isVisible();
}

void EqBandControlCore::changed(int column)
{
    showColumn(column);
    sendUpdate(column, bandIndex);
}

void EqBandControlCore::commit(int column)
{
    takeKeys();
    if (column != 3 && geqMode()) {
        showColumn(column);  // a graphic EQ keeps its frequency and Q
        return;
    }
    const QString text = entry(column)->text();
    commitEqBandText(target.side, target.channel(), bandIndex, column, text);
    changed(column);
}

void EqBandControlCore::textEdited(int column, const QString &text)
{
    if (column < 1 || column > 3)
        return;
    qDebug().noquote() << kEditedLog[column] << text;
    edited[column] = true;
    shown[column] = -1;
}

void EqBandControlCore::stepColumn(int column, bool up)
{
    if (column < 1 || column > 3 || (column != 3 && geqMode()))
        return;
    if (column != 1)
        takeKeys();  // a frequency step leaves focusOwner alone
    stepEqBand(target.side, target.channel(), bandIndex, column, up);
    changed(column);
}

void EqBandControlCore::sliderMoved(int value)
{
    takeKeys();
    setEqBandSlider(target.side, target.channel(), bandIndex, value);
    showGainView();
    announceSelection();
    sendUpdate(3, bandIndex);
}

void EqBandControlCore::resetClicked()
{
    takeKeys();
    toggleEqBandZero(target.side, target.channel(), bandIndex);
    changed(3);
}

bool EqBandControlCore::entryEvent(QObject *watched, QEvent *event)
{
    const int column = watched == ui.freq ? 1 : watched == ui.q ? 2 : watched == ui.gain ? 3 : 0;
    if (column == 0)
        return false;
    QLineEdit *le = static_cast<QLineEdit *>(watched);
    const bool fixedColumn = column != 3 && geqMode();

    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (fixedColumn)
            break;
        *target.itemFocus = column;
        QTimer::singleShot(0, le, &QLineEdit::selectAll);
        announceSelection();
        le->setFocus();
        takeKeys();
        break;
    case QEvent::FocusOut:
        if (!edited[column])
            break;
        edited[column] = false;
        if (!hasKeys() || fixedColumn)
            showColumn(column);  // not stored: show what the model holds again
        else
            commit(column);
        break;
    case QEvent::KeyPress: {
        if (!hasKeys()) {
            qDebug().noquote() << "Not in PAGE_FUN_EQ!->" << gMac.focusOwner;
            break;
        }
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Left)
            moveSideways(false);
        else if (key == Qt::Key_Right)
            moveSideways(true);
        else if ((key == Qt::Key_Up || key == Qt::Key_Down) && !fixedColumn)
            stepColumn(column, key == Qt::Key_Up);
        break;
    }
    default:
        break;
    }
    return true;
}

void EqBandControlCore::wheel(QWheelEvent *event)
{
    event->accept();
    if (event->modifiers() & Qt::ControlModifier)
        return;
    const int delta = event->angleDelta().y();
    if (delta == 0)
        return;  // phase-only events of touch pads carry no turn
    stepColumn(*target.itemFocus, delta > 0);
}
