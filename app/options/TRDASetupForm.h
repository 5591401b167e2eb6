// "RDA Setup" (also "dbRDA Setup"): on the parameter page the site scores,
// scaling, standardization and, for dbRDA, the distance measure; on the
// output page what to list and the randomization test. The page in front
// when the dialog last closed comes to the front again.
#pragma once

#include "options/OptionsDialog.h"

class QTabWidget;
namespace tavrel::app {
struct TRdaOptions;
}

class TRDASetupForm : public TableOptionsDialog {
    Q_OBJECT
  public:
    explicit TRDASetupForm(tavrel::app::OptionValues& options, tavrel::app::SlotTable& table,
                           QWidget* parent = nullptr);

    // The dbRDA form: caption, the distance group instead of the
    // standardization group.
    void SetDistanceBased();

  protected:
    void Store() override;
    void LoadDefaults() override;
    void LoadAllDefaults() override;
    void done(int result) override;

  private:
    QTabWidget* pages_;
    RadioGroup* standardization_;
    RadioGroup* distance_;
    // The controls of each page, bound to their fields.
    FieldBindings<tavrel::app::TRdaOptions> parameters_;
    FieldBindings<tavrel::app::TRdaOptions> output_;
};
