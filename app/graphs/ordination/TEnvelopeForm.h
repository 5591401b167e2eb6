// "Save Envelope Curves": which matrices and axes to write and the file
// format. An axis box is enabled only with its matrix box enabled and
// checked (axes 2 and 3 also only when the graph has them).
#pragma once

#include "base/FieldBindings.h"
#include "options/core/TEnvelopeCurvesOptions.h"

#include <QDialog>
#include <array>

class QCheckBox;

namespace graphs {

class TEnvelopeForm : public QDialog {
    Q_OBJECT
  public:
    // `matrixEnabled`: main, second; `axisAvailable`: axes 2 and 3. The
    // matrix boxes are "MatrixCheckBox0" (main) and "MatrixCheckBox1"
    // (second), their axes "AxisCheckBox<matrix>_<axis from 0>"; the formats
    // "FixedWidthButton" and "CsvButton".
    TEnvelopeForm(std::array<bool, 2> matrixEnabled, std::array<bool, 2> axisAvailable,
                  QWidget* parent = nullptr);

    // The matrices, axes and format of `options` (its file names stay).
    void load(const TEnvelopeCurvesOptions& options);
    void store(TEnvelopeCurvesOptions& options) const;

    bool FormCloseQuery();
    void accept() override;

  private:
    void updateEnabled();
    std::array<bool, 2> axisAvailable_{};
    std::array<QCheckBox*, 2> matrices_{};
    std::array<std::array<QCheckBox*, 3>, 2> axes_{};
    FieldBindings<TEnvelopeCurvesOptions> fields_;
};

} // namespace graphs
