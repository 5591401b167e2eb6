#include "main/window/ShutdownSignals.h"
#include "main/window/TMainForm.h"

#include "main/core/CommandLine.h"
#include "session/core/Session.h"

#include <QApplication>

#include <clocale>
#include <cstdio>

int main(int argc, char** argv) {
    // Answered before any window system is needed, so they work on a bare
    // terminal too.
    const tavrel::app::CommandLineAnswer answer =
        tavrel::app::AnswerCommandLine(argc, argv, TMainForm::programVersion().toStdString());
    if (answer.exit) {
        std::fputs(answer.text.c_str(), stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    // The run's state: it outlives every window.
    tavrel::app::Session session;
    QApplication app(argc, argv);
    // Qt hands the desktop's language to the C library here; numbers in
    // files and in the calculation libraries (printf, strtod) keep the '.'
    // whatever it is. What a person reads or types goes by QLocale, which
    // still follows the desktop.
    std::setlocale(LC_NUMERIC, "C");
    QApplication::setApplicationName(QStringLiteral("Tavrel"));
    QApplication::setApplicationDisplayName(QStringLiteral("Tavrel"));
    TMainForm mainForm(session);
    ShutdownSignals shutdownSignals(&mainForm);
    mainForm.show();
    return QApplication::exec();
}
