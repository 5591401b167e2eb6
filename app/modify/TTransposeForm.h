// The confirmation of a transposition.
#pragma once

#include "options/SetupDialog.h"

class TTransposeForm : public SetupDialog {
    Q_OBJECT
  public:
    // `question` names the matrix to transpose.
    explicit TTransposeForm(const QString& question, QWidget* parent = nullptr);
};
