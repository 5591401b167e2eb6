// Where the program's modal dialogs run. Empty: the dialog's own exec().
// Tests answer the dialogs here, as no one can click a dialog in a headless
// run.
#pragma once

#include <functional>

class QDialog;
class QObject;

class ModalDialogs {
  public:
    static std::function<int(QDialog&)>& Runner();
    // Runs `dialog` through the runner when one is set, else exec().
    static int Exec(QDialog& dialog);
    // Runs `dialog` through `runner` when it is set, else exec().
    static int Exec(QDialog& dialog, const std::function<int(QDialog&)>& runner);
    // True while a modal window is up that `context` (a window, a menu or
    // any object inside one) is not part of. A command of such a window
    // must not run then: a menu bar handed to the desktop's global menu
    // stays clickable while the program waits in a modal window, and a
    // command run from it would open projects or second graph windows
    // under that window's feet.
    static bool Blocks(const QObject* context);
};
