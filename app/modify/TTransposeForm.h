// The confirmation of a transposition.
#pragma once

#include "options/SetupDialog.h"

class QLabel;

class TTransposeForm : public SetupDialog {
    Q_OBJECT
  public:
    explicit TTransposeForm(QWidget* parent = nullptr);
    QLabel* TransposeLabel = nullptr; // set by the command
};
