// "PerMANOVA Setup" (also "SumF Setup"): distance measure, design, the
// factors from the second matrix's columns, and the output choices. The
// design sentence tells in words what the choices mean.
#pragma once

#include "options/SetupDialog.h"

namespace tavrel::app {
struct SlotTable;
struct GroupingSelection;
} // namespace tavrel::app

namespace tavrel::app {
class OptionValues;
}

class QCheckBox;
class QLabel;
class QListWidget;
class RadioGroup;
namespace tavrel::app {
struct TPerMANOVAOptions;
}

class TPerMANOVAForm : public SetupDialog {
    Q_OBJECT
  public:
    explicit TPerMANOVAForm(tavrel::app::GroupingSelection& selection, tavrel::app::OptionValues& options,
                            tavrel::app::SlotTable& table, QWidget* parent = nullptr);

    RadioGroup* DistanceRadioGroup;
    RadioGroup* DesignRadioGroup;
    QLabel* Factor1Label;
    QListWidget* Factor1VariableListBox;
    QLabel* Factor2Label;
    QListWidget* Factor2VariableListBox;
    QCheckBox* RandomizationTestCheckBox;
    QCheckBox* PairwiseCheckBox;
    QCheckBox* WriteFStatisticsCheckBox;
    QCheckBox* CountUniqueValuesCheckBox;
    QCheckBox* WriteFRatiosCheckBox;
    QLabel* DesignLabel;

    // The Sum F form: caption, help, no distance, no pairwise comparisons,
    // the F-ratio check box shown.
    void SetSumF();
    void UpdateDesign();

  protected:
    bool ChecksPass() override;
    void Store() override;
    void LoadDefaults() override;

  private:
    void LoadChoices(const tavrel::app::TPerMANOVAOptions& values);
    static void SelectName(QListWidget* list, const std::string& name);
    static int Selected(const QListWidget* list);
    bool sumF_ = false;

  private:
    tavrel::app::OptionValues& options_;

  private:
    tavrel::app::GroupingSelection& selection_;
    tavrel::app::SlotTable& table_;
};
