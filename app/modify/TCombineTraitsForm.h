// Two categorical traits to combine into a new trait, and its name.
#pragma once

#include "base/core/ChoiceItem.h"
#include "options/OptionsDialog.h"

#include <vector>

class TCombineTraitsForm : public OptionsDialog {
    Q_OBJECT
  public:
    // `list` is the traits matrix's column names; `types` their types.
    TCombineTraitsForm(tavrel::app::OptionValues& options, std::vector<tavrel::app::ChoiceItem>& list,
                       const std::vector<std::string>& types, QWidget* parent = nullptr);
    QListWidget* TraitOneListBox = nullptr;
    QListWidget* TraitTwoListBox = nullptr;
    QLabel* RowColLabel = nullptr;
    QLineEdit* NameEdit = nullptr;

  protected:
    bool ChecksPass() override;
    void Store() override;

  private:
    std::vector<tavrel::app::ChoiceItem>& list_;
};
