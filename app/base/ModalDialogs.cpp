/*
 * Runs modal dialogs through a replaceable function: Runner() returns a reference to one static,
 * so assigning to it redirects later calls.
 */
#include "base/ModalDialogs.h"

#include <QDialog>

std::function<int(QDialog&)>& ModalDialogs::Runner() {
    static std::function<int(QDialog&)> runner;
    return runner;
}

int ModalDialogs::Exec(QDialog& dialog) {
    return Exec(dialog, Runner());
}

int ModalDialogs::Exec(QDialog& dialog, const std::function<int(QDialog&)>& runner) {
    return runner ? runner(dialog) : dialog.exec();
}
