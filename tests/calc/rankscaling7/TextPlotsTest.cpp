// The character plots: label placement on the Shepard grid, the skip of a
// plot without spread, and the panels of the iteration plot.
#include "CalcRunFixture.h"
#include "GoldenText.h"

#include "calc/TextFile.h"
#include "rankscaling7/TextPlots.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace rankscaling;
using testsupport::textLines;

class TextPlotsTest : public testsupport::CalcRunFixture {
  protected:
    std::vector<std::string> plotShepard(const std::vector<float>& delta, const std::vector<float>& d,
                                         std::int32_t& status) {
        {
            calc::TextFile out;
            EXPECT_TRUE(out.open("RESULT.TXT", calc::TextFile::Mode::Write));
            SHEPARDPLOT(delta.data(), d.data(), static_cast<std::int32_t>(delta.size()), "Title", status,
                        out);
        }
        return textLines(read("RESULT.TXT"));
    }
    std::vector<std::string> plotIterations(const std::vector<float>& history) {
        {
            calc::TextFile out;
            EXPECT_TRUE(out.open("RESULT.TXT", calc::TextFile::Mode::Write));
            iterationPlot(history.data(), static_cast<std::int32_t>(history.size()), out);
        }
        return textLines(read("RESULT.TXT"));
    }
};

TEST_F(TextPlotsTest, ShepardLabelsLandAtTheirScaledPositions) {
    // 105 pairs: pair 105 at the smallest distance and the middle
    // dissimilarity (column 3, line 41 - 20 = 21), pair 104 at the largest of
    // both (line 1, column 73), the rest at the origin corner (line 41, col 3).
    std::vector<float> delta(105, 0.0f), d(105, 0.0f);
    delta[103] = 10.0f;
    d[103] = 4.0f;
    delta[104] = 5.0f;
    d[104] = 0.0f;
    std::int32_t status = -1;
    const std::vector<std::string> lines = plotShepard(delta, d, status);
    ASSERT_EQ(status, 0);
    // Two empty lines, title, empty, two heading lines, 41 grid lines, caption.
    ASSERT_EQ(lines.size(), 2u + 1 + 1 + 2 + 41 + 1);
    const std::vector<std::string> grid(lines.begin() + 6, lines.begin() + 47);
    for (const std::string& g : grid)
        ASSERT_EQ(g.size(), 73u);
    EXPECT_EQ(grid[0].substr(70, 3), "104"); // replaces the corner '+'
    EXPECT_EQ(grid[20].substr(0, 3), "105"); // '1' in column 1, '0' in 2, '5' in 3
    EXPECT_EQ(grid[40].substr(0, 3), "103"); // the last of the pairs at the origin
    EXPECT_EQ(grid[40][9], '+');             // tick on the bottom line
    EXPECT_EQ(grid[4][72], '+');             // tick on the right edge, line 5
    EXPECT_EQ(grid[1][72], '!');
    EXPECT_EQ(lines.back(), std::string(20, ' ') + "Distance in ordination space");
}

TEST_F(TextPlotsTest, ShepardWithoutSpreadReportsError63AndWritesNothing) {
    std::int32_t status = 0;
    const std::vector<std::string> lines = plotShepard({1, 1, 1}, {1, 2, 3}, status);
    EXPECT_EQ(status, 63);
    EXPECT_TRUE(lines.empty());
    EXPECT_NE(errorText().find("Empty variables; attempt to divide by zero."), std::string::npos)
        << errorText();
}

