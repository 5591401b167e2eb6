// "Page Setup": the share of the page a printed graph takes and where the
// free space goes (0 top or left, 50 centred, 100 bottom or right).
#pragma once

#include "base/FieldBindings.h"
#include "graphs/common/core/TOutputSettings.h"

#include <QDialog>

namespace graphs {

class TPageSetupForm : public QDialog {
    Q_OBJECT
  public:
    // Edits the print page and margins of `settings` (on OK).
    explicit TPageSetupForm(TOutputSettings& settings, QWidget* parent = nullptr);

    void accept() override;

  private:
    TOutputSettings& settings_;
    FieldBindings<TOutputSettings> fields_;
};

} // namespace graphs
