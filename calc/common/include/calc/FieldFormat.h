// Formatted output in the manner of classic edit descriptors, the one
// formatter of every calculation library's text files. Each function
// returns exactly w characters (A: exactly w). Rounding is half away from
// zero on the exact binary value, as the classic runtime libraries do:
// 0.125 (exact in binary) in F5.2 gives " 0.13", while 0.15 (stored
// slightly below) in F4.1 gives " 0.1".
//
// A fixed field never hides a figure: where the classic Fw.d would print
// asterisks, fill its field to the brim (so that it touches the figure
// before it) or show a small value as zero, the figure takes a form that
// keeps it (fewer decimals, or the exponent form ".1234E-05", which every
// reader of the libraries' files takes) after a blank. Only a value that is
// no number, or a field too narrow for any form, is still asterisks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace calc::fmt {

// Iw: integer right-aligned in w columns.
std::string I(long long value, int w);

// Fw.d: fixed notation, right-aligned, d decimals (the point always
// written, "3." for F w.0), at least one blank in front; a leading zero
// before the point only when there is room. A figure that does not fit
// with its blank takes fewer decimals (" 1234567.000" in F12.5), else the
// exponent form with as many digits as the rest holds (" .150000E+12"),
// three at least or the field widens. A non-zero figure below a tenth that
// the fixed form would show with fewer than three significant digits keeps
// three: in exponent form where the fixed one shows fewer than two and that
// comes closer (1.2E-6 in F12.5 as " .120000E-05"), else with more
// decimals where the field has room (0.012995 in F8.3 as "  0.0130"), else
// in exponent form; a report field (a blank in front) too narrow for three
// digits in any form widens. A larger figure keeps the field's decimals
// (0.125 in F5.2 as " 0.13"). A figure the decimals show exactly (0.001 in
// F6.3) keeps the fixed form. NaN and infinities give asterisks.
std::string F(double value, int w, int d);

// F with at least `blanks` blanks in front (0 for files read by fixed
// columns, whose fields may touch: "1234567.0000", ".1500000E+12").
std::string FE(double value, int w, int d, int blanks = 1);

// F for a figure computed in single precision, which holds about seven
// significant digits (a single that is the nearest one to a decimal of
// seven digits or fewer shows that decimal: 8999999488 as 9E+09): no more
// decimals than seven digits leave (14876.33 in F12.6, not 14876.332031),
// a figure of more than seven whole digits in the exponent form with seven
// (" .1299458E+11", not "12994576384.0"), and no exponent form longer than
// seven digits (1.8E-5 in F16.4 as "0.0000180", not ".1800000064E-04").
std::string FS(double value, int w, int d);

// A score of a file that other programs and the graph windows read as
// data (graph files, placement scores): a blank, then the figure in the
// other w-1 columns, so that the file reads alike by columns and by
// blanks. Fixed notation with d decimals where that shows three
// significant digits at least (fewer decimals for a wide figure), else the
// exponent form with the digits that fit: ".123457E-03" and, for a
// negative figure, "-1.2346E-04" (the graph windows take a first point in
// the 15th column of an item line for the older layout with 8-character
// names). Scores are singles: no figure shows more than seven significant
// digits (a figure of more whole digits takes the exponent form).
// Zero is "0." and d zeros; NaN and infinities give asterisks.
std::string Score(double value, int w, int d);

// A figure within `relative` times `scale` of zero as zero: where a
// statistic of that scale is zero in exact arithmetic, the rounding of its
// sums leaves figures such as -2.1E-17 that a reader would take for a value
// (a correlation of scale 1 computed in double).
double zeroWithinRounding(double value, double scale, double relative = 1e-12);

