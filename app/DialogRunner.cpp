#include "app/DialogRunner.h"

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
}  // namespace

int exec(QDialog *dialog)
{
    if (!installed())
        return dialog->exec();
    if (dialog->isHidden())
        dialog->show();
    QPointer<QDialog> guard(dialog);
    const int result = installed()(dialog);
    if (guard)
        dialog->hide();
    return result;
}

void setAnswer(Answer answer)
{
    installed() = std::move(answer);
}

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

QString openFileName(QWidget *parent, const QString &caption, const QString &dir, const QString &filter)
{
    if (installedFile())
        return installedFile()(caption, dir, filter, false);
    if (installed())
        return QString();
    return QFileDialog::getOpenFileName(chooserParent(parent), caption, dir, filter, nullptr, kChooserOptions);
}

QString saveFileName(QWidget *parent, const QString &caption, const QString &dir, const QString &filter)
{
    if (installedFile())
        return installedFile()(caption, dir, filter, true);
    if (installed())
        return QString();
    return QFileDialog::getSaveFileName(chooserParent(parent), caption, dir, filter, nullptr, kChooserOptions);
}

void setFileAnswer(FileAnswer answer)
{
    installedFile() = std::move(answer);
}

}  // namespace DialogRunner
