#include "eq/UIEQItemIN.h"
#include "ui_UIEQItemIN.h"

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

// Input slot shown by the band controls; the index is held to the table.
InputChannel &currentInput()
{
    return gMac.workSet.input[std::min<int>(gMac.curInCh, 15)];
}

const char *kSliderStyle =
    "QSlider::groove:vertical{background:#cbcbcb;width:5px;border-radius:1px;"
    "padding-left:-1px;padding-right:-1px;padding-top:-1px;padding-bottom:-1px;}"
    "QSlider::sub-page:vertical{background:#cbcbcb;border-radius:2px;}"
    "QSlider::add-page:vertical{background:#8bc400;width:10px;border-radius:2px;}"
    "QSlider::handle:vertical{border-image:url(:/images/sbeq.png);margin:1px -5px 1px -5px;height:16px;}";

}  // namespace

UIEQItemIN::UIEQItemIN(QWidget *parent)
    : QWidget(parent), ui(new Ui::UIEQItemIN)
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
    ui->sbG->setRange(0, gMac.InGainSpan);
    ui->sbG->setSingleStep(1);
    ui->sbG->setPageStep(1);

    setMouseTracking(true);
    setFocus();
}

UIEQItemIN::~UIEQItemIN()
{
    delete ui;
}

EqBand UIEQItemIN::band() const
{
    std::lock_guard<std::recursive_mutex> lock(gMac.macMutex);
    return currentInput().band[bandIndex];
}

bool UIEQItemIN::geqMode() const
{
    std::lock_guard<std::recursive_mutex> lock(gMac.macMutex);
    return currentInput().blockA[InputChannel::EqModeByte] != 0;
}

void UIEQItemIN::setIndex(int band)
{
    bandIndex = std::max(0, std::min(band, 30));
    ui->lbId->setText(QString::number(bandIndex + 1));
}

void UIEQItemIN::showFreq()
{
    const QSignalBlocker block(ui->leF);
    ui->leF->setText(EqBandEdit::freqText(band().freq));
}

void UIEQItemIN::showQ()
{
    const QSignalBlocker block(ui->leQ);
    ui->leQ->setText(EqBandEdit::qText(band().q));
}

void UIEQItemIN::showGainView()
{
    const int raw = band().gain;
    {
        const QSignalBlocker block(ui->leG);
        ui->leG->setText(EqBandEdit::gainText(raw));
    }
    {
        const QSignalBlocker block(ui->sbG);
        ui->sbG->setValue(raw - gMac.InGainMin);
    }
    ui->btnRG->setIcon(raw == 600 ? iconZero : iconSet);
}

void UIEQItemIN::updateUI()
{
    showQ();
    showGainView();
    showFreq();
}

