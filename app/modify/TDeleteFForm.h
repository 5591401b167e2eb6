// The rows to delete, picked by a filter on a column of a matrix (F): a
// numeric comparison, or a text comparison of categorical columns whose
// categories are not all numbers. The rows that meet it are listed, the
// user may take some out, and OK marks the rest. The last filter is kept
// in the "Delete Filters" settings.
#pragma once

#include "options/SetupDialog.h"

#include "base/core/ChoiceItem.h"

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

    QListWidget* NumericListBox = nullptr;
    QListWidget* TextListBox = nullptr;
    QComboBox* NumericLogicComboBox = nullptr;
    QComboBox* TextLogicComboBox = nullptr;
    QLineEdit* NumericCompareEdit = nullptr;
    QLineEdit* TextCompareEdit = nullptr;
    QCheckBox* CaseSensitiveCheckBox = nullptr;
    QPushButton* NumericEvaluateButton = nullptr;
    QPushButton* TextEvaluateButton = nullptr;
    QListWidget* ResultListBox = nullptr;
    QPushButton* RemoveSelectedButton = nullptr;
    QLabel* RowsToDeleteLabel = nullptr;
    QLabel* SelectedColNameLabel = nullptr;
    QLabel* RowColLabel = nullptr;
    QLabel* MarkLabel = nullptr;
    QLabel* StepsLabel = nullptr;
    DeleteCorresponding* DeleteCoorespoindingCheckBox = nullptr;

    void NumericEvaluate();
    void TextEvaluate();

  protected:
    bool ChecksPass() override;
    void Store() override;
    void showEvent(QShowEvent* event) override;

  private:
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
    int lastKind_ = 0;
    std::vector<tavrel::app::ChoiceItem>& list_;
    std::function<bool()> mainAndTraitsMatch_;
};
