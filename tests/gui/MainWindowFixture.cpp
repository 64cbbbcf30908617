/*
 * Drives the main window end to end against the HID emulator. The constructor resets the emulator
 * and the model, points settings at a file in mDir, and installs dialog and file answerers fed by
 * queues the test fills. start() builds a new window and records every worker update as an Event,
 * which waitForSync and waitUntil poll while running the event loop. Each modal dialog is logged
 * in modals, handed to the next queued answer, then closed as cancelled if it is still open. The
 * destructor removes these hooks and warns about open handles and emulator violations.
 */
#include "MainWindowFixture.h"
#include "HidEmu.h"
#include "app/AppStartup.h"
#include "common/DialogRunner.h"
#include "common/DialogShowMsg.h"
#include "common/Setting.h"
#include "common/UIDialogTitleBar.h"
#include "device/link/COMThread.h"
#include "device/link/FrameCodec.h"
#include "device/link/LinkReset.h"
#include "device/model/ModelAccess.h"
#include "kit/Input.h"
#include <QAbstractButton>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QScreen>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QWindow>
#include <cstring>

// Empty when the dialog is null or has no label with that name.
QString labelText(QWidget *dialog, const char *name)
{
    QLabel *l = dialog ? dialog->findChild<QLabel *>(QLatin1String(name)) : nullptr;
    return l ? l->text() : QString();
}

MainWindowFixture::MainWindowFixture(QObject *parent) : QObject(parent)
{
    hidemu::reset();
    resetModel();
    Setting::setFilePathOverride(mDir.filePath(QStringLiteral("settings.ini")));
    DialogRunner::setAnswer([this](QDialog *d) { return answer(d); });
    // An empty file queue answers as if the file dialog had been cancelled.
    DialogRunner::setFileAnswer([this](const QString &, const QString &, const QString &, bool) {
        return mFiles.isEmpty() ? QString() : mFiles.dequeue();
    });
}

MainWindowFixture::~MainWindowFixture()
{
    destroyWindow();
    DialogRunner::setAnswer({});
    DialogRunner::setFileAnswer({});
    Setting::setFilePathOverride(QString());
    // Leftover handles and emulator violations only produce warnings; they do not fail the test.
    if (hidemu::openHandleCount() != 0)
        qWarning("MainWindowFixture: %d device handle(s) left open", hidemu::openHandleCount());
    for (const std::string &v : hidemu::violations())
        qWarning("MainWindowFixture: emulator saw: %s", v.c_str());
}

void MainWindowFixture::resetModel()
{
    resetMacModel();
    // View state the window keeps in the model.
    withModel([](MacModel &m) {
        m.encryptionPasswordText.clear();
        m.var.language = 0;
        m.outLinkOn = 0;
        m.outConfigLocked = 0;
        m.curPage = PAGE_FUN_NONE;
        m.voltage = m.shownVoltage = 0;
        m.statusBits = m.shownStatusBits = 0;
    });
}

bool MainWindowFixture::waitUntil(const std::function<bool()> &pred, int timeoutMs)
{
    QElapsedTimer t;
    t.start();
    // Runs the event loop in 5 ms steps. After the timeout, the predicate is tested once more, so
    // a condition met during the last wait still counts.
    while (!pred()) {
        if (t.elapsed() > timeoutMs)
            return pred();
        QTest::qWait(5);
    }
    return true;
}

MainWindow *MainWindowFixture::start(bool show)
{
    destroyWindow();
    events.clear();
    // Restarting counts syncs from the new window.
    mSyncsSeen = 0;
    // The program's font, as the real start-up sets it before the window exists.
    const QScreen *screen = QGuiApplication::primaryScreen();
    // The scale is the logical DPI divided by 96, so 144 dpi gives 1.5; with no screen it is 1.0.
    applyApplicationFont(fontPointSizeForScale(screen ? screen->logicalDotsPerInch() / 96.0 : 1.0));
    mWindow = new MainWindow;
    mWindow->setWindowTitle(QStringLiteral("QUENDRAL"));
    connect(mWindow->comThread(), &COMThread::update, this, &MainWindowFixture::recordEvent);
    if (show) {
        mWindow->show();
        if (!QTest::qWaitForWindowExposed(mWindow))
            qWarning("MainWindowFixture: window not exposed");
    }
    return mWindow;
}

