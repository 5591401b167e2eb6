// "Graphs | Scatterplot Matrix": the checks that come before its set-up
// dialog (matching rows for the main and second matrices together, at
// least three quantitative variables), the set-up, the descriptive title
// and the window.
#pragma once

class TMainForm;

namespace graphs {
class TScatterMatrixForm;
}

class ScatterplotMatrixCommand {
  public:
    explicit ScatterplotMatrixCommand(TMainForm& form) : form_(form) {}

    // `kind`: 0 main, 1 second, 2 traits, 3 main and second matrices.
    void ScatterplotMatrixClick(int kind);
    // The quantitative ("Q") columns that the kind plots.
    static int QuantitativeColumns(int kind);
    // The window, created on first use as a child of the main window.
    graphs::TScatterMatrixForm& Window();

  private:
    TMainForm& form_;
};
