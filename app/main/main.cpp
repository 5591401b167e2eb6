#include "main/ShutdownSignals.h"
#include "main/TMainForm.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tavrel"));
    QApplication::setApplicationDisplayName(QStringLiteral("Tavrel"));
    TMainForm mainForm;
    ShutdownSignals shutdownSignals(&mainForm);
    mainForm.show();
    return QApplication::exec();
}
