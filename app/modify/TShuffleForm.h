// The confirmation of shuffling the values within each column.
#pragma once

#include "options/SetupDialog.h"

class TShuffleForm : public SetupDialog {
    Q_OBJECT
  public:
    explicit TShuffleForm(QWidget* parent = nullptr);
};
