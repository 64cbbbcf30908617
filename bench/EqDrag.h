#pragma once
#include "eq/UIEQGraph.h"

#include <QPoint>

class QWidget;

class WindowDriver;

// A band handle of the output EQ graph held with the left button, on the EQ
// page: construction presses it (F_<handle>; by default the one nearest the
// middle of the plot), next() moves it one step along a wandering
// path of a few pixels per move (frequency and gain change as a hand would
// change them), destruction releases it.
class EqDrag {
public:
    explicit EqDrag(WindowDriver &driver, int handle = 0);
    ~EqDrag();
    EqDrag(const EqDrag &) = delete;
    EqDrag &operator=(const EqDrag &) = delete;

    // One move; returns the nanoseconds it took to handle.
    qint64 next();
    int steps() const { return mStep; }
    int handle() const { return mHandle; }
    QWidget *graph() const { return mGraph; }

private:
    QPoint point(int k) const;

    WindowDriver &mDriver;
    UIEQGraph *mGraph = nullptr;
    QPoint mStart;
    int mStep = 0;
    int mHandle = 0;
};
