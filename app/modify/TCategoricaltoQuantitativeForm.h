// The categorical columns to make quantitative: a fresh list of the "C" columns.
#pragma once

#include "modify/ChoiceListDialog.h"

class TCategoricaltoQuantitativeForm : public ChoiceListDialog {
    Q_OBJECT
  public:
    TCategoricaltoQuantitativeForm(std::vector<tavrel::app::ChoiceItem>& list,
                                   const std::vector<std::string>& types, QWidget* parent = nullptr);
};
