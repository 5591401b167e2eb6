// "Fuzzy Set Ordination Setup": the quantitative columns of the second
// matrix in the order of analysis (dragged into order), how many of them
// enter the model, the distance measure and the randomization test of the
// one-predictor screening. OK writes FuzzyOrder.txt and FuzzyKeep.txt into
// the work folder for the outside module.
#pragma once

#include "options/OptionsDialog.h"

namespace tavrel::app {
struct SetGradientSettings;
}

class TFuzzyOrderForm : public TableOptionsDialog {
    Q_OBJECT
  public:
    // `workFolder` ends with a separator.
    TFuzzyOrderForm(tavrel::app::OptionValues& options, tavrel::app::SlotTable& table,
                    const QString& workFolder, tavrel::app::SetGradientSettings& settings,
                    QWidget* parent = nullptr);

  protected:
    void Store() override;

  private:
    // The second matrix's quantitative columns in matrix order.
    void ResetToMatrixOrder();
    void UpdateAnalyseLabel();
    void ReadOrderFile();
    void AddEntry(int column, const QString& name);

    QString workFolder_;
    tavrel::app::SetGradientSettings& settings_;
    QListWidget* order_;
    QSpinBox* predictors_;
    QLabel* analysed_;
    QPushButton* matrixOrder_;
    FieldBindings<tavrel::app::SetGradientSettings> fields_;
};
