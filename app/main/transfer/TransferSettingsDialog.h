// The transfer settings dialogs: a dialog whose settings are read from and
// written to the analysis option values, and the declarations of the
// controls those dialogs share.
#pragma once

#include <QDialog>

namespace tavrel::app {
class OptionValues;
}

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLineEdit;

class TransferSettingsDialog : public QDialog {
  public:
    TransferSettingsDialog(tavrel::app::OptionValues& options, QWidget* parent)
        : QDialog(parent), options_(options) {}

  protected:
    tavrel::app::OptionValues& options_;
};