// The one form of a column of figures (a table of scores, coordinates or
// loadings, one column per axis), so that a reader never meets "0.0000144"
// beside ".2148521E-05" down a column. The form is chosen from all the
// column's figures at once:
//   - where `rounding` is Zero (computed figures), a figure within
//     rounding of zero is written as zero: at most 10^-most times the
//     column's largest magnitude (1E-07 for singles, below the last digit
//     the largest shows), 1E-12 without a limit; Kept (figures a file
//     carries as given, such as the user's own data) keeps every figure;
//   - fixed notation for the whole column where decimals exist that show
//     three significant digits of its smallest other figure, at least d
//     and no more than the type holds (`most`; 0 for no limit) of its
//     largest, and fit every figure in the field: the field's decimals d
//     where they do, more where the smallest or the largest needs them,
//     fewer where the largest cannot take them;
//   - else the exponent form for every figure, with the digits the field
//     takes (at most `most`, at least three; a field too narrow for three
//     widens).
// A Kept column never shows a figure with fewer digits than the figure
// alone would get in the field (up to `most`, with at most d decimals): it
// stays fixed where every figure shows three digits so, each with its own
// decimals, and 512345.6 beside -2500000.25 stays 512345.6, not 512346, for
// such figures are the user's own and no reader may lose one. A Kept
// column of doubles without a digit limit (most 0) takes the exponent form
// where that shows more of its figures' own digits than the fixed one
// (1.234567E-08 as ".123457E-07" rather than ".0000000123").
// Fields are w columns with `blanks` blanks in front at least. Kind Score
// writes the exponent form of a negative figure as "-8.0460E-05", as
// Score does for the graph files' readers.
class ColumnForm {
  public:
    enum class Kind { Report, Score };
    enum class Rounding { Zero, Kept };

    // `scale`: the size the rounding of Zero is measured against where the
    // column's own largest is not (a column of the smaller eigenvalues of
    // a table, whose rounding is that of its largest): the larger of the
    // two counts.
    ColumnForm(const float* values, std::size_t n, int w, int d, int most = 7, Kind kind = Kind::Report,
               Rounding rounding = Rounding::Zero, double scale = 0.0);
    ColumnForm(const double* values, std::size_t n, int w, int d, int most = 0, Kind kind = Kind::Report,
               Rounding rounding = Rounding::Zero, double scale = 0.0);

    // The field of a figure of the column (of any figure: one outside the
    // column's range still keeps its value, in a wider field if need be).
    std::string operator()(double value) const;

    bool exponent() const { return exponent_; }
    int decimals() const { return decimals_; }
    double zero() const { return zero_; }

  private:
    template <class T> void choose(const T* values, std::size_t n, Rounding rounding, double scale);
    template <class T> bool keptShowsMoreInExponent(const T* values, std::size_t n);
    int ownDecimals(double value, int fewest) const;

    int w_, d_, most_;
    Kind kind_;
    bool exponent_ = false;
    int decimals_ = 0;  // of the fixed form
    double zero_ = 0.0; // magnitudes at or below it read as zero
    bool kept_ = false; // figures carried as given keep their own digits
};

// Ew.d: 0.ddd...E+ee (two-digit signed exponent; an exponent of three
// digits drops the letter, +ddd), right-aligned, leading zero when room.
std::string E(double value, int w, int d);

// Dw.d: as E with the letter D.
std::string D(double value, int w, int d);

// Gw.d: a value x with 0.1 <= |x| < 10^d after rounding to d significant
// digits, and zero, in fixed notation with d significant digits (zero with
// d-1 decimals) in the first w-4 columns followed by 4 blanks; every other
// value as Ew.d.
std::string G(double value, int w, int d);

// A probability in w columns with d significant digits, right-aligned:
// fixed from a tenth up, the exponent form below (the choice of Gw.d
// without its trailing blanks), so that a p keeps its leading zero and its
// number of digits however small it is ("0.500000", "0.108090E-09").
std::string Probability(double value, int w, int d);

// Aw: text left-aligned in w columns, blank-padded; a longer text is cut
// to its first w characters.
std::string A(std::string_view text, int w);

// Text right-aligned in w columns (longer text keeps its first w bytes).
std::string Right(std::string_view text, int w);

// n blanks.
std::string X(int n);

// Text with its trailing blanks removed.
std::string_view trimRight(std::string_view text);
// Text with its leading blanks removed.
std::string_view trimLeft(std::string_view text);
// Text left-aligned (leading blanks removed) and blank-padded or cut to w.
std::string leftAligned(std::string_view text, int w);

} // namespace calc::fmt
