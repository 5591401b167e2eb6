// The outputs of distwriter7, each written from the packed triangle: comma-
// separated text, a matrix file (.qel) and the result-file listing.
#pragma once

#include "calc/MatrixReader.h"
#include "calc/TextFile.h"

#include <cstdint>
#include <string>
#include <vector>

namespace distwriter {

struct OutputForm {
    enum Format { Full = 0, ListByNumbers = 1, ListByNames = 2 };
    enum Pairs { AllBelowDiagonal = 0, Subdiagonal = 1, EveryOtherSubdiagonal = 2 };
    Format format = Full;
    Pairs pairs = AllBelowDiagonal;
    bool header = true;       // the program's three header rows (full CSV), a title line (list CSV)
    bool correlation = false; // values are r (diagonal 1), else distances (diagonal 0)
};

// Calls f(i, j) (0-based, j < i) for each pair a list form holds, in order.
template <typename F> void forEachListedPair(std::int32_t n, OutputForm::Pairs pairs, F&& f) {
    if (pairs == OutputForm::AllBelowDiagonal) {
        for (std::int32_t i = 1; i < n; ++i)
            for (std::int32_t j = 0; j < i; ++j)
                f(i, j);
    } else {
        const std::int32_t step = pairs == OutputForm::Subdiagonal ? 1 : 2;
        for (std::int32_t i = 1; i < n; i += step)
            f(i, i - 1);
    }
}

// Comma-separated text at `path`, written beside it and renamed into
// place. Full form: the layout of the shared CSV writer (optional header
// rows "R,<entity>", "C,<entity>" and the column types, then the names line
// and one line a row); list forms: an optional title line, then "row,
// column, value" by numbers (1-based) or by names. Failures are reported
// with file code 44 (10 not created, -9 not written or not renamed, 50
// cancel); the old file stays whole.
std::int32_t writeCsvFile(const std::string& path, const calc::CalcMatrix& m,
                          const std::vector<float>& triangle, const OutputForm& form);

// The full square as a matrix file (.qel) through the matrix writer, the
// rows' names on both sides; written beside `path` and renamed into place.
std::int32_t writeQelFile(const std::string& path, const calc::CalcMatrix& m,
                          const std::vector<float>& triangle, const OutputForm& form);

// The matrix or list in RESULT.TXT: the full matrix in blocks of six
// columns (12-character names, values in 12.6 fields), a list as row,
// column and value.
void writeReportMatrix(calc::TextFile& out, const calc::CalcMatrix& m, const std::vector<float>& triangle,
                       const OutputForm& form);

} // namespace distwriter
