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
class QPushButton;

namespace graphs {

using LabelPickList = std::vector<std::pair<QString, int>>;
LabelPickList& RowLabelPicks();
LabelPickList& ColumnLabelPicks();

class TPtLabelForm : public QDialog {
    Q_OBJECT
  public:
    explicit TPtLabelForm(QWidget* parent = nullptr);

    QLabel* StandsLabel = nullptr;
    QLabel* SpeciesLabel = nullptr;
    QListWidget* StandsListBox = nullptr;
    QListWidget* SpeciesListBox = nullptr;
    QPushButton* StandsClearButton = nullptr;
    QPushButton* SpeciesClearButton = nullptr;

    void accept() override;

  private:
    void updateClear();
};

} // namespace graphs
