// Integer fields of a report, which a person reads rather than a program by
// columns: a figure wider than its field widens the field (one blank in
// front) instead of turning into asterisks. Group codes and identifiers,
// which the user chooses and may give any number of digits, are written
// this way.
//
// In a table the widening is the column's, not the figure's: the heading
// and every row of a column take the width its widest figure needs, so a
// long code moves the columns to its right together and they stay aligned.
// Figures that fit leave the table as it always was.
#pragma once

#include <string>

namespace calc::fmt {

// The width of an IReport field: w, or the figure's digits and sign plus
// one blank when that is more.
int IReportWidth(long long value, int w);

// The width of a table column of such figures (a column's heading, rows
// and totals are all written in it): w, or what its widest figure needs.
template <class Figures> int IReportColumnWidth(const Figures& figures, int w) {
    for (const auto figure : figures)
        w = IReportWidth(static_cast<long long>(figure), w);
    return w;
}

// Iw, widened to IReportWidth(value, w).
std::string IReport(long long value, int w);

} // namespace calc::fmt
