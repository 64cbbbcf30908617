#pragma once

#include <functional>

class QDialog;

// Runs a dialog modally. Tests install an answer so that no modal loop is
// entered; the program always runs the dialog itself.
namespace ModalRunner {
using Answer = std::function<int(QDialog *)>;
void setAnswer(const Answer &answer);   // empty: run exec()
int exec(QDialog *dialog);
} // namespace ModalRunner
