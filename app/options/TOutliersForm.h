// Set-up of the outlier analysis of the main matrix's rows or columns: the
// distance measure, what to report, and how many standard deviations flag
// an outlier.
#pragma once

#include "options/OptionsDialog.h"

namespace tavrel::app {
struct TOutlierOptions;
}

class TOutliersForm : public RecordSetupDialog<tavrel::app::TOutlierOptions> {
    Q_OBJECT
  public:
    TOutliersForm(tavrel::app::OptionValues& options, tavrel::app::SlotTable& table, char decimalSeparator,
                  QWidget* parent = nullptr);

  protected:
    bool ChecksPass() override;
    void Store() override;

  private:
    QLineEdit* cutoff_;
};
