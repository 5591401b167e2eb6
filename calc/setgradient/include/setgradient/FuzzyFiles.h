// Readers of the three small text files the program leaves for fuzzy set
// ordination. Each takes the whole text of its file (LF or CR LF lines)
// and reports nothing: a refusal comes back with the 1-based line and a
// sentence for the result file.
//
// Setgradient.opt: a label line above each value; line 2 the distance
// measure's name, line 4 the random source (1 time of day, 2 the seed),
// line 6 the seed, line 8 the number of runs, line 10 (when present) the
// randomization test, 0 or 1.
//
// FuzzyOrder.txt: line 1 the number N of variables in the multidimensional
// ordination, then one line per quantitative variable in the user's order:
// its 0-based column index in the second matrix, a tab, its name.
//
// FuzzyKeep.txt: one line per column of the second matrix in matrix order:
// "1" (chosen) or "0", a tab, the column's name.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace setgradient {

// A missing or unreadable value keeps its default: no test, the time of
// day, 99 runs. Runs are held to 11-15999 and a seed to 1-9999.
struct Settings {
    std::string distance;
    std::int32_t source = 1;
    std::int32_t seed = 0;
    std::int32_t runs = 99;
    bool test = false;
};
Settings parseSettings(const std::string& text);

struct Variable {
    std::int32_t column = 0; // 0-based in the second matrix
    std::string name;
};

struct Refusal {
    std::int64_t line = 0;
    std::string message;
};

// Checks every entry against the second matrix's column names; N must be
// 1 to the number of entries, and no column may be listed twice.
bool parseOrder(const std::string& text, const std::vector<std::string>& columns, std::int32_t& count,
                std::vector<Variable>& order, Refusal& refusal);

// One line per column, names in matrix order; the chosen columns come back
// in matrix order.
bool parseKeep(const std::string& text, const std::vector<std::string>& columns,
               std::vector<Variable>& chosen, Refusal& refusal);

} // namespace setgradient
