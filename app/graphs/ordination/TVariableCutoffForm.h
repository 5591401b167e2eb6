// "Variable Cutoff": the joint plot's r-squared cutoff and its vector
// scaling. The cutoff must be a real from 0 to 0.999; it is stored with
// three decimals (".2" becomes ".200"). In biplot mode the scaling box is
// disabled: the tips come from the file.
#pragma once

#include <QDialog>

class QLineEdit;
class QSpinBox;

namespace graphs {

struct GraphState;

class TVariableCutoffForm : public QDialog {
    Q_OBJECT
  public:
    explicit TVariableCutoffForm(GraphState& state, bool biplot, QWidget* parent = nullptr);
    // Validates and stores the two settings; false keeps the dialog open.
    bool FormCloseQuery();
    void accept() override;

  private:
    GraphState& state_;
    QLineEdit* cutoff_;
    QSpinBox* scale_;
};

} // namespace graphs
