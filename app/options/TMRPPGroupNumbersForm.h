// "Exclude Groups": the distinct groups of the grouping variable (at most
// 100), each with a mark; OK with "Exclude one or more groups from
// comparison" checked writes the marked groups to the grouping matrix's
// group file (GROUPS.TMP or GROUPS2.TMP in the work folder), which the group
// tests read. The marks of an earlier showing come back while the matrix
// and the variable are the same.
#pragma once

#include "help/core/HelpTopics.h"
#include "options/core/GroupList.h"

#include <QDialog>
#include <QString>

namespace tavrel::app {
struct SlotTable;
class MatrixSingles;
struct GroupingSelection;
} // namespace tavrel::app

namespace tavrel::app {
class OptionValues;
}

class QCheckBox;
class QTableWidget;

class TMRPPGroupNumbersForm : public QDialog {
    Q_OBJECT
  public:
    // `workFolder` ends with a separator; the grouping column is read from
    // the grouping slot of `table` loaded into `matrix`.
    TMRPPGroupNumbersForm(tavrel::app::GroupingSelection& selection, tavrel::app::OptionValues& options,
                          tavrel::app::SlotTable& table, tavrel::app::MatrixSingles& matrix,
                          const QString& workFolder, help::Topic helpContext, QWidget* parent = nullptr);

    const tavrel::app::GroupList& Groups() const { return groups_; }
    bool Marked(int row) const;
    void SetMark(int row, bool marked);
    void SetAllMarks(bool marked);
    // The full path of the group file this dialog writes.
    QString GroupFilePath() const { return groupFile_; }
    // The grouping matrix could not be loaded: the dialog cancels itself.
    bool LoadFailed() const { return loadFailed_; }

    void accept() override;

  protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void FillGrid();
    void ReadMarks();
    bool WriteGroupFile(int& marked);

    int slot_;
    QString groupFile_;
    tavrel::app::GroupList groups_;
    bool loadFailed_ = false;
    help::Topic helpContext_;
    // One row per group: its mark and its value.
    QTableWidget* grid_;
    QCheckBox* exclude_;

  private:
    tavrel::app::OptionValues& options_;
    tavrel::app::SlotTable& table_;

  private:
    tavrel::app::GroupingSelection& selection_;
};
