// Dissimilarities between one new row and the calibration rows of a
// placement. The new row comes from another matrix file: its columns are
// matched to the calibration columns by name; a calibration column the new
// row lacks counts as 0 in the new row, a new-row column the calibration
// data lacks ("absent") counts as 0 in every calibration row.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace calc {
class TextFile;
}

namespace placerows {

// Column alignment: for each new-row column h (0-based) the 1-based number
// of the first calibration column of the same name, or 0; the 0-based
// numbers of the absent columns.
struct ColumnAlignment {
    std::vector<std::int32_t> calibrationColumn;
    std::vector<std::int32_t> absent;
};

// Where the warning and error lines of a row go: the result file itself,
// or lines kept for it (a row computed ahead of the rows before it has its
// lines written after theirs).
class RowReport {
  public:
    RowReport(calc::TextFile& file) : file_(&file) {}
    RowReport(std::vector<std::string>& lines) : lines_(&lines) {}
    void writeLine(std::string_view text) const;

  private:
    calc::TextFile* file_ = nullptr;
    std::vector<std::string>* lines_ = nullptr;
};

// Names compare exactly, case counting, trailing blanks ignored.
bool sameName(const std::string& a, const std::string& b);

// onCompare is called once per name comparison (the caller's gauge step);
// a non-zero return ends the alignment with that status.
template <typename OnCompare>
std::int32_t alignColumns(const std::vector<std::string>& newNames,
                          const std::vector<std::string>& calibNames, ColumnAlignment& out,
                          OnCompare&& onCompare) {
    out.calibrationColumn.assign(newNames.size(), 0);
    out.absent.clear();
    for (std::size_t h = 0; h < newNames.size(); ++h) {
        for (std::size_t j = 0; j < calibNames.size(); ++j) {
            if (const std::int32_t st = onCompare(); st != 0)
                return st;
            if (sameName(newNames[h], calibNames[j])) {
                out.calibrationColumn[h] = static_cast<std::int32_t>(j + 1);
                break;
            }
        }
        if (out.calibrationColumn[h] == 0)
            out.absent.push_back(static_cast<std::int32_t>(h));
    }
    return 0;
}

// The calibration side, fixed for the run. x holds n + 1 rows by m columns,
// column by column (leading dimension n + 1), as the distance routine left
// it (rows divided by their totals for Morisita-Horn). total and sumSquares
// are the row totals and sums of squares of the values as read (n entries).
// colStats: column totals (chi-squared) or ranges (Gower), m entries.
struct CalibrationSide {
    const float* x = nullptr;
    std::int32_t n = 0;
    std::int32_t m = 0;
    const double* total = nullptr;
    const double* sumSquares = nullptr;
    const double* colStats = nullptr;
    std::string types;                     // calibration column letters
    std::vector<double> proportionSquares; // Morisita-Horn: sum of squared proportions per row
};

// Sum of squared proportions of each calibration row (the matrix already
// divided by row totals), for Morisita-Horn.
void prepareMorisita(CalibrationSide& side);

// One new row placed in the new-row slot.
struct PlacedRow {
    std::vector<float> y;    // slot values, m calibration columns
    double total = 0.0;      // T over all new-row values
    double sumSquares = 0.0; // Q over all new-row values
    double overlap = 0.0;    // q = sum of squared slot values
    bool sharesNothing() const { return !(sumSquares > 0.0) || !(overlap > 0.0); }
};

void placeNewRow(const float* values, std::int32_t p, const ColumnAlignment& alignment, std::int32_t m,
                 PlacedRow& out);

// Dissimilarities D(d), d = 1..n, into out[0..n). values: the new row's p
// values (for the absent columns). beforeRow is called before each
// calibration row (status text and cancel test); a non-zero return ends
// the loop with that status. Failures 77 (relative Sorensen, zero total)
// and 26 (correlation, no variance) are reported here; rowNumber and
// rowName identify the new row in those reports. Warnings and error lines
// go to result.
template <typename BeforeRow>
std::int32_t newRowDissimilarities(std::int32_t code, const CalibrationSide& side, const PlacedRow& row,
                                   const float* values, const ColumnAlignment& alignment,
                                   std::int32_t rowNumber, const std::string& rowName,
                                   const RowReport& result, float* out, BeforeRow&& beforeRow);

// The per-row computation, for one calibration row d (0-based); the
// template above loops over the rows with its callback.
std::int32_t dissimilarityToRow(std::int32_t code, const CalibrationSide& side, const PlacedRow& row,
                                const float* values, const ColumnAlignment& alignment, std::int32_t d,
                                std::int32_t rowNumber, const std::string& rowName, const RowReport& result,
                                float& out);

template <typename BeforeRow>
std::int32_t newRowDissimilarities(std::int32_t code, const CalibrationSide& side, const PlacedRow& row,
                                   const float* values, const ColumnAlignment& alignment,
                                   std::int32_t rowNumber, const std::string& rowName,
                                   const RowReport& result, float* out, BeforeRow&& beforeRow) {
    for (std::int32_t d = 0; d < side.n; ++d) {
        if (const std::int32_t st = beforeRow(); st != 0)
            return st;
        if (const std::int32_t st =
                dissimilarityToRow(code, side, row, values, alignment, d, rowNumber, rowName, result, out[d]);
            st != 0)
            return st;
    }
    return 0;
}

} // namespace placerows
