// The matrix file to append rows from or augment with columns from, and
// the missing-value rules for the cells one matrix lacks.
#pragma once

#include "base/core/RecentFileList.h"
#include "options/OptionsDialog.h"

class TAppendAugmentMatrixForm : public TableOptionsDialog {
    Q_OBJECT
  public:
    // `append` chooses the mode; `slot` is the current slot; `history` the
    // "Append/Augment History" list; `firstFolder` the folder offered when
    // no file is chosen yet.
    TAppendAugmentMatrixForm(tavrel::app::OptionValues& options, tavrel::app::SlotTable& table, bool append,
                             int slot, tavrel::app::RecentList& history, const QString& firstFolder,
                             QWidget* parent = nullptr);

    QLabel* AppendAugmentDataSetLabel = nullptr;
    QComboBox* AppendAugmentComboBox = nullptr;
    QPushButton* BrowseButton = nullptr;
    QCheckBox* AllowMissingCheckBox = nullptr;
    QGroupBox* QuantitativeFrame = nullptr;
    QGroupBox* CategoricalFrame = nullptr;
    QCheckBox* QuantitativeAssignCheckBox = nullptr;
    QCheckBox* CategoricalAssignCheckBox = nullptr;
    QLineEdit* QuantitativeEdit = nullptr;
    QLineEdit* CategoricalEdit = nullptr;

    const QString& ChosenFile() const { return chosen_; }
    void Browse();

  protected:
    bool ChecksPass() override;
    void Store() override;

  private:
    void fillList();
    void updateEnabling();

    QString word_;
    int slot_;
    tavrel::app::RecentList& history_;
    QString firstFolder_;
    QString chosen_;
};
