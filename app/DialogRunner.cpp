#include "app/DialogRunner.h"

#include <QDialog>
#include <QFileDialog>
#include <QPointer>

namespace {
DialogRunner::Answerer &answererRef()
{
    static DialogRunner::Answerer a;
    return a;
}
DialogRunner::FileAnswerer &fileAnswererRef()
{
    static DialogRunner::FileAnswerer a;
    return a;
}
} // namespace

void DialogRunner::setAnswerer(const Answerer &answerer)
{
    answererRef() = answerer;
}

void DialogRunner::setFileAnswerer(const FileAnswerer &answerer)
{
    fileAnswererRef() = answerer;
}

bool DialogRunner::answered()
{
    return bool(answererRef());
}

int DialogRunner::exec(QDialog *dialog)
{
    if (!dialog)
        return 0;
    const Answerer answerer = answererRef();
    if (!answerer)
        return dialog->exec();
    QPointer<QDialog> guard(dialog);
    dialog->setResult(0);
    dialog->show();
    answerer(dialog);
    if (!guard)
        return 0;
    // Never left waiting: what the answerer did not finish counts as cancelled.
    if (dialog->isVisible())
        dialog->done(0);
    return dialog->result();
}

QString DialogRunner::openFileName(QWidget *parent, const QString &caption, const QString &dir,
                                   const QString &filter)
{
    const FileAnswerer answerer = fileAnswererRef();
    if (answerer)
        return answerer(caption, dir, filter, false);
    if (answererRef())
        return QString();
    return QFileDialog::getOpenFileName(parent, caption, dir, filter);
}

QString DialogRunner::saveFileName(QWidget *parent, const QString &caption, const QString &dir,
                                   const QString &filter)
{
    const FileAnswerer answerer = fileAnswererRef();
    if (answerer)
        return answerer(caption, dir, filter, true);
    if (answererRef())
        return QString();
    return QFileDialog::getSaveFileName(parent, caption, dir, filter);
}
