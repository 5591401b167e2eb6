// The rows or columns a constant goes to: every row, or the columns that are not categorical (RowCol 1).
#pragma once

#include "modify/ChoiceListDialog.h"

class TMulAddListForm : public ChoiceListDialog {
    Q_OBJECT
  public:
    TMulAddListForm(std::vector<tavrel::app::ChoiceItem>& list, const std::vector<std::string>& types,
                    int rowCol, QWidget* parent = nullptr);
    QLabel* MulAddLabel = nullptr;
};
