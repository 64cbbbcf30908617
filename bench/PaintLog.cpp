/*
 * Records, from begin and end callbacks stamped on now()'s clock, how often and how long each
 * widget painted and how long each whole-window repaint took. eventBegins and eventEnds must come
 * in pairs around each event: a window's UpdateRequest or Expose opens and closes a Repaint,
 * counted by depth so nested ones form one record, and each paint event inside it adds its
 * duration and the gap since the repaint began or the previous paint ended to its widget's entry.
 * Entries sit in mEntries in first-paint order and are found by receiver address through mIndex;
 * class names become strings and paths are resolved only in widgets() and printTable. start()
 * clears the records and turns recording on, while the activity serial and the repaint depth are
 * kept up even when not recording.
 */
#include "PaintLog.h"

#include <QEvent>
#include <QMap>
#include <QMetaEnum>
#include <QPaintEvent>
#include <QWidget>
#include <QWindow>
#include <algorithm>

// Every ns value passed in or read through now() counts from this singleton's first use.
PaintLog::PaintLog() { mClock.start(); }

PaintLog &PaintLog::instance()
{
    // Built on the first call; every caller shares this one log.
    static PaintLog log;
    return log;
}

bool PaintLog::wanted(const QEvent *e)
{
    switch (e->type()) {
    case QEvent::Paint:
    case QEvent::UpdateRequest:
    case QEvent::UpdateLater:
    case QEvent::Expose:
    case QEvent::LayoutRequest:
    case QEvent::Polish:
    case QEvent::PolishRequest:
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::Resize:
    case QEvent::Move:
    case QEvent::StyleChange: return true;
    default: return false;
    }
}

namespace {
// A repaint of a whole window: the widget repaint manager's sync on the
// top-level widget, or an expose of its platform window.
bool isRepaint(const QObject *receiver, const QEvent *e)
{
    // Only a top-level widget's UpdateRequest counts; update requests sent to child widgets are
    // ordinary events here.
    if (e->type() == QEvent::UpdateRequest)
        return receiver->isWidgetType() && static_cast<const QWidget *>(receiver)->isWindow();
    // Expose counts only when sent to a QWindow, not to a widget.
    return e->type() == QEvent::Expose && receiver->isWindowType();
}

qint64 regionArea(const QRegion &r)
{
    // The rectangles of a QRegion do not overlap, so their summed areas are the region's area:
    // 10x20 plus 5x4 gives 220.
    qint64 a = 0;
    for (const QRect &rect : r)
        a += qint64(rect.width()) * rect.height();
    return a;
}
} // namespace

void PaintLog::eventBegins(QObject *receiver, QEvent *e, qint64 ns)
{
    // Counted before the recording check, so activity() moves even while stopped.
    ++mActivity;
    if (mRecording)
        ++mTypeCount[e->type()];
    // Repaint events return here, so they never create a widget entry even when the receiver is a
    // widget.
    if (isRepaint(receiver, e)) {
        // The depth is counted while stopped too, so begins and ends stay balanced across start()
        // and stop().
        if (mRepaintDepth++ == 0 && mRecording)
            mRepaints.append({ns, 0, 0});
        mGapStart = ns;
        return;
    }
    // From here on: paint events to widgets while recording.
    if (e->type() != QEvent::Paint || !mRecording || !receiver->isWidgetType())
        return;
    auto it = mIndex.find(receiver);
    // A widget at the address of a freed one gets its own row.
    if (it == mIndex.end() || mEntries[*it].widget.isNull()) {
        auto *w = static_cast<QWidget *>(receiver);
        // Names are looked up when the table is printed, not inside the
        // repaint being timed.
        Entry entry;
        entry.widget = w;
        entry.className = w->metaObject()->className();
        mEntries.append(entry);
        // The insert replaces the index of a freed widget at this address; its old entry keeps its
        // figures and later prints as deleted.
        it = mIndex.insert(receiver, mEntries.size() - 1);
    }
    Widget &s = mEntries[*it].stats;
    ++s.paints;
    s.area += regionArea(static_cast<QPaintEvent *>(e)->region());
    // Outside a window repaint no gap is counted. Example: repaint begins at 1000 ns, the first
    // paint at 1400 adds 400 ns; it ends at 2000 and the next begins at 2100, adding 100 ns.
    if (mRepaintDepth > 0) {
        s.preNs += ns - mGapStart;
        // When recording started inside a repaint, start() emptied mRepaints, so there is no
        // record to count into.
        if (!mRepaints.isEmpty())
            ++mRepaints.last().paints;
    }
    mPaintStart[receiver] = ns;
}

