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

    // The chosen stratification column of the second matrix (-1 for none),
    // for the grouping-variable test of the command.
    int StratificationColumn() const { return stratificationColumn_; }

  protected:
    bool ChecksPass() override;
    void Store() override;

  private:
    // The largest number of rows "Rows" and "Rows in each group" take.
    int maximumRows() const;

    RadioGroup* sample_;
    QLineEdit* simpleRows_;
    QLineEdit* stratifiedRows_;
    QListWidget* strata_;
    QCheckBox* replacement_;
    int rows_ = 0; // of the sampled matrix
    int stratificationColumn_ = -1;
};
