// The statistics of aggregated sample units in species lists.
#pragma once

#include "options/OptionsDialog.h"

namespace tavrel::app {
struct TSpeciesListOptions;
}

class TAggregateStatisticsForm : public OptionsDialog {
    Q_OBJECT
  public:
    explicit TAggregateStatisticsForm(tavrel::app::OptionValues& options, QWidget* parent = nullptr);

  protected:
    void Store() override;

  private:
    FieldBindings<tavrel::app::TSpeciesListOptions> fields_;
};
