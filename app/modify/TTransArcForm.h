// The arcsine confirmation: the data must lie between 0 and 1.
#pragma once

#include "options/SetupDialog.h"

class TTransArcForm : public SetupDialog {
    Q_OBJECT
  public:
    // `formula` is the transformation's, shown under the question.
    explicit TTransArcForm(const QString& formula, QWidget* parent = nullptr);
};
