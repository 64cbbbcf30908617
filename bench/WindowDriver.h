#pragma once
#include <QImage>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <memory>

class MainWindow;
class MainWindowFixture;
class QWidget;

// The real main window against the emulated amplifier, driven as a user
// would through the window system's mouse path, for the window benchmarks
// and the screenshot tool. One driver (one window) at a time.
class WindowDriver {
public:
    // Builds and shows the window and waits until it has painted, built its
    // hidden pages, synced with the emulated amplifier and gone quiet.
    WindowDriver();
    ~WindowDriver();

    MainWindow *window() const;
    // A widget by object name below `under` (default: the window).
    QWidget *find(const QString &objectName, QObject *under = nullptr) const;

    // Processes events until a few passes of the event loop handle no
    // layout, polish, show, update or paint event: the repaint has ended.
    static void drain();
    // Waits until nothing repainted for quietMs (at most maxMs).
    static void waitQuiet(int quietMs = 250, int maxMs = 3000);

    // Clicks a page button (btnFun_<page>): the press and its repaint first,
    // then the release that switches the page and everything it repaints.
    struct Switch {
        double handlerMs = 0;      // the release handled: page shown and refreshed
        double firstRepaintMs = 0; // release to the end of the first repaint after it
        double settledMs = 0;      // release to the end of the last repaint
        double pressMs = 0;        // the press handled, until the window is quiet
        double quietMs = 0;        // release until the window is quiet (the page left hidden)
        int repaints = 0;
        int paintEvents = 0;
        double paintedArea = 0;
    };
    Switch clickPage(int page);

    // Mouse on the window at a point of `w` (widget coordinates).
    void press(QWidget *w, QPoint pos);
    // One move with the left button held (while a press is on); returns the
    // nanoseconds the move took to handle (without the repaint it asks for).
    qint64 move(QWidget *w, QPoint pos);
    void release(QWidget *w, QPoint pos);
    void click(QWidget *w, QPoint pos);

    // The window as the screen shows it.
    QImage grab() const;

    // CPU time of the process and of the calling (GUI) thread, in ns.
    static qint64 processCpuNs();
    static qint64 threadCpuNs();
    // CPU time of the process's threads whose name is one of names (Linux;
    // 0 elsewhere): the link's worker and reader, Qt's X event thread.
    static qint64 namedThreadsCpuNs(const QStringList &names);

private:
    void send(QWidget *w, QPoint pos, int type, bool buttonDown);

    std::unique_ptr<MainWindowFixture> mFixture;
    bool mButtonDown = false;
    unsigned long mTimestamp = 1000;
};
