#pragma once
#include "eq/EqCurveCalc.h"

#include <QColor>
#include <QWidget>
#include <memory>

namespace Ui {
class UIEQGraph;
}
class EqGraphCore;

// Response graph of the output EQ editor: the curve of output curOutCh and of
// every overlaid output, with draggable band, crossover and Q handles.
class UIEQGraph : public QWidget {
    Q_OBJECT

public:
    explicit UIEQGraph(QWidget *parent = nullptr);
    ~UIEQGraph() override;

    void updateCurve();
    void setChannelOverlay(int channel, bool on);
    void selectBand(int band);

    // Kept for callers that need them; nothing in the program calls these.
    void resetGeometry();
    void setOverlayFlag(int channel, bool on);
    int xToFreq(int x) const;
    void showBandInfo(int band);
    // Opaque colour of a 0xRRGGBB value.
    static QColor rgbColor(int rgb);

    // Last total curve computed for a channel (dB per grid point).
    const EqCurve &cachedCurve(int channel) const;
    // Handles and readouts as painted, for tests and benchmarks.
    const EqGraphCore &graphCore() const;

signals:
    void sendEQGraphChChangeFun();
    void sendEQGraphDataChangeFun();
    void sendHLPassDataChange();

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    Ui::UIEQGraph *ui;
    std::unique_ptr<EqGraphCore> core;
};
