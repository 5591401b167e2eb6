// Set-up of writing the distance (or correlation) matrix of one matrix:
// where it goes (the result file, a spreadsheet file or both), the
// measure, the layout, and for the traits matrix a file of trait weights.
// The caller names the matrix before the dialog is built.
#pragma once

#include "options/OptionsDialog.h"

#include <functional>

namespace tavrel::app {
struct TDistanceMatrixOptions;
}

class TWriteDistanceMatrixSetupForm : public TableOptionsDialog {
    Q_OBJECT
  public:
    // `matrixSlot`: 0 main, 1 second, 2 traits.
    TWriteDistanceMatrixSetupForm(tavrel::app::OptionValues& options, tavrel::app::SlotTable& table,
                                  AnalysisCommandsHost& host, int matrixSlot, QWidget* parent = nullptr);

    // The matrix whose distances are written.
    int MatrixSlot() const { return matrixSlot_; }

    void ControlClick();
    void done(int result) override;

  protected:
    bool ChecksPass() override;
    void LoadDefaults() override;

  private:
    void LoadChoices(const tavrel::app::TDistanceMatrixOptions& values);
    std::uint16_t& DistanceItem();

    const int matrixSlot_;
    FieldBindings<tavrel::app::TDistanceMatrixOptions> fields_;
    RadioGroup* writeTo_;
    RadioGroup* distance_;
    FileChoice* spreadsheet_;
    QCheckBox* traitWeight_;
    FileChoice* traitWeights_;
    std::function<void()> controlClick_;
};
