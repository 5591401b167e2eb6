/*
 * Computes and prints the report tables from matrices held column by column. ROWCOLSTATS makes two
 * tables, one line per row with richness, evenness and diversity, then one line per column.
 * STANDTABLES works on a pair of matrices of equal shape, basal areas and tree counts, and its
 * second table and closing summary reuse the totals gathered for the first. Columns are printed in
 * the sequence given by `order`, which must name each column once. Nothing is kept between calls;
 * the results go only to the text file.
 */
#include "listdigest7/SummaryTables.h"

#include "calc/EntryFrame.h"
#include "calc/GaugeShares.h"
#include "calc/FieldFormat.h"

#include <cmath>
#include <cstdio>

namespace listdigest {

namespace fmt = calc::fmt;

namespace {
std::string trimmed(const std::string& s) {
    return std::string(fmt::trimLeft(fmt::trimRight(s)));
}
std::string line(char c, int n) {
    return std::string(static_cast<std::size_t>(n), c);
}

// Sum, extremes and count of nonzero values of one row or column.
struct Extent {
    // Held in double although the values are single precision, so that long rows lose little to
    // rounding.
    double sum = 0;
    float mn = 0.0f, mx = 0.0f;
    std::int32_t s = 0;
};

// Takes the values through a callable from index to value, so the same loop serves a row and a
// column of the matrix.
template <typename Value> Extent extentOf(std::int32_t count, Value value) {
    Extent e;
    // The extremes of the values found, whatever their size.
    if (count > 0)
        e.mn = e.mx = value(0);
    for (std::int32_t k = 0; k < count; ++k) {
        const float v = value(k);
        e.sum += v;
        e.mn = v < e.mn ? v : e.mn;
        e.mx = v > e.mx ? v : e.mx;
        e.s += v != 0.0f ? 1 : 0;
    }
    return e;
}
} // namespace

// The value 1234.5 with w = 12 and d = 4 becomes "1.2345E+03" behind two blanks. A result wider
// than the field is replaced by asterisks, so columns stay aligned and no digits are silently cut
// off.
std::string scientific(double value, int w, int d) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*E", d, value);
    const std::string s = buf;
    if (static_cast<int>(s.size()) > w)
        return std::string(static_cast<std::size_t>(w), '*');
    return std::string(static_cast<std::size_t>(w) - s.size(), ' ') + s;
}

