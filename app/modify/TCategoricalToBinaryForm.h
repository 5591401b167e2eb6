// The categorical columns to expand into one binary column per category: a fresh list of the "C" columns.
#pragma once

#include "modify/ChoiceListDialog.h"

class TCategoricalToBinaryForm : public ChoiceListDialog {
    Q_OBJECT
  public:
    TCategoricalToBinaryForm(std::vector<tavrel::app::ChoiceItem>& list,
                             const std::vector<std::string>& types, QWidget* parent = nullptr);
};
