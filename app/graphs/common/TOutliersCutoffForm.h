// "Outliers Cutoff": how the box plot marks outliers.
#pragma once

#include "graphs/common/core/TBoxplotOptions.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace graphs {

class TOutliersCutoffForm : public QDialog {
    Q_OBJECT
  public:
    // Shows and, on OK, changes `options`.
    explicit TOutliersCutoffForm(TBoxplotOptions& options, QWidget* parent = nullptr);

    QRadioButton* MeasureButtons[3] = {};
    QCheckBox* ShowOutliersCheckBox = nullptr;
    QLineEdit* InterquartileCutoffEdit = nullptr;
    QLineEdit* SDCutoffEdit = nullptr;
    QLabel* InterquartileLabel = nullptr;
    QLabel* SDLabel = nullptr;

    void accept() override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void updateEnabling();
    int measure() const;
    TBoxplotOptions& options_;
};

} // namespace graphs
