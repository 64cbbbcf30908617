#pragma once
#include "eq/EqCurveCalc.h"
#include "eq/EqGraphFrame.h"

#include <QFont>
#include <QImage>
#include <QLineF>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <QStaticText>
#include <algorithm>
#include <QString>
#include <QVector>
#include <array>
#include <functional>
#include <memory>

class QLabel;
class RepaintPacer;
class QMouseEvent;
class QPainter;
class QRegion;
class QWidget;
enum class EqSide;

// The behaviour shared by the output and the input EQ graph: geometry, handle
// placement, hit tests, drags and painting over the channels of one side of
// the working set. The graph widgets forward their events. The handles and
// the readouts beside them are painted here, not as child widgets, so that a
// drag step repaints no widget but the graph.
class EqGraphCore {
public:
    enum class Side { Output, Input };
    enum : int { HandleCount = 35, IdPassH = 31, IdPassL = 32, IdQL = 33, IdQR = 34 };

    // Text placement of the handles' numbers and of the crossover readout.
    struct Look {
        quint32 centredBands; // bit b: band b's number is centred, else left
        Qt::Alignment passFreqAlign;
    };

    EqGraphCore(QWidget *host, Side side, const Look &look);
    ~EqGraphCore();

    std::function<void()> chChanged;   // a band handle was pressed
    std::function<void()> dataChanged; // a band or Q handle was dragged
    std::function<void()> passChanged; // the H or L handle was dragged

    void updateCurve();
    // The host's polish, style, palette or font change has been handled.
    void polished();
    void setChannelOverlay(int channel, bool on);
    void setOverlayFlag(int channel, bool on);
    void resetGeometry();
    int xToFreq(int x) const;
    void showBandInfo(int band);
    void selectBand(int band);

    void mousePress(QMouseEvent *event);
    void mouseMove(QMouseEvent *event);
    void mouseRelease(QMouseEvent *event);
    void leave();
    void resize(int width, int height);
    // Paints what lies in `region` (a paint event's); the rest of the graph
    // is left as it was. A whole paint in the state of the last whole one is
    // served from its pixels.
    void paint(QPainter &painter, const QRegion &region);
    // Whole paints served so far.
    int framesServed() const { return served; }

    // Shows or hides a handle (bands an input does not have, its crossover).
    void setHandleShown(int id, bool on);

    // Read-only views for the owner and its tests.
    const EqCurve &cachedCurve(int channel) const { return curveCache[channel & 15]; }
    bool isDragging() const { return dragging; }
    int activeId() const { return activeHandle; }
    // Where handle `id` (0..30 bands, 31 H, 32 L, 33 and 34 the Q handles) is drawn.
    QRect handleRect(int id) const;
    bool handleShown(int id) const;
    bool handleSelected(int id) const;
    // The readout of the band under the mouse or held, and of a crossover.
    QString bandInfoText() const { return info.text; }
    QString passFreqText() const { return passFreq.text; }

    static QImage fadedImage(const QImage &image, double opacity);

private:
    // Channel access of this side.
    int curCh() const;
    int curBand() const;
    void setCurBand(int band);
    int gainMin() const;
    int gainSpan() const;
    EqSide eqSide() const;
    bool geqMode() const;
    EqBand band(int b) const;
    int backupFreq(int b) const;
    int highPassFreq() const;
    int lowPassFreq() const;
    void linkCopy();

    void hoverTest(int x, int y);
    void pressTest(int x, int y);
    void rebuildHitRects();
    void applyDrag();
    void dragBand(int b, int x, int y);
    void dragCrossover(char side, int x);
    void dragQ(char side, int x);
    int yToGain(int y) const;
    void showPointInfo(int b);
    void showPassFreq(int id);
    void placeHandles();
    void placeBandHandle(int b);
    void placeHighPassHandle();
    void placeLowPassHandle();
    void bandPoint(int b, int &px, int &py) const;
    void styleBandHandle(int b, bool selected);
    void styleCrossoverHandle(char side, bool selected);
    void selectCrossoverHandle(int which);
    double handleCentreX(int id) const;
    int buildFill(int count);
    int resample();
    void refreshChannel(int ch);
    void sizeBuffers();
    void paintBackground(QPainter &p);
    double gridX(int i) const;
    void gridY(const EqCurve &curve, double *y) const;
    void drawChannel(QPainter &p, int ch, const QRegion &area);
    void paintArea(QPainter &p, const QRegion &area);
    struct Layer;
    void drawLayer(QPainter &p, Layer &layer, int from, int to, qreal ratio);
    void setCursorShape(Qt::CursorShape shape);
    void showGuideOnce();
    void onceGuidePainted();
    void paintOpaque(bool on);
    void moveHandle(int id, QPoint pos);
    void setHandleSelected(int id, bool on);
    struct Readout;
    void setReadout(Readout &r, const QString &text, QPoint pos, bool shown);
    int hoverGuideX() const;
    void updateGuide(int x);
    const QImage &handleImage(int id, qreal ratio);
    void paintHandles(QPainter &p, qreal ratio, const QRegion &area);
    void updateCurveArea();
    static QString handleNumber(int id);
    QByteArray frameKey(qreal ratio);

