// The report of the test: the table of the test, the statistics of the
// randomized runs, the components of variance, the statistic of every run
// and the number of distinct values it took.
#pragma once

#include "distvariance7/PseudoF.h"

#include "calc/TextFile.h"

#include <array>
#include <cstdint>
#include <string>

namespace distvariance {

// One row of the permutational MANOVA table with the first `count` of SS,
// MS, F and p. A count below 1 is the code -11.
std::int32_t ANOVAROW(const std::string& name, std::int32_t df, double ss, double ms, double f, float p,
                      std::int32_t count, calc::TextFile& out);

// One row of the SumF table; the average F is SumF / m.
void SUMFROW(const std::string& name, double sumF, std::int32_t m, float p, bool randomized,
             calc::TextFile& out);

struct ReportContext {
    std::int32_t design = 1;
    std::int32_t kind = 0; // 0 permutational MANOVA, 1 SumF
    std::int32_t runs = 0;
    bool randomized = false;
    std::int32_t m = 0;                     // variables (SumF)
    std::array<std::string, 3> tableNames;  // factor A, factor B, "Interaction "
    std::array<std::string, 3> sourceNames; // factor A, factor B, "Interac.    "
};

// p of a term, c(t) / (N + 1) in single precision.
float termP(const PseudoFResult& r, int term, std::int32_t runs);

std::int32_t writeTestTable(const ReportContext& c, const PseudoFResult& r, calc::TextFile& out);
void writeRandomizationSummary(const ReportContext& c, const PseudoFResult& r, calc::TextFile& out);
void writeVarianceComponents(const ReportContext& c, const PseudoFResult& r, calc::TextFile& out);
void writeRunListing(const ReportContext& c, const PseudoFResult& r, calc::TextFile& out);
void writeUniqueValues(const ReportContext& c, const PseudoFResult& r, calc::TextFile& out);

} // namespace distvariance