// Per row: S = number of nonzero elements, H = -sum p ln p with p the
// element's share of the row total (Shannon 1948), E = H / ln S (Pielou
// 1966). Negative rows are shifted by their minimum so that every share
// is at least 0. The standard deviation uses the two-pass form (deviations
// from the mean), free of the cancellation of raw sums of squares.
std::int32_t ROWCOLSTATS(calc::TextFile& out, const std::vector<float>& x, std::int32_t n1, std::int32_t c,
                         const std::string& rowEntity, const std::string& colEntity,
                         const std::vector<std::string>& rowNames, bool aggregated,
                         const std::vector<std::int32_t>& order, const std::vector<std::string>& colNames,
                         bool split) {
    const std::size_t rows = static_cast<std::size_t>(n1);
    auto at = [&](std::int32_t i, std::int32_t k) {
        return x[static_cast<std::size_t>(i) + static_cast<std::size_t>(k) * rows];
    };
    // Number of columns used for N and as the divisor of the row means. In a split run, only
    // columns with a positive value somewhere in this block count, since the matrix also carries
    // the species of the other subgroups.
    std::int32_t n = c;
    if (split) {
        n = 0;
        for (std::int32_t k = 0; k < c; ++k) {
            bool present = false;
            for (std::int32_t i = 0; i < n1 && !present; ++i)
                present = at(i, k) > 0.0f;
            n += present ? 1 : 0;
        }
    }
    out.writeLine("");
    out.writeLine("");
    out.writeLine(fmt::X(20) + "Summary of" + fmt::I(n1, 8) + (aggregated ? " groups of " : " ") +
                  fmt::A(rowEntity, 12) + fmt::X(5) + "N=" + fmt::I(n, 8) + " " + fmt::A(colEntity, 12));
    out.writeLine(line('-', 101));
    out.writeLine("    No.   Name         Mean    Stand.Dev.      Sum       Minimum    Maximum           S   "
                  "  E     H`");
    out.writeLine(line('-', 101));
    // The standard deviations divide by n1 - 1 and c - 1, so both must be at least 2. This is an
    // ordinary outcome and returns 0; the caller carries on with its next block.
    if (n1 <= 1 || c <= 1) {
        out.writeLine("  Too few rows or columns to do summary statistics.");
        return 0;
    }
    double sumSd = 0, sumMin = 0, sumMax = 0, sumS = 0, sumE = 0, sumH = 0, sumTotal = 0;
    // The rows, then the columns, on one bar: each takes every value once.
    calc::GaugeShares bar({1.0, 1.0});
    bar.enter(0);
    // Row totals for the variance printed below the first table. A row skipped as empty leaves its
    // 0 here and so still takes part.
    std::vector<double> totals(rows, 0.0);
    std::int32_t lastShown = -1;
    for (std::int32_t j = 0; j < n1; ++j) {
        if (calc::gaugeStepCancelled(1, n1, j + 1, lastShown))
            return calc::CANCELCHECK(1);
        const auto [sum, mn, mx, s] = extentOf(c, [&](std::int32_t k) { return at(j, k); });
        const std::string& name = rowNames[static_cast<std::size_t>(j)];
        // A minimum of 0 rules out negative values, and a sum of 0 then rules out positive ones,
        // so the row is all zeros and has no shares to compute. The minimum is needed: -2 and 2
        // also sum to 0 but are not empty. Skipped rows still count in n1, the divisor of the
        // averages.
        if (sum == 0.0 && mn == 0.0f) {
            out.writeLine(fmt::I(j + 1, 8) + " " + trimmed(name) + " is empty");
            continue;
        }
        // For -2, 0 and 4 in a three-column matrix the shift is 2, the shifted values are 0, 2 and
        // 6, their total is 3 * 2 + 2 = 8, and the shares are 0, 0.25 and 0.75.
        const double shift = mn < 0.0f ? -static_cast<double>(mn) : 0.0;
        const double mean = sum / n;
        const double t = n * shift + sum;
        double h = 0, ss = 0;
        for (std::int32_t k = 0; k < c; ++k) {
            const double v = at(j, k);
            // A share of 0 adds nothing to H, and the test below keeps it away from log(0).
            const double p = (v + shift) / t;
            if (p > 0)
                h += p * std::log(p);
            ss += (v - mean) * (v - mean);
        }
        const double hh = -h;
        const double sd = std::sqrt(ss / (c - 1));
        // With a single nonzero element ln S is 0, so E is set to 0 instead of dividing by it.
        // Four equal positive values give H = ln 4 = 1.386 and E = 1.
        const double e = s > 1 ? hh / std::log(static_cast<double>(s)) : 0.0;
        out.writeLine(fmt::I(j + 1, 8) + " " + fmt::A(name, 12) + fmt::G(mean, 11, 4) + fmt::G(sd, 11, 4) +
                      fmt::G(sum, 14, 4) + fmt::G(mn, 11, 3) + fmt::G(mx, 11, 3) + fmt::I(s, 8) +
                      fmt::F(e, 7, 3) + fmt::F(hh, 7, 3));
        sumSd += sd;
        sumMin += mn;
        sumMax += mx;
        sumS += s;
        sumE += e;
        sumH += hh;
        sumTotal += sum;
        totals[static_cast<std::size_t>(j)] = sum;
    }
    const double grandMean = sumTotal / n1 / n;
    out.writeLine(line('-', 101));
    out.writeLine("    AVERAGES:        " + fmt::G(grandMean, 11, 3) + fmt::G(sumSd / n1, 11, 3) +
                  fmt::G(sumTotal / n1, 14, 4) + fmt::G(sumMin / n1, 11, 3) + fmt::G(sumMax / n1, 11, 3) +
                  fmt::F(sumS / n1, 8, 1) + fmt::F(sumE / n1, 7, 3) + fmt::F(sumH / n1, 7, 3));
    out.writeLine(line('-', 101));
    // Ten rows by 20 columns make 200 cells; with 50 nonzero values, 1 - 50 / 200 leaves 75
    // percent empty. The product is formed in double, so large matrices do not overflow 32 bits.
    const double cells = static_cast<double>(n1) * n;
    out.writeLine("Number of cells in main matrix =" + fmt::I(static_cast<long long>(cells), 10));
    out.writeLine("Percent of cells empty = " + fmt::F((1.0 - sumS / cells) * 100.0, 8, 3));
    out.writeLine("Matrix total = " + scientific(sumTotal, 12, 4));
    out.writeLine("Matrix mean  = " + scientific(grandMean, 12, 4));
    const double meanTotal = sumTotal / n1;
    // Sample variance of the row totals around their mean; n1 is at least 2 here because of the
    // check at the top.
    double vt = 0;
    for (double tt : totals)
        vt += (tt - meanTotal) * (tt - meanTotal);
    out.writeLine("Variance of totals of " + trimmed(rowEntity) + " = " + scientific(vt / (n1 - 1), 12, 4));
    out.writeLine(line('-', 45));
    out.writeLine("S = Richness  = number of non-zero elements in row");
    out.writeLine("E = Evenness  = H / ln (Richness)");
    out.writeLine("H = Diversity = - sum (Pi*ln(Pi))");
    out.writeLine(fmt::X(8) + "where Pi = importance probability in element i (element i");
    out.writeLine(fmt::X(19) + "relativized by row total)");

    out.writeLine("");
    out.writeLine("");
    out.writeLine(fmt::X(20) + "Summary of" + fmt::I(c, 8) + " " + fmt::A(colEntity, 12) + fmt::X(5) +
                  "N=" + fmt::I(n1, 8) + " " + fmt::A(rowEntity, 12));
    out.writeLine(line('-', 99));
    out.writeLine("    No.   Name           Mean   Stand.Dev.      Sum        Minimum    Maximum         S");
    out.writeLine(line('-', 99));
    double cSd = 0, cMin = 0, cMax = 0, cS = 0, cSum = 0;
    bar.enter(1);
    // The column loop is counted afresh from 1, so the gauge's memory of the row loop is cleared.
    lastShown = -1;
    for (std::int32_t i = 0; i < c; ++i) {
        if (calc::gaugeStepCancelled(1, c, i + 1, lastShown))
            return calc::CANCELCHECK(1);
        // i is the place in species-file order and is the number printed; k is where the column is
        // stored and is used for the values and the name.
        const std::int32_t k = order[static_cast<std::size_t>(i)];
        const auto [sum, mn, mx, s] = extentOf(n1, [&](std::int32_t j) { return at(j, k); });
        // Columns of zeros, common in a split run, get no line, so the printed numbers can have
        // gaps. The averages below still divide by all c columns.
        if (sum == 0.0 && mn == 0.0f)
            continue;
        const double mean = sum / n1;
        double ss = 0;
        for (std::int32_t j = 0; j < n1; ++j)
            ss += (at(j, k) - mean) * (at(j, k) - mean);
        const double sd = std::sqrt(ss / (n1 - 1));
        out.writeLine(fmt::I(i + 1, 8) + " " + fmt::A(colNames[static_cast<std::size_t>(k)], 12) +
                      fmt::E(mean, 11, 3) + fmt::E(sd, 11, 3) + fmt::E(sum, 14, 4) + fmt::E(mn, 11, 3) +
                      fmt::E(mx, 11, 3) + fmt::I(s, 8));
        cSd += sd;
        cMin += mn;
        cMax += mx;
        cS += s;
        cSum += sum;
    }
    out.writeLine(line('-', 99));
    out.writeLine("    AVERAGES:        " + fmt::E(cSum / c / n1, 11, 3) + fmt::E(cSd / c, 11, 3) +
                  fmt::E(cSum / c, 14, 4) + fmt::E(cMin / c, 11, 3) + fmt::E(cMax / c, 11, 3) +
                  fmt::F(cS / c, 8, 1));
    return 0;
}

