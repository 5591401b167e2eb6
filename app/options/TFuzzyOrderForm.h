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

    QListWidget* FuzzyOrderListBox;
    QLabel* VariablesLabel;
    QPushButton* MatrixOrderButton;
    QSpinBox* PredictorsSpinEdit;
    QLabel* AnalyseLabel;
    QPushButton* AllButton;
    QPushButton* DefaultButton;
    RadioGroup* DistanceRadioGroup;
    QCheckBox* RandomizationTestCheckBox;

    // The second matrix's quantitative columns in matrix order.
    void ResetToMatrixOrder();
    void UpdateAnalyseLabel();

  protected:
    void Store() override;

  private:
    void ReadOrderFile();
    void AddEntry(int column, const QString& name);

    QString workFolder_;
    tavrel::app::SetGradientSettings& settings_;
};
