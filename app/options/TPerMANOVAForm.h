// "PerMANOVA Setup" (also "SumF Setup"): distance measure, design, the
// factors from the second matrix's columns, and the output choices. The
// design sentence tells in words what the choices mean.
#pragma once

#include "options/OptionsDialog.h"

#include <functional>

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
    // The selected entry's name as file text.
    static std::string SelectedText(const QListWidget* list);
    // The design told in words, with the factors' bracketed names.
    static QString DesignSentence(int design, const QString& f1, const QString& f2);
    bool sumF_ = false;
    tavrel::app::GroupingSelection& selection_;
    RadioGroup* distance_;
    QListWidget* factor1_;
    QListWidget* factor2_;
    QCheckBox* pairwise_;
    QCheckBox* fRatios_;
    std::function<void()> updateDesign_;
};
