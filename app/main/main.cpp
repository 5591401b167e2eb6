#include "main/window/ProgramInstance.h"
#include "main/window/ShutdownSignals.h"
#include "main/window/StartupSequence.h"
#include "main/window/TMainForm.h"

#include "main/core/CommandLine.h"
#include "main/core/StartupFolders.h"
#include "platform/Ui.h"
#include "session/core/Session.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>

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
    // One program works in a work folder: a second start hands its files
    // to the program already running there, which opens them, and ends
    // before it reads or writes any file of that folder.
    QStringList files;
    bool optionsEnded = false;
    for (const QString& arg : QCoreApplication::arguments().mid(1)) {
        // After "--" every word is a file, even one spelt like an option.
        if (arg == QLatin1String("--") && !optionsEnded) {
            optionsEnded = true;
            continue;
        }
        files << QFileInfo(arg).absoluteFilePath();
    }
    const QString workFolder = QString::fromStdString(
        StartupSequence::ChooseFolders(QDir::currentPath(), QCoreApplication::applicationDirPath())
            .workFolder);
    ProgramInstance instance;
    switch (instance.claim(workFolder, files)) {
    case ProgramInstance::Claim::HandedOver:
        return 0;
    case ProgramInstance::Claim::NoAnswer:
        platform::ui().messageBox(platform::MsgKind::Error,
                                  QStringLiteral("Tavrel is already running with the work folder\r") +
                                      workFolder +
                                      QStringLiteral("\rbut did not answer. Close it, or wait until it has "
                                                     "finished its work, and try again."));
        return 1;
    case ProgramInstance::Claim::NoPlace:
        platform::ui().messageBox(
            platform::MsgKind::Error,
            QStringLiteral(
                "Tavrel cannot make sure that no other Tavrel program works in the work folder\r") +
                workFolder +
                QStringLiteral("\rbecause it has no private folder to meet them in: the runtime folder "
                               "(XDG_RUNTIME_DIR) is not private to you, and\r") +
                ProgramInstance::OwnMeetingFolder(QDir::tempPath()) +
                QStringLiteral("\ris not a folder of yours that only you can use. Remove it, or give "
                               "Tavrel a private runtime folder, and try again."));
        return 1;
    case ProgramInstance::Claim::Own:
        break;
    }
    TMainForm::CommandLineFiles() = files;
    TMainForm mainForm(session);
    QObject::connect(&instance, &ProgramInstance::filesArrived, &mainForm, &TMainForm::OpenHandedFiles);
    QObject::connect(&mainForm, &TMainForm::EndingChanged, &instance, &ProgramInstance::setEnding);
    ShutdownSignals shutdownSignals(&mainForm);
    shutdownSignals.holdDuringStart();
    mainForm.show();
    // Posted after the start and delivered by the event loop below, never
    // by the start's own event processing.
    QMetaObject::invokeMethod(&shutdownSignals, &ShutdownSignals::startEnded, Qt::QueuedConnection);
    return QApplication::exec();
}
