#pragma once

#include <QBasicTimer>
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>

class QWidget;

// While something is dragged the mouse can move more often than the screen
// shows frames, and each move would repaint the window. For as long as this
// lives, a window repaints at most once per frame of its screen: the changes
// of the moves in between are painted together. A repaint held back when it
// ends is made at once.
class RepaintPacer : public QObject {
public:
    // frameNs 0: a frame of the window's screen.
    explicit RepaintPacer(QWidget *window, qint64 frameNs = 0);
    ~RepaintPacer() override;

    // A repaint is being held back.
    bool holding() const { return held; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void timerEvent(QTimerEvent *event) override;

private:
    QPointer<QWidget> window;
    qint64 frameNs;
    QElapsedTimer last; // since the last repaint let through
    QBasicTimer timer;
    bool held = false;
    bool passing = false;
};
