// The rows to delete, picked by a filter on a column of a matrix (F): a
// numeric comparison, or a text comparison of categorical columns whose
// categories are not all numbers. The rows that meet it are listed, the
// user may take some out, and OK marks the rest. The last filter is kept
// in the "Delete Filters" settings.
#pragma once

#include "options/SetupDialog.h"

#include "base/FieldBindings.h"
#include "base/core/ChoiceItem.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace tavrel::app {
struct SlotTable;
struct TDeleteFilterOptions;
class OptionValues;
} // namespace tavrel::app

class DeleteCorresponding;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

class TDeleteFForm : public SetupDialog {
    Q_OBJECT
  public:
    // `filterSlot` is F; `word` "Rows" or "Columns"; `list` F's row names.
    TDeleteFForm(tavrel::app::OptionValues& options, tavrel::app::SlotTable& table,
                 tavrel::app::TDeleteFilterOptions& lastFilter, int filterSlot, const QString& word,
                 int target, int rowCol, std::vector<tavrel::app::ChoiceItem>& list,
                 std::function<bool()> mainAndTraitsMatch, QWidget* parent = nullptr);

  protected:
    bool ChecksPass() override;
    void Store() override;
    void showEvent(QShowEvent* event) override;

  private:
    // The two kinds of filter, each with its list of columns and its
    // compare value.
    enum Kind { Numeric = 0, Text = 1 };
    void evaluate(int kind);
    std::vector<std::string> columnCells(int column) const;
    void fillResult(const std::vector<int>& rows);
    void updateCount();
    void updateEnabling();

    int filterSlot_;
    tavrel::app::SlotTable& table_;
    tavrel::app::TDeleteFilterOptions& lastFilter_;
    QString word_;
    int rowCol_;
    int target_;
    int lastKind_ = Numeric;
    std::vector<tavrel::app::ChoiceItem>& list_;
    std::function<bool()> mainAndTraitsMatch_;
    std::array<QListWidget*, 2> columns_{};
    std::array<QLineEdit*, 2> compares_{};
    QListWidget* result_;
    QLabel* selectedName_;
    DeleteCorresponding* corresponding_;
    FieldBindings<tavrel::app::TDeleteFilterOptions> fields_;
};
