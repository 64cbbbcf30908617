#pragma once
#include <QElapsedTimer>
#include <QHash>
#include <QMap>
#include <QPointer>
#include <QString>
#include <QVector>
#include <cstdio>

class QEvent;
class QObject;
class QWidget;

// What the window painted while recording: every paint event per widget (how
// often, how much area, how long its paintEvent took and how long the gap
// before it took, which is where Qt draws style-sheet backgrounds), and every
// repaint of a window as a whole (an UpdateRequest or Expose with all the
// paint events inside it and the flush to the screen).
class PaintLog {
public:
    struct Widget {
        QString path; // object names (class where unnamed) from the window down
        QString className;
        int paints = 0;
        qint64 area = 0;    // pixels, summed over the paint events' regions
        qint64 paintNs = 0; // inside the paint events
        qint64 preNs = 0;   // before each paint event inside the same repaint
    };
    struct Repaint {
        qint64 startNs = 0;
        qint64 endNs = 0;
        int paints = 0;
    };

    static PaintLog &instance();

    // Called by BenchApplication around the events the log is interested in.
    static bool wanted(const QEvent *e);
    void eventBegins(QObject *receiver, QEvent *e, qint64 ns);
    void eventEnds(QObject *receiver, QEvent *e, qint64 ns);

    qint64 now() const { return mClock.nsecsElapsed(); }

    // Serial of every layout, polish, show, update and paint event handled:
    // unchanged over a pass of the event loop means the window is quiet.
    quint64 activity() const { return mActivity; }

    void start(); // clears and records
    void stop();
    bool recording() const { return mRecording; }

    const QVector<Repaint> &repaints() const { return mRepaints; }
    QVector<Widget> widgets() const;
    int paintEvents() const;
    // Events of a type handled while recording (StyleChange: a style sheet
    // set; Polish, LayoutRequest, Show, Move, Resize ...).
    int eventCount(int type) const { return mTypeCount.value(type); }
    qint64 paintedArea() const;
    // End of the last repaint (ns on now()'s clock); 0 when none.
    qint64 lastRepaintEnd() const { return mRepaints.isEmpty() ? 0 : mRepaints.last().endNs; }

    // A table of the recorded widgets, every figure divided by `per` (for
    // example the number of mouse moves), at most `rows` rows, then a summary
    // by class and the repaint totals.
    void printTable(FILE *out, const QString &title, double per, int rows = 60) const;

    static QString pathOf(const QWidget *w);

private:
    PaintLog();

    QElapsedTimer mClock;
    bool mRecording = false;
    quint64 mActivity = 0;
    int mRepaintDepth = 0;
    qint64 mGapStart = 0; // where the time before the next paint event starts
    QVector<Repaint> mRepaints;
    struct Entry {
        QPointer<QWidget> widget;
        const char *className = nullptr;
        Widget stats; // path and class name filled in when read
    };
    QVector<Entry> mEntries;
    QHash<const QObject *, int> mIndex;
    QHash<const QObject *, qint64> mPaintStart;
    QMap<int, int> mTypeCount; // events handled while recording, by type
    QHash<const QObject *, qint64> mPaintArea;
};
