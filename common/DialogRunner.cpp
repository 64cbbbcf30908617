#include "common/DialogRunner.h"

#include <QDialog>
#include <QFileDialog>
#include <QPointer>

namespace DialogRunner {

namespace {
Answer &installed()
{
    static Answer answer;
    return answer;
}

FileAnswer &installedFile()
{
    static FileAnswer answer;
    return answer;
}

// Qt applies a window's modality only when the window is shown: a dialog
// already on screen would run without blocking the rest of the program, and
// a click there could start the same run again. Returns the modality to put
// back once the run is over.
Qt::WindowModality makeModal(QDialog *dialog)
{
    const Qt::WindowModality before = dialog->windowModality();
    if (before == Qt::NonModal) {
        if (dialog->isVisible())
            dialog->hide();
        dialog->setWindowModality(Qt::ApplicationModal);
    }
    return before;
}

// The chooser belongs to the program's window, not to the dialog that asks:
// style sheets pass to children, and a dialog's own sheet (borderless, tight
// buttons) would clip the chooser's buttons.
QWidget *chooserParent(QWidget *parent)
{
    QWidget *top = parent;
    while (top && top->parentWidget())
        top = top->parentWidget();
    return top;
}

// Qt's own dialog: the same on every desktop and with the program's look.
constexpr QFileDialog::Options kChooserOptions = QFileDialog::DontUseNativeDialog;
} // namespace

int exec(QDialog *dialog)
{
    QPointer<QDialog> guard(dialog);
    const Qt::WindowModality before = makeModal(dialog);
    int result = 0;
    if (!installed()) {
        result = dialog->exec();
    } else {
        dialog->show();
        result = installed()(dialog);
        if (guard)
            dialog->hide();
    }
    // Left as found, for an owner that also shows it without waiting.
    if (guard && dialog->isHidden())
        dialog->setWindowModality(before);
    return result;
}

void setAnswer(Answer answer) { installed() = std::move(answer); }

void setAnswerer(Answerer answerer)
{
    if (!answerer) {
        installed() = nullptr;
        return;
    }
    installed() = [answerer](QDialog *dialog) {
        QPointer<QDialog> guard(dialog);
        dialog->setResult(0);
        answerer(dialog);
        if (!guard)
            return 0;
        if (dialog->isVisible())
            dialog->done(0);
        return dialog->result();
    };
}

QString openFileName(QWidget *parent, const QString &caption, const QString &dir,
                     const QString &filter)
{
    if (installedFile())
        return installedFile()(caption, dir, filter, false);
    if (installed())
        return QString();
    return QFileDialog::getOpenFileName(chooserParent(parent), caption, dir, filter, nullptr,
                                        kChooserOptions);
}

QString saveFileName(QWidget *parent, const QString &caption, const QString &dir,
                     const QString &filter)
{
    if (installedFile())
        return installedFile()(caption, dir, filter, true);
    if (installed())
        return QString();
    return QFileDialog::getSaveFileName(chooserParent(parent), caption, dir, filter, nullptr,
                                        kChooserOptions);
}

void setFileAnswer(FileAnswer answer) { installedFile() = std::move(answer); }

} // namespace DialogRunner