    QWidget *host;
    Side side;
    Look look;

    struct Handle {
        QPoint pos;
        bool shown = true;
        bool selected = false;
    };
    Handle handles[HandleCount];
    struct Readout {
        QString text;
        QPoint pos;
        QSize size;
        bool shown = true;
    };
    Readout info;
    Readout passFreq;
    // Hidden labels styled as a handle, a selected handle, a Q handle and a
    // readout: what they paint is what the graph shows for each.
    QLabel *bandLook = nullptr;
    QLabel *selectedLook = nullptr;
    QLabel *qLook = nullptr;
    QLabel *readoutLook = nullptr;
    QImage handleImages[3]; // a handle, a selected handle, a Q handle
    QStaticText handleTexts[IdPassL + 1];
    qreal handleTextWidth[IdPassL + 1] = {};
    qreal lineHeight = 0;
    QFont handleTextFont;
    bool handleTextsReady = false;
    qreal handleImageRatio = 0;
    int onceGuideX = -1; // where a once-only guide was last painted

    // The selected channel's curve as last painted (y of each grid point).
    struct PaintedCurve {
        bool valid = false;
        int ch = -1;
        int span = 0;
        QRectF plot;
        double y[EQ_GRID_COUNT] = {};
    } painted;

    int mouseX = 0;
    int mouseY = 0;
    int dragX = 0;
    int dragY = 0;
    bool dragging = false;
    bool selGuideOnce = false;
    bool guideEndQueued = false;
    quint64 guideCount = 0;
    bool hovering = false;
    int hoverOnSide = 0;
    int activeHandle = 0;
    double curvePenWidth = 1.4;
    int pressedHandle = 0;
    double totalWidth = 985;
    double totalHeight = 170;
    double plotHeight = 145;
    double plotWidth = 935;
    double plotLeft = 40;
    double plotTop = 10;
    int gainLabelX = 5;
    int qCentreX = 0;
    int qRowY = 0;

    // The selected channel's curves are computed in curveCalc, overlays in a
    // second record, so that a drag step only recomputes the dragged band.
    std::unique_ptr<EqCurveCalc> curveCalc;
    std::unique_ptr<EqCurveCalc> overlayCalc;
    std::array<EqCurve, 16> curveCache{};
    bool overlayOn[16] = {};

    // What curveCache[ch] was computed from; a paint recomputes only a changed channel.
    struct ChannelKey {
        bool valid = false;
        int bandCount = 0;
        std::array<quint8, 296> bytes{};
    };
    std::array<ChannelKey, 16> channelKey;
    quint64 curveVersion[16] = {};

    struct Layer {
        struct Key {
            QSize size;
            qreal ratio = 0;
            int span = -1;
            QRectF plot;
            quint32 mask = 0;
            quint64 version[16] = {};
            bool operator==(const Key &o) const
            {
                return size == o.size && ratio == o.ratio && span == o.span && plot == o.plot
                    && mask == o.mask && std::equal(version, version + 16, o.version);
            }
        } key;
        QImage image;
    };
    Layer layerBelow;
    Layer layerAbove;

    // Paint lists, sized from the plot width on every resize.
    double pointY[EQ_GRID_COUNT] = {};
    double pointX[EQ_GRID_COUNT] = {};
    std::vector<double> resX, resY;
    std::vector<int> colX, colY;
    QVector<QPointF> polyBuf;
    QVector<QLineF> lineBuf;
    std::vector<std::pair<double, double>> spanBuf;

    struct HitRect {
        int x1, y1, x2, y2;
    } hitRects[HandleCount] = {};

    // Grid, labels, frame and logo for the current size and gain span.
    QImage background; // drawn when needed: see backgroundImage()
    QSize backgroundSize;
    int backgroundSpan = -1;
    qreal backgroundRatio = 0;
    // The same laid on the graph's fill colour, in the pixel format of the
    // image painted into: copied where it would otherwise be filled and
    // blended at every paint.
    QImage laidBackground;
    QRgb laidFill = 0;
    const QImage &backgroundImage();
    void drawBackground(QPainter &p, qreal ratio);
    QImage logo;
    bool logoLoaded = false;
    Qt::CursorShape shownCursor = Qt::ArrowCursor;

    std::unique_ptr<RepaintPacer> pacer; // while a handle is held
    EqGraphFrame frame;
    PaintedCurve framePainted; // the curve as the kept frame shows it
    quint64 looks = 0;         // counts style, palette and font changes
    int served = 0;
};
