#pragma once

#include <QString>

#include <functional>

class QDialog;
class QWidget;

// Every modal dialog and file choice of the program goes through here, so a
// test can answer it instead of a user: with an answerer installed, a dialog
// is shown, handed to the answerer (which clicks and types in it) and closed
// with result 0 if the answerer left it open. Without one, the usual modal
// loop and file dialogs run.
class DialogRunner
{
public:
    using Answerer = std::function<void(QDialog *dialog)>;
    // caption, start folder, filter, save (true) or open (false) -> path or "".
    using FileAnswerer = std::function<QString(const QString &caption, const QString &dir,
                                               const QString &filter, bool save)>;

    static int exec(QDialog *dialog);
    static QString openFileName(QWidget *parent, const QString &caption, const QString &dir,
                                const QString &filter);
    static QString saveFileName(QWidget *parent, const QString &caption, const QString &dir,
                                const QString &filter);

    // An empty function restores the interactive behaviour.
    static void setAnswerer(const Answerer &answerer);
    static void setFileAnswerer(const FileAnswerer &answerer);
    static bool answered();
};
