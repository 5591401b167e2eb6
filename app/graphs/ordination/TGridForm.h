// "Grid": the length of the grid lines (rows in groups of k consecutive
// rows), chosen from the lengths the row count allows.
#pragma once

#include <QDialog>
#include <vector>

class QListWidget;

namespace graphs {

struct GraphState;

class TGridForm : public QDialog {
    Q_OBJECT
  public:
    explicit TGridForm(GraphState& state, const std::vector<int>& choices, QWidget* parent = nullptr);
    QListWidget* ObservationsListBox = nullptr;
    bool FormCloseQuery();
    void accept() override;

  private:
    GraphState& state_;
};

} // namespace graphs
