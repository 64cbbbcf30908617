#pragma once

#include <QString>

#include <functional>

class QDialog;
class QWidget;

// Every modal run of a dialog and every file choice goes through here, so
// that a test can answer instead of blocking on it.
namespace DialogRunner {

using Answer = std::function<int(QDialog *dialog)>;
// caption, start folder, filter, save (true) or open (false) -> path or "".
using FileAnswer = std::function<QString(const QString &caption, const QString &dir,
                                         const QString &filter, bool save)>;

// Runs `dialog` modally (exec) unless an answer is installed; then the answer
// is called with the shown dialog, the dialog is hidden and the answer's
// result returned. Either way the dialog is application-modal from before it
// is shown (also when its caller showed it already) until the run ends; then
// its own modality is put back.
int exec(QDialog *dialog);

// Installs an answer for every following run; an empty one restores exec.
void setAnswer(Answer answer);

// The same for an answerer that drives the dialog (types, clicks): what it
// leaves open is closed with result 0, else the dialog's own result counts.
using Answerer = std::function<void(QDialog *dialog)>;
void setAnswerer(Answerer answerer);

// Qt's own open/save file dialogs, owned by the top window above `parent`,
// or the installed file answer. While only a dialog answer is installed, a
// file choice counts as cancelled.
QString openFileName(QWidget *parent, const QString &caption, const QString &dir,
                     const QString &filter);
QString saveFileName(QWidget *parent, const QString &caption, const QString &dir,
                     const QString &filter);
void setFileAnswer(FileAnswer answer);

} // namespace DialogRunner
