// Tables of the test and summaries of the randomized runs. Values are shown
// in single precision, rounded from the double-precision sums.
#include "distvariance7/TestTables.h"

#include "distvariance7/PassEvaluator.h"

#include "calc/ErrorReport.h"
#include "calc/FieldFormat.h"
#include "calc/Sorting.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace distvariance {

namespace fmt = calc::fmt;

namespace {

// The count must not be negative: the cast to an unsigned size would turn it into an enormous
// length.
std::string hyphens(int k) {
    return std::string(static_cast<std::size_t>(k), '-');
}
std::string blanks(int k) {
    return std::string(static_cast<std::size_t>(k), ' ');
}

// A probability below 1e-6 would lose its digits in a fixed field of six decimals, so it goes to
// the general form with five significant digits. The width w is the same in both forms, which
// keeps the column aligned.
std::string pField(float p, int w, int d) {
    return p < 1e-6f ? fmt::G(p, w, 5) : fmt::F(p, w, d);
}

} // namespace

// The count includes the observed arrangement itself, as the summary shows by printing count - 1
// as n. With 99 runs and a count of 5, n is 4 and p = 5 / 100 = 0.05. The division is done in
// single precision.
float termP(const PseudoFResult& r, int term, std::int32_t runs) {
    return static_cast<float>(r.count[term]) / static_cast<float>(runs + 1);
}

// The count says how many value columns follow the degrees of freedom: 1 for SS, 2 adds MS, 3 adds
// F, 4 adds p. Values beyond the count are ignored, so callers may pass 0 for them. A count below
// 1 is reported as -11 and no row is written.
std::int32_t ANOVAROW(const std::string& name, std::int32_t df, double ss, double ms, double f, float p,
                      std::int32_t count, calc::TextFile& out) {
    if (count < 1)
        return calc::ERRREPORT(-11, 0, 0);
    std::string line = fmt::A(name, 12) + fmt::I(df, 8) + "  " + fmt::G(static_cast<float>(ss), 13, 5);
    if (count >= 2)
        line += fmt::G(static_cast<float>(ms), 13, 5);
    if (count >= 3)
        line += fmt::G(static_cast<float>(f), 13, 5);
    if (count >= 4)
        line += pField(p, 13, 6);
    out.writeLine(line);
    return 0;
}

// The second column is the average F, the sum divided by the number of variables m, so m must not
// be 0. The sum is narrowed first and the division is then done in single precision: a SumF of 12
// over 4 variables shows 3.
void SUMFROW(const std::string& name, double sumF, std::int32_t m, float p, bool randomized,
             calc::TextFile& out) {
    const float sum = static_cast<float>(sumF);
    std::string line =
        fmt::A(name, 12) + "  " + fmt::G(sum, 13, 5) + fmt::G(sum / static_cast<float>(m), 13, 5);
    if (randomized)
        line += pField(p, 13, 6);
    out.writeLine(line);
}

std::int32_t writeTestTable(const ReportContext& c, const PseudoFResult& r, calc::TextFile& out) {
    const DesignSizes& sz = r.sizes;
    // Without runs there is no randomization probability to show. The rows below still work out
    // termP, whose divisor is 1 when runs is 0, but the value is not printed.
    const bool withP = c.randomized && c.runs > 0;
    // Kind 1 has its own layout with only SumF, its average and p, and returns before the table
    // with degrees of freedom and sums of squares.
    if (c.kind == 1) {
        out.writeLine("");
        if (withP) {
            out.writeLine(hyphens(56));
            out.writeLine("Source           SumF       AverageF             p" + blanks(6));
            out.writeLine(hyphens(56));
        } else {
            out.writeLine("Source           SumF       AverageF");
        }
        for (int t = 0; t < sz.terms; ++t)
            SUMFROW(c.tableNames[static_cast<std::size_t>(t)], r.stat[t], c.m, termP(r, t, c.runs), withP,
                    out);
        out.writeLine(hyphens(56));
        return 0;
    }
    out.writeLine("");
    out.writeLine(hyphens(75));
    out.writeLine("Source         d.f.        SS           MS           F           p *" + blanks(4));
    out.writeLine(hyphens(75));
    // A row that fails ends the table at once and its status goes back to the caller, so the
    // residual, the total and the closing rule are then not written.
    for (int t = 0; t < sz.terms; ++t)
        if (const std::int32_t st = ANOVAROW(c.tableNames[static_cast<std::size_t>(t)], sz.df[t], r.ss[t],
                                             r.ms[t], r.stat[t], termP(r, t, c.runs), withP ? 4 : 3, out);
            st != 0)
            return st;
    // A count of 2 leaves out F and p for the residual, and 1 leaves only SS for the total. The
    // zeros are fillers for columns not printed. Their status can be ignored because neither count
    // is below 1.
    ANOVAROW("Residual    ", sz.dfResidual, r.ssResidual, r.msResidual, 0, 0, 2, out);
    ANOVAROW("Total       ", sz.n - 1, r.ssTotal, 0, 0, 0, 1, out);
    out.writeLine(hyphens(75));
    return 0;
}