void PaintLog::eventEnds(QObject *receiver, QEvent *e, qint64 ns)
{
    ++mActivity;
    if (isRepaint(receiver, e)) {
        // Only the outermost end closes a record, and only one still open.
        if (--mRepaintDepth == 0 && mRecording && !mRepaints.isEmpty()
            && mRepaints.last().endNs == 0) {
            mRepaints.last().endNs = ns;
            // A request that painted nothing (one held back to the next
            // frame while a handle is dragged) is no repaint.
            if (mRepaints.last().paints == 0)
                mRepaints.removeLast();
        }
        // Keeps the depth at zero when an end arrives without its begin.
        mRepaintDepth = std::max(0, mRepaintDepth);
        return;
    }
    if (e->type() != QEvent::Paint || !mRecording)
        return;
    auto start = mPaintStart.find(receiver);
    auto it = mIndex.find(receiver);
    // A paint that began before start() or went to a non-widget has no start time or entry and is
    // ignored.
    if (start == mPaintStart.end() || it == mIndex.end())
        return;
    mEntries[*it].stats.paintNs += ns - *start;
    mPaintStart.erase(start);
    // The gap before the next paint of this repaint starts here.
    mGapStart = ns;
}

void PaintLog::start()
{
    // mRepaintDepth and mGapStart survive, so starting inside a repaint keeps its nesting right.
    mEntries.clear();
    mIndex.clear();
    mPaintStart.clear();
    mRepaints.clear();
    mTypeCount.clear();
    mRecording = true;
}

// The records stay readable until the next start().
void PaintLog::stop() { mRecording = false; }

QVector<PaintLog::Widget> PaintLog::widgets() const
{
    QVector<Widget> out;
    for (const Entry &e : mEntries) {
        Widget w = e.stats;
        w.className = QString::fromLatin1(e.className);
        // The QPointer is null once the widget is gone, so its path falls back to the stored class
        // name.
        w.path = e.widget ? pathOf(e.widget) : QStringLiteral("(deleted) ") + w.className;
        out.append(w);
    }
    // Most paint events first, then most area, then path in alphabetical order.
    std::sort(out.begin(), out.end(), [](const Widget &a, const Widget &b) {
        if (a.paints != b.paints)
            return a.paints > b.paints;
        if (a.area != b.area)
            return a.area > b.area;
        return a.path < b.path;
    });
    return out;
}

int PaintLog::paintEvents() const
{
    int n = 0;
    for (const Entry &e : mEntries)
        n += e.stats.paints;
    return n;
}

qint64 PaintLog::paintedArea() const
{
    qint64 a = 0;
    for (const Entry &e : mEntries)
        a += e.stats.area;
    return a;
}

QString PaintLog::pathOf(const QWidget *w)
{
    QStringList parts;
    for (const QWidget *p = w; p; p = p->parentWidget()) {
        const QString name = p->objectName();
        // Example: an unnamed QLabel inside a widget named strip in a window named main gives
        // main/strip/QLabel.
        parts.prepend(name.isEmpty() ? QString::fromLatin1(p->metaObject()->className()) : name);
        if (p->isWindow())
            break;
    }
    return parts.join(QLatin1Char('/'));
}

