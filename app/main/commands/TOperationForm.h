// A small always-on-top window telling that an operation is in progress
// ("Saving Files" unless the caller sets another text).
#pragma once

#include <QWidget>

class QLabel;

class TOperationForm : public QWidget {
    Q_OBJECT
  public:
    explicit TOperationForm(QWidget* mainWindow = nullptr);

    void setMessage(const QString& text);
    QString message() const;
    // Shows the window centred on the main window.
    void showCentred();

  private:
    QLabel* messageLabel_ = nullptr;
};

// The one operation window of the program, created by callers that need it.
TOperationForm*& OperationForm();
// Frees the operation window when it exists.
void FreeOperationForm();