void UIEQItemIN::setSelected(bool selected)
{
    if (geqMode()) {
        ui->leF->setStyleSheet(styleFixed);
        ui->leQ->setStyleSheet(styleFixed);
        if (selected) {
            ui->leG->setStyleSheet(styleSelected);
            gMac.eqInItemFocus = 3;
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
    if (gMac.eqInItemFocus < 1 || gMac.eqInItemFocus > 3)
        gMac.eqInItemFocus = 3;
    QLineEdit *le = gMac.eqInItemFocus == 1 ? ui->leF : gMac.eqInItemFocus == 2 ? ui->leQ : ui->leG;
    le->setFocus();
}

void UIEQItemIN::leF_returnPress()
{
    if (geqMode()) {
        showFreq();
        return;
    }
    {
        std::lock_guard<std::recursive_mutex> lock(gMac.macMutex);
        EqBand &b = currentInput().band[bandIndex];
        b.freq = quint16(EqBandEdit::committedFreq(ui->leF->text(), b.freq));
    }
    showFreq();
    emit sendEQItem_singals_Update(1, bandIndex);
}

void UIEQItemIN::leQ_returnPress()
{
    if (geqMode()) {
        showQ();
        return;
    }
    {
        std::lock_guard<std::recursive_mutex> lock(gMac.macMutex);
        EqBand &b = currentInput().band[bandIndex];
        b.q = quint16(EqBandEdit::committedQ(ui->leQ->text(), b.q));
    }
    showQ();
    emit sendEQItem_singals_Update(2, bandIndex);
}

void UIEQItemIN::leG_returnPress()
{
    {
        std::lock_guard<std::recursive_mutex> lock(gMac.macMutex);
        EqBand &b = currentInput().band[bandIndex];
        b.gain = quint16(EqBandEdit::committedGain(ui->leG->text(), b.gain, gMac.InGainMin, gMac.InGainSpan));
    }
    showGainView();
    emit sendEQItem_singals_Update(3, bandIndex);
}

void UIEQItemIN::leF_textChanged(const QString &edit)
{
    qDebug().noquote() << "leF_textChanged:" << edit;
    editedF = true;
}

void UIEQItemIN::leQ_textChanged(const QString &edit)
{
    qDebug().noquote() << "leQ_textChanged:" << edit;
    editedQ = true;
}

void UIEQItemIN::leG_textChanged(const QString &edit)
{
    qDebug().noquote() << "leG_textChanged:" << edit;
    editedG = true;
}

void UIEQItemIN::stepFreq(bool up)
{
    {
        std::lock_guard<std::recursive_mutex> lock(gMac.macMutex);
        EqBand &b = currentInput().band[bandIndex];
        b.freq = quint16(EqBandEdit::steppedFreq(b.freq, up));
    }
    showFreq();
    emit sendEQItem_singals_Update(1, bandIndex);
}

void UIEQItemIN::stepQ(bool up)
{
    {
        std::lock_guard<std::recursive_mutex> lock(gMac.macMutex);
        EqBand &b = currentInput().band[bandIndex];
        b.q = quint16(EqBandEdit::steppedQ(b.q, up));
    }
    showQ();
    emit sendEQItem_singals_Update(2, bandIndex);
}

void UIEQItemIN::stepGain(bool up)
{
    {
        std::lock_guard<std::recursive_mutex> lock(gMac.macMutex);
        EqBand &b = currentInput().band[bandIndex];
        b.gain = quint16(EqBandEdit::steppedGain(b.gain, up, gMac.InGainMin, gMac.InGainSpan));
    }
    showGainView();
    emit sendEQItem_singals_Update(3, bandIndex);
}

void UIEQItemIN::stepColumn(int column, bool up)
{
    const bool peq = !geqMode();
    if (column == 1 && peq)
        stepFreq(up);
    else if (column == 2 && peq)
        stepQ(up);
    else if (column == 3)
        stepGain(up);
}

void UIEQItemIN::on_sbG_valueChanged(int value)
{
    {
        std::lock_guard<std::recursive_mutex> lock(gMac.macMutex);
        const int raw = std::max(0, std::min(value + int(gMac.InGainMin), 65535));
        currentInput().band[bandIndex].gain = quint16(raw);
    }
    showGainView();
    if (gMac.curInBand != bandIndex)
        emit sendEQItem_singals_Update(0, bandIndex);
    emit sendEQItem_singals_Update(3, bandIndex);
}

void UIEQItemIN::on_btnRG_clicked()
{
    {
        std::lock_guard<std::recursive_mutex> lock(gMac.macMutex);
        const int ch = std::min<int>(gMac.curInCh, 15);
        EqBand &b = currentInput().band[bandIndex];
        qint32 &saved = gMac.inEqStore[ch][bandIndex];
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

void UIEQItemIN::moveSideways(bool right)
{
    // Moves from the editor's selected band, wrapping at InMaxBand.
    const int maxBand = std::max(1, std::min<int>(gMac.InMaxBand, 31));
    int sel = gMac.curInBand;
    if (right)
        sel = sel + 1 >= maxBand ? 0 : sel + 1;
    else
        sel = sel - 1 < 0 ? maxBand - 1 : std::min(sel - 1, maxBand - 1);
    gMac.curInBand = quint16(sel);
    emit sendEQItem_singals_Update(0, sel);
}

bool UIEQItemIN::eventFilter(QObject *watched, QEvent *event)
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
        gMac.eqInItemFocus = column;
        QTimer::singleShot(0, le, &QLineEdit::selectAll);
        if (gMac.curInBand != bandIndex)
            emit sendEQItem_singals_Update(0, bandIndex);
        le->setFocus();
        break;
    case QEvent::FocusOut:
        if (fixedColumn)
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

void UIEQItemIN::wheelEvent(QWheelEvent *event)
{
    event->accept();
    if (event->modifiers() & Qt::ControlModifier)
        return;
    const int delta = event->angleDelta().y();
    if (delta == 0)
        return;  // phase-only events of touch pads carry no turn
    stepColumn(gMac.eqInItemFocus, delta > 0);
}
