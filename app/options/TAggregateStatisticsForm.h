// The statistics of aggregated sample units in species lists.
#pragma once

#include "options/SetupDialog.h"

namespace tavrel::app {
class OptionValues;
}

class QCheckBox;

class TAggregateStatisticsForm : public SetupDialog {
    Q_OBJECT
  public:
    explicit TAggregateStatisticsForm(tavrel::app::OptionValues& options, QWidget* parent = nullptr);

    QCheckBox* AggregateAveragesCheckBox;
    QCheckBox* AggregateCountsCheckBox;
    QCheckBox* AggregatePercentagesCheckBox;
    QCheckBox* AggregateSDCheckBox;

  protected:
    void Store() override;

  private:
    tavrel::app::OptionValues& options_;
};
