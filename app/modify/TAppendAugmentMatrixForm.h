// The matrix file to append rows from or augment with columns from, and
// the missing-value rules for the cells one matrix lacks.
#pragma once

#include "base/core/RecentFileList.h"
#include "options/OptionsDialog.h"

#include <functional>

namespace tavrel::app {
struct TAppendAugmentOptions;
}

class TAppendAugmentMatrixForm : public TableOptionsDialog {
    Q_OBJECT
  public:
    // `append` chooses the mode; `slot` is the current slot; `history` the
    // "Append/Augment History" list; `firstFolder` the folder offered when
    // no file is chosen yet.
    TAppendAugmentMatrixForm(tavrel::app::OptionValues& options, tavrel::app::SlotTable& table, bool append,
                             int slot, tavrel::app::RecentList& history, const QString& firstFolder,
                             QWidget* parent = nullptr);

  protected:
    bool ChecksPass() override;
    void Store() override;

  private:
    void browse();
    void fillList();

    QString word_;
    int slot_;
    tavrel::app::RecentList& history_;
    QString firstFolder_;
    QString chosen_;
    QComboBox* files_;
    QPushButton* browse_;
    FieldBindings<tavrel::app::TAppendAugmentOptions> fields_;
    // The missing values the user assigns, when allowed: checked on OK.
    std::function<bool()> missingValuesPass_;
};
