// Integer fields of a report, which a person reads rather than a program by
// columns: a figure wider than its field widens the field (one blank in
// front) instead of turning into asterisks. Group codes and identifiers,
// which the user chooses and may give any number of digits, are written
// this way.
#pragma once

#include <string>

namespace calc::fmt {

// Iw, widened to the figure's digits and sign plus one blank when it does
// not fit in w.
std::string IReport(long long value, int w);

} // namespace calc::fmt
