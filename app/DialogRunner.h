#pragma once

#include <functional>

class QDialog;

// Every modal run of a dialog goes through here, so that a test can answer a
// dialog instead of blocking on it.
namespace DialogRunner {

using Answer = std::function<int(QDialog *dialog)>;

// Runs `dialog` modally (exec) unless an answer is installed; then the answer
// is called with the shown dialog and its result returned.
int exec(QDialog *dialog);

// Installs an answer for every following run; an empty one restores exec.
void setAnswer(Answer answer);

}  // namespace DialogRunner
