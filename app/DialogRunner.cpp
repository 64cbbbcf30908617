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
    return QFileDialog::getOpenFileName(parent, caption, dir, filter);
}

QString saveFileName(QWidget *parent, const QString &caption, const QString &dir, const QString &filter)
{
    if (installedFile())
        return installedFile()(caption, dir, filter, true);
    if (installed())
        return QString();
    return QFileDialog::getSaveFileName(parent, caption, dir, filter);
}

void setFileAnswer(FileAnswer answer)
{
    installedFile() = std::move(answer);
}

}  // namespace DialogRunner
