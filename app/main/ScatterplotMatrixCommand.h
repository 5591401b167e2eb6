// "Graphs | Scatterplot Matrix": the checks that come before its set-up
// dialog (matching rows for the main and second matrices together, at
// least three quantitative variables).
#pragma once

class TMainForm;

class ScatterplotMatrixCommand {
  public:
    explicit ScatterplotMatrixCommand(TMainForm& form) : form_(form) {}

    // `kind`: 0 main, 1 second, 2 traits, 3 main and second matrices.
    void ScatterplotMatrixClick(int kind);
    // The quantitative ("Q") columns that the kind plots.
    static int QuantitativeColumns(int kind);

  private:
    TMainForm& form_;
};
