// The columns a transformation changes: a keep-marks list of the columns that are not categorical.
#pragma once

#include "modify/ChoiceListDialog.h"

class TTransForm : public ChoiceListDialog {
    Q_OBJECT
  public:
    TTransForm(std::vector<tavrel::app::ChoiceItem>& list, const std::vector<std::string>& types,
               QWidget* parent = nullptr);
};
