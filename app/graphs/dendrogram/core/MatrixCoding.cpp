/*
 * Turns matrix cells into fill colours, number codes and text colours. Building sorts the values
 * once, per column and over the whole matrix, so that each cell's shade later needs only a binary
 * search or the two end values. A shade runs from 255, the lightest, down to 55, and both the
 * colour and the printed number are derived from it. The matrix has to be built before cells are
 * coded, since without rows every shade is 255.
 */
#include "graphs/dendrogram/core/MatrixCoding.h"

#include "graphs/common/core/TDendrogramOptions.h"

#include <algorithm>
#include <cmath>

namespace graphs {

namespace {
// Nearest integer, halves to even, of a quotient formed first and then
// multiplied by 200.
int nearestOf200(long double quotient) {
    // Infinite or missing cells make no share: they count as the lowest.
    if (!std::isfinite(quotient))
        return 0;
    // The clamp bounds the result to 0..200 even for a value outside the sorted range. A quotient
    // of 1/16 gives 12.5, which rounds to 12.
    return static_cast<int>(std::nearbyintl(std::clamp(quotient, 0.0L, 1.0L) * 200.0L));
}
} // namespace

void MatrixCoding::clear() {
    rows_ = columns_ = 0;
    negative_ = false;
    sortedColumns_.clear();
    cells_.clear();
}

void MatrixCoding::build(int rows, int columns, const std::function<float(int, int)>& cell) {
    clear();
    if (rows <= 0 || columns <= 0)
        return;
    rows_ = rows;
    columns_ = columns;
    const auto n = static_cast<std::size_t>(rows);
    sortedColumns_.resize(n * static_cast<std::size_t>(columns));
    for (int c = 0; c < columns; ++c) {
        double* col = sortedColumns_.data() + static_cast<std::size_t>(c) * n;
        for (int r = 0; r < rows; ++r) {
            const float v = cell(r, c);
            // The negated test is also true for NaN, which a plain v < 0 would miss.
            if (!(v >= 0.0f))
                negative_ = true;
            col[r] = static_cast<double>(v);
        }
        std::sort(col, col + n);
    }
    // Every column is already sorted: merging them is cheaper than a sort.
    cells_ = sortedColumns_;
    // Runs of `width` values are sorted, and each pass merges them in pairs. With three columns of
    // 4 rows, the first pass joins 0-3 with 4-7 and leaves 8-11 alone; the second joins 0-7 with
    // 8-11, where min keeps the end inside the vector.
    for (std::size_t width = n; width < cells_.size(); width *= 2)
        for (std::size_t lo = 0; lo + width < cells_.size(); lo += 2 * width)
            std::inplace_merge(cells_.begin() + static_cast<std::ptrdiff_t>(lo),
                               cells_.begin() + static_cast<std::ptrdiff_t>(lo + width),
                               cells_.begin() +
                                   static_cast<std::ptrdiff_t>(std::min(lo + 2 * width, cells_.size())));
}

int MatrixCoding::rank(const double* begin, const double* end, double x) const {
    // Counts the values strictly below x, so equal values share the lowest rank.
    return static_cast<int>(std::lower_bound(begin, end, x) - begin);
}

int MatrixCoding::shadeLevel(double x, int column, int coding, CodingVariant variant) const {
    if (rows_ == 0 || column < 0 || column >= columns_)
        return 255;
    const auto n = static_cast<std::size_t>(rows_);
    const double* col = sortedColumns_.data() + static_cast<std::size_t>(column) * n;
    const bool twoWay = variant == CodingVariant::TwoWay;
    switch (coding) {
    case 1:
    case 2: {
        const double* b = coding == 1 ? col : cells_.data();
        const double* e = coding == 1 ? col + n : cells_.data() + cells_.size();
        const long double count = static_cast<long double>(e - b);
        // For the value 4 in a column 1, 2, 3, 4 the rank is 3. Two-way divides by 3, giving 200
        // and shade 55; otherwise 3/4 gives 150 and shade 105.
        const long double d = twoWay ? count - 1 : count;
        // A single row (or cell) leaves nothing to rank against: lightest.
        if (d <= 0)
            return 255;
        return 255 - nearestOf200(static_cast<long double>(rank(b, e, x)) / d);
    }
    case 3:
    case 4: {
        const double lo = coding == 3 ? col[0] : cells_.front();
        const double hi = coding == 3 ? col[n - 1] : cells_.back();
        // Equal ends would make the division below 0 / 0.
        if (hi == lo)
            return 255;
        // Linear between the ends: in a range of 0 to 10, 2.5 gives 50 and so shade 205.
        return 255 - nearestOf200((static_cast<long double>(x) - lo) / (static_cast<long double>(hi) - lo));
    }
    default:
        return 255;
    }
}

int MatrixCoding::numericCode(int v, int numeric, CodingVariant variant) {
    // Two-way reaches the top code only at v = 200, while the other variant caps an even split: v
    // = 190 gives 8 here but 9 there, or 94 against 95 with two digits.
    if (variant == CodingVariant::TwoWay)
        return numeric == 0 ? 9 * v / 200 : 99 * v / 200;
    return numeric == 0 ? std::min(v / 20, 9) : std::min(v / 2, 99);
}

TColor MatrixCoding::gradientColour(int s, int gradient, bool blackAndWhite) {
    if (blackAndWhite)
        return rgbColour(s, s, s);
    switch (gradient) {
    // One channel stays full while s lowers the other two, so 255 is white in every gradient.
    case 1:
        return rgbColour(255, s, s);
    case 2:
        return rgbColour(s, 255, s);
    case 3:
        return rgbColour(s, s, 255);
    default:
        return rgbColour(s, s, s);
    }
}

CellCode MatrixCoding::code(const ColorTables& tables, double x, int column, const TDendrogramOptions& o,
                            CodingVariant variant, bool blackAndWhite) const {
    CellCode cc;
    const TColor black = rgbColour(0, 0, 0), white = rgbColour(255, 255, 255);
    const bool numbers = o.MatrixCodingValue == 1 || o.MatrixCodingValue == 2;
    if (o.MatrixCoding == 0) {
        const bool present = x > 0;
        cc.fill = present ? (blackAndWhite ? black : static_cast<TColor>(o.PresenceColor)) : white;
        if (o.MatrixCodingValue == 1)
            cc.fill = backgroundColor(tables, o.GraphColor, false);
        if (numbers) {
            cc.number = present ? 1 : 0;
            // Reads the second byte of the final fill, so the fill has to be settled first. White
            // has 255 there and gets black digits.
            cc.textColour = ((cc.fill >> 8) & 0xff) == 255 ? black : white;
        }
        return cc;
    }
    cc.shade = shadeLevel(x, column, o.MatrixCoding, variant);
    cc.fill = gradientColour(cc.shade, o.MatrixCodingColor, blackAndWhite);
    // Value 1 prints the number on the plain graph background, value 2 on the shaded fill; the
    // shade is still needed for the number.
    if (o.MatrixCodingValue == 1)
        cc.fill = backgroundColor(tables, o.GraphColor, false);
    if (numbers) {
        if (o.MatrixCodingValue == 1)
            cc.textColour = foregroundColor(tables, o.GraphColor);
        else if (o.MatrixCodingColor == 2)
            cc.textColour = black;
        else
            cc.textColour = cc.shade < 159 ? white : black;
        // Subtracting from 255 recovers the 0..200 share: shade 105 gives 150, which is code 6 in
        // two-way and 7 otherwise with one digit.
        cc.number = numericCode(255 - cc.shade, o.MatrixCodingNumeric, variant);
    }
    return cc;
}

} // namespace graphs
