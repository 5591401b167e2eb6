// Where the program's modal dialogs run. Empty: the dialog's own exec().
// Tests answer the dialogs here, as no one can click a dialog in a headless
// run.
#pragma once

#include <functional>

class QDialog;

class ModalDialogs {
  public:
    static std::function<int(QDialog&)>& Runner();
    // Runs `dialog` through the runner when one is set, else exec().
    static int Exec(QDialog& dialog);
    // Runs `dialog` through `runner` when it is set, else exec().
    static int Exec(QDialog& dialog, const std::function<int(QDialog&)>& runner);
};
