// The reminder of the software update check: "Check Now" closes it with OK
// (the caller then checks), "Do This Later" with Cancel; its check box is
// the user's "Don't show this message any more".
#pragma once

#include <QDialog>

class QCheckBox;

class TSoftwareUpdateForm : public QDialog {
    Q_OBJECT
  public:
    explicit TSoftwareUpdateForm(bool suppressed, QWidget* parent = nullptr);

    bool Suppressed() const;

  private:
    QCheckBox* suppressed_;
};
