// Shuffle Data: every column is shuffled by its own uniform permutation.
#include "permutedata7/PermuteData.h"

#include "options/core/OptionValues.h"
#include "options/core/OptionsFileWriter.h"

#include "CalcRunFixture.h"
#include "EngineInputFiles.h"
#include "QelBuilder.h"
#include "calc/CategoryRecords.h"
#include "calc/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <numeric>
#include <vector>

namespace {

// Starts the generator over, so that a test's draws do not depend on what earlier tests left in
// the shared calc::RANDSTATE. The seed comes by value, while s1, s2 and s3 go back to the caller,
// who passes them on to shuffleColumns.
void restart(std::int32_t seed, std::int32_t& s1, std::int32_t& s2, std::int32_t& s3) {
    calc::RANDSTATE.initialised = false;
    calc::UNIFRAND(seed, s1, s2, s3);
}

// Each cell tells where it started: 100 * j + i, stored column after column, so row 3 of column 2
// holds 203. Columns share no value as long as n is at most 100.
calc::CalcMatrix columns(std::int32_t n, std::int32_t m) {
    calc::CalcMatrix x;
    x.nent = n;
    x.natt = m;
    for (std::int32_t j = 0; j < m; ++j)
        for (std::int32_t i = 0; i < n; ++i)
            x.values.push_back(static_cast<float>(100 * j + i));
    return x;
}

// Copies the half-open range from j * n to (j + 1) * n; with 40 rows, column 2 is elements 80 to
// 119.
std::vector<float> column(const calc::CalcMatrix& x, std::int32_t j) {
    const auto n = static_cast<std::size_t>(x.nent);
    return {x.values.begin() + static_cast<std::ptrdiff_t>(j * n),
            x.values.begin() + static_cast<std::ptrdiff_t>((j + 1) * n)};
}

class ShuffleColumns : public testsupport::CalcRunFixture {};

TEST_F(ShuffleColumns, EveryColumnIsAPermutationOfItselfAndColumnsDiffer) {
    calc::CalcMatrix x = columns(40, 5);
    const calc::CalcMatrix before = x;
    std::int32_t s1 = 0, s2 = 0, s3 = 0;
    restart(-77, s1, s2, s3);
    ASSERT_EQ(permutedata::shuffleColumns(x, s1, s2, s3), 0);
    std::set<std::vector<std::int32_t>> orders;
    for (std::int32_t j = 0; j < 5; ++j) {
        std::vector<float> now = column(x, j), was = column(before, j);
        // A uniform shuffle may leave a column as it was, but for 40 values the chance is 1 in
        // 40!, and the seed is fixed.
        EXPECT_NE(now, was) << "column " << j << " left in order";
        std::vector<std::int32_t> order;
        // Taking off the column's offset leaves the starting rows, so 203 in column 2 becomes 3.
        // With the offset kept, the five orders would differ even if one permutation served every
        // column.
        for (float v : now)
            order.push_back(static_cast<std::int32_t>(v) - 100 * j);
        orders.insert(order);
        // Only the shuffled copy needs sorting, since columns() fills each column in ascending
        // order.
        std::sort(now.begin(), now.end());
        EXPECT_EQ(now, was) << "column " << j;
    }
    EXPECT_EQ(orders.size(), 5u) << "each column has a permutation of its own";
}

TEST_F(ShuffleColumns, TheSameSeedGivesTheSameShuffle) {
    calc::CalcMatrix a = columns(25, 3), b = columns(25, 3);
    std::int32_t s1 = 0, s2 = 0, s3 = 0;
    restart(-4321, s1, s2, s3);
    permutedata::shuffleColumns(a, s1, s2, s3);
    // The first shuffle was handed s1, s2 and s3 to draw from, so the sequence has to begin again
    // before the second.
    restart(-4321, s1, s2, s3);
    permutedata::shuffleColumns(b, s1, s2, s3);
    EXPECT_EQ(a.values, b.values);
}

// Over many shuffles of a column of four values, each value lands in each
// position equally often and each of the 24 orders is equally frequent,
// also the odd ones: chi-squared against the uniform expectation, fixed
// seed, critical values at p = 0.001.
TEST_F(ShuffleColumns, ValuesLandInEveryPositionWithEqualFrequency) {
    constexpr int N = 4, Shuffles = 24000;
    std::int32_t s1 = 0, s2 = 0, s3 = 0;
    restart(-2024, s1, s2, s3);
    std::vector<std::vector<int>> counts(N, std::vector<int>(N, 0));
    std::map<std::vector<int>, int> orders;
    for (int r = 0; r < Shuffles; ++r) {
        // A fresh ordered column each round makes a value equal to its starting position. The
        // generator is not restarted, or every round would repeat the same shuffle.
        calc::CalcMatrix x = columns(N, 1);
        permutedata::shuffleColumns(x, s1, s2, s3);
        std::vector<int> order;
        for (int p = 0; p < N; ++p) {
            const int v = static_cast<int>(x.values[static_cast<std::size_t>(p)]);
            ++counts[static_cast<std::size_t>(v)][static_cast<std::size_t>(p)];
            order.push_back(v);
        }
        ++orders[order];
    }
    // Each value should land in each position 24000 / 4 = 6000 times.
    const double expectedCell = static_cast<double>(Shuffles) / N;
    double chi = 0.0;
    for (const auto& row : counts)
        for (int c : row)
            chi += (c - expectedCell) * (c - expectedCell) / expectedCell;
    // Every row and every column of the table sums to 24000, which leaves (4 - 1) * (4 - 1) = 9
    // free cells.
    EXPECT_LT(chi, 27.88) << "value x position, 9 degrees of freedom";

    // This has to hold before the sum below: an order that never came up has no map entry and
    // would add nothing to chi-squared.
    ASSERT_EQ(orders.size(), 24u) << "every order is reachable";
    const double expectedOrder = static_cast<double>(Shuffles) / 24.0;
    double chiOrders = 0.0;
    for (const auto& [order, c] : orders)
        chiOrders += (c - expectedOrder) * (c - expectedOrder) / expectedOrder;
    EXPECT_LT(chiOrders, 49.73) << "orders, 23 degrees of freedom";
}

// In these tests 0 goes with WORK.QEL and TEMP.QEL, 2 with WORK3.QEL and TEMP3.QEL. A failed
// ASSERT here leaves only this helper; the calling test goes on.
void writeOptions(std::uint16_t matrixHeld) {
    tavrel::app::OptionValues values = tavrel::app::OptionValues::factory();
    values.MatrixOption = matrixHeld;
    ASSERT_TRUE(tavrel::app::WriteOptionsFile(values, "TAVREL7.OPT", '.').ok);
}

TEST_F(ShuffleColumns, TraitsMatrixComesBackAsTemp3WithNamesTypesAndCategories) {
    // Three traits of five species; SOIL categorical with three named codes.
    testsupport::QelBuilder q;
    q.header(5, 2, "Species", "Traits")
        .label(1, 2, "Q")
        .label(2, 2, "C")
        .label(1, 3, "Height")
        .label(2, 3, "Soil");
    const float heights[] = {1.5f, 2.5f, 3.5f, 4.5f, 5.5f};
    const float soils[] = {1, 2, 3, 1, 2};
    // Rows 2 and 3 hold the types and names, so species i goes to row 4 + i, its name in column 0.
    for (int i = 0; i < 5; ++i)
        q.label(0, 4 + i, "sp" + std::to_string(i + 1))
            .number(1, 4 + i, heights[i])
            .number(2, 4 + i, soils[i]);
    q.category(2, 1, "clay").category(2, 2, "loam").category(2, 3, "sand").eof();
    write("WORK3.QEL", q.bytes);
    writeOptions(2);

    runEntry([] { permutedata::runPermuteData(); });
    ASSERT_EQ(errorText(), "");
    ASSERT_TRUE(exists("TEMP3.QEL"));
    EXPECT_FALSE(exists("TEMP.QEL"));
    calc::CalcMatrix m;
    ASSERT_EQ(calc::READMATRIX("TEMP3.QEL", 33, 1, 0, 1, 0, m), 0);
    EXPECT_EQ(m.nent, 5);
    EXPECT_EQ(m.natt, 2);
    EXPECT_EQ(m.types, "QC");
    EXPECT_EQ(m.colNames[1].substr(0, 4), "Soil");
    EXPECT_EQ(m.rowNames[4].substr(0, 3), "sp5");
    EXPECT_EQ(m.rowEntity.substr(0, 7), "Species");
    // Values lie column by column: the first five are the heights, the other five the soil codes.
    // Both are sorted because the shuffle may leave them in any order.
    std::vector<float> h(m.values.begin(), m.values.begin() + 5), s(m.values.begin() + 5, m.values.end());
    std::sort(h.begin(), h.end());
    std::sort(s.begin(), s.end());
    EXPECT_EQ(h, std::vector<float>(std::begin(heights), std::end(heights)));
    EXPECT_EQ(s, (std::vector<float>{1, 1, 2, 2, 3}));
    const calc::CategoryNames categories = calc::READCATEGORIES("TEMP3.QEL", 2);
    // The category map counts columns from 0, so the file's column 2 is key 1 here.
    ASSERT_EQ(categories.count(1), 1u);
    EXPECT_EQ(categories.at(1), (std::vector<std::string>{"clay", "loam", "sand"}));

    const std::string result = read("RESULT.TXT");
    EXPECT_NE(result.find("Shuffle Data"), std::string::npos);
    // The fixed clock (second 3, hundredths 0) gives the seed -300.
    EXPECT_NE(result.find("Random number seed (from the clock):    -300"), std::string::npos) << result;
    EXPECT_NE(result.find("Shuffled matrix written to TEMP3.QEL"), std::string::npos);
}

TEST_F(ShuffleColumns, AFailedWriteLeavesTheOldTempMatrixWhole) {
    testsupport::TestMatrix t;
    t.rowNames = {"a", "b", "c"};
    t.colNames = {"x"};
    t.rows = {{1}, {2}, {3}};
    testsupport::writeMatrixFile("WORK.QEL", t);
    // Any text will do, as the test only compares these bytes at the end.
    write("TEMP.QEL", "old matrix");
    // The temporary file beside TEMP.QEL cannot be created.
    std::filesystem::create_directory(workFile("TEMP.QEL.part~"));
    writeOptions(0);
    runEntry([] { permutedata::runPermuteData(); });
    EXPECT_NE(errorText().find("Error writing main matrix."), std::string::npos) << errorText();
    EXPECT_EQ(read("TEMP.QEL"), "old matrix");
}

} // namespace
