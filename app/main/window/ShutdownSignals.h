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

  private:
    void onSignal();
    void closeProgram();
    QWidget* mainWindow_;
    QSocketNotifier* notifier_ = nullptr;
};
