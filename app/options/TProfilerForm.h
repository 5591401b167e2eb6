// The data profile's first set-up: whether the main and the second matrix
// hold species abundances or presence-absence data. The answers are kept
// with the advisor's (the advisor answers file).
#pragma once

#include "options/SetupDialog.h"

namespace tavrel::app {
struct SlotTable;
struct AdvisorOptions;
} // namespace tavrel::app

class QCheckBox;

class TProfilerForm : public SetupDialog {
    Q_OBJECT
  public:
    explicit TProfilerForm(tavrel::app::AdvisorOptions& advisor, tavrel::app::SlotTable& table,
                           QWidget* parent = nullptr);

  protected:
    void Store() override;

  private:
    tavrel::app::AdvisorOptions& advisor_;
    QCheckBox* mainAbundance_;
    QCheckBox* secondAbundance_;
};
