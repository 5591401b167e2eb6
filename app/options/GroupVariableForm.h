// The common frame of the three grouping-variable dialogs: "Select ONE"
// GROUPING (or BLOCKING) "variable" from the grouping matrix, a list of
// its column names (categorical columns in blue, the others in green), the
// entry of the stored name selected on opening. OK without a selection
// asks again; Cancel in that box cancels the dialog.
#pragma once

#include "help/core/HelpTopics.h"
#include "options/OptionsDialog.h"

#include <optional>
#include <string>
#include <vector>

namespace tavrel::app {
struct GroupingSelection;
}

class GroupVariableForm : public TableOptionsDialog {
    Q_OBJECT
  public:
    // The grouping matrix's column index of the selected entry, -1 when none.
    int SelectedColumn() const;
    // Selects the entry of a column name; none when it is not listed.
    void SelectName(const std::string& name);

  protected:
    // `categoricalOnly` lists only the columns of type "C". OK stores into
    // `selection` what the dialog chose of the column.
    GroupVariableForm(tavrel::app::GroupingSelection& selection, tavrel::app::OptionValues& options,
                      tavrel::app::SlotTable& table, const QString& caption, const QString& variableLabel,
                      bool categoricalOnly, help::Topic helpContext, QWidget* parent);
    bool ChecksPass() override;
    // The selected column's name as stored (at most 12 bytes).
    std::string SelectedName() const;
    // The selected column's type; none when the grouping matrix has fewer
    // types than columns (nothing is known of the column).
    std::optional<std::string> SelectedType() const;
    // The list of the columns, for a failed check to focus.
    QListWidget* variableList() const { return variables_; }

    tavrel::app::GroupingSelection& selection_;
    // The grouping matrix's slot.
    int slot_;
    std::vector<int> columns_; // the column index of each entry

  private:
    QListWidget* variables_;
};
