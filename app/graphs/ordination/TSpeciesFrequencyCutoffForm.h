// "<column entity> Frequency Cutoff For Labels": the percent of row points a
// species must occur in for its label to show.
#pragma once

#include <QDialog>

class QSpinBox;

namespace graphs {

struct GraphState;

class TSpeciesFrequencyCutoffForm : public QDialog {
    Q_OBJECT
  public:
    TSpeciesFrequencyCutoffForm(GraphState& state, const QString& columnEntity, QWidget* parent = nullptr);

    void accept() override;

  private:
    GraphState& state_;
    QString entity_;
    QSpinBox* cutoff_;
};

} // namespace graphs
