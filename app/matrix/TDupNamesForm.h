// The results window of the name checks: how many duplicate or unmatched
// names were found, an explanation, and a grid of the findings (cell
// reference and name on each side). "Next" (or "OK" after the last search)
// goes on, Cancel ends the sequence, "Copy to Results" writes the list to
// the result file. The grid is a model/view table over the findings, so a
// list of 100,000 names costs no widget per row.
#pragma once

#include "matrix/ErrorListCopy.h"
#include "help/core/HelpTopics.h"
#include "matrix/core/NameCheckReport.h"

#include <QDialog>

#include <functional>

class QTableView;

class TDupNamesForm : public QDialog {
    Q_OBJECT
  public:
    static constexpr help::Topic HelpContext = help::DuplicateNames;
    // Cancel closes with this result: the sequence of searches ends.
    static constexpr int AbortResult = 3;

    // What "Copy to Results" needs of the main window: the check of the
    // Result slot's unsaved changes and showing the new result file. Either
    // may be empty.
    using ResultServices = ErrorListCopyServices;

    TDupNamesForm(tavrel::app::NameCheckGrid grid, bool last, ResultServices services,
                  QWidget* parent = nullptr);

    const tavrel::app::NameCheckGrid& Grid() const { return grid_; }
    // Text of a grid cell (column 0..4, row counted from the title rows).
    QString CellText(int column, int row) const;

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    QTableView* table_;
    tavrel::app::NameCheckGrid grid_;
};
