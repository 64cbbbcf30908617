/*
 * Draws a display-only level ring: a circle inset 15% of the smaller side, plus the arcs that
 * arcsFor returns for the stored value. setValue stores the value, schedules a repaint and writes
 * value - 60 into the centre label.
 */
#include "unshown/UICircularVol.h"

#include "common/Theme.h"
#include "device/model/MacModel.h"
#include "ui_UICircularVol.h"

#include <QPainter>
#include <QVector>

UICircularVol::UICircularVol(QWidget *parent) : QWidget(parent), ui(new Ui::UICircularVol)
{
    ui->setupUi(this);
    // The drawing is scaled once, to the form's size.
    mWidth = frameGeometry().width();
    mHeight = frameGeometry().height();
    mValue = 56;
    // Taken from the form's size once, so later resizes do not change the ring.
    mSize = qMin(mWidth, mHeight);
    QFont font(QStringLiteral("Microsoft YaHei"), 16);
    font.setWeight(75);
    ui->lbVol->setFont(font);
    ui->lbVol->setText(QString::number(mValue - 60));
}

UICircularVol::~UICircularVol() { delete ui; }

void UICircularVol::setValue(int value)
{
    mValue = value;
    update();
    ui->lbVol->setText(QString::number(value - 60));
}

QString UICircularVol::text() const { return ui->lbVol->text(); }

QVector<UICircularVol::Arc> UICircularVol::arcsFor(int value, int volMax)
{
    // The 660 maximum spans 0..66 in one turn, otherwise 0..60.
    const float k = volMax == 660 ? 5.45f : 6.0f;
    // With volMax 600 and value 30, e is 180 degrees, so one arc is drawn starting at
    // 4320-2880=1440 with span 2880.
    const float e = k * float(value);
    QVector<Arc> arcs;
    if (e <= 270.0f) {
        const int a = int(e * 16.0f);
        arcs.append({4320 - a, a});
    } else {
        arcs.append({0, 4320});
        // With value 56 under 600, e is 336, so a full 270-degree arc is drawn first and g=66 adds
        // an arc starting at 4704 with span 1056.
        const int g = int(float(value) * k - 270.0f);
        arcs.append({(360 - g) * 16, g * 16});
    }
    return arcs;
}

void UICircularVol::paintEvent(QPaintEvent *)
{
    const int volMax = gMac.OutVolMax; // a limit: set before any thread starts
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(Theme::color(Theme::DialRing));
    pen.setWidth(3);
    painter.setPen(pen);
    // The ring sits in a square anchored at the top-left corner, so a widget wider than it is tall
    // leaves space on the right.
    const QRectF r(0.15 * mSize, 0.15 * mSize, 0.7 * mSize, 0.7 * mSize);
    painter.drawEllipse(r);
    pen.setColor(Theme::color(Theme::DialLevel));
    painter.setPen(pen);
    for (const Arc &arc : arcsFor(mValue, volMax))
        painter.drawArc(r, arc.start, arc.span);
}
