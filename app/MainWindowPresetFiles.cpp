// The four preset-file commands of the File menu.
#include "app/MainWindow.h"

#include "common/DialogRunner.h"
#include "device/link/COMThread.h"
#include "presets/PresetFileCommands.h"

#include <QCoreApplication>

namespace {

// Qt's own file dialog (not the desktop's), through the runner tests answer.
QString chooseFile(QWidget *parent, bool save, const QString &title, const QString &folder,
                   const QString &filter)
{
    // The application-wide attribute is saved, forced on for this one dialog, and put back
    // afterwards, so other dialogs keep their own setting.
    const bool wasOwn = QCoreApplication::testAttribute(Qt::AA_DontUseNativeDialogs);
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs, true);
    const QString path = save ? DialogRunner::saveFileName(parent, title, folder, filter)
                              : DialogRunner::openFileName(parent, title, folder, filter);
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs, wasOwn);
    return path;
}

// Made on first use and kept as the window's child.
PresetFileCommands *presetFiles(MainWindow *w)
{
    // Only direct children are searched. The first call builds the commands object with callbacks
    // into this window; later calls reuse it, so wholeReadFinished is connected only once.
    auto *cmds = w->findChild<PresetFileCommands *>(QString(), Qt::FindDirectChildrenOnly);
    if (!cmds) {
        PresetFileCommands::Host host;
        host.showMsg = [w](MessageKind type, const QString &title, const QString &text) {
            w->showMsg(type, title, text);
        };
        host.showProgress = [w] { w->showProgress(); };
        host.refreshAll = [w] { w->refreshAll(); };
        host.choose = chooseFile;
        cmds = new PresetFileCommands(w, host);
        // A whole-device read finishing on the COM thread is handed to writeWholeRead.
        QObject::connect(w->comThread(), &COMThread::wholeReadFinished, cmds,
                         &PresetFileCommands::writeWholeRead);
    }
    return cmds;
}

} // namespace

// Creates the commands object ahead of any menu use, so the whole-read connection already exists
// before a read can finish.
void MainWindow::setUpPresetFiles() { presetFiles(this); }

void MainWindow::loadLocalScene() { presetFiles(this)->loadLocalScene(); }

void MainWindow::saveLocalScene() { presetFiles(this)->saveLocalScene(); }

void MainWindow::loadWholeScene() { presetFiles(this)->loadWholeScene(); }

void MainWindow::saveWholeScene() { presetFiles(this)->saveWholeScene(); }
