// Which mark a number in a text file uses for its decimals, and numbers
// written with a decimal comma read in the exchange files' dotted form.
// Spreadsheets on desktops with a decimal comma write "1,5" and group
// thousands with a point ("12.000", "1.234,5"); in such a file a point
// followed by exactly three digits is a thousands separator, never a
// decimal point. The CSV imports of the program and the list reader of the
// conversion module read numbers by these same rules.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tavrel::decimals {

enum class Mark {
    None,    // no number with a fraction: "3", "abc", ""
    Comma,   // a decimal comma: "2,5", "-0,25", ",5", "1.234,5"
    Point,   // a decimal point that cannot be a thousands separator: "2.5", "0.125", "1.2345"
    Grouped, // points that may group thousands or mark decimals: "1.500", "12.000.000"
};

// The mark of one field (blanks around it aside).
Mark MarkOf(std::string_view field);

// Evidence gathered over the value fields of a file.
struct MarkCounts {
    std::size_t commas = 0, points = 0, grouped = 0;
    void add(std::string_view field);
    // ',' when fields with a decimal comma were seen and none with a point
    // that only a decimal point can be; '.' when points were seen;
    // `fallback` when nothing tells.
    char decimal(char fallback) const;
};

// A number written with a decimal comma (thousands grouped by points or
// not, an exponent allowed) in the dotted form: "1.234,5" -> "1234.5",
// "12.000" -> "12000", "-3,5" -> "-3.5". False, `out` untouched, for a
// field that is no such number ("1.5", "1,2,3", "abc").
bool CommaNumberToDot(std::string_view field, std::string& out);

} // namespace tavrel::decimals
