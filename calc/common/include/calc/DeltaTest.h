// The test of a permutation statistic delta from its exact moments, as the
// multi-response permutation procedures make it (Mielke & Berry 2001,
// section 2.2): T = (delta - E delta) / sd, the agreement A = 1 - delta /
// E delta, and P(delta <= observed) from the Pearson type III distribution
// with the mean, variance and skewness of delta.
#pragma once

#include <string>

namespace calc {

class TextFile;

struct DeltaMoments {
    double delta = 0.0;    // observed
    double mean = 0.0;     // expected delta
    double variance = 0.0; // of delta under the permutations
    double skewness = 0.0; // of delta
    double t = 0.0;        // (delta - mean) / sd
    double a = 0.0;        // chance-corrected agreement 1 - delta / mean
    double p = 1.0;        // P(delta <= observed), Pearson type III
};

// Fills t, a and p from delta and the three moments. A variance lost in
// rounding (every arrangement gives the same delta) gives T 0 and p 1.
void finishDeltaTest(DeltaMoments& m);

// The report of the test: delta, its moments, T, A and p, one a line.
void writeDeltaTest(TextFile& out, const DeltaMoments& m);

// The heading of the pairwise comparisons, and one comparison's line.
void writePairwiseHeading(TextFile& out);
void writePairwiseLine(TextFile& out, const std::string& first, const std::string& second,
                       const DeltaMoments& m);

} // namespace calc
