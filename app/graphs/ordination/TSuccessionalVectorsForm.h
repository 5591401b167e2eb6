// "Successional Vectors": row-pattern or manual successional vectors.
#pragma once

#include <QDialog>

class QRadioButton;

namespace graphs {

struct GraphState;

class TSuccessionalVectorsForm : public QDialog {
    Q_OBJECT
  public:
    explicit TSuccessionalVectorsForm(GraphState& state, QWidget* parent = nullptr);
    // Stores the chosen method (0 row pattern, 1 manual).
    void accept() override;

  private:
    GraphState& state_;
    QRadioButton* manual_;
};

} // namespace graphs
