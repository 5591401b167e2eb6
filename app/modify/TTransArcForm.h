// The arcsine confirmation: the data must lie between 0 and 1.
#pragma once

#include "options/SetupDialog.h"

class QLabel;

class TTransArcForm : public SetupDialog {
    Q_OBJECT
  public:
    explicit TTransArcForm(QWidget* parent = nullptr);
    QLabel* FormulaLabel = nullptr; // set by the command
};
