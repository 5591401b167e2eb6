// The warning that a product of two matrices is impossible because their
// dimensions do not fit. The command chooses the matrix that meets the
// main matrix (1 second, 2 traits), names its operation in the two type
// lines, may hide the lines about equal row counts where only the columns
// of the main matrix matter, and may set its own help topic. The count
// lines are made from the open matrices whenever the selector changes and
// when the window is shown. Each line is a label named after its part
// ("RowsLabel1", "TypeLabel2", "MainLabel", ...).
#pragma once

#include <QDialog>
#include "help/core/HelpTopics.h"

namespace tavrel::app {
struct SlotTable;
}

class QLabel;

class TMatrixWarningForm : public QDialog {
    Q_OBJECT
  public:
    explicit TMatrixWarningForm(tavrel::app::SlotTable& table, QWidget* parent = nullptr);

    // 1 second matrix (the default), 2 traits matrix.
    void SetMatrix(int matrix);
    int Matrix() const { return matrix_; }
    // `forOperation` follows "be the same for " ("matrix multiplication.");
    // `operation` comes before " is not possible." ("Multiplication").
    void SetOperation(const QString& forOperation, const QString& operation);
    void SetRowLabelsVisible(bool visible);
    void SetHelpContext(help::Topic context) { helpContext_ = context; }
    help::Topic HelpContext() const { return helpContext_; }

    // Makes the two count lines from the slot records.
    void UpdateCounts();

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    // The line of text named `name`.
    QLabel* line(const char* name) const;

    tavrel::app::SlotTable& table_;
    int matrix_ = 1;
    help::Topic helpContext_ = help::MatrixSizeWarning;
};
