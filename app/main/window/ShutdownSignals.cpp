#include "main/window/ShutdownSignals.h"

#include <QApplication>
#include <QDialog>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int g_pipe[2] = {-1, -1};

void handler(int) {
    const char byte = 1;
    // Only async-signal-safe work here: the notifier does the rest.
    [[maybe_unused]] const auto n = ::write(g_pipe[1], &byte, 1);
}

} // namespace

ShutdownSignals::ShutdownSignals(QWidget* mainWindow) : QObject(mainWindow), mainWindow_(mainWindow) {
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, g_pipe) != 0)
        return;
    notifier_ = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &ShutdownSignals::onSignal);
    struct sigaction sa {};
    sa.sa_handler = handler;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    for (int sig : {SIGTERM, SIGINT, SIGHUP})
        sigaction(sig, &sa, nullptr);
}

ShutdownSignals::~ShutdownSignals() {
    for (int sig : {SIGTERM, SIGINT, SIGHUP})
        std::signal(sig, SIG_DFL);
    if (g_pipe[0] >= 0) {
        ::close(g_pipe[0]);
        ::close(g_pipe[1]);
        g_pipe[0] = g_pipe[1] = -1;
    }
}

void ShutdownSignals::holdDuringStart() {
    starting_ = true;
}

void ShutdownSignals::startEnded() {
    starting_ = false;
    if (closeHeld_) {
        closeHeld_ = false;
        closeProgram();
    }
}

void ShutdownSignals::onSignal() {
    char byte = 0;
    [[maybe_unused]] const auto n = ::read(g_pipe[0], &byte, 1);
    closeProgram();
}

void ShutdownSignals::closeProgram() {
    // The main window cannot close while a modal window's own event loop
    // runs (Getting Started at start-up, any set-up dialog): end those first,
    // as Cancel would, and try again once their loops have returned.
    if (QWidget* modal = QApplication::activeModalWidget()) {
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
        else
            modal->close();
        QTimer::singleShot(0, this, &ShutdownSignals::closeProgram);
        return;
    }
    if (starting_) {
        closeHeld_ = true;
        return;
    }
    // A window that refuses to close (a batch playing, or the user keeping
    // unsaved results) keeps the program up; a second signal during
    // shutdown is harmless.
    if (!mainWindow_->close() && !mainWindow_->isVisible())
        QCoreApplication::quit();
}
