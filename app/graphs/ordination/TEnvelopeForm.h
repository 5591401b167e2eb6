// "Save Envelope Curves": which matrices and axes to write and the file
// format. An axis box is enabled only with its matrix box enabled and
// checked (axes 2 and 3 also only when the graph has them).
#pragma once

#include <QDialog>
#include <array>

class QCheckBox;
class QRadioButton;

namespace graphs {

class TEnvelopeForm : public QDialog {
    Q_OBJECT
  public:
    // `matrixEnabled`: main, second; `axisAvailable`: axes 2 and 3.
    TEnvelopeForm(std::array<bool, 2> matrixEnabled, std::array<bool, 2> axisAvailable,
                  QWidget* parent = nullptr);
    std::array<QCheckBox*, 2> MatrixCheckBoxes{};
    std::array<std::array<QCheckBox*, 3>, 2> AxisCheckBoxes{};
    QRadioButton* FixedWidthButton = nullptr;
    QRadioButton* CsvButton = nullptr;

    void UpdateEnabled();
    bool FormCloseQuery();
    void accept() override;

  private:
    std::array<bool, 2> axisAvailable_{};
};

} // namespace graphs