// Reads the statistics of the runs at indexes 1 to runs, so each term's list needs at least runs +
// 1 values. The observed statistic comes from r.stat, and n and p come from r.count rather than
// from a new comparison here.
void writeRandomizationSummary(const ReportContext& c, const PseudoFResult& r, calc::TextFile& out) {
    const std::int32_t runs = c.runs;
    out.writeLine("");
    out.writeLine("");
    out.writeLine("Statistics from randomizations");
    if (c.kind == 1) {
        out.writeLine(hyphens(97));
        out.writeLine(blanks(39) + "SumF from randomized groups" + blanks(23));
        out.writeLine(blanks(21) + "SumF       " + hyphens(44) + blanks(13));
    } else {
        out.writeLine(hyphens(98));
        out.writeLine(blanks(42) + "F from randomized groups" + blanks(23));
        out.writeLine(blanks(22) + "F         " + hyphens(44) + blanks(13));
    }
    out.writeLine(
        blanks(3) +
        "Source          Observed         Mean         Maximum          S.Dev           n           p *" +
        blanks(1));
    out.writeLine(hyphens(98));
    // A run whose denominator had no variance has an unbounded statistic. It
    // counts among the runs at least as large as the observed one (in n and
    // p), but the mean, maximum and S.Dev describe the runs with a finite
    // statistic, and a line below says how many were left out of them.
    std::vector<std::int32_t> unbounded(static_cast<std::size_t>(r.sizes.terms), 0);
    for (int t = 0; t < r.sizes.terms; ++t) {
        const std::vector<double>& v = r.byRun[static_cast<std::size_t>(t)];
        // The maximum is printed only when at least one run was finite, so this start value does
        // not reach the table for a term without finite runs.
        double sum = 0.0, maximum = -Unbounded;
        std::int32_t finite = 0;
        for (std::int32_t k = 1; k <= runs; ++k) {
            const double x = v[static_cast<std::size_t>(k)];
            if (!std::isfinite(x))
                continue;
            ++finite;
            sum += x;
            maximum = std::max(maximum, x);
        }
        // Kept for the notes under the table, which can be written only after the rows of all
        // terms are done.
        unbounded[static_cast<std::size_t>(t)] = runs - finite;
        std::string line = fmt::A(c.sourceNames[static_cast<std::size_t>(t)], 12) +
                           fmt::F(static_cast<float>(r.stat[t]), 15, 5);
        if (finite > 0) {
            // The deviations need the finished mean, hence a second pass with the same finite
            // test. Finite values 1, 2 and 3 give mean 2, squared deviations adding to 2, and
            // S.Dev = sqrt(2 / 2) = 1.
            const double mean = sum / finite;
            double dev = 0.0;
            for (std::int32_t k = 1; k <= runs; ++k) {
                const double x = v[static_cast<std::size_t>(k)];
                if (std::isfinite(x))
                    dev += (x - mean) * (x - mean);
            }
            // A single run has no spread to estimate: its S.Dev is written as 0.
            const double sd = finite > 1 ? std::sqrt(dev / (finite - 1)) : 0.0;
            line += fmt::F(static_cast<float>(mean), 15, 5) + fmt::F(static_cast<float>(maximum), 15, 5) +
                    fmt::F(static_cast<float>(sd), 15, 5);
        } else {
            // The blanks stand for three fields of 15 columns, so n and p stay under their
            // headings.
            line += blanks(45); // no finite statistic to summarize
        }
        const float p = termP(r, t, runs);
        // Taking 1 off the count removes the observed arrangement, so that n fits the formula (1 +
        // n)/(1 + N) printed under the table.
        out.writeLine(line + fmt::I(r.count[t] - 1, 11) + (p < 1e-6f ? fmt::G(p, 15, 5) : fmt::F(p, 15, 6)));
    }
    out.writeLine(hyphens(98));
    if (c.kind == 1)
        out.writeLine("* proportion of randomized trials with SumF equal to or exceeding the observed SumF.");
    out.writeLine("  p = (1 + n)/(1 + N)");
    out.writeLine("  n = number of runs >= observed");
    out.writeLine("  N = number of randomized runs");
    const char* statistic = c.kind == 1 ? "SumF" : "F";
    for (int t = 0; t < r.sizes.terms; ++t)
        if (const std::int32_t u = unbounded[static_cast<std::size_t>(t)]; u > 0) {
            out.writeLine("  " + std::string(fmt::trimRight(c.sourceNames[static_cast<std::size_t>(t)])) +
                          ": " + std::to_string(u) + " of " + std::to_string(runs) +
                          " randomized runs gave an unbounded " + statistic +
                          " (no variance in its denominator);");
            out.writeLine("      they count in n; mean, maximum and S.Dev are over the other runs.");
        }
}

