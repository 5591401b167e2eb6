// Set-up of functional diversity from the traits matrix (an outside
// module): the distances between taxa in trait space, the diversity
// measures written for the main matrix's rows, and the matrices written to
// spreadsheet files. Categorical traits allow only Gower distances and
// principal coordinates.
#pragma once

#include "options/OptionsDialog.h"

namespace tavrel::app {
struct TFunctionalDiversityOptions;
}

class TFunctionalDiversityForm : public OptionsDialog {
    Q_OBJECT
  public:
    explicit TFunctionalDiversityForm(tavrel::app::OptionValues& options, tavrel::app::SlotTable& table,
                                      AnalysisCommandsHost& host, QWidget* parent = nullptr);

  protected:
    bool ChecksPass() override;
    void Store() override;
    void LoadDefaults() override;

  private:
    bool categoricalTraits_;
    // The files written, each behind its own check box.
    FileChoice* traitDistances_;
    FileChoice* weightedMeans_;
    FileChoice* raoByTrait_;
    FileChoice* coordinates_;
    FieldBindings<tavrel::app::TFunctionalDiversityOptions> fields_;
};
