// Set-up of the row and column summary of the main matrix: rows, columns
// or both, and whether the summary is broken down by a grouping variable
// of the second matrix.
#pragma once

#include "help/core/HelpTopics.h"
#include "options/OptionsDialog.h"

class TRowColsForm : public TableOptionsDialog {
    Q_OBJECT
  public:
    explicit TRowColsForm(tavrel::app::OptionValues& options, tavrel::app::SlotTable& table,
                          QWidget* parent = nullptr);
    // The same dialog for the categorical counts: its own caption and help
    // topic, no choice of rows or columns, only the break-down.
    TRowColsForm(tavrel::app::OptionValues& options, tavrel::app::SlotTable& table, const QString& caption,
                 help::Topic helpContext, QWidget* parent = nullptr);

  protected:
    void build();

    bool ChecksPass() override;
    void Store() override;

  private:
    RadioGroup* rowsColumns_;
    QCheckBox* breakDown_;
};
