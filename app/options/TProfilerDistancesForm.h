// The data profile's distance measures for the main and second matrices.
// Each showing starts afresh: Sorensen for species data, Gower for other
// data, whatever was chosen last time.
#pragma once

#include "options/SetupDialog.h"

namespace tavrel::app {
struct SlotTable;
struct AdvisorOptions;
} // namespace tavrel::app

class RadioGroup;

class TProfilerDistancesForm : public SetupDialog {
    Q_OBJECT
  public:
    explicit TProfilerDistancesForm(tavrel::app::AdvisorOptions& advisor, tavrel::app::SlotTable& table,
                                    QWidget* parent = nullptr);

  protected:
    void Store() override;

  private:
    tavrel::app::AdvisorOptions& advisor_;
    RadioGroup* mainDistance_;
    RadioGroup* secondDistance_;
};
