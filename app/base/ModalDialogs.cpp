#include "base/ModalDialogs.h"

#include <QDialog>

std::function<int(QDialog&)>& ModalDialogs::Runner() {
    static std::function<int(QDialog&)> runner;
    return runner;
}

int ModalDialogs::Exec(QDialog& dialog) {
    return Runner() ? Runner()(dialog) : dialog.exec();
}
