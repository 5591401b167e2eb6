// "Grouping Matrix": whether the groups of a group test are defined by a
// variable of the main or of the second matrix (MRPPGroupingMatrix).
#pragma once

#include "help/core/HelpTopics.h"
#include "options/SetupDialog.h"

namespace tavrel::app {
class OptionValues;
}

class RadioGroup;

class TMRPPGroupingMatrixForm : public SetupDialog {
    Q_OBJECT
  public:
    explicit TMRPPGroupingMatrixForm(tavrel::app::OptionValues& options, help::Topic helpContext,
                                     QWidget* parent = nullptr);

    RadioGroup* GroupingIndexRadioGroup;

  protected:
    void Store() override;

  private:
    tavrel::app::OptionValues& options_;
};
