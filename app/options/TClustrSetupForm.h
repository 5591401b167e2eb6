// Set-up of hierarchical agglomerative cluster analysis of the main matrix:
// distance measure, linkage method, the crude dendrogram's layout, what to
// report, and whether a group-membership variable goes to the second
// matrix.
#pragma once

#include "options/OptionsDialog.h"

#include <functional>

namespace tavrel::app {
struct TClusterOptions;
}

class TClustrSetupForm : public RecordSetupDialog<tavrel::app::TClusterOptions> {
    Q_OBJECT
  public:
    // `secondFitsMain` runs the checks that the second matrix has the main
    // matrix's rows in the same order and is free of data errors; they show
    // their own messages.
    explicit TClustrSetupForm(tavrel::app::OptionValues& options, tavrel::app::SlotTable& table,
                              std::function<bool()> secondFitsMain, QWidget* parent = nullptr);

  protected:
    bool ChecksPass() override;
    void Store() override;

  private:
    std::function<bool()> secondFitsMain_;
    RadioGroup* distance_;
    QCheckBox* addGroup_;
};
