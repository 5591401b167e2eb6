// The set-up of the product of the main matrix A and the second matrix E:
// which product (A'E when the row counts agree, AE when A's columns match
// E's rows), normalization first, and the division afterwards.
#pragma once

#include "options/OptionsDialog.h"

namespace tavrel::app {
struct TMultiplyOptions;
}

class TMultiplyTypeForm : public TableOptionsDialog {
    Q_OBJECT
  public:
    explicit TMultiplyTypeForm(tavrel::app::OptionValues& options, tavrel::app::SlotTable& table,
                               QWidget* parent = nullptr);

  protected:
    void Store() override;

  private:
    FieldBindings<tavrel::app::TMultiplyOptions> fields_;
};
