// The plexus value table: 20 rows where two species share ten rows and a
// third fills the other ten, worked by hand: each expected count is 5,
// chi-square 20, and sqrt(20 / 20) = 1, positive for the pair seen
// together, negative for the pair never together.
#include "graphs/ordination/core/PlexusReport.h"

#include <gtest/gtest.h>

using namespace graphs;

TEST(PlexusReport, TableHoldsEverySignedValueWithTheDiagonal) {
    std::vector<float> values(20 * 3, 0.0f);
    for (int r = 0; r < 20; ++r) {
        values[static_cast<std::size_t>(r * 3 + 0)] = r < 10 ? 2.0f : 0.0f;
        values[static_cast<std::size_t>(r * 3 + 1)] = r < 10 ? 0.5f : 0.0f;
        values[static_cast<std::size_t>(r * 3 + 2)] = r < 10 ? 0.0f : 1.0f;
    }
    const PlexusPresence presence(values.data(), 20, 3);
    const std::vector<std::string> lines = plexusReportLines(presence, {"Acer", "Betula", "Carex"}, 0);
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0], "Excluded associations with an expected value less than 5");
    EXPECT_EQ(lines[1], "");
    EXPECT_EQ(lines[2], std::string(16, ' ') + "Acer          Betula        Carex         ");
    EXPECT_EQ(lines[3], "Acer            1.00000000    1.00000000   -1.00000000");
    EXPECT_EQ(lines[5], "Carex          -1.00000000   -1.00000000    1.00000000");
    EXPECT_EQ(plexusReportLines(presence, {}, 2)[0], "Always applied Yates' correction");
}

TEST(PlexusReport, ValuesDropTheLeadingZero) {
    EXPECT_EQ(plexusValueText(0.25), ".25000000");
    EXPECT_EQ(plexusValueText(-0.25), "-.25000000");
    EXPECT_EQ(plexusValueText(0), ".00000000");
    EXPECT_EQ(plexusValueText(1), "1.00000000");
}
