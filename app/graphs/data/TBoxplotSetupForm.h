// The box plot's set-up dialog: the plotted variable, the matrix whose
// categorical columns group the rows and up to two grouping variables, the
// measure of spread and the outlier cutoffs. OK stores the choice in the box
// plot options.
#pragma once

#include <QDialog>

#include <functional>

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
    int GroupingVariableCount() const { return groupingVariableCount_; }
    int GroupingMatrix() const { return groupingMatrix_; }

    // The categorical grouping can come from either matrix only when the
    // plotted matrix is the main or second one and both are open with the
    // same rows.
    bool GroupingChoiceOffered(int slot) const;

    void accept() override;

  private:
    TBoxplotOptions& options_;
    tavrel::app::SlotTable& table_;
    int slot_;
    int groupingVariableCount_ = 0;
    int groupingMatrix_ = 0;
    // Checks the controls and stores them in the options; false (focus on
    // the control at fault) when a check fails.
    std::function<bool()> checkAndStore_;
};

} // namespace graphs
