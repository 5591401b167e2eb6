// "Grouping Matrix": whether the groups of a group test are defined by a
// variable of the main or of the second matrix (MRPPGroupingMatrix).
#pragma once

#include "help/core/HelpTopics.h"
#include "options/OptionsDialog.h"

class TMRPPGroupingMatrixForm : public OptionsDialog {
    Q_OBJECT
  public:
    explicit TMRPPGroupingMatrixForm(tavrel::app::OptionValues& options, help::Topic helpContext,
                                     QWidget* parent = nullptr);

  protected:
    void Store() override;

  private:
    RadioGroup* grouping_;
};
