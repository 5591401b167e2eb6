// Matrix to comma-separated work file through the conversion module: the
// export values in the options file, then a direct call of DATACONVERT7.
#pragma once

#include "main/runner/MatrixCsvConverter.h"

class TAnalysisRunner;

class DataConvertCsvConverter : public MatrixCsvConverter {
  public:
    explicit DataConvertCsvConverter(TAnalysisRunner& runner) : runner_(runner) {}

    bool Convert(int slot, const std::string& matrixPath, const std::string& csvName) override;

  private:
    TAnalysisRunner& runner_;
};
