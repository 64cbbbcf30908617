#include "app/DialogRunner.h"

#include <QDialog>

namespace DialogRunner {

namespace {
Answer &installed()
{
    static Answer answer;
    return answer;
}
}  // namespace

int exec(QDialog *dialog)
{
    if (!installed())
        return dialog->exec();
    if (dialog->isHidden())
        dialog->show();
    const int result = installed()(dialog);
    dialog->hide();
    return result;
}

void setAnswer(Answer answer)
{
    installed() = std::move(answer);
}

}  // namespace DialogRunner
