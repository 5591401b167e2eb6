// "Percent Of Variance Setup": the distance measure of the original space
// (remembered as "Variance Distance"), or the main matrix taken as a
// distance matrix itself.
#pragma once

#include <QDialog>

class QCheckBox;
class RadioGroup;

namespace tavrel::app {
struct SlotTable;
}

namespace graphs {

struct GraphState;

class TPercentOfVarianceNewForm : public QDialog {
    Q_OBJECT
  public:
    // `square`: the main matrix has as many rows as columns; `table` holds
    // it (its column types refuse the measures that need numbers).
    TPercentOfVarianceNewForm(GraphState& state, tavrel::app::SlotTable& table, int measure, bool square,
                              QWidget* parent = nullptr);

    // "Main matrix is already a distance matrix" was checked.
    bool alreadyDistance() const;
    void accept() override;

  private:
    GraphState& state_;
    tavrel::app::SlotTable& table_;
    RadioGroup* distance_;
    QCheckBox* alreadyDistance_;
};

} // namespace graphs
