// The Getting Started window shown at start-up: how to begin, with buttons
// for the booklet and the introductory help topics, and the switch that
// stops it from being shown again. The switch is loaded into the check box
// when the window is made and stored back when it closes, whichever way.
#pragma once

#include <QDialog>

#include <functional>

class QCheckBox;

class TOpenDialogForm : public QDialog {
    Q_OBJECT
  public:
    // `suppressOpeningMsg` is the program switch; `viewBooklet` opens the
    // Getting Started booklet.
    TOpenDialogForm(bool& suppressOpeningMsg, std::function<void()> viewBooklet, QWidget* parent = nullptr);

    void done(int result) override;

  private:
    bool& suppress_;
    QCheckBox* dontShow_;
};