void MainWindowFixture::destroyWindow()
{
    delete mWindow.data();
    mWindow.clear();
    // Events the ended threads had already posted.
    QCoreApplication::sendPostedEvents();
}

bool MainWindowFixture::waitForSync(int timeoutMs)
{
    // Waits for one more SyncDone than seen so far. On success the counter jumps to the current
    // total, even if several syncs arrived; on timeout it stays as it was.
    const int want = mSyncsSeen + 1;
    const bool ok =
        waitUntil([this, want] { return count(WorkerEvent::SyncDone) >= want; }, timeoutMs);
    if (ok)
        mSyncsSeen = count(WorkerEvent::SyncDone);
    // The window handles the same queued event right after the fixture.
    QCoreApplication::processEvents();
    return ok;
}

void MainWindowFixture::answerNext(const std::function<void(QDialog *)> &answer)
{
    mAnswers.enqueue(answer);
}

void MainWindowFixture::answerFile(const QString &path) { mFiles.enqueue(path); }

int MainWindowFixture::count(WorkerEvent type) const
{
    int n = 0;
    for (const Event &e : events)
        n += e.type == type;
    return n;
}

bool MainWindowFixture::messageVisible() const
{
    auto *m = dialog<DialogShowMsg>();
    return m && m->isVisible();
}

QString MainWindowFixture::messageText() const
{
    auto *m = dialog<DialogShowMsg>();
    return m && m->isVisible() ? labelText(m, "lbMsg") : QString();
}

void MainWindowFixture::click(QWidget *w)
{
    if (auto *b = qobject_cast<QAbstractButton *>(w)) {
        // Buttons without focus still take a mouse click.
        QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier, b->rect().center());
        return;
    }
    QTest::mouseClick(w, Qt::LeftButton);
}

void MainWindowFixture::clickThroughWindow(QWidget *w)
{
    // The click goes to the top-level window at w's centre, so whatever is drawn on top at that
    // point receives it.
    QWidget *top = w->window();
    if (!top->windowHandle()) {
        qWarning("MainWindowFixture: %s has no window", qPrintable(top->objectName()));
        return;
    }
    QTest::mouseClick(top->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                      w->mapTo(top, w->rect().center()));
}

void MainWindowFixture::typeAndReturn(QWidget *lineEdit, const QString &text)
{
    if (auto *e = qobject_cast<QLineEdit *>(lineEdit))
        kit::typeReturn(e, text);
}

QString MainWindowFixture::settingsFile() const
{
    return mDir.filePath(QStringLiteral("settings.ini"));
}

void MainWindowFixture::recordEvent(WorkerEvent Type, quint16 FrameType, quint16 UserID,
                                    quint16 DataType, quint16 ChannelID, quint16 DataID)
{
    events.append({Type, FrameType, UserID, DataType, ChannelID, DataID});
}

int MainWindowFixture::answer(QDialog *d)
{
    // The guard detects an answer that deleted the dialog, which then counts as 0.
    QPointer<QDialog> guard(d);
    d->setResult(0);
    Modal m;
    m.className = QString::fromLatin1(d->metaObject()->className());
    if (auto *tb = d->findChild<UIDialogTitleBar *>())
        m.title = tb->title();
    m.text = labelText(d, "lbMsg");
    modals.append(m);
    // With no queued answer, the dialog is simply closed with 0.
    if (!mAnswers.isEmpty())
        mAnswers.dequeue()(d);
    if (!guard)
        return 0;
    // Never left waiting: what the answer did not finish counts as cancelled.
    if (d->isVisible())
        d->done(0);
    return d->result();
}
