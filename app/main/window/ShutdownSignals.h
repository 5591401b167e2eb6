// Turns SIGTERM, SIGINT and SIGHUP into an orderly close of the main window,
// so a session logout or a `kill` saves settings like File > Exit does.
#pragma once

#include <QObject>

class QSocketNotifier;
class QWidget;

class ShutdownSignals : public QObject {
    Q_OBJECT
  public:
    explicit ShutdownSignals(QWidget* mainWindow);
    ~ShutdownSignals() override;

    // The main window's start runs inside its first show(), before the
    // application's event loop, and processes events on its way (a window
    // it opens is laid out at once). A close there would take the windows
    // away under the start, and the program, whose event loop has not yet
    // begun, would not end with its last window. So from holdDuringStart()
    // (called before show()) a signal still ends any question the start
    // asks, as Cancel would, but the main window closes only once
    // startEnded() has come; main() queues that call right after show(), so
    // that only the application's event loop delivers it.
    void holdDuringStart();
    void startEnded();

  private:
    void onSignal();
    void closeProgram();
    QWidget* mainWindow_;
    QSocketNotifier* notifier_ = nullptr;
    bool starting_ = false;
    bool closeHeld_ = false; // a signal came during the start
};
