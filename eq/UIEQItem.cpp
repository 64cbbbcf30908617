#include "eq/UIEQItem.h"
#include "ui_UIEQItem.h"

#include "device/MacModel.h"
#include "eq/EqBandEdit.h"

#include <QDebug>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QTimer>
#include <QWheelEvent>
#include <algorithm>
#include <mutex>

namespace {

// Output record shown by the band controls; the index is held to the table.
OutputChannel &currentOutput()
{
    return gMac.workSet.output[std::min<int>(gMac.curOutCh, 15)];
}

const char *kSliderStyle =
    "QSlider::groove:vertical{background:#cbcbcb;width:5px;border-radius:1px;"
    "padding-left:-1px;padding-right:-1px;padding-top:-1px;padding-bottom:-1px;}"
    "QSlider::sub-page:vertical{background:#cbcbcb;border-radius:2px;}"
    "QSlider::add-page:vertical{background:#8bc400;width:10px;border-radius:2px;}"
    "QSlider::handle:vertical{border-image:url(:/images/sbeq.png);margin:1px -5px 1px -5px;height:16px;}";

}  // namespace

UIEQItem::UIEQItem(QWidget *parent)
    : QWidget(parent), ui(new Ui::UIEQItem)
{
    ui->setupUi(this);

    iconZero = QIcon(QStringLiteral(":/images/eq_reset_normal1.png"));
    iconSet = QIcon(QStringLiteral(":/images/eq_reset_press1.png"));
    styleSelected = QStringLiteral("color: rgb(57, 158,252);background-color:rgba(255, 255, 255,0);");
    styleNormal = QStringLiteral("color:#888888;background-color:rgba(255, 255, 255,0);");
    styleFixed = QStringLiteral("color: rgb(87, 104, 120);background-color:rgba(255, 255, 255,0);");

    QFont font(QStringLiteral("Microsoft YaHei"), EqBandEdit::entryPointSize(gMac.screenScale), 10);
    ui->lbId->setFont(font);
    ui->leF->setFont(font);
    ui->leQ->setFont(font);
    ui->leG->setFont(font);

    ui->leF->setMaxLength(5);
    ui->leQ->setMaxLength(6);
    ui->leG->setMaxLength(5);
    for (QLineEdit *le : {ui->leF, ui->leQ, ui->leG}) {
        le->installEventFilter(this);
        le->setContextMenuPolicy(Qt::NoContextMenu);
    }

    connect(ui->leF, SIGNAL(returnPressed()), this, SLOT(leF_returnPress()));
    connect(ui->leQ, SIGNAL(returnPressed()), this, SLOT(leQ_returnPress()));
    connect(ui->leG, SIGNAL(returnPressed()), this, SLOT(leG_returnPress()));
    connect(ui->leF, SIGNAL(textChanged(QString)), this, SLOT(leF_textChanged(QString)));
    connect(ui->leQ, SIGNAL(textChanged(QString)), this, SLOT(leQ_textChanged(QString)));
    connect(ui->leG, SIGNAL(textChanged(QString)), this, SLOT(leG_textChanged(QString)));

    ui->sbG->setStyleSheet(QString::fromLatin1(kSliderStyle));
    ui->sbG->setRange(0, gMac.OutGainSpan);
    ui->sbG->setSingleStep(1);
    ui->sbG->setPageStep(1);

    setMouseTracking(true);
}

UIEQItem::~UIEQItem()
{
    delete ui;
}

EqBand UIEQItem::band() const
{
    std::lock_guard<std::recursive_mutex> lock(gMac.macMutex);
    return currentOutput().band[bandIndex];
}

bool UIEQItem::geqMode() const
{
    std::lock_guard<std::recursive_mutex> lock(gMac.macMutex);
    return currentOutput().param[OutParam::EqMode] != 0;
}

void UIEQItem::takeKeys()
{
    gMac.focusOwner = PAGE_FUN_EQ;
}

void UIEQItem::setIndex(int band)
{
    bandIndex = std::max(0, std::min(band, 30));
    ui->lbId->setText(QString::number(bandIndex + 1));
}

void UIEQItem::showFreq()
{
    const QSignalBlocker block(ui->leF);
    ui->leF->setText(EqBandEdit::freqText(band().freq));
}

void UIEQItem::showQ()
{
    const QSignalBlocker block(ui->leQ);
    ui->leQ->setText(EqBandEdit::qText(band().q));
}

