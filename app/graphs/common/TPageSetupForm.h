// "Page Setup": the share of the page a printed graph takes and where the
// free space goes (0 top or left, 50 centred, 100 bottom or right).
#pragma once

#include <QDialog>

class QSpinBox;

namespace graphs {

struct TOutputSettings;

class TPageSetupForm : public QDialog {
    Q_OBJECT
  public:
    // Edits the print page and margins of `settings` (on OK).
    explicit TPageSetupForm(TOutputSettings& settings, QWidget* parent = nullptr);

    QSpinBox* PrintSpin;
    QSpinBox* TopMarginSpin;
    QSpinBox* LeftMarginSpin;

    void accept() override;

  private:
    TOutputSettings& settings_;
};

} // namespace graphs
