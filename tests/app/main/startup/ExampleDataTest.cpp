// The example data that a first start copies into the documents folder:
// three matrices that fit together and follow the documented simulation
// (species with Gaussian responses along an elevation gradient).
#include "matrix/core/QelRowReader.h"
#include "matrix/core/QelScanner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <vector>
#include "BuildPaths.h"

namespace fs = std::filesystem;
namespace app = tavrel::app;

namespace {

// The source tree's examples folder, five levels above this suite's data
// folder (which need not exist, so the path is resolved by text).
const fs::path kExamples =
    (fs::path(TAVREL_TEST_DATA_DIR) / ".." / ".." / ".." / ".." / ".." / "examples").lexically_normal();

struct Loaded {
    app::QelScanResult scan;
    std::vector<std::vector<double>> values; // data rows x data columns (absent cells 0)
    std::vector<std::vector<std::string>> texts;
};

Loaded load(const char* name) {
    Loaded m;
    bool failed = false;
    m.scan = app::QelScanner::scanFile(kExamples / name, &failed);
    EXPECT_FALSE(failed) << name;
    const auto rows = static_cast<std::size_t>(m.scan.declaredRows);
    const auto cols = static_cast<std::size_t>(m.scan.declaredColumns);
    m.values.assign(rows, std::vector<double>(cols, 0.0));
    m.texts.assign(rows, std::vector<std::string>(cols));
    app::QelRowReader reader;
    EXPECT_TRUE(reader.open(kExamples / name));
    std::vector<app::QelRowCell> cells;
    for (std::size_t r = 0; r < rows; ++r) {
        EXPECT_TRUE(reader.readRow(m.scan, static_cast<std::int64_t>(r) + 4, cells));
        for (const app::QelRowCell& c : cells) {
            if (c.column == 0 || c.column > cols)
                continue;
            if (c.isNumber)
                m.values[r][c.column - 1] = c.number;
            else
                m.texts[r][c.column - 1] = c.text;
        }
    }
    return m;
}

double meanOf(const Loaded& m, std::size_t column, std::size_t first, std::size_t last) {
    double sum = 0.0;
    for (std::size_t r = first; r < last; ++r)
        sum += m.values[r][column];
    return sum / static_cast<double>(last - first);
}

} // namespace

TEST(ExampleData, TheThreeMatricesFitTogether) {
    const Loaded community = load("Community.qel");
    const Loaded env = load("Environment.qel");
    const Loaded traits = load("Traits.qel");
    for (const Loaded* m : {&community, &env, &traits})
        EXPECT_TRUE(m->scan.errors.empty());
    EXPECT_EQ(community.scan.declaredRows, 30);
    EXPECT_EQ(community.scan.declaredColumns, 16);
    EXPECT_EQ(env.scan.declaredColumns, 4);
    EXPECT_EQ(traits.scan.declaredRows, 16);
    // Sample units match in order; species are the traits matrix's rows.
    EXPECT_EQ(community.scan.rowNames, env.scan.rowNames);
    EXPECT_EQ(community.scan.columnNames, traits.scan.rowNames);
    EXPECT_EQ(env.scan.columnTypes, "QQQC");
    EXPECT_EQ(traits.scan.columnTypes, "QQQC");
    EXPECT_EQ(env.scan.columnNames.back(), "Grazing");
    EXPECT_EQ(traits.scan.columnNames.back(), "Lifeform");
}

TEST(ExampleData, FollowsTheDocumentedGradientModel) {
    const Loaded community = load("Community.qel");
    const Loaded env = load("Environment.qel");
    ASSERT_EQ(env.values.size(), 30u);
    for (std::size_t i = 0; i < 30; ++i) {
        SCOPED_TRACE(i);
        // E_i = 800 + 1200 (i + 0.5) / 30 with at most 20 m of jitter.
        EXPECT_LE(std::abs(env.values[i][0] - (800.0 + 40.0 * (static_cast<double>(i) + 0.5))), 20.5);
        EXPECT_GE(env.values[i][1], 0.0);
        EXPECT_LE(env.values[i][1], 1.0);
        double total = 0.0;
        for (double v : community.values[i]) {
            EXPECT_TRUE(v == 0.0 || v >= 0.5); // covers below 0.5 are recorded absent
            EXPECT_LE(v, 45.0 * 1.4 + 0.05);   // never above the largest maximum times the noise
            total += v;
        }
        EXPECT_GT(total, 0.0); // no empty sample unit
    }
    // Low-elevation species (optimum 0.15) are commoner in the lowest ten
    // units, alpine ones (optimum 0.90) in the highest ten.
    const std::size_t festuca = 1, poa = 12;
    EXPECT_EQ(community.scan.columnNames[festuca], "Festidah");
    EXPECT_EQ(community.scan.columnNames[poa], "Poaalpin");
    EXPECT_GT(meanOf(community, festuca, 0, 10), 3.0 * meanOf(community, festuca, 20, 30));
    EXPECT_GT(meanOf(community, poa, 20, 30), 3.0 * meanOf(community, poa, 0, 10));
    for (std::size_t k = 0; k < 16; ++k) {
        double total = 0.0;
        for (std::size_t i = 0; i < 30; ++i)
            total += community.values[i][k];
        EXPECT_GT(total, 0.0) << community.scan.columnNames[k]; // every species occurs
    }
    // Grazing is categorical with its two levels.
    const auto grazing = env.scan.categories.find(4);
    ASSERT_NE(grazing, env.scan.categories.end());
    std::vector<std::string> levels;
    for (const auto& c : grazing->second)
        levels.push_back(c.name);
    std::sort(levels.begin(), levels.end());
    EXPECT_EQ(levels, (std::vector<std::string>{"Grazed", "Ungrazed"}));
    // Exactly half of the units are grazed, so that groups by Grazing are
    // balanced.
    std::map<double, int> sizes;
    for (std::size_t i = 0; i < 30; ++i)
        ++sizes[env.values[i][3]];
    ASSERT_EQ(sizes.size(), 2u);
    for (const auto& [code, size] : sizes)
        EXPECT_EQ(size, 15) << code;
}