void UIEQItem::showGainView()
{
    const int raw = band().gain;
    {
        const QSignalBlocker block(ui->leG);
        ui->leG->setText(EqBandEdit::gainText(raw));
    }
    {
        const QSignalBlocker block(ui->sbG);
        ui->sbG->setValue(raw - gMac.OutGainMin);
    }
    ui->btnRG->setIcon(raw == 600 ? iconZero : iconSet);
}

void UIEQItem::updateUI()
{
    showQ();
    showGainView();
    showFreq();
}

void UIEQItem::setSelected(bool selected)
{
    if (geqMode()) {
        ui->leF->setStyleSheet(styleFixed);
        ui->leQ->setStyleSheet(styleFixed);
        if (selected) {
            ui->leG->setStyleSheet(styleSelected);
            gMac.eqItemFocus = 3;
            if (gMac.focusOwner == PAGE_FUN_EQ)
                ui->leG->setFocus();
        } else {
            ui->leG->setStyleSheet(styleNormal);
        }
        return;
    }
    const QString &style = selected ? styleSelected : styleNormal;
    ui->leF->setStyleSheet(style);
    ui->leQ->setStyleSheet(style);
    ui->leG->setStyleSheet(style);
    if (!selected)
        return;
    if (gMac.eqItemFocus < 1 || gMac.eqItemFocus > 3)
        gMac.eqItemFocus = 3;
    if (gMac.focusOwner == PAGE_FUN_EQ) {
        QLineEdit *le = gMac.eqItemFocus == 1 ? ui->leF : gMac.eqItemFocus == 2 ? ui->leQ : ui->leG;
        le->setFocus();
    }
}

void UIEQItem::leF_returnPress()
{
    takeKeys();
    if (geqMode()) {
        showFreq();
        return;
    }
    {
        std::lock_guard<std::recursive_mutex> lock(gMac.macMutex);
        EqBand &b = currentOutput().band[bandIndex];
        b.freq = quint16(EqBandEdit::committedFreq(ui->leF->text(), b.freq));
    }
    showFreq();
    emit sendEQItem_singals_Update(1, bandIndex);
}

void UIEQItem::leQ_returnPress()
{
    takeKeys();
    if (geqMode()) {
        showQ();
        return;
    }
    {
        std::lock_guard<std::recursive_mutex> lock(gMac.macMutex);
        EqBand &b = currentOutput().band[bandIndex];
        b.q = quint16(EqBandEdit::committedQ(ui->leQ->text(), b.q));
    }
    showQ();
    emit sendEQItem_singals_Update(2, bandIndex);
}

void UIEQItem::leG_returnPress()
{
    takeKeys();
    {
        std::lock_guard<std::recursive_mutex> lock(gMac.macMutex);
        EqBand &b = currentOutput().band[bandIndex];
        b.gain = quint16(EqBandEdit::committedGain(ui->leG->text(), b.gain, gMac.OutGainMin, gMac.OutGainSpan));
    }
    showGainView();
    emit sendEQItem_singals_Update(3, bandIndex);
}

void UIEQItem::leF_textChanged(const QString &edit)
{
    qDebug().noquote() << "leF_textChanged:" << edit;
    editedF = true;
}

void UIEQItem::leQ_textChanged(const QString &edit)
{
    qDebug().noquote() << "leQ_textChanged:" << edit;
    editedQ = true;
}

void UIEQItem::leG_textChanged(const QString &edit)
{
    qDebug().noquote() << "leG_textChanged:" << edit;
    editedG = true;
}

void UIEQItem::stepFreq(bool up)
{
    {
        std::lock_guard<std::recursive_mutex> lock(gMac.macMutex);
        EqBand &b = currentOutput().band[bandIndex];
        b.freq = quint16(EqBandEdit::steppedFreq(b.freq, up));
    }
    showFreq();
    emit sendEQItem_singals_Update(1, bandIndex);
}

void UIEQItem::stepQ(bool up)
{
    takeKeys();
    {
        std::lock_guard<std::recursive_mutex> lock(gMac.macMutex);
        EqBand &b = currentOutput().band[bandIndex];
        b.q = quint16(EqBandEdit::steppedQ(b.q, up));
    }
    showQ();
    emit sendEQItem_singals_Update(2, bandIndex);
}