void PaintLog::printTable(FILE *out, const QString &title, double per, int rows) const
{
    // A non-positive divisor prints totals instead of dividing by zero or flipping signs.
    if (per <= 0)
        per = 1;
    const QVector<Widget> all = widgets();
    qint64 repaintNs = 0;
    int repaintPaints = 0;
    for (const Repaint &r : mRepaints) {
        repaintNs += r.endNs - r.startNs;
        repaintPaints += r.paints;
    }
    qint64 paintNs = 0, preNs = 0;
    for (const Widget &w : all) {
        paintNs += w.paintNs;
        preNs += w.preNs;
    }
    std::fprintf(out, "\n== %s (figures per %s) ==\n", qPrintable(title),
                 per == 1 ? "event" : "step");
    // The rest is the repaint time not spent in paint events or in the gaps before them.
    std::fprintf(
        out,
        "repaints %.2f, %.3f ms each step: paint events %.1f (%.3f ms in paintEvent, %.3f ms before "
        "them: backgrounds and set-up), rest %.3f ms (flush, clipping); painted area %.0f px\n",
        mRepaints.size() / per, repaintNs / per / 1e6, paintEvents() / per, paintNs / per / 1e6,
        preNs / per / 1e6, (repaintNs - paintNs - preNs) / per / 1e6, paintedArea() / per);
    // Single repaints are listed only for totals and at most eight of them, each offset from the
    // first one's start.
    if (per == 1 && !mRepaints.isEmpty() && mRepaints.size() <= 8) {
        QStringList each;
        for (const Repaint &r : mRepaints)
            each << QStringLiteral("+%1 ms: %2 ms, %3 paint events")
                        .arg((r.startNs - mRepaints.first().startNs) / 1e6, 0, 'f', 2)
                        .arg((r.endNs - r.startNs) / 1e6, 0, 'f', 2)
                        .arg(r.paints);
        std::fprintf(out, "each repaint: %s\n", qPrintable(each.join(QStringLiteral("; "))));
    }
    const QMetaEnum types = QMetaEnum::fromType<QEvent::Type>();
    QStringList counts;
    for (auto it = mTypeCount.cbegin(); it != mTypeCount.cend(); ++it)
        counts << QStringLiteral("%1 %2")
                      .arg(QLatin1String(types.valueToKey(it.key())))
                      .arg(it.value() / per, 0, 'g', 4);
    std::fprintf(out, "events handled: %s\n", qPrintable(counts.join(QStringLiteral(", "))));
    std::fprintf(out, "%8s %10s %9s %9s  %s\n", "paints", "area px", "paint us", "pre us",
                 "widget [class]");
    int shown = 0;
    for (const Widget &w : all) {
        // With 45 widgets and rows 40, forty rows print, then "... 5 more widgets".
        if (shown++ >= rows) {
            std::fprintf(out, "... %d more widgets\n", int(all.size()) - rows);
            break;
        }
        std::fprintf(out, "%8.2f %10.0f %9.1f %9.1f  %s [%s]\n", w.paints / per, w.area / per,
                     w.paintNs / per / 1e3, w.preNs / per / 1e3, qPrintable(w.path),
                     qPrintable(w.className));
    }
    struct ClassSum {
        int widgets = 0;
        qint64 paints = 0, area = 0, paintNs = 0, preNs = 0;
    };
    QMap<QString, ClassSum> byClass;
    for (const Widget &w : all) {
        ClassSum &c = byClass[w.className];
        ++c.widgets;
        c.paints += w.paints;
        c.area += w.area;
        c.paintNs += w.paintNs;
        c.preNs += w.preNs;
    }
    QVector<QPair<QString, ClassSum>> classes;
    for (auto it = byClass.cbegin(); it != byClass.cend(); ++it)
        classes.append({it.key(), it.value()});
    // Classes ordered by paint plus gap time, largest first.
    std::sort(classes.begin(), classes.end(), [](const auto &a, const auto &b) {
        return a.second.paintNs + a.second.preNs > b.second.paintNs + b.second.preNs;
    });
    std::fprintf(out, "-- by class --\n%8s %8s %10s %9s %9s  %s\n", "widgets", "paints", "area px",
                 "paint us", "pre us", "class");
    for (const auto &c : classes)
        std::fprintf(out, "%8d %8.2f %10.0f %9.1f %9.1f  %s\n", c.second.widgets,
                     c.second.paints / per, c.second.area / per, c.second.paintNs / per / 1e3,
                     c.second.preNs / per / 1e3, qPrintable(c.first));
    std::fflush(out);
}
