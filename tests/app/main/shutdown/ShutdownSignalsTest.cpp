#include "main/window/ShutdownSignals.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDeadlineTimer>
#include <QDialog>
#include <QMainWindow>
#include <QTimer>

#include <gtest/gtest.h>

#include <csignal>

namespace {

class CountingWindow : public QMainWindow {
  public:
    int closeRequests = 0;
    bool refuse = false;

  protected:
    void closeEvent(QCloseEvent* e) override {
        ++closeRequests;
        if (refuse)
            e->ignore();
        else
            e->accept();
    }
};

// Events run until the window has gone, for at most two minutes (a guard
// against a window that never goes).
void waitWhileShown(const QWidget& window) {
    const QDeadlineTimer deadline(120000);
    while (window.isVisible() && !deadline.hasExpired())
        QApplication::processEvents(QEventLoop::AllEvents, 20);
}

TEST(ShutdownSignals, TermClosesTheMainWindow) {
    CountingWindow main;
    main.show();
    ShutdownSignals shutdown(&main);
    QTimer::singleShot(0, [] { std::raise(SIGTERM); });
    QTimer::singleShot(2000, qApp, &QCoreApplication::quit); // guard against a hang
    QApplication::processEvents();
    waitWhileShown(main);
    EXPECT_EQ(main.closeRequests, 1);
    EXPECT_FALSE(main.isVisible());
}

TEST(ShutdownSignals, TermDuringAModalDialogEndsTheDialogThenClosesTheMainWindow) {
    CountingWindow main;
    main.show();
    ShutdownSignals shutdown(&main);
    QDialog dialog(&main);
    QTimer::singleShot(50, [] { std::raise(SIGTERM); });
    // Without the fix the dialog's loop never ends: give up after two minutes.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, &dialog, [&dialog] { dialog.done(42); });
    guard.start(120000);
    const int result = dialog.exec();
    EXPECT_EQ(result, QDialog::Rejected);
    waitWhileShown(main);
    EXPECT_EQ(main.closeRequests, 1);
    EXPECT_FALSE(main.isVisible());
}

TEST(ShutdownSignals, AWindowThatRefusesStaysOpen) {
    CountingWindow main;
    main.refuse = true;
    main.show();
    ShutdownSignals shutdown(&main);
    std::raise(SIGTERM);
    for (int i = 0; i < 20; ++i)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(main.closeRequests, 1);
    EXPECT_TRUE(main.isVisible());
}

// A signal while the main window's start still runs (before the program's
// event loop): the start's question ends as Cancel would, the main window
// stays until the start has ended and closes then.
TEST(ShutdownSignals, DuringTheStartTheCloseWaitsForItsEnd) {
    CountingWindow main;
    main.show();
    ShutdownSignals shutdown(&main);
    shutdown.holdDuringStart();
    QDialog question(&main);
    QTimer::singleShot(50, [] { std::raise(SIGTERM); });
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, &question, [&question] { question.done(42); });
    guard.start(120000);
    EXPECT_EQ(question.exec(), QDialog::Rejected);
    for (int i = 0; i < 20; ++i)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(main.closeRequests, 0);
    EXPECT_TRUE(main.isVisible());

    shutdown.startEnded();
    waitWhileShown(main);
    EXPECT_EQ(main.closeRequests, 1);
    EXPECT_FALSE(main.isVisible());
}

} // namespace
