#pragma once
#include "app/MainWindow.h"
#include "link/LinkTiming.h"
#include <QDialog>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QQueue>
#include <QString>
#include <QTemporaryDir>
#include <QVector>
#include <functional>

class QLabel;

// The real main window against the emulated amplifier, for end-to-end tests.
//
//   MainWindowFixture fx;            // fresh emulator, model and settings file
//   MainWindow *w = fx.start();      // builds and shows the window
//   QVERIFY(fx.waitForSync());       // the automatic connection has synced
//   fx.answerNext([](QDialog *d) { /* type, click */ });
//   ... trigger something that runs a modal dialog ...
//
// Modal dialogs and file choices never block: each one is handed to the next
// queued answer; with none queued it is recorded and cancelled. The fixture
// records every worker event it sees. Destroying it ends the window and both
// threads and checks the emulator saw no protocol violation.
class MainWindowFixture : public QObject {
    Q_OBJECT
public:
    struct Event {
        WorkerEvent type;
        quint16 frameType, userId, dataType, channelId, dataId;
    };
    struct Modal {
        QString className;
        QString title; // title bar text
        QString text;  // message label text, if the dialog has one
    };

    explicit MainWindowFixture(QObject *parent = nullptr);
    ~MainWindowFixture() override;

    // Back to a freshly started program: defaults, empty queue, flags clear.
    static void resetModel();
    // Processes events until pred() holds or the time is up.
    static bool waitUntil(const std::function<bool()> &pred,
                          int timeoutMs = linktime::syncMs + linktime::pollMs);

    MainWindow *start(bool show = true);
    MainWindow *window() const { return mWindow; }
    // Ends the window (and both threads) now; the emulator keeps its state.
    void destroyWindow();
    // Waits for the next completed connection sync (worker event 2).
    bool waitForSync(int timeoutMs = linktime::syncMs + linktime::pollMs);

    // Answers, in order, for the next modal dialogs / file choices.
    void answerNext(const std::function<void(QDialog *)> &answer);
    void answerFile(const QString &path);
    int pendingAnswers() const { return mAnswers.size(); }
    void dropAnswers() { mAnswers.clear(); }
    QList<Modal> modals;

    // Worker events seen since start (or the last clearEvents).
    QVector<Event> events;
    int count(WorkerEvent type) const;
    void clearEvents() { events.clear(); }

    // The window's own message box.
    bool messageVisible() const;
    QString messageText() const;

    // Widgets by object name anywhere below a parent (default: the window).
    template <class T>
    T *find(const QString &name, QObject *parent = nullptr) const
    {
        QObject *root = parent ? parent : static_cast<QObject *>(mWindow);
        return root ? root->findChild<T *>(name) : nullptr;
    }
    template <class T>
    T *dialog() const
    {
        return mWindow ? mWindow->findChild<T *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
    }

    // A left click that Qt's own button and widget handling sees.
    static void click(QWidget *w);
    // A left click delivered through w's window, as the user's click is: a
    // modal dialog blocks it.
    static void clickThroughWindow(QWidget *w);
    // Types into a line edit (replacing its text) and presses Return.
    static void typeAndReturn(QWidget *lineEdit, const QString &text);

    QString settingsFile() const;

private slots:
    void recordEvent(WorkerEvent Type, quint16 FrameType, quint16 UserID, quint16 DataType,
                     quint16 ChannelID, quint16 DataID);

private:
    int answer(QDialog *d);

    QTemporaryDir mDir;
    QPointer<MainWindow> mWindow;
    QQueue<std::function<void(QDialog *)>> mAnswers;
    QQueue<QString> mFiles;
    int mSyncsSeen = 0;
};

// Text of a label in a dialog, by object name ("" when absent).
QString labelText(QWidget *dialog, const char *name);
