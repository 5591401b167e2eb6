// "CCA Setup": standardization and scaling of the scores, which row scores
// the graph shows, the correlations with the second matrix and the
// randomization test with its null hypothesis.
#pragma once

#include "options/OptionsDialog.h"

namespace tavrel::app {
struct TCcaOptions;
}

class TCCASetupForm : public RecordSetupDialog<tavrel::app::TCcaOptions> {
    Q_OBJECT
  public:
    explicit TCCASetupForm(tavrel::app::OptionValues& options, tavrel::app::SlotTable& table,
                           QWidget* parent = nullptr);

  protected:
    void Store() override;
};
