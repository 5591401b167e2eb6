// The kernel width and the envelope curve against values worked out here
// from the definition, independently of the smoother's loops.
#include "graphs/common/core/KernelSmoother.h"

#include "Tolerance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace graphs;

TEST(KernelSmoother, KernelWidthRunsFromThreeQuartersOfTheRangeDownToOneFortieth) {
    EXPECT_NEAR_REL(KernelWidth(0.5f, 1.0f), 0.75, 1e-6);
    EXPECT_NEAR_REL(KernelWidth(10.0f, 1.0f), 0.0375, 1e-5);
    EXPECT_NEAR_REL(KernelWidth(10.0f, 4.0f), 0.15, 1e-5);
    // 8.2: 0.75 R (1 - 15.4 / 20) = 0.1725 R.
    EXPECT_NEAR_REL(KernelWidth(8.2f, 2.0f), 0.345, 1e-5);
}

// Three points at 0, 1 and 2 with values 1, 2 and 6, h = 1. At position 0
// the weights are 1, e^-1/2 and e^-2; mean and sd follow by hand. Far
// positions carry too little weight and are gaps.
TEST(KernelSmoother, EnvelopeIsTheWeightedMeanPlusKSdWithGapsWhereTheWeightIsLow) {
    const std::vector<float> axis = {0.0f, 1.0f, 2.0f};
    const std::vector<float> values = {1.0f, 2.0f, 6.0f};
    // Range 9.9 gives positions 0, 0.1, 0.2, ... 9.9.
    const EnvelopeCurve c = ComputeEnvelopeCurve(axis.data(), values.data(), 3, 0.0f, 9.9f, 1.0f, 0.5, 2.0);
    auto reference = [&](double p, bool& has) {
        double w[3], W = 0, S = 0;
        for (int j = 0; j < 3; ++j) {
            w[j] = std::exp(-0.5 * (axis[j] - p) * (axis[j] - p));
            W += w[j];
            S += w[j] * values[j];
        }
        has = W > 0.5;
        const double mean = S / W;
        double ss = 0;
        for (int j = 0; j < 3; ++j)
            ss += w[j] * (values[j] - mean) * (values[j] - mean);
        return mean + 2.0 * std::sqrt(ss / W);
    };
    // Position 0 by hand: W = 1 + 0.60653 + 0.13534 = 1.74187,
    // mean = (1 + 1.21306 + 0.81201) / W = 1.73668.
    ASSERT_TRUE(c[0].has);
    const double w1 = std::exp(-0.5), w2 = std::exp(-2.0), W = 1 + w1 + w2;
    const double mean = (1 + 2 * w1 + 6 * w2) / W;
    EXPECT_NEAR_REL(mean, 1.73668, 1e-5);
    const double sd = std::sqrt(
        ((1 - mean) * (1 - mean) + w1 * (2 - mean) * (2 - mean) + w2 * (6 - mean) * (6 - mean)) / W);
    EXPECT_NEAR_REL(c[0].value, mean + 2 * sd, 1e-5);
    int gaps = 0;
    for (int i = 0; i < 100; ++i) {
        EXPECT_NEAR_REL(c[i].position, i * 0.1, 1e-5);
        bool has = false;
        const double expected = reference(i * 0.1, has);
        EXPECT_EQ(c[i].has, has) << i;
        if (has && c[i].has) {
            EXPECT_NEAR_REL(c[i].value, expected, 1e-4) << i;
        }
        gaps += has ? 0 : 1;
    }
    // Beyond about 3.2 the three weights sum to at most 0.5.
    EXPECT_GT(gaps, 60);
    EXPECT_FALSE(c[99].has);
}
