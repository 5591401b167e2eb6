// The rows or columns to delete, marked by name. For columns the names are
// coloured by type and "All C Vars" and "All Q Vars" select by type.
#pragma once

#include "modify/ChoiceListDialog.h"

namespace tavrel::app {
struct SlotTable;
class OptionValues;
} // namespace tavrel::app

class DeleteCorresponding;

class TDeleteSForm : public ChoiceListDialog {
    Q_OBJECT
  public:
    // `types` are the column types of the matrix (used for columns only).
    TDeleteSForm(tavrel::app::OptionValues& options, tavrel::app::SlotTable& table,
                 std::vector<tavrel::app::ChoiceItem>& list, const std::vector<std::string>& types,
                 int target, int rowCol, std::function<bool()> mainAndTraitsMatch, QWidget* parent = nullptr);

  protected:
    bool ChecksPass() override;

  private:
    DeleteCorresponding* corresponding_;
    std::function<bool()> mainAndTraitsMatch_;
};