void UIEQItem::stepGain(bool up)
{
    takeKeys();
    {
        std::lock_guard<std::recursive_mutex> lock(gMac.macMutex);
        EqBand &b = currentOutput().band[bandIndex];
        b.gain = quint16(EqBandEdit::steppedGain(b.gain, up, gMac.OutGainMin, gMac.OutGainSpan));
    }
    showGainView();
    emit sendEQItem_singals_Update(3, bandIndex);
}

void UIEQItem::stepColumn(int column, bool up)
{
    const bool peq = !geqMode();
    if (column == 1 && peq)
        stepFreq(up);
    else if (column == 2 && peq)
        stepQ(up);
    else if (column == 3)
        stepGain(up);
}

void UIEQItem::on_sbG_valueChanged(int value)
{
    takeKeys();
    {
        std::lock_guard<std::recursive_mutex> lock(gMac.macMutex);
        const int raw = std::max(0, std::min(value + int(gMac.OutGainMin), 65535));
        currentOutput().band[bandIndex].gain = quint16(raw);
    }
    showGainView();
    emit sendEQItem_singals_Update(0, bandIndex);
    emit sendEQItem_singals_Update(3, bandIndex);
}

void UIEQItem::on_btnRG_clicked()
{
    takeKeys();
    {
        std::lock_guard<std::recursive_mutex> lock(gMac.macMutex);
        const int ch = std::min<int>(gMac.curOutCh, 15);
        EqBand &b = currentOutput().band[bandIndex];
        qint32 &saved = gMac.outEqStore[ch][bandIndex];
        if (b.gain == 600) {
            b.gain = quint16(std::max(0, std::min(saved, 65535)));
        } else {
            saved = b.gain;
            b.gain = 600;
        }
    }
    showGainView();
    emit sendEQItem_singals_Update(3, bandIndex);
}

void UIEQItem::moveSideways(bool right)
{
    const int maxBand = std::max(1, std::min<int>(gMac.OutMaxBand, 31));
    int target = bandIndex + (right ? 1 : -1);
    if (!right && target < 0) {
        target = maxBand - 1;
        const int f = gMac.eqItemFocus;
        gMac.eqItemFocus = f == 3 ? 2 : f == 2 ? 1 : 3;
    } else if (right && target >= maxBand) {
        target = 0;
        const int f = gMac.eqItemFocus;
        if (f == 1) {
            gMac.eqItemFocus = 2;
        } else if (f == 2) {
            gMac.eqItemFocus = 3;
        } else if (f == 3) {
            gMac.focusOwner = PAGE_FUN_OUTPUT;
            emit sendEQItem_singals_Update(4, 0);
        }
    }
    for (QLineEdit *le : findChildren<QLineEdit *>())
        le->deselect();
    emit sendEQItem_singals_Update(0, target);
}

bool UIEQItem::eventFilter(QObject *watched, QEvent *event)
{
    const int column = watched == ui->leF ? 1 : watched == ui->leQ ? 2 : watched == ui->leG ? 3 : 0;
    if (column == 0)
        return QWidget::eventFilter(watched, event);
    QLineEdit *le = static_cast<QLineEdit *>(watched);
    const bool fixedColumn = column != 3 && geqMode();

    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (fixedColumn)
            break;
        gMac.eqItemFocus = column;
        QTimer::singleShot(0, le, &QLineEdit::selectAll);
        emit sendEQItem_singals_Update(0, bandIndex);
        le->setFocus();
        takeKeys();
        break;
    case QEvent::FocusOut:
        if (gMac.focusOwner != PAGE_FUN_EQ || fixedColumn)
            break;
        if (column == 1 && editedF) {
            editedF = false;
            leF_returnPress();
        } else if (column == 2 && editedQ) {
            editedQ = false;
            leQ_returnPress();
        } else if (column == 3 && editedG) {
            editedG = false;
            leG_returnPress();
        }
        break;
    case QEvent::KeyPress: {
        if (gMac.focusOwner != PAGE_FUN_EQ) {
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
    return false;
}

void UIEQItem::wheelEvent(QWheelEvent *event)
{
    event->accept();
    if (event->modifiers() & Qt::ControlModifier)
        return;
    const int delta = event->angleDelta().y();
    if (delta == 0)
        return;  // phase-only events of touch pads carry no turn
    stepColumn(gMac.eqItemFocus, delta > 0);
}
