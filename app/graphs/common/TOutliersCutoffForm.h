// "Outliers Cutoff": how the box plot marks outliers.
#pragma once

#include "graphs/common/core/TBoxplotOptions.h"

#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QLineEdit;

namespace graphs {

class TOutliersCutoffForm : public QDialog {
    Q_OBJECT
  public:
    // Shows and, on OK, changes `options`.
    explicit TOutliersCutoffForm(TBoxplotOptions& options, QWidget* parent = nullptr);

    void accept() override;

  private:
    TBoxplotOptions& options_;
    QButtonGroup* measure_;
    QCheckBox* showOutliers_;
    QLineEdit* interquartileCutoff_;
    QLineEdit* sdCutoff_;
};

} // namespace graphs
