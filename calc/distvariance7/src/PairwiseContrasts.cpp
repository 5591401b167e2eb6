// Pairwise contrasts: each pair of levels is tested on its own subset of
// rows (their distances among themselves, their labels not renumbered) with
// the random stream continuing from the main test through all pairs.
#include "distvariance7/PairwiseContrasts.h"

#include "distvariance7/FactorLevels.h"
#include "distvariance7/PassEvaluator.h"
#include "distvariance7/PseudoF.h"

#include "calc/ErrorReport.h"
#include "calc/FieldFormat.h"
#include "calc/Sorting.h"
#include "calc/ValueLabels.h"

#include <cmath>
#include <new>

namespace distvariance {

namespace fmt = calc::fmt;

namespace {

std::string trimmed(const std::string& s) {
    return std::string(fmt::trimRight(s));
}

// Sorting brings equal labels together, so one pass over neighbours counts them: 3, 1, 3 becomes
// 1, 3, 3 and gives 2. The sort works on a copy because the caller's labels must stay in row
// order, matching the distance triangle. An empty vector gives 0.
std::int32_t distinctCount(const std::vector<std::int32_t>& v) {
    std::vector<std::int32_t> s = v;
    calc::HEAPSORTI(static_cast<std::int32_t>(s.size()), s.data());
    std::int32_t count = s.empty() ? 0 : 1;
    for (std::size_t k = 1; k < s.size(); ++k)
        if (s[k] != s[k - 1])
            ++count;
    return count;
}

// One printed table of comparisons. PAIRWISE queues these first and runPass then works through
// them, so all announcements appear before the first table.
struct Pass {
    bool contrastA = true; // which factor is contrasted
    int method = 0;        // design 2 only: 1 or 2
};

std::string levelsLine(const Factor& f, bool fullName) {
    return (fullName ? fmt::A(f.name, 12) : trimmed(f.name)) + " has" + fmt::I(f.levels, 5) + " levels:";
}

std::string twoLevelsLine(const Factor& f, bool fullName) {
    return (fullName ? fmt::A(f.name, 12) : trimmed(f.name)) +
           " has only two levels, so pairwise comparisons are not needed for this factor.";
}

// level counts from 1 as in rowLevel, while identifiers is indexed from 0, hence the subtraction.
// A level of 0 would index far outside the vector.
std::string label12(const Factor& f, std::int32_t level) {
    std::string label;
    calc::GETVALUELABEL(f.column, f.identifiers[static_cast<std::size_t>(level - 1)], label, 1);
    return fmt::A(label, 12);
}

// Writes one table: for each pair of levels it picks the rows, copies their distances and labels
// into local arrays, has PSEUDOF test them and prints one line. The first failure ends the pass
// with its status; lines already written stay in the output and the closing rule is left out.
std::int32_t runPass(const ContrastSetup& s, const Pass& pass, RandStreams& rng, calc::TextFile& out) {
    const Factor& x = pass.contrastA ? *s.a : *s.b;
    out.writeLine("");
    out.writeLine("");
    std::string head = "PAIRWISE COMPARISONS for factor " + fmt::A(x.name, 12);
    if (s.design == 2)
        head += "METHOD" + fmt::I(pass.method, 2) + " -- " +
                fmt::A(pass.method == 1 ? "Other factor and interaction partitioned out."
                                        : "Other factor and interaction are ignored.",
                       45);
    out.writeLine(head);
    if (x.categorical) {
        out.writeLine("Notes: p values are not corrected for multiple comparisons.");
        out.writeLine("       Only first 12 characters of value labels used in table.");
        out.writeLine(std::string(72, '-'));
        out.writeLine("Level        vs. Level                 t              p                 ");
        out.writeLine(std::string(72, '-'));
    } else {
        out.writeLine("Note: p values are not corrected for multiple comparisons.");
        out.writeLine(std::string(58, '-'));
        out.writeLine("Level vs. Level          t              p                 ");
        out.writeLine(std::string(58, '-'));
    }
    // Without permutations there is nothing to base a p value on, so the lines then end after t.
    const bool withP = s.randomized && s.runs > 0;
    const std::int32_t levels = x.levels;
    // Method 2 ignores the other factor by turning the two-factor design into a one-way test;
    // method 1 keeps design 2 and with it both label sets. Everything below must use this local
    // design, not s.design.
    const std::int32_t design = (s.design == 2 && pass.method == 2) ? 1 : s.design;
    // Visits each unordered pair once, in the order 1-2, 1-3, 2-3 for three levels.
    for (std::int32_t i = 1; i < levels; ++i) {
        for (std::int32_t j = i + 1; j <= levels; ++j) {
            std::vector<std::int32_t> rows;
            for (std::int32_t r = 0; r < s.n; ++r) {
                const std::int32_t l = x.rowLevel[static_cast<std::size_t>(r)];
                if (l == i || l == j)
                    rows.push_back(r);
            }
            // Balanced levels hold n / levels rows each, so a pair must hold twice that: 12 rows
            // on 3 levels give 8. Any other count means the labels do not fit the balanced design
            // that the sums of squares rely on.
            const std::int32_t expected = 2 * (s.n / levels);
            if (static_cast<std::int32_t>(rows.size()) != expected) {
                out.writeLine("");
                out.writeLine("Error allocating items to groups for pairwise contrasts");
                out.writeLine(" " + std::to_string(rows.size()) + " = number of rows marked to keep");
                out.writeLine(" " + std::to_string(expected) + " = expected number of rows marked to keep");
                out.writeLine(" " + std::to_string(levels) + " = number of levels");
                return calc::ERRREPORT(244, 0, 0, x.name);
            }
            const std::int32_t ns = static_cast<std::int32_t>(rows.size());
            std::vector<float> tri;
            std::vector<std::int32_t> la, lb;
            try {
                // Packed lower triangle without the diagonal: 8 rows need 8 * 7 / 2 = 28
                // distances. The factors are widened first so that the product is not formed in 32
                // bits.
                tri.resize(static_cast<std::size_t>(ns) * static_cast<std::size_t>(ns - 1) / 2);
                la.resize(static_cast<std::size_t>(ns));
                if (design != 1)
                    lb.resize(static_cast<std::size_t>(ns));
            } catch (const std::bad_alloc&) {
                return calc::ERRREPORT(9, 0, 0);
            }
            // rows was filled in ascending order, so p > q also means rows[p] > rows[q], and both
            // calls of packedIndex receive the larger index first.
            for (std::int32_t p = 1; p < ns; ++p)
                for (std::int32_t q = 0; q < p; ++q)
                    tri[packedIndex(p, q)] = s.triangle[packedIndex(rows[static_cast<std::size_t>(p)],
                                                                    rows[static_cast<std::size_t>(q)])];
            // A one-way test takes the contrasted factor as its A, even when that factor is B of
            // the full design. The other designs keep A and B in their own places, which is why
            // the reported term is chosen separately below.
            for (std::int32_t p = 0; p < ns; ++p) {
                const std::size_t r = static_cast<std::size_t>(rows[static_cast<std::size_t>(p)]);
                if (design == 1) {
                    la[static_cast<std::size_t>(p)] = x.rowLevel[r];
                } else {
                    la[static_cast<std::size_t>(p)] = s.a->rowLevel[r];
                    lb[static_cast<std::size_t>(p)] = s.b->rowLevel[r];
                }
            }
            PseudoFInput in;
            in.n = ns;
            in.contrast = true;
            in.design = design;
            in.kind = 0;
            // The input only points at tri, la and lb, so these locals must stay alive and
            // unchanged until PSEUDOF returns.
            in.triangle = tri.data();
            in.a = &la;
            in.b = design == 1 ? nullptr : &lb;
            // Labels keep their original numbers, so the level count has to come from the distinct
            // values: the pair 2 and 5 has two levels although its highest label is 5.
            in.levelsA = distinctCount(la);
            in.levelsB = design == 1 ? 0 : distinctCount(lb);
            in.runs = s.runs;
            in.threads = s.threads;
            PseudoFResult r;
            if (const std::int32_t st = PSEUDOF(in, rng, out, r); st != 0)
                return st;
            // The reported term: the contrasted factor's own.
            const int term = (design == 1 || pass.contrastA) ? 0 : 1;
            const double f = r.stat[term];
            // A contrast of two levels has one numerator degree of freedom, where F equals t
            // squared, so F = 6.25 prints as t = 2.5. The root carries no sign, and an F that is
            // zero, negative or not a number prints as 0.
            const float t = f > 0.0 ? static_cast<float>(std::sqrt(f)) : 0.0f;
            // A count of 5 after 999 runs gives 5 / 1000 = 0.005. The added one also keeps the
            // divisor above zero when no runs were asked for.
            const float p = static_cast<float>(r.count[term]) / static_cast<float>(s.runs + 1);
            std::string line = x.categorical ? label12(x, i) + " vs. " + label12(x, j) + " "
                                             : fmt::I(i, 5) + " vs." + fmt::I(j, 6) + " ";
            line += fmt::G(t, 18, 5);
            if (withP)
                line += fmt::F(p, 12, 6);
            out.writeLine(line);
        }
    }
    out.writeLine(std::string(x.categorical ? 72 : 58, '-'));
    return 0;
}

} // namespace

// From design 2 upwards s.b is read and listed as well; a null factor is skipped.
void writeFactorLevelTables(const ContrastSetup& s, calc::TextFile& out) {
    out.writeLine("");
    out.writeLine("Factor levels (assigned sequentially in data) and their identifiers");
    const Factor* factors[2] = {s.a, s.design >= 2 ? s.b : nullptr};
    for (const Factor* f : factors) {
        if (!f)
            continue;
        out.writeLine("");
        out.writeLine(levelsLine(*f, false));
        GROUPTABLE(f->sizes, f->identifiers, out, f->categorical, f->column);
    }
}

// Prints the level tables, decides from the design which factors can be contrasted, then runs the
// queued passes. With no factor of more than two levels the queue stays empty and the result is 0.
std::int32_t PAIRWISE(const ContrastSetup& s, RandStreams& rng, calc::TextFile& out) {
    writeFactorLevelTables(s, out);
    std::vector<Pass> passes;
    // True when the factor has more than two levels (then announced by its
    // levels line where the design asks for it).
    const auto announce = [&](const Factor& f, bool fullName, bool withLevelsLine) {
        if (f.levels > 2) {
            if (withLevelsLine) {
                out.writeLine("");
                out.writeLine(levelsLine(f, fullName));
            }
            return true;
        }
        out.writeLine("");
        out.writeLine(twoLevelsLine(f, fullName));
        return false;
    };
    switch (s.design) {
    case 1:
        if (announce(*s.a, false, false))
            passes.push_back({true, 0});
        break;
    case 2: {
        // Both calls are made before any pass is queued, so the reader sees the state of both
        // factors ahead of the tables.
        const bool doA = announce(*s.a, true, true);
        const bool doB = announce(*s.b, true, true);
        if (s.randomized && s.runs > 0 && s.interactionP < 0.05f)
            out.writeLine(" Warning: interaction term is significant so METHOD 1 of pairwise contrasts is "
                          "recommended.");
        // The method is the outer loop, so with both factors eligible the tables come as A and B
        // by method 1, then A and B by method 2.
        for (int method = 1; method <= 2; ++method) {
            if (doA)
                passes.push_back({true, method});
            if (doB)
                passes.push_back({false, method});
        }
        break;
    }
    // Only the higher factor is contrasted here; runPass still hands over the labels of B, since
    // the design stays nested.
    case 3:
        if (announce(*s.a, true, true))
            passes.push_back({true, 0});
        break;
    case 4:
        out.writeLine("");
        out.writeLine(
            "Pairwise contrasts not performed when all factors are random effects (Model II nested)");
        break;
    // The remaining design contrasts B alone, so runPass reports term 1 of the result.
    default:
        if (announce(*s.b, true, true))
            passes.push_back({false, 0});
        break;
    }
    // All passes share one random stream, so changing their order changes which draws a pair
    // receives. The first nonzero status ends the whole run.
    for (const Pass& p : passes)
        if (const std::int32_t st = runPass(s, p, rng, out); st != 0)
            return st;
    return 0;
}

} // namespace distvariance
