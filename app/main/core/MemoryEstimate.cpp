/*
 * Estimates the bytes each operation needs from the matrix dimensions, a module's file size and
 * the run counts, adds a quarter and compares the result with the available memory. EstimateMemory
 * first sets up the shared terms and the verdict tests, then appends the rows through add, or by
 * hand where an operation has a rule of its own, so the order of the statements is the order of
 * the rows. MegabytesText turns such a figure into display text.
 */
#include "main/core/MemoryEstimate.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace tavrel::app {

namespace {

constexpr double Mebibyte = 1048576.0;
// The margins of the run test: 25/512 of a megabyte either way, not 0.05.
constexpr double Margin = 25.0 / 512.0;

// The values index moduleSizes through S, so they must keep the order of MemoryModules; an entry
// out of place would charge an operation with another module's file size.
enum Module : int {
    Gauge,
    DataModify,
    MatMultiply,
    PermuteData,
    MarginSum,
    AccumCurves,
    TaxaLists,
    EndpointOrd,
    DetrendOrd,
    RankScaling,
    PlaceRows,
    PrincAxes,
    PrincCoords,
    ConstrOrd,
    HierJoin,
    GroupPerm,
    BlockPerm,
    DiviSplit,
    FidelVal,
    MatCorrTest,
    FreqCurves,
    DistWriter,
    RankCurves,
    DistVariance,
    DataSketch,
    AdvisorCore
};

// A test that is on needs room for one value more than its runs: 999 runs at 24 bytes take 24,000.
// A test that is off adds nothing.
double extra(const std::optional<double>& runs, double perRun) {
    return runs ? perRun * *runs + perRun : 0.0;
}

} // namespace

