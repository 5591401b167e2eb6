// The box plot's set-up dialog: the plotted variable, the matrix whose
// categorical columns group the rows and up to two grouping variables, the
// measure of spread and the outlier cutoffs. OK stores the choice in the box
// plot options.
#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace tavrel::app {
struct SlotTable;
} // namespace tavrel::app

namespace graphs {

struct TBoxplotOptions;

class TBoxplotSetupForm : public QDialog {
    Q_OBJECT
  public:
    // `slot`: 0 main, 1 second, 2 traits.
    TBoxplotSetupForm(TBoxplotOptions& options, tavrel::app::SlotTable& table, int slot,
                      QWidget* parent = nullptr);

    // After OK: 0, 1 or 2 grouping variables, and the slot they come from.
    int GroupingVariableCount = 0;
    int GroupingMatrix = 0;

    QGroupBox* BoxMatrixVarGroupBox = nullptr;
    QComboBox* BoxMatrixVarComboBox = nullptr;
    QGroupBox* GroupingMatrixRadioGroup = nullptr;
    QRadioButton* GroupingMatrixButtons[2] = {};
    QGroupBox* GroupingGroupBox = nullptr;
    QComboBox* GroupingVar0ComboBox = nullptr;
    QCheckBox* UseGroupingVar0CheckBox = nullptr;
    QComboBox* GroupingVar1ComboBox = nullptr;
    QCheckBox* UseGroupingVar1CheckBox = nullptr;
    QRadioButton* MeasureButtons[3] = {};
    QCheckBox* ShowOutliersCheckBox = nullptr;
    QLineEdit* InterquartileCutoffEdit = nullptr;
    QLabel* InterquartileCutoffLabel = nullptr;
    QLineEdit* SDCutoffEdit = nullptr;
    QLabel* SDCutoffLabel = nullptr;

    // The categorical grouping can come from either matrix only when the
    // plotted matrix is the main or second one and both are open with the
    // same rows.
    bool GroupingChoiceOffered(int slot) const;

    void accept() override;

  private:
    void GroupingMatrixRadioGroupClick();
    void UpdateEnabling();
    int measure() const;
    TBoxplotOptions& options_;
    tavrel::app::SlotTable& table_;
    int slot_;
};

} // namespace graphs
