// The set-up of the sample-unit by traits product AS: weighted averages or
// trait totals, the standardization of the traits first, and where the
// result goes (augmenting the second matrix, a new second or a new main
// matrix).
#pragma once

#include "options/OptionsDialog.h"

namespace tavrel::app {
struct TTraitsMultiplyOptions;
}

class TTraitsMultiplyTypeForm : public RecordSetupDialog<tavrel::app::TTraitsMultiplyOptions> {
    Q_OBJECT
  public:
    explicit TTraitsMultiplyTypeForm(tavrel::app::OptionValues& options, tavrel::app::SlotTable& table,
                                     QWidget* parent = nullptr);

  protected:
    bool ChecksPass() override;
    void Store() override;

  private:
    RadioGroup* output_;
};
