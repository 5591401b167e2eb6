// The conversion of an open matrix to a comma-separated work file that the
// outside modules read (WORK.CSV, WORK2.CSV, WORK3.CSV). The commands call
// it through this interface; the format-conversion layer supplies the real
// one: DataConvertCsvConverter runs the conversion module dataconvert7,
// whose header states the layout.
#pragma once

#include <string>

class MatrixCsvConverter {
  public:
    virtual ~MatrixCsvConverter() = default;

    // Writes the matrix of `slot` (its file at `matrixPath`) to `csvName` in
    // the work folder, the current folder. False when it failed; the failure
    // has been shown.
    virtual bool Convert(int slot, const std::string& matrixPath, const std::string& csvName) = 0;
};
