/*
 * Turns the moments of a delta statistic into T, A and a p value, and writes them as a full report
 * or as lines of a pairwise table. finishDeltaTest needs delta, mean, variance and skewness filled
 * in, and must run before the writers, which print the fields as they stand.
 */
#include "calc/DeltaTest.h"

#include "calc/FieldFormat.h"
#include "calc/Probabilities.h"
#include "calc/TextFile.h"

#include <algorithm>
#include <cmath>

namespace calc {

void finishDeltaTest(DeltaMoments& m) {
    m.a = m.mean != 0.0 ? 1.0 - m.delta / m.mean : 0.0;
    const double scale = std::max(std::fabs(m.mean), std::fabs(m.delta));
    // A standard deviation within 1e-12 of the larger of mean and delta is treated as rounding
    // noise. Dividing by it would give a huge, meaningless T, so the result is T = 0 and p = 1,
    // while A keeps its value.
    if (!(m.variance > 1e-24 * scale * scale)) {
        m.variance = std::max(m.variance, 0.0);
        m.t = 0.0;
        m.skewness = 0.0;
        m.p = 1.0;
        return;
    }
    // A delta below its expectation gives a negative T: 0.4 against 0.5 with variance 0.0004 gives
    // -5, and A = 0.2.
    m.t = (m.delta - m.mean) / std::sqrt(m.variance);
    m.p = PEARSON3LOWER(m.t, m.skewness);
}

void writeDeltaTest(TextFile& out, const DeltaMoments& m) {
    out.writeLine("TEST STATISTIC: T = (observed delta - expected delta)/s.d.(delta)");
    out.writeLine(fmt::G(m.delta, 20, 8) + " = observed delta");
    out.writeLine(fmt::G(m.mean, 20, 8) + " = expected delta");
    out.writeLine(fmt::G(m.variance, 20, 8) + " = variance of delta");
    out.writeLine(fmt::G(m.skewness, 20, 8) + " = skewness of delta");
    out.writeLine("");
    out.writeLine(fmt::G(m.t, 20, 8) + " = T");
    out.writeLine(fmt::G(m.a, 20, 8) +
                  " = A = chance-corrected within-group agreement, 1 - observed/expected delta");
    out.writeLine(fmt::G(m.p, 20, 8) + " = p = probability of a smaller or equal delta (Pearson type III)");
}

void writePairwiseHeading(TextFile& out) {
    out.writeLine("");
    out.writeLine("PAIRWISE COMPARISONS");
    out.writeLine("Note: p values not corrected for multiple comparisons.");
    // T, A and p stand 20 columns apart, the width of each figure in writePairwiseLine.
    out.writeLine("Groups compared" + std::string(28, ' ') + "T" + std::string(19, ' ') + "A" +
                  std::string(19, ' ') + "p");
    out.writeLine(std::string(83, '-'));
}

void writePairwiseLine(TextFile& out, const std::string& first, const std::string& second,
                       const DeltaMoments& m) {
    out.writeLine(fmt::A(first, 20) + " vs. " + fmt::A(second, 20) + fmt::G(m.t, 20, 8) + fmt::G(m.a, 20, 8) +
                  fmt::G(m.p, 20, 8));
}

} // namespace calc
