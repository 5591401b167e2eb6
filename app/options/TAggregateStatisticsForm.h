// The statistics of aggregated sample units in species lists.
#pragma once

#include "options/OptionsDialog.h"

class TAggregateStatisticsForm : public OptionsDialog {
    Q_OBJECT
  public:
    explicit TAggregateStatisticsForm(tavrel::app::OptionValues& options, QWidget* parent = nullptr);

    QCheckBox* AggregateAveragesCheckBox;
    QCheckBox* AggregateCountsCheckBox;
    QCheckBox* AggregatePercentagesCheckBox;
    QCheckBox* AggregateSDCheckBox;

  protected:
    void Store() override;
};
