// The quantitative columns to make categorical: a fresh list of the "Q" columns.
#pragma once

#include "modify/ChoiceListDialog.h"

class TQuantitativetoCategoricalForm : public ChoiceListDialog {
    Q_OBJECT
  public:
    TQuantitativetoCategoricalForm(std::vector<tavrel::app::ChoiceItem>& list,
                                   const std::vector<std::string>& types, QWidget* parent = nullptr);
};
