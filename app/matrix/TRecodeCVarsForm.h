// "Recode Categorical Values": the categorical variables of a matrix, and
// for the one selected its distinct values beside an empty column of new
// values. On OK the matrix is written with the new values as
// Recoded.qel, and the report lines of the recoding are kept for the
// caller.
#pragma once

#include "matrix/core/RecodedMatrixWriter.h"

#include <QDialog>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class QStandardItemModel;
class QTableView;

namespace tavrel::app {
class MatrixCellInput;
class ProgressSink;
class TMatrixForm;
} // namespace tavrel::app

class TRecodeCVarsForm : public QDialog {
    Q_OBJECT
  public:
    static constexpr int MaxValueLength = 20;

    // Lists the categorical columns of the window's slot and their values.
    // `recodedPath`: where SaveRecoded writes; `progress` shows the write.
    TRecodeCVarsForm(tavrel::app::TMatrixForm& window, QString recodedPath,
                     tavrel::app::ProgressSink& progress, QWidget* parent = nullptr);
    ~TRecodeCVarsForm() override;

    // The listed variables' column numbers (1-based), in list order.
    const std::vector<std::int64_t>& Columns() const { return columns_; }
    // The old values of variable `index` and its grid of new values.
    QStringList OldValues(int index) const;
    void SetNewValue(int index, int valueRow, const QString& text);

    // Shows the grid of the variable at `index`.
    void CVarListBoxClick(int index);

    // Writes the recoded matrix; true on success.
    bool SaveRecoded();
    // The report after OK (empty otherwise).
    const std::string& Report() const { return report_; }

    void accept() override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QTableView* grid_;
    tavrel::app::TMatrixForm& window_;
    QString recodedPath_;
    tavrel::app::ProgressSink& progress_;
    std::vector<std::int64_t> columns_;
    std::vector<QStandardItemModel*> models_;
    std::set<std::string> lines_;
    std::string report_;
};