TEST_F(TextPlotsTest, IterationPlotNeedsThreeIterations) {
    EXPECT_TRUE(plotIterations({0.3f, 0.2f}).empty());
    const std::vector<std::string> lines = plotIterations({0.3f, 0.2f, 0.1f});
    // 3 empty lines, title, header, 30 rows, bottom, scale, caption, 2 empty.
    ASSERT_EQ(lines.size(), 4u + 1 + 30 + 1 + 1 + 1 + 2);
    EXPECT_EQ(lines[3], "      PLOT OF STRESS V. ITERATION NUMBER");
    // Width 5: the header ends in five dots; the largest stress is in row 3.
    // The stress is a single: seven digits, not "33.0000000".
    EXPECT_EQ(lines[4], "         33.00000.....");
    EXPECT_EQ(lines[5 + 2], std::string(17, ' ') + ".*  .");
    EXPECT_EQ(lines[5 + 14], "      STRESS     .   .");
}

TEST_F(TextPlotsTest, IterationPlotReadsNothingPastTheLastIteration) {
    // Three iterations make a panel whose point limit lies two iterations
    // beyond the last one; a history of exactly three entries must do (the
    // sanitizer build catches a read past it).
    const std::vector<float> history = {0.3f, 0.2f, 0.1f};
    {
        calc::TextFile out;
        ASSERT_TRUE(out.open("RESULT.TXT", calc::TextFile::Mode::Write));
        iterationPlot(history.data(), 3, out);
    }
    const std::vector<std::string> lines = textLines(read("RESULT.TXT"));
    int points = 0;
    for (std::size_t row = 5; row < 35; ++row) {
        const std::string& l = lines[row];
        ASSERT_EQ(l.size(), 17u + 1 + 3 + 1) << l;
        for (char c : l)
            points += c == '*';
    }
    EXPECT_EQ(points, 3);
}

struct PanelCase {
    int iterations;
    std::vector<std::string> scales; // the scale line of each panel, without its 19 leading blanks
    bool smallFontNote;
};

class IterationPanels : public TextPlotsTest, public ::testing::WithParamInterface<PanelCase> {};

TEST_P(IterationPanels, SplitIntoPanelsOfAHundred) {
    const PanelCase& c = GetParam();
    std::vector<float> history(static_cast<std::size_t>(c.iterations));
    for (int i = 0; i < c.iterations; ++i)
        history[static_cast<std::size_t>(i)] = 0.5f / static_cast<float>(i + 1);
    const std::vector<std::string> lines = plotIterations(history);
    std::vector<std::string> scales;
    for (const std::string& l : lines)
        if (l.size() > 19 && l.compare(0, 19, std::string(19, ' ')) == 0 &&
            l.find_first_not_of(" 0123456789") == std::string::npos)
            scales.push_back(l.substr(19));
    ASSERT_EQ(scales.size(), c.scales.size()) << c.iterations;
    for (std::size_t p = 0; p < scales.size(); ++p) {
        std::string expected;
        for (const std::string& label : {c.scales[p]})
            expected = label;
        EXPECT_EQ(scales[p].substr(scales[p].find_last_not_of(' ') - expected.size() + 1), expected)
            << c.iterations;
    }
    bool note = false;
    for (const std::string& l : lines)
        note = note || l.find("use small font") != std::string::npos;
    EXPECT_EQ(note, c.smallFontNote);
}

INSTANTIATE_TEST_SUITE_P(Cases, IterationPanels,
                         ::testing::Values(PanelCase{28, {"30"}, false}, PanelCase{60, {"60"}, false},
                                           PanelCase{61, {"60"}, true}, PanelCase{200, {"100", "200"}, true},
                                           PanelCase{250, {"100", "200", "250"}, true}));

TEST_F(TextPlotsTest, ShepardFileListsPairsInOrder) {
    // Dissimilarities and distances are singles: seven digits at most
    // ("0.1162686", not "0.11626863").
    const std::vector<float> delta = {0.25f, 0.08471591f}, d = {1.5f, 0.11626863f};
    ASSERT_TRUE(writeShepardFile(delta.data(), d.data(), 2));
    EXPECT_EQ(read("SHEPARD.TXT"), "            Pair        Original      Ordination\r\n"
                                   "               1       0.2500000        1.500000\r\n"
                                   "               2      0.08471591       0.1162686\r\n");
}

} // namespace
