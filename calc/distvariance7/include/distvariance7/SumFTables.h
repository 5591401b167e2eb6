// The report lines of SumF: the univariate F-ratios of the observed data and
// the note on a variable without within-group variance.
#pragma once

#include "calc/TextFile.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace distvariance {

// One grouping: a line per variable with its F, then SumF.
void writeOneFactorTable(calc::TextFile& out, const std::vector<std::string>& variables,
                         const std::string& factor, const std::vector<double>& f, double sumF);

// Two factors: a line per variable with the F of each term (f holds
// variables x terms, variable by variable), then the SumF of each term.
void writeTwoFactorTable(calc::TextFile& out, const std::vector<std::string>& variables,
                         const std::array<std::string, 3>& termNames, std::int32_t terms,
                         const std::vector<double>& f, const double* sumF);

// SUMFNOVAR: reports 245 and names the variable. Only the observed data
// can end the test this way: a randomized run without within-group
// variance has an unbounded SumF, which counts as at least as large as the
// observed one.
std::int32_t SUMFNOVAR(std::int32_t variable, const std::vector<std::string>& variables, calc::TextFile& out);

} // namespace distvariance
