// A random sample of rows: simple (a number of rows) or stratified by a
// column of the second matrix (a number of rows from each group), with or
// without replacement.
#pragma once

#include "options/OptionsDialog.h"

class TRandomSampleForm : public TableOptionsDialog {
    Q_OBJECT
  public:
    explicit TRandomSampleForm(tavrel::app::OptionValues& options, tavrel::app::SlotTable& table,
                               QWidget* parent = nullptr);

    RadioGroup* SampleRadioGroup = nullptr;
    QLabel* RowsSimpleLabel = nullptr;
    QLineEdit* RowsSimpleEdit = nullptr;
    QLabel* RowsStratifiedLabel = nullptr;
    QLineEdit* RowsStratifiedEdit = nullptr;
    QLabel* StratificationLabel = nullptr;
    QListWidget* StratificationListBox = nullptr;
    QCheckBox* ReplacementCheckBox = nullptr;

    // The chosen stratification column of the second matrix (-1 for none),
    // for the grouping-variable test of the command.
    int GroupingVarColumn = -1;

    // The largest number of rows "Rows" and "Rows in each group" take.
    int MaximumRows() const;

  protected:
    bool ChecksPass() override;
    void Store() override;

  private:
    void updateEnabling();
    int rows_ = 0; // of the sampled matrix
    bool secondOpen_ = false;
};