// Estimates each component by subtracting from a term's mean square the one below it in the design
// and dividing by the number of observations behind each level. Differences are not cut at 0, so a
// component and its percentage can be negative. The first three mean squares are read for every
// design, so r.ms must hold three entries even when fewer terms are used.
void writeVarianceComponents(const ReportContext& c, const PseudoFResult& r, calc::TextFile& out) {
    const DesignSizes& sz = r.sizes;
    const float cs = static_cast<float>(sz.cell);
    const float msr = static_cast<float>(r.msResidual);
    const float msA = static_cast<float>(r.ms[0]), msB = static_cast<float>(r.ms[1]),
                msAB = static_cast<float>(r.ms[2]);
    bool estimated[3] = {false, false, false};
    float comp[3] = {0, 0, 0};
    out.writeLine("");
    out.writeLine("");
    const char* fixedLine = "Ignore variance components if you consider the factor to have fixed effects.";
    switch (c.design) {
    case 1:
        out.writeLine("Variance components estimated for random effects model (Model II)");
        out.writeLine(fixedLine);
        estimated[0] = true;
        // With mean squares 10 and 4 and a cell size of 3, the component is (10 - 4) / 3 = 2.
        comp[0] = (msA - msr) / cs;
        break;
    case 2:
        out.writeLine("Variance components estimated for Mixed Model II, first factor assumed fixed)");
        out.writeLine(fixedLine);
        estimated[1] = estimated[2] = true;
        // The second factor is set against the interaction, not the residual, and each of its
        // levels spans all levels of the first factor. With msB 20, msAB 8, msr 2, a = 3 and a
        // cell size of 2, this gives 12 / 6 = 2 and the interaction 6 / 2 = 3.
        comp[1] = (msB - msAB) / (static_cast<float>(sz.a) * cs);
        comp[2] = (msAB - msr) / cs;
        break;
    case 3:
        out.writeLine("MIXED MODEL (fixed effect of higher level, random effect of lower level.)");
        estimated[1] = true;
        comp[1] = (msB - msr) / cs;
        break;
    case 4:
        out.writeLine("Variance components estimated for two-way nested random model (MODEL II)");
        estimated[0] = estimated[1] = true;
        // In the nested model the higher level is set against the lower one, whose mean square
        // already carries the variation among the b groups inside it.
        comp[0] = (msA - msB) / (static_cast<float>(sz.b) * cs);
        comp[1] = (msB - msr) / cs;
        break;
    default:
        out.writeLine("Variance component estimated for blocks, but not fixed effect of grouping variable");
        estimated[0] = true;
        // The divisor here is b alone, without the cell size.
        comp[0] = (msA - msr) / static_cast<float>(sz.b);
        break;
    }
    // The total adds only the estimated components to the residual. A fixed factor has no share in
    // it, and a negative component lowers it.
    float total = msr;
    for (int t = 0; t < sz.terms; ++t)
        if (estimated[t])
            total += comp[t];
    // A total of exactly 0 gives 0 percent for every row instead of a division by zero.
    const auto percent = [&](float v) { return total == 0.0f ? 0.0f : 100.0f * v / total; };
    out.writeLine("COMPONENTS OF VARIANCE");
    out.writeLine(hyphens(44));
    out.writeLine("Source         Variance       % of variation");
    // The variances in one form down their column, in the general form's
    // place (11 columns and four blanks).
    std::vector<float> variances;
    for (int t = 0; t < sz.terms; ++t)
        if (estimated[t])
            variances.push_back(comp[t]);
    variances.push_back(msr);
    variances.push_back(total);
    // Five significant digits of the largest, as the general form gave.
    float largest = 0.0f;
    for (float v : variances)
        largest = std::max(largest, std::fabs(v));
    // Counts the digits before the decimal point: 123.4 has a log10 of about 2.09, so whole = 3
    // and two decimals remain. A value of 0.05 gives -1 and the decimals are held at 5; 123456
    // gives 6 and they are held at 0. Zero and non-finite values have no usable logarithm and
    // count as one digit.
    const int whole = largest > 0.0f && std::isfinite(largest)
                          ? static_cast<int>(std::floor(std::log10(static_cast<double>(largest)))) + 1
                          : 1;
    // The form is built from all the values the column will show, residual and total included,
    // which is why they were gathered before any row is written.
    const fmt::ColumnForm form(variances.data(), variances.size(), 11, std::clamp(5 - whole, 0, 5));
    const auto variance = [&](float v) { return form(v) + blanks(4); };
    for (int t = 0; t < sz.terms; ++t) {
        const std::string& name = c.tableNames[static_cast<std::size_t>(t)];
        if (estimated[t])
            out.writeLine(fmt::A(name, 12) + variance(comp[t]) + fmt::F(percent(comp[t]), 15, 3));
        else
            out.writeLine(fmt::A(name, 12) + blanks(15) +
                          "Variance component not estimated for fixed factor");
    }
    out.writeLine("Residual    " + variance(msr) + fmt::F(percent(msr), 15, 3));
    out.writeLine("Total       " + variance(total) + fmt::F(100.0f, 15, 3));
    out.writeLine(hyphens(44));
}

