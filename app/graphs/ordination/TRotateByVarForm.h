// "Rotate By Variable ": the quantitative variable of one matrix whose
// vector the shown axis pair is turned onto.
#pragma once

#include <QDialog>

#include <vector>

class QListWidget;

namespace graphs {

class TRotateByVarForm : public QDialog {
    Q_OBJECT
  public:
    // `names` and `columns` (0-based) of the matrix's "Q" columns in column
    // order; `lastPosition` preselected (-1 none).
    TRotateByVarForm(const QString& slotName, const QString& columnEntity, const QStringList& names,
                     std::vector<int> columns, int lastPosition, QWidget* parent = nullptr);

    // The chosen list position and its column, after OK.
    int position() const;
    int column() const;

    void accept() override;

  private:
    std::vector<int> columns_;
    QListWidget* variables_;
};

} // namespace graphs
