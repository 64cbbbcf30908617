#pragma once

#include <QWidget>

namespace Ui {
class UICircularVol;
}

// Display-only level ring: a grey circle with a yellow arc growing clockwise
// from six o'clock, and the value as whole dB (value - 60) in the middle.
class UICircularVol : public QWidget {
    Q_OBJECT

public:
    explicit UICircularVol(QWidget *parent = nullptr);
    ~UICircularVol() override;

    void setValue(int value);
    int value() const { return mValue; }
    QString text() const;

    // One arc as QPainter::drawArc takes it (sixteenths of a degree).
    struct Arc {
        int start;
        int span;
    };
    // The arcs drawn for `value` under the output volume maximum `volMax`.
    static QVector<Arc> arcsFor(int value, int volMax);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Ui::UICircularVol *ui;
    int mValue = 56;
    int mWidth = 0;
    int mHeight = 0;
    int mSize = 0;
};
