// Biplot lines after the column points: what counts as one, in both
// layouts, and that only a real tip line marks the column file as a biplot.
#include "base/core/BiplotTip.h"
#include "base/core/GraphFileReader.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <vector>
#include "session/core/Session.h"

using namespace graphs;

namespace {

// A name in `width` columns and values in 12 columns with five decimals.
std::string line(const char* name, std::vector<double> values, int width = 12) {
    char buffer[128];
    std::string s = std::snprintf(buffer, sizeof buffer, "%-*s", width, name) > 0 ? buffer : "";
    for (double v : values) {
        std::snprintf(buffer, sizeof buffer, "%12.5f", v);
        s += buffer;
    }
    return s;
}

const std::string kRows = "Rows\r\n       3 points\r\n" + line("Plot1", {1, 2}) + "\r\n" +
                          line("Plot2", {3, -1}) + "\r\n" + line("Plot3", {2, 5}) + "\r\n";
const std::string kColumnPoints =
    "Cols\r\n       2 points\r\n" + line("SpecA", {0.5, 0.25}) + "\r\n" + line("SpecB", {-0.5, 1}) + "\r\n";

} // namespace

TEST(BiplotTip, ReadsBothLayoutsAndRefusesLinesWithoutTwoNumbers) {
    struct Case {
        std::string line;
        bool ok;
        const char* name;
        float x, y, z;
    };
    const Case cases[] = {
        {line("Elevation", {0.81234, -0.12, 0.05}), true, "Elevation", 0.81234f, -0.12f, 0.05f},
        {line("pH", {0.1, 0.2}), true, "pH", 0.1f, 0.2f, 0.0f},
        // First '.' at column 15: 8-column name, values at 9, 21 and 33.
        {line("Moisture", {0.5, -0.25}, 8), true, "Moisture", 0.5f, -0.25f, 0.0f},
        {"", false, "", 0, 0, 0},
        {"            ", false, "", 0, 0, 0},
        {line("Elevation", {0.81234}), false, "", 0, 0, 0},
        {"Elevation            abc     0.20000", false, "", 0, 0, 0},
    };
    for (const Case& c : cases) {
        BiplotTip tip;
        EXPECT_EQ(BiplotTip::parse(c.line, tip), c.ok) << c.line;
        if (!c.ok)
            continue;
        EXPECT_EQ(tip.name, c.name);
        EXPECT_FLOAT_EQ(tip.values[0], c.x);
        EXPECT_FLOAT_EQ(tip.values[1], c.y);
        EXPECT_FLOAT_EQ(tip.values[2], c.z);
    }
}

// A blank or stray trailing line is not a biplot: the row scores keep their
// own centre. A tip line after a blank one is.
TEST(BiplotTip, OnlyATipLineAfterTheColumnPointsMakesABiplot) {
    struct Case {
        std::string tail;
        bool biplot;
    };
    const std::string tip = line("Elevation", {0.8, 0.1}) + "\r\n";
    const Case cases[] = {
        {"", false}, {"\r\n", false},      {"\r\n   \r\n", false}, {"end of file\r\n", false},
        {tip, true}, {"\r\n" + tip, true},
    };
    testsupport::TempDir dir;
    testsupport::writeFileBytes(dir.file("GRAPHROW.GPH"), kRows);
    for (const Case& c : cases) {
        testsupport::writeFileBytes(dir.file("GRAPHCOL.GPH"), std::string(kColumnPoints) + c.tail);
        const GraphReadResult r =
            readGraphFiles(tavrel::app::Session::current().points(), dir.file("GRAPHROW.GPH").string(),
                           dir.file("GRAPHCOL.GPH").string());
        ASSERT_TRUE(r.ok()) << r.message;
        const GraphPoints& g = tavrel::app::Session::current().points();
        EXPECT_EQ(g.columnFileHasBiplot, c.biplot) << '"' << c.tail << '"';
        // Means of the rows (2, 2) unless the biplot centres on the origin.
        EXPECT_FLOAT_EQ(g.rowScoreMeans[0], c.biplot ? 0.0f : 2.0f);
        EXPECT_FLOAT_EQ(g.rowScoreMeans[1], c.biplot ? 0.0f : 2.0f);
    }
}
