/*
 * Keeps the printer and both dialog runners as function statics: QPrinter needs the application
 * object, so it is built on first use.
 */
#include "base/PrintSeam.h"

#include <QPrinter>

QPrinter& PrintSeam::Printer() {
    static QPrinter printer(QPrinter::HighResolution);
    return printer;
}

std::function<bool(QPrinter&, bool, bool&)>& PrintSeam::PrintDialogRunner() {
    static std::function<bool(QPrinter&, bool, bool&)> runner;
    return runner;
}

std::function<bool(QPrinter&)>& PrintSeam::PrintSetupRunner() {
    static std::function<bool(QPrinter&)> runner;
    return runner;
}
