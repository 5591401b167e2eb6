// "Page Setup": the share of the page a printed graph takes and where the
// free space goes (0 top or left, 50 centred, 100 bottom or right).
#pragma once

#include <QDialog>

class QSpinBox;

namespace graphs {

class TPageSetupForm : public QDialog {
    Q_OBJECT
  public:
    explicit TPageSetupForm(QWidget* parent = nullptr);

    QSpinBox* PrintSpin;
    QSpinBox* TopMarginSpin;
    QSpinBox* LeftMarginSpin;

    void accept() override;
};

} // namespace graphs