// Stand tables of forest mensuration (e.g. Mueller-Dombois & Ellenberg
// 1974, ch. 7): frequency, density and basal area per hectare, their
// relative values and the importance value (Curtis & McIntosh 1951); the
// variance-to-mean ratio of trees per quadrat measures dispersion (1 for a
// random, Poisson pattern).
void STANDTABLES(calc::TextFile& out, const std::vector<float>& ba, const std::vector<float>& trees,
                 std::int32_t nq, std::int32_t c, const std::vector<std::int32_t>& order,
                 const std::vector<std::string>& longNames, float quadratSize, bool exclude, float cutoff,
                 bool split, const std::string& groupName, const std::string& title) {
    const std::size_t rows = static_cast<std::size_t>(nq);
    auto cell = [&](const std::vector<float>& m, std::int32_t i, std::int32_t k) {
        return m[static_cast<std::size_t>(i) + static_cast<std::size_t>(k) * rows];
    };
    // A quadrat is empty when it has no trees, whatever its basal area. The per-quadrat totals are
    // kept for the variance over all species at the end.
    std::int32_t empty = 0;
    std::vector<double> perQuadrat(rows, 0.0);
    for (std::int32_t i = 0; i < nq; ++i) {
        for (std::int32_t k = 0; k < c; ++k)
            perQuadrat[static_cast<std::size_t>(i)] += cell(trees, i, k);
        empty += perQuadrat[static_cast<std::size_t>(i)] == 0.0 ? 1 : 0;
    }
    const double q = quadratSize;
    // Hectares sampled, the divisor of every per-hectare figure: 25 quadrats of 0.04 hectares make
    // 1 hectare.
    const double area = q * nq;
    out.writeLine("");
    out.writeLine("");
    out.writeLine("");
    out.writeLine(fmt::A(title, 80));
    out.writeLine(fmt::X(43) + "Quadrat Size =" + fmt::F(q, 9, 4) + " hectares");
    // The cutoff is only reported here; it takes no part in the calculations below.
    if (exclude)
        out.writeLine(" Applying size cutoff = " + fmt::F(cutoff, 12, 3));
    if (split) {
        // A subgroup without trees gets a message instead of tables with nothing to divide by.
        if (empty == nq || nq == 0 || c == 0) {
            out.writeLine(" No data are present in subgroup: " + fmt::A(groupName, 12));
            return;
        }
        out.writeLine(" Subgroup: " + fmt::A(groupName, 12));
    }
    // Every mean below divides by the number of quadrats, so without any only the title lines are
    // written.
    if (nq == 0)
        return;
    const std::string under = line('_', 79);
    out.writeLine(under);
    out.writeLine("");
    out.writeLine(fmt::X(37) + "No.     BA" + fmt::X(6) + "%" + fmt::X(6) + "Density   Basal Area");
    out.writeLine(fmt::X(6) + "Species" + fmt::X(17) + "Freq. Trees   (dm2)" + fmt::X(3) +
                  "Freq.   Trees/ha" + fmt::X(4) + "dm2/ha");
    out.writeLine(under);
    out.writeLine("");
    // Per species, by column number: quadrats where it occurs, its trees, and its basal area. F,
    // Nt and B are their totals over all species; the second table divides by them, so this loop
    // has to finish first.
    std::vector<std::int32_t> f(static_cast<std::size_t>(c), 0);
    std::vector<long long> nTrees(static_cast<std::size_t>(c), 0);
    std::vector<double> b(static_cast<std::size_t>(c), 0.0);
    long long F = 0, Nt = 0;
    double B = 0;
    for (std::int32_t k : order) {
        double count = 0;
        for (std::int32_t i = 0; i < nq; ++i) {
            f[static_cast<std::size_t>(k)] += cell(trees, i, k) > 0.0f ? 1 : 0;
            count += cell(trees, i, k);
            b[static_cast<std::size_t>(k)] += cell(ba, i, k);
        }
        // The counts are stored as single-precision numbers, so their sum is rounded back to a
        // whole number of trees.
        nTrees[static_cast<std::size_t>(k)] = std::llround(count);
        F += f[static_cast<std::size_t>(k)];
        Nt += nTrees[static_cast<std::size_t>(k)];
        B += b[static_cast<std::size_t>(k)];
        // Species without trees in this block print no line. A species found in 3 of 25 quadrats
        // with 10 trees on 1 hectare shows a frequency of 12.00 percent and 10.00 trees per
        // hectare.
        if (nTrees[static_cast<std::size_t>(k)] > 0)
            out.writeLine(" " + fmt::A(longNames[static_cast<std::size_t>(k)], 30) +
                          fmt::I(f[static_cast<std::size_t>(k)], 3) +
                          fmt::I(nTrees[static_cast<std::size_t>(k)], 6) +
                          fmt::F(b[static_cast<std::size_t>(k)], 9, 2) +
                          fmt::F(f[static_cast<std::size_t>(k)] * 100.0 / nq, 8, 2) +
                          fmt::F(nTrees[static_cast<std::size_t>(k)] / area, 10, 2) +
                          fmt::F(b[static_cast<std::size_t>(k)] / area, 11, 2));
    }
    out.writeLine(under);
    out.writeLine("");
    out.writeLine(" " + std::string("  Totals") + fmt::X(14) + fmt::I(F, 10) + fmt::I(Nt, 7) +
                  fmt::F(B, 9, 2) + fmt::X(6) + fmt::F(Nt / area, 12, 2) + fmt::F(B / area, 11, 2));
    out.writeLine(under);

    for (int k = 0; k < 4; ++k)
        out.writeLine("");
    out.writeLine(under);
    out.writeLine(fmt::X(31) + "|    Relative %   |" + fmt::X(14) + "Variance");
    out.writeLine(fmt::X(10) + "Species" + fmt::X(15) + "Freq.  Dens.  Dom.  I.V.(%)" + fmt::X(5) +
                  "no. trees" + fmt::X(3) + "V/M");
    out.writeLine(under);
    out.writeLine("");
    for (std::int32_t k : order) {
        const long long n = nTrees[static_cast<std::size_t>(k)];
        // Skipping absent species also protects the divisions below: a species with trees makes F,
        // Nt and m greater than 0.
        if (n == 0)
            continue;
        // Each relative value is the species' percentage of the total for all species, and the
        // importance value is their mean. With 3 of 12 occurrences, 10 of 40 trees and 40 of 100
        // sq. dm, they are 25, 25 and 40, giving 30.
        const double rf = static_cast<double>(f[static_cast<std::size_t>(k)]) / F * 100.0;
        const double rd = static_cast<double>(n) / Nt * 100.0;
        // Trees can be present while the total basal area is 0, so this divisor needs its own
        // test.
        const double rdo = B > 0 ? b[static_cast<std::size_t>(k)] / B * 100.0 : 0.0;
        const double iv = (rf + rd + rdo) / 3.0;
        const double m = static_cast<double>(n) / nq;
        // Sample variance of the trees per quadrat, empty quadrats included. Counts 0, 0, 4 have
        // mean 1.333 and variance 5.333, so V/M is 4.00, far above 1, as for clumped trees. A
        // single quadrat has no variance and gets 0.
        double v = 0;
        for (std::int32_t i = 0; i < nq; ++i)
            v += (cell(trees, i, k) - m) * (cell(trees, i, k) - m);
        v = nq > 1 ? v / (nq - 1) : 0.0;
        // Percentages up to 100.00 fill their fields; the blanks between
        // them are written here.
        out.writeLine(" " + fmt::A(longNames[static_cast<std::size_t>(k)], 30) + fmt::FE(rf, 6, 2, 0) + " " +
                      fmt::FE(rd, 6, 2, 0) + " " + fmt::FE(rdo, 6, 2, 0) + " " + fmt::FE(iv, 6, 2, 0) + " " +
                      fmt::F(v, 14, 4) + fmt::F(v / m, 7, 2));
    }
    // The same measure for the trees of all species together, taken from the quadrat totals. It is
    // not the sum of the species' variances, because species can vary together.
    const double mAll = static_cast<double>(Nt) / nq;
    double vAll = 0;
    for (double t : perQuadrat)
        vAll += (t - mAll) * (t - mAll);
    vAll = nq > 1 ? vAll / (nq - 1) : 0.0;
    out.writeLine(" " + under);
    out.writeLine(fmt::X(46) + "All species" + fmt::F(vAll, 16, 4) +
                  fmt::F(mAll > 0 ? vAll / mAll : 0.0, 7, 2));
    const std::string pad = fmt::X(10);
    out.writeLine(pad + "Number of quadrats =" + fmt::I(nq, 8));
    out.writeLine(pad + "Empty quadrats     =" + fmt::I(empty, 8));
    out.writeLine(pad + "Quadrat size       =" + fmt::F(q, 11, 3) + " hectares");
    out.writeLine(pad + "Area sampled       =" + fmt::F(area, 11, 3) + " hectares");
    out.writeLine(pad + "BA/tree            =" + fmt::F(Nt > 0 ? B / Nt : 0.0, 11, 3) + " sq. dm");
    // The summary gives square metres where the first table gives square decimetres; 100 sq. dm
    // make 1 sq. m, so 2500 dm2/ha is printed as 25.000.
    out.writeLine(pad + "BA/hectare         =" + fmt::F(B / area / 100.0, 11, 3) + " sq. m/hectare");
    out.writeLine(pad + "Trees/hectare      =" + fmt::F(Nt / area, 11, 3));
    out.writeLine(pad + "Trees/quadrat      =" + fmt::F(mAll, 11, 3));
}

} // namespace listdigest
