// "Bray-Curtis Setup": polar ordination's distance measure, endpoint
// selection method, projection and residual geometry, number of axes, the
// residual matrix to list and the scores of the columns.
#pragma once

#include "options/OptionsDialog.h"

namespace tavrel::app {
struct TBcordOptions;
}

class TBcordSetupForm : public RecordSetupDialog<tavrel::app::TBcordOptions> {
    Q_OBJECT
  public:
    explicit TBcordSetupForm(tavrel::app::OptionValues& options, tavrel::app::SlotTable& table,
                             QWidget* parent = nullptr);

  protected:
    bool ChecksPass() override;
    void Store() override;

  private:
    RadioGroup* distance_;
    QLineEdit* axes_;
    QLineEdit* listedAxes_;
};
