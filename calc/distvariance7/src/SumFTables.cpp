// Report lines of SumF.
#include "distvariance7/SumFTables.h"

#include "calc/ErrorReport.h"
#include "calc/FieldFormat.h"

namespace distvariance {

namespace fmt = calc::fmt;

namespace {
// The index is 0-based. One outside the list, negative included, gives twelve blanks, so the row
// still prints with its columns in place instead of reading past the vector.
std::string nameOf(const std::vector<std::string>& names, std::int32_t j) {
    return j >= 0 && static_cast<std::size_t>(j) < names.size() ? names[static_cast<std::size_t>(j)]
                                                                : std::string(12, ' ');
}
} // namespace

// Takes one ratio per variable in f and numbers the rows from 1. The closing SumF is the caller's
// value, narrowed to single precision like the ratios, and is not added up again here.
void writeOneFactorTable(calc::TextFile& out, const std::vector<std::string>& variables,
                         const std::string& factor, const std::vector<double>& f, double sumF) {
    out.writeLine("");
    out.writeLine("Univariate F-ratios for individual dependent variables");
    out.writeLine(std::string(48, '-'));
    out.writeLine("           Depend.Var.    Factor           F-ratio");
    for (std::size_t j = 0; j < f.size(); ++j)
        out.writeLine(fmt::I(static_cast<long long>(j + 1), 8) + " " +
                      fmt::A(nameOf(variables, static_cast<std::int32_t>(j)), 12) + " " + fmt::A(factor, 12) +
                      " " + fmt::G(static_cast<float>(f[j]), 15, 5));
    out.writeLine(std::string(48, '-'));
    out.writeLine("    SumF                           " + fmt::G(static_cast<float>(sumF), 15, 5));
    out.writeLine(std::string(48, '-'));
}

void writeTwoFactorTable(calc::TextFile& out, const std::vector<std::string>& variables,
                         const std::array<std::string, 3>& termNames, std::int32_t terms,
                         const std::vector<double>& f, const double* sumF) {
    out.writeLine("");
    out.writeLine("Univariate F-ratios for individual dependent variables");
    out.writeLine(std::string(67, '-'));
    out.writeLine("                           Factor");
    std::string head = "         Dep.Var.          ";
    for (std::int32_t t = 0; t < terms; ++t)
        head += fmt::A(termNames[static_cast<std::size_t>(t)], 12) + "   ";
    out.writeLine(head);
    // The ratios lie variable by variable with each variable's terms side by side. Six ratios with
    // three terms give m = 2, and the last term of the second variable is f[1 * 3 + 2] = f[5].
    // With no terms m is 0, which avoids a division by zero.
    const std::size_t m = terms > 0 ? f.size() / static_cast<std::size_t>(terms) : 0;
    for (std::size_t j = 0; j < m; ++j) {
        std::string line = fmt::I(static_cast<long long>(j + 1), 8) + " " +
                           fmt::A(nameOf(variables, static_cast<std::int32_t>(j)), 12) + " ";
        for (std::int32_t t = 0; t < terms; ++t)
            line += fmt::G(
                static_cast<float>(f[j * static_cast<std::size_t>(terms) + static_cast<std::size_t>(t)]), 15,
                5);
        out.writeLine(line);
    }
    out.writeLine(std::string(52, '-'));
    std::string sums = "  SumF                ";
    for (std::int32_t t = 0; t < terms; ++t)
        sums += fmt::G(static_cast<float>(sumF[t]), 15, 5);
    out.writeLine(sums);
    // A row takes 22 columns for number and name and 15 for each ratio: 22 + 3 * 15 = 67, or 22 +
    // 2 * 15 = 52 with two terms.
    out.writeLine(std::string(terms == 3 ? 67 : 52, '-'));
}

// The variable number is 1-based, hence the minus 1 in the name lookup. The code returned is the
// one reported.
std::int32_t SUMFNOVAR(std::int32_t variable, const std::vector<std::string>& variables,
                       calc::TextFile& out) {
    calc::ERRREPORT(245, 0, 0);
    out.writeLine("No within-group variance for variable " +
                  fmt::Right(fmt::trimRight(nameOf(variables, variable - 1)), 12) +
                  ", so F-ratio is undefined. Cannot perform SumF.");
    return 245;
}

} // namespace distvariance
