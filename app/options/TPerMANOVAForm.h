// "PerMANOVA Setup" (also "SumF Setup"): distance measure, design, the
// factors from the second matrix's columns, and the output choices. The
// design sentence tells in words what the choices mean.
#pragma once

#include "options/OptionsDialog.h"

namespace tavrel::app {
struct GroupingSelection;
} // namespace tavrel::app

namespace tavrel::app {
struct TPerMANOVAOptions;
}

class TPerMANOVAForm : public RecordSetupDialog<tavrel::app::TPerMANOVAOptions> {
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
    void LoadChoices(const tavrel::app::TPerMANOVAOptions& values) override;

  private:
    static void SelectName(QListWidget* list, const std::string& name);
    static int Selected(const QListWidget* list);
    bool sumF_ = false;

  private:
    tavrel::app::GroupingSelection& selection_;
};
