// The memory estimate's formulas and run verdicts, worked by hand.
#include "main/core/MemoryEstimate.h"

#include "Tolerance.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace app = tavrel::app;

namespace {

// The name must match the operation's text exactly, including a trailing " *". The result refers
// into the vector passed in, so a temporary vector may be used only within the same expression.
const app::MemoryRow& row(const std::vector<app::MemoryRow>& rows, const std::string& name) {
    const auto it =
        std::find_if(rows.begin(), rows.end(), [&](const app::MemoryRow& r) { return r.operation == name; });
    EXPECT_NE(it, rows.end()) << name;
    return *it;
}

// Estimates are worked out in bytes, multiplied by 1.25 and divided by this to give megabytes.
constexpr double MiB = 1048576.0;

} // namespace

TEST(MemoryEstimate, AllSizesZeroLeaveTheModuleSizeAndTheConstantTerm) {
    app::MemoryInputs in;
    in.availableMb = 4000;
    in.moduleSizes[6] = 100000;  // taxalists7
    in.moduleSizes[11] = 300000; // princaxes7
    const auto rows = app::EstimateMemory(in);
    ASSERT_EQ(rows.size(), 33u);
    // 1.25 x 142000 = 177500 bytes, or 0.169 mb, which the text below rounds to "0.2 mb". Wizard
    // has 16000 bytes, about 0.015 mb, and so falls under the smallest amount shown.
    EXPECT_NEAR_REL(row(rows, "Species Lists").megabytes, 1.25 * (100000 + 42000) / MiB, 1e-9);
    EXPECT_NEAR_REL(row(rows, "PCA").megabytes, 1.25 * 300000 / MiB, 1e-9);
    EXPECT_NEAR_REL(row(rows, "Wizard").megabytes, 1.25 * 12800 / MiB, 1e-9);
    EXPECT_EQ(row(rows, "Shuffle Data").megabytes, 0.0); // missing module counts 0
    for (const auto& r : rows)
        EXPECT_EQ(r.verdict, app::RunVerdict::Yes) << r.operation;
    EXPECT_EQ(app::MegabytesText(row(rows, "Shuffle Data").megabytes), "< 0.05 mb");
    EXPECT_EQ(app::MegabytesText(row(rows, "Wizard").megabytes), "< 0.05 mb");
    EXPECT_EQ(app::MegabytesText(row(rows, "Species Lists").megabytes), "0.2 mb");
}

TEST(MemoryEstimate, SixteenThousandThreeHundredEightyFourRowsStopMrppAndMrbp) {
    app::MemoryInputs in;
    // So much memory that a No can only come from the row limit.
    in.availableMb = 1e9;
    in.n = 16384;
    in.p = 10;
    const auto rows = app::EstimateMemory(in);
    EXPECT_EQ(row(rows, "MRPP").verdict, app::RunVerdict::No);
    EXPECT_EQ(row(rows, "Blocked MRPP (MRBP) *").verdict, app::RunVerdict::No);
    EXPECT_EQ(row(rows, "PCA").verdict, app::RunVerdict::Yes);
    // One row fewer lifts the refusal, which fixes the limit exactly.
    in.n = 16383;
    EXPECT_EQ(row(app::EstimateMemory(in), "MRPP").verdict, app::RunVerdict::Yes);
}

TEST(MemoryEstimate, TooManyElementsStopEveryOperation) {
    app::MemoryInputs in;
    // Memory is again plentiful, so the number of elements, n x p or m x q, decides the verdict.
    in.availableMb = 1e12;
    in.n = 536848901;
    in.p = 1;
    for (const auto& r : app::EstimateMemory(in))
        EXPECT_EQ(r.verdict, app::RunVerdict::No) << r.operation;
    // A second matrix too large stops only the operations that use it.
    in.n = 10;
    in.m = 536848901;
    in.q = 1;
    const auto rows = app::EstimateMemory(in);
    EXPECT_EQ(row(rows, "CCA *").verdict, app::RunVerdict::No);
    EXPECT_EQ(row(rows, "PCA").verdict, app::RunVerdict::Yes);
}

TEST(MemoryEstimate, FormulasAndRandomizationTermsByHand) {
    app::MemoryInputs in;
    in.availableMb = 1000;
    in.n = 100;
    in.p = 50;
    in.m = 100;
    in.q = 5;
    in.pcaRuns = 999;
    const auto rows = app::EstimateMemory(in);
    // PCA: 8p^2 + 4np + 20n + 29p + 8(n+p) + 44*999 + 44.
    const double pca = 8 * 2500 + 4 * 5000 + 2000 + 1450 + 1200 + 44 * 999 + 44;
    // The terms add up to 88650 bytes, of which 44 x 999 = 43956 come from the randomization runs.
    // No module size is set, so nothing else enters.
    EXPECT_NEAR_REL(row(rows, "PCA").megabytes, 1.25 * pca / MiB, 1e-9);
    // NMS without its test: h = 4950; max(36h + 72n + 6000, max(p,n) + 4np) + 12n + 20p + 4h + 2572.
    const double nms = (36 * 4950 + 7200 + 6000) + 1200 + 1000 + 4 * 4950 + 2572;
    // h is n(n-1)/2 = 4950. The first branch of the maximum wins with 191400 against 20100, and
    // the total is 215972 bytes.
    EXPECT_NEAR_REL(row(rows, "NMS").megabytes, 1.25 * nms / MiB, 1e-9);
    // Mantel: 40m + 9q + 4(n^2 + m^2 + mq).
    const double mantel = 4000 + 45 + 4 * (10000 + 10000 + 500);
    EXPECT_NEAR_REL(row(rows, "Mantel Test *").megabytes, 1.25 * mantel / MiB, 1e-9);
    // Blocked ISA shows 1.25 times what ISA shows.
    EXPECT_NEAR_REL(row(rows, "Blocked Indicator Species Analysis *").megabytes,
                    1.25 * row(rows, "Indicator Species Analysis").megabytes, 1e-9);
}

TEST(MemoryEstimate, TheRunTestHasAMaybeBandAroundZero) {
    app::MemoryInputs in;
    in.moduleSizes[0] = 0;
    in.moduleSizes[7] = 0;
    // Bray-Curtis with n = p = 0 and the module's size giving exactly the
    // available memory: free = 0 lies within +-25/512.
    in.moduleSizes[7] = MiB / 1.25 * 10;
    // The module takes 8388608 bytes, which times 1.25 is exactly 10 mb, so nothing is left free.
    in.availableMb = 10;
    EXPECT_EQ(row(app::EstimateMemory(in), "Bray-Curtis").verdict, app::RunVerdict::Maybe);
    // 25/512 is about 0.0488, so 0.05 mb to spare lies just outside the band and gives Yes; 0.05
    // mb too little gives No in the same way.
    in.availableMb = 10.05;
    EXPECT_EQ(row(app::EstimateMemory(in), "Bray-Curtis").verdict, app::RunVerdict::Yes);
    in.availableMb = 9.95;
    EXPECT_EQ(row(app::EstimateMemory(in), "Bray-Curtis").verdict, app::RunVerdict::No);
}

TEST(MemoryEstimate, MegabyteTextGroupsThousands) {
    EXPECT_EQ(app::MegabytesText(0.049), "< 0.05 mb");
    EXPECT_EQ(app::MegabytesText(0.05), "0.1 mb");
    EXPECT_EQ(app::MegabytesText(1234567.26), "1,234,567.3 mb");
    EXPECT_EQ(app::MegabytesText(999.94, '.', ','), "999,9 mb");
}
