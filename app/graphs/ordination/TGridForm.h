// "Grid": the length of the grid lines (rows in groups of k consecutive
// rows), chosen from the lengths the row count allows.
#pragma once

#include <QDialog>
#include <vector>

class QListWidget;
class QListWidgetItem;

namespace graphs {

struct GraphState;

// The one block length chosen in `list` of the grid and row-pattern
// dialogs. With none chosen the user is told so and null comes back: Cancel
// closes `dialog`, OK puts the focus on the list.
QListWidgetItem* ChosenObservationUnit(QDialog& dialog, QListWidget& list);
// Adds the block `lengths` to `list`, the one equal to `selected` (else the
// first) chosen.
void OfferBlockLengths(QListWidget& list, const std::vector<int>& lengths, int selected);

class TGridForm : public QDialog {
    Q_OBJECT
  public:
    explicit TGridForm(GraphState& state, const std::vector<int>& choices, QWidget* parent = nullptr);
    bool FormCloseQuery();
    void accept() override;

  private:
    GraphState& state_;
    QListWidget* observations_;
};

} // namespace graphs
