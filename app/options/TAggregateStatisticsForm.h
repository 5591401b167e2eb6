// The statistics of aggregated sample units in species lists.
#pragma once

#include "options/SetupDialog.h"

class QCheckBox;

class TAggregateStatisticsForm : public SetupDialog {
    Q_OBJECT
  public:
    explicit TAggregateStatisticsForm(QWidget* parent = nullptr);

    QCheckBox* AggregateAveragesCheckBox;
    QCheckBox* AggregateCountsCheckBox;
    QCheckBox* AggregatePercentagesCheckBox;
    QCheckBox* AggregateSDCheckBox;

  protected:
    void Store() override;
};
