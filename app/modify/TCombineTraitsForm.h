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

    // The entity of the traits matrix's columns, under "Mark columns".
    void SetEntity(const QString& entity);

  protected:
    bool ChecksPass() override;
    void Store() override;

  private:
    QListWidget* traitOne_;
    QListWidget* traitTwo_;
    QLineEdit* name_;
    std::vector<tavrel::app::ChoiceItem>& list_;
};