std::vector<MemoryRow> EstimateMemory(const MemoryInputs& in) {
    // Doubles keep the products in range: 4 * n * n alone passes a 32-bit int from n = 23,171.
    const double n = in.n, p = in.p, m = in.m, q = in.q;
    const auto S = [&in](Module k) { return in.moduleSizes[static_cast<std::size_t>(k)]; };
    const double big = std::max(p, n);
    const double np = n * p, mq = m * q;
    const bool mainTooBig = np > MaxMatrixElements;
    const bool secondTooBig = mq > MaxMatrixElements;
    const double gaugeMb = S(Gauge) / Mebibyte;

    // The gauge's file size also comes off the available memory, without the quarter that mbOf
    // adds. More than Margin free is Yes, a shortage greater than Margin is No, and both limits
    // themselves count as Maybe. A main matrix over the element limit is No however much is free.
    const auto testA = [&](double mb) {
        const double free = in.availableMb - gaugeMb - mb;
        if (free < -Margin || mainTooBig)
            return RunVerdict::No;
        if (free > Margin)
            return RunVerdict::Yes;
        return RunVerdict::Maybe;
    };
    const auto testB = [&](double mb) { return secondTooBig ? RunVerdict::No : testA(mb); };
    const auto mbOf = [](double bytes) { return 1.25 * bytes / Mebibyte; };

    std::vector<MemoryRow> rows;
    // `second` only selects the test, adding the size limit of the second matrix; the bytes are
    // the same either way.
    const auto add = [&](const char* name, double bytes, bool second) {
        const double mb = mbOf(bytes);
        rows.push_back({name, mb, second ? testB(mb) : testA(mb)});
    };

    const double multiply =
        std::max(q, m) + (big + 4 * np + S(MatMultiply) + 4 * mq + 4 * p * q + 8 * (n + p + m + q)) + 4 * m;
    const double dca = 120 * big + S(DetrendOrd) + 8 * np + 8 * n + 8 * p;
    // The number of distinct row pairs: 4,950 for n = 100.
    const double h = (n * n - n) / 2;
    const auto pcaLike = [&](Module k, const std::optional<double>& runs) {
        return 8 * p * p + 4 * np + S(k) + 20 * n + 29 * p + 8 * (n + p) + extra(runs, 44);
    };
    // Shared by PerMANOVA and SumF, which adds 48 bytes per row.
    const double permanova = 4 * n * n + big + 4 * np + S(DistVariance) + 8 * (n + p) + 52 * n +
                             (in.permanovaRuns ? 16 * (*in.permanovaRuns + 1) : 0.0);

    add("Data Transformations", 31 * big + 4 * np + S(DataModify) + 8 * n + 8 * p, false);
    add("Multiply Matrices *", multiply, true);
    add("Shuffle Data", 4 * np + S(PermuteData) + 16 * n + 9 * p, false);
    add("Row and Column Summary", 21 * big + 4 * np + S(MarginSum) + 8 * n + 8 * p, false);
    add("Outlier Analysis", 21 * big + 4 * np + S(MarginSum) + 8 * n + 8 * p, false);
    add("Species-Area Curves", 4 * np + S(AccumCurves) + 24 * n + 21 * p, false);
    add("Species Lists", 4 * np + S(TaxaLists) + 8 * n + 17 * p + 42000, false);
    add("Bray-Curtis",
        2 * (n * n - n) + std::max(4 * n * n + 16 * n, 4 * np + 8 * n + 9 * p) + S(EndpointOrd) + 8 * n,
        false);
    add("DCA (DECORANA)", dca, false);
    // Only the larger of the two amounts under max counts; the other terms are added to whichever
    // it is.
    add("NMS",
        std::max(36 * h + 72 * n + 6000, big + 4 * np) + 12 * n + S(RankScaling) + 20 * p + 4 * h + 2572 +
            extra(in.nmsRuns, 24),
        false);
    add("NMS Scores", 40 * p + S(PlaceRows) + 4 * np + 36 * n + 14 * n * (n - 1) + 1320, false);
    add("PCA", pcaLike(PrincAxes, in.pcaRuns), false);
    add("PCoA", pcaLike(PrincCoords, in.pcoaRuns), false);
    add("RA", dca, false);
    add("RDA *",
        8 * p * p + (q * q + 4 * np + S(ConstrOrd) + 4 * n * q + 72 * n + 33 * p + 8 * m + 29 * q + 8 * np) +
            16 * p + extra(in.rdaRuns, 24),
        true);
    add("CCA *",
        q * q + 4 * np + S(ConstrOrd) + 4 * n * q + 72 * n + 33 * p + 8 * m + 29 * q + extra(in.ccaRuns, 24),
        true);
    add("Cluster Analysis", 4 * n * n + S(HierJoin) + 4 * np + 76 * n + 9 * p, false);
    {
        const double bytes =
            std::max(8 * n * n + 16 * n + 16 * p,
                     std::max(q, p) + 8 * std::max(m + q, n + p) + std::max(4 * mq, 4 * np) + 12 * n) +
            S(GroupPerm);
        const double mb = mbOf(bytes);
        // Not through add, because of the row limit: 16,384 rows are No whatever the memory, while
        // 16,383 still go through testB.
        rows.push_back({"MRPP", mb, n > MaxMrppRows ? RunVerdict::No : testB(mb)});
    }
    {
        const double root = std::sqrt(n);
        const double bytes = 56 * n * root + 16 * np + S(BlockPerm) + 8 * n * n + 56 * n + 16 * p + 8 * root;
        const double mb = mbOf(bytes);
        // The same row limit, but with testA, so the size of the second matrix plays no part.
        rows.push_back({"Blocked MRPP (MRBP) *", mb, n > MaxMrppRows ? RunVerdict::No : testA(mb)});
    }
    add("TWINSPAN", 140 * std::max(5 * p, n) + S(DiviSplit) + 8 * np, false);
    add("Indicator Species Analysis", 4 * np + S(FidelVal) + 21 * n + 72 * p + 4 * m, true);
    {
        // Reads the row just added, so this block must directly follow Indicator Species Analysis.
        // That figure already holds the quarter from mbOf, which makes this one 1.5625 times the
        // bytes.
        const double mb = 1.25 * rows.back().megabytes;
        rows.push_back({"Blocked Indicator Species Analysis *", mb, testA(mb)});
    }
    add("Mantel Test *", 40 * m + S(MatCorrTest) + 9 * q + 4 * (n * n + m * m + mq), true);
    add("Distributions", big + 4 * np + S(FreqCurves) + 8 * (n + p) + 74 * in.curveSteps, false);
    // For n = 100, p = 50 and a module size of 0 this is 63,400 bytes, about 0.076 mb with the
    // quarter added.
    add("Write Distance Matrix", 4 * n * n + 2 * big + 4 * np + S(DistWriter) + 8 * (n + p) + 16 * n + 8 * p,
        false);
    add("Dominace Curves", big + 4 * np + S(RankCurves) + 8 * (n + p) + 48 * n, false);
    add("PerMANOVA *", permanova, false);
    add("SumF *", permanova + 48 * n, false);
    add("Wizard", big + 4 * np + S(AdvisorCore) + 12800 + 8 * (n + p), false);
    add("Two-way Clustering", 98 * big + std::max(4 * p * p, 4 * n * n) + S(HierJoin) + 4 * np, false);
    add("Weighted Averaging *", multiply, true);
    add("Compare Scores", 8 * n * n + 40 * n + S(MatMultiply), false);
    add("Profiler *",
        4 * n * n + big + 4 * std::max(mq, np) + S(DataSketch) + 8 * (n + p) + 8 * (m + q) + 24 * n, true);
    return rows;
}

std::string MegabytesText(double mb, char thousands, char decimal) {
    // From 0.05 up the rounding gives at least 0.1, so "0.0 mb" never appears.
    if (mb < 0.05)
        return "< 0.05 mb";
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.1f", mb);
    std::string digits = buffer;
    const std::size_t dot = digits.find('.');
    std::string whole = digits.substr(0, dot);
    std::string grouped;
    for (std::size_t i = 0; i < whole.size(); ++i) {
        // A separator goes in where a multiple of three digits remains, but not in front: 1234.56
        // becomes "1,234.6 mb" with the default characters.
        if (i > 0 && (whole.size() - i) % 3 == 0)
            grouped += thousands;
        grouped += whole[i];
    }
    return grouped + decimal + digits.substr(dot + 1) + " mb";
}

} // namespace tavrel::app
