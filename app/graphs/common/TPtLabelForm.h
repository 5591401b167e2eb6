// "Label Points": which row and column points carry labels. The caller
// fills RowLabelPicks() and ColumnLabelPicks() (one entry per point: its
// name and 1 when its label shows) and reads the marks back after OK.
#pragma once

#include <QDialog>
#include <QString>
#include <utility>
#include <vector>

class QLabel;
class QListWidget;

namespace graphs {

using LabelPickList = std::vector<std::pair<QString, int>>;
LabelPickList& RowLabelPicks();
LabelPickList& ColumnLabelPicks();

class TPtLabelForm : public QDialog {
    Q_OBJECT
  public:
    explicit TPtLabelForm(QWidget* parent = nullptr);

    // The captions over the row and the column lists.
    void setRowCaption(const QString& text);
    void setColumnCaption(const QString& text);

    void accept() override;

  private:
    QLabel* rowCaption_;
    QLabel* columnCaption_;
    QListWidget* rows_;
    QListWidget* columns_;
};

} // namespace graphs
