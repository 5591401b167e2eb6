// Set-up of the fourth-corner analysis (an outside module): how the
// randomizations permute the data and how the p-values are adjusted for
// the false discovery rate. The values go to the module's own options file.
#pragma once

#include "base/FieldBindings.h"
#include "options/SetupDialog.h"

namespace tavrel::app {
struct TraitEnvLinkSettings;
}

class TFourthCornerForm : public SetupDialog {
    Q_OBJECT
  public:
    explicit TFourthCornerForm(tavrel::app::TraitEnvLinkSettings& links, QWidget* parent = nullptr);

    // What Defaults restores: "Combined" and "Benjamini & Hochberg".
    static constexpr int FactoryModel = 5;
    static constexpr int FactoryAdjustment = 2;

  protected:
    void Store() override;
    void LoadDefaults() override;

  private:
    tavrel::app::TraitEnvLinkSettings& links_;
    FieldBindings<tavrel::app::TraitEnvLinkSettings> fields_;
};
