/*
 * exec calls the installed answer hook instead of QDialog::exec whenever one is set; the hook is
 * one process-wide static.
 */
#include "presets/ModalRunner.h"

#include <QDialog>

namespace {
ModalRunner::Answer &answerHook()
{
    static ModalRunner::Answer hook;
    return hook;
}
} // namespace

namespace ModalRunner {

void setAnswer(const Answer &answer)
{
    answerHook() = answer;
}

int exec(QDialog *dialog)
{
    if (answerHook())
        return answerHook()(dialog);
    return dialog->exec();
}

} // namespace ModalRunner
