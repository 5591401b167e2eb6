// Set-up of two-way cluster analysis: the row clustering's distance,
// linkage and report (shared with the one-way set-up) and how the columns
// are relativized before they are clustered.
#pragma once

#include "options/OptionsDialog.h"

namespace tavrel::app {
struct TClusterOptions;
}

class TClustrSetupTwoWayForm : public RecordSetupDialog<tavrel::app::TClusterOptions> {
    Q_OBJECT
  public:
    explicit TClustrSetupTwoWayForm(tavrel::app::OptionValues& options, tavrel::app::SlotTable& table,
                                    QWidget* parent = nullptr);

  protected:
    bool ChecksPass() override;
    void Store() override;

  private:
    RadioGroup* rowDistance_;
};
