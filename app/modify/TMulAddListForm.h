// The rows or columns a constant goes to: every row, or the columns that are not categorical (RowCol 1).
#pragma once

#include "modify/ChoiceListDialog.h"

class TMulAddListForm : public ChoiceListDialog {
    Q_OBJECT
  public:
    TMulAddListForm(std::vector<tavrel::app::ChoiceItem>& list, const std::vector<std::string>& types,
                    int rowCol, QWidget* parent = nullptr);

    // The operation ("Multiply: 2") above the list, and `word` ("Rows" or
    // "Columns") on the button that selects them all.
    void ShowOperation(const QString& operation, const QString& word);
};
