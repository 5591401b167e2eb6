// "Outliers Cutoff": how the box plot marks outliers.
#pragma once

#include <QDialog>
#include <cstdint>
#include <string>

class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace graphs {

// The box plot's outlier settings.
struct TBoxplotOptions {
    std::int16_t measureOfSpread = 0; // 0 percentiles, 1 standard deviations, 2 standard errors
    bool showOutliers = false;
    std::string interquartileCutoff = "1.5"; // at most 8 characters
    std::string sdCutoff = "2";              // at most 8 characters
};
TBoxplotOptions& BoxplotOptions();

class TOutliersCutoffForm : public QDialog {
    Q_OBJECT
  public:
    explicit TOutliersCutoffForm(QWidget* parent = nullptr);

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
};

} // namespace graphs
