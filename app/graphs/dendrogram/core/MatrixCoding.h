// How a cell of the main matrix is coded in the two-way dendrogram and the
// ordered-matrix heat map: present or absent, or a shade level from the
// cell's rank or relative size within its column or the whole matrix. The
// shade level (255 lightest, 55 darkest) becomes a fill colour, a number, or
// both. The sorted copies are built once per load; a cell's rank is found by
// binary search, so a paint costs O(log n) per visible cell.
#pragma once

#include "graphs/common/core/ColorTables.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace graphs {

struct TDendrogramOptions;

// The two windows differ in a few divisors; the variant says which rule applies.
enum class CodingVariant { TwoWay, OrderedMatrix };

// What one cell looks like.
struct CellCode {
    TColor fill = 0;       // 0x00BBGGRR
    TColor textColour = 0; // 0x00BBGGRR
    int number = 0;        // 0: nothing printed
    int shade = 255;       // shade level (255 for presence-absence)
};

class MatrixCoding {
  public:
    // Builds the sorted copies from `rows` x `columns` cells read through `cell`.
    void build(int rows, int columns, const std::function<float(int row, int column)>& cell);
    void clear();

    int rows() const { return rows_; }
    int columns() const { return columns_; }
    bool hasNegativeCell() const { return negative_; }
    std::int64_t cellCount() const { return static_cast<std::int64_t>(cells_.size()); }

    // Shade level of value x in column c under codings 1 to 4.
    int shadeLevel(double x, int column, int coding, CodingVariant variant) const;
    // Codings 1 to 4 give the printed number from v = 255 - shade level.
    static int numericCode(int v, int numeric, CodingVariant variant);
    // RGB(s,s,s), or the gradient of "Matrix Coding Color".
    static TColor gradientColour(int shade, int gradient, bool blackAndWhite);

    // The full coding of one cell with the settings in force; `tables` give
    // the background and the black-and-white ink.
    CellCode code(const ColorTables& tables, double x, int column, const TDendrogramOptions& o,
                  CodingVariant variant, bool blackAndWhite) const;

  private:
    int rank(const double* begin, const double* end, double x) const;
    int rows_ = 0, columns_ = 0;
    bool negative_ = false;
    std::vector<double> sortedColumns_; // column by column, each ascending
    std::vector<double> cells_;         // every cell, ascending
};

// Windows colour value from its parts.
constexpr TColor rgbColour(int r, int g, int b) {
    return static_cast<TColor>(r & 0xff) | (static_cast<TColor>(g & 0xff) << 8) |
           (static_cast<TColor>(b & 0xff) << 16);
}

} // namespace graphs
