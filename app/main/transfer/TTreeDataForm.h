// "Tree Data": the units of the tree sizes, the quadrat size in hectares
// and an optional size cutoff. The two number edits take only the keys of
// a real number and at most 8 characters; OK checks their ranges.
#pragma once

#include "base/FieldBindings.h"
#include "main/transfer/TransferSettingsDialog.h"

namespace tavrel::app {
struct TTreeDataOptions;
}

class TTreeDataForm : public TransferSettingsDialog {
    Q_OBJECT
  public:
    TTreeDataForm(tavrel::app::OptionValues& options, QWidget* parent = nullptr);
    void accept() override;

  private:
    QLineEdit* quadratSize_;
    QCheckBox* excludeTrees_;
    QLineEdit* treeCutoff_;
    FieldBindings<tavrel::app::TTreeDataOptions> fields_;
};
