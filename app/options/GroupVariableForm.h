// The common frame of the three grouping-variable dialogs: "Select ONE"
// GROUPING (or BLOCKING) "variable" from the grouping matrix, a list of
// its column names (categorical columns in blue, the others in green), the
// entry of the stored name selected on opening. OK without a selection
// asks again; Cancel in that box cancels the dialog.
#pragma once

#include "help/core/HelpTopics.h"
#include "options/SetupDialog.h"

#include <string>
#include <vector>

namespace tavrel::app {
class OptionValues;
struct SlotTable;
} // namespace tavrel::app

class QLabel;
class QListWidget;

class GroupVariableForm : public SetupDialog {
    Q_OBJECT
  public:
    QListWidget* VariableListBox;
    QLabel* VariableLabel;
    QLabel* ColLabel;
    QLabel* MatrixLabel;

    // The grouping matrix's column index of the selected entry, -1 when none.
    int SelectedColumn() const;
    // Selects the entry of a column name; none when it is not listed.
    void SelectName(const std::string& name);

  protected:
    // `categoricalOnly` lists only the columns of type "C".
    GroupVariableForm(tavrel::app::OptionValues& options, tavrel::app::SlotTable& table,
                      const QString& caption, const QString& variableLabel, bool categoricalOnly,
                      help::Topic helpContext, QWidget* parent);
    bool ChecksPass() override;
    // The grouping matrix's slot.
    int slot_;
    std::vector<int> columns_; // the column index of each entry
    tavrel::app::OptionValues& options_;
    tavrel::app::SlotTable& table_;
};