// Lists the statistic of each run, one row a run and one column a term, in the order the runs were
// made.
void writeRunListing(const ReportContext& c, const PseudoFResult& r, calc::TextFile& out) {
    out.writeLine("");
    out.writeLine("");
    out.writeLine(hyphens(42));
    out.writeLine("F ratios from randomizations");
    out.writeLine(hyphens(42));
    std::string head = "     Run";
    for (int t = 0; t < r.sizes.terms; ++t)
        head += "  " + fmt::A(c.sourceNames[static_cast<std::size_t>(t)], 12) + " ";
    out.writeLine(head);
    for (std::int32_t k = 1; k <= c.runs; ++k) {
        std::string line = fmt::I(k, 8);
        for (int t = 0; t < r.sizes.terms; ++t) {
            const double x = r.byRun[static_cast<std::size_t>(t)][static_cast<std::size_t>(k)];
            // A non-finite statistic is written as a word in the same 15 columns, so the columns
            // after it keep their place.
            line += std::isfinite(x) ? fmt::G(static_cast<float>(x), 15, 5) : fmt::Right("unbounded", 15);
        }
        out.writeLine(line);
    }
    out.writeLine(hyphens(42));
}

// Counts distinct values after narrowing to single precision, so runs that differ only beyond that
// precision count as the same value. The number of runs must be at least 1, since it divides the
// percentage.
void writeUniqueValues(const ReportContext& c, const PseudoFResult& r, calc::TextFile& out) {
    const std::int32_t runs = c.runs;
    out.writeLine("");
    out.writeLine("");
    out.writeLine("Number of unique values of the test statistic obtained in the permutations");
    out.writeLine(hyphens(50));
    out.writeLine(blanks(16) + "Number of     Unique      Percent" + blanks(1));
    out.writeLine(blanks(3) + "Factor     permutations  values of F    unique" + blanks(1));
    out.writeLine(hyphens(50));
    std::vector<float> v(static_cast<std::size_t>(runs));
    for (int t = 0; t < r.sizes.terms; ++t) {
        for (std::int32_t k = 1; k <= runs; ++k)
            v[static_cast<std::size_t>(k - 1)] =
                static_cast<float>(r.byRun[static_cast<std::size_t>(t)][static_cast<std::size_t>(k)]);
        // Sorting brings equal values together, so comparing neighbours is enough. Sorted values
        // 1, 1, 2, 2, 2 have three equal neighbours, which leaves 5 - 3 = 2 unique values, or 40
        // percent. Infinities of one sign compare equal and add a single value between them.
        calc::HEAPSORTR(runs, v.data());
        std::int32_t equal = 0;
        for (std::int32_t k = 1; k < runs; ++k)
            if (v[static_cast<std::size_t>(k)] == v[static_cast<std::size_t>(k - 1)])
                ++equal;
        const std::int32_t unique = runs - equal;
        out.writeLine(fmt::A(c.sourceNames[static_cast<std::size_t>(t)], 12) + fmt::I(runs, 12) +
                      fmt::I(unique, 12) +
                      fmt::F(static_cast<float>(unique) * 100.0f / static_cast<float>(runs), 13, 4));
    }
    out.writeLine(hyphens(50));
    out.writeLine("");
}

} // namespace distvariance
