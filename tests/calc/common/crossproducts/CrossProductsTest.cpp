// MATMULTIPLYMAT: hand-worked cross products of the three types, the
// no-variance failure, and the listing; MATMULTIPLYROWS, the rows' side.
#include "calc/CrossProducts.h"

#include "TempDir.h"
#include "Tolerance.h"
#include "calc/EntryFrame.h"
#include "calc/TextFile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Runs each test inside its own temporary folder, because the tested routines write TAVREL.ERR,
// and the fixture RESULT.TXT, under bare names in the current directory. out_ is open from SetUp
// until resultLines() or TearDown() closes it.
class CrossProductsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(dir_.path());
        calc::BEGINRUN();
        ASSERT_TRUE(out_.open("RESULT.TXT", calc::TextFile::Mode::Write));
    }
    void TearDown() override {
        out_.close();
        std::filesystem::current_path(previous_);
    }
    // Closes out_ first so that buffered text reaches the disk before the file is read. A test
    // that wants to write again must reopen out_, as ListingStopsAtOneThousandColumns does.
    std::vector<std::string> resultLines() {
        out_.close();
        std::vector<std::string> lines;
        std::istringstream in(testsupport::readFileBytes(dir_.file("RESULT.TXT")));
        for (std::string line; std::getline(in, line);) {
            // getline splits at the line feed alone, so a CRLF ending leaves a carriage return; a
            // blank line arrives as that one character and becomes an empty string.
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            lines.push_back(line);
        }
        return lines;
    }

    testsupport::TempDir dir_;
    std::filesystem::path previous_;
    calc::TextFile out_;
};

// X = [[1,2],[3,4],[5,6]]: means 3 and 4, both sums of squared deviations 8
// (sd 2); X'X = [[35,44],[44,56]].
const std::vector<float> Data{1, 3, 5, 2, 4, 6};
const std::vector<std::string> Names{"ALPHA", "BETA"};

// X'X is divided by n - 1 = 2, so raw gives 35/2 = 17.5, 44/2 = 22 and 56/2 = 28, with trace 45.5.
// Centred columns are both (-2, 0, 2), which gives 8/2 = 4 in each cell. Divided by sd 2 they
// become (-1, 0, 1), giving 2/2 = 1.
TEST_F(CrossProductsTest, ThreeTypesByHand) {
    struct Case {
        std::int32_t type;
        std::vector<double> c; // column by column, upper triangle 0
        double trace;
        // What the data array must hold after the call, which centres or scales it in place; raw
        // leaves it as it was.
        std::vector<float> x;
    };
    const Case cases[] = {
        {calc::CrossProductsRaw, {17.5, 22, 0, 28}, 45.5, {1, 3, 5, 2, 4, 6}},
        {calc::CrossProductsCovariance, {4, 4, 0, 4}, 8, {-2, 0, 2, -2, 0, 2}},
        {calc::CrossProductsCorrelation, {1, 1, 0, 1}, 2, {-1, 0, 1, -1, 0, 1}},
    };
    for (const Case& cs : cases) {
        std::vector<float> x = Data;
        // Filled with -7 so that an upper-triangle cell the call failed to zero would show.
        std::vector<double> c(4, -7.0);
        std::vector<float> means(2), sds(2);
        std::int32_t print = 0;
        double trace = 0;
        std::int32_t status = -1;
        ASSERT_EQ(calc::MATMULTIPLYMAT(x.data(), 3, 2, Names, c.data(), means.data(), sds.data(), cs.type,
                                       print, 1, out_, trace, status),
                  0)
            << "type " << cs.type;
        for (std::size_t i = 0; i < 4; ++i)
            EXPECT_NEAR_REL(c[i], cs.c[i], 1e-12);
        EXPECT_NEAR_REL(trace, cs.trace, 1e-12);
        EXPECT_EQ(means, (std::vector<float>{3, 4}));
        EXPECT_EQ(sds, (std::vector<float>{2, 2}));
        EXPECT_EQ(x, cs.x) << "type " << cs.type;
    }
}

// The rows' side of the same data: X X' / (n - 1) of the prepared columns
// (3 x 3, lower triangle), with the trace of the columns' matrix.
TEST_F(CrossProductsTest, RowsSideByHand) {
    struct Case {
        std::int32_t type;
        std::vector<double> g; // column by column, upper triangle 0
        double trace;
    };
    // Raw cells are row products over 2: rows 1 and 2 give (1*3 + 2*4)/2 = 5.5. Row 2 holds the
    // means, so centring turns it into zeros and its cells vanish; rows 1 and 3 become opposite,
    // hence -8/2 = -4. The diagonal sums to the trace of the columns' matrix: 2.5 + 12.5 + 30.5 =
    // 45.5.
    const Case cases[] = {
        {calc::CrossProductsRaw, {2.5, 5.5, 8.5, 0, 12.5, 19.5, 0, 0, 30.5}, 45.5},
        {calc::CrossProductsCovariance, {4, 0, -4, 0, 0, 0, 0, 0, 4}, 8},
        {calc::CrossProductsCorrelation, {1, 0, -1, 0, 0, 0, 0, 0, 1}, 2},
    };
    for (const Case& cs : cases) {
        std::vector<float> x = Data;
        std::vector<double> g(9, -7.0);
        std::vector<float> means(2), sds(2);
        double trace = 0;
        std::int32_t status = -1;
        ASSERT_EQ(calc::MATMULTIPLYROWS(x.data(), 3, 2, Names, g.data(), means.data(), sds.data(), cs.type, 1,
                                        out_, trace, status),
                  0)
            << "type " << cs.type;
        for (std::size_t i = 0; i < 9; ++i)
            EXPECT_NEAR(g[i], cs.g[i], 1e-12) << "type " << cs.type << ", cell " << i;
        EXPECT_NEAR_REL(trace, cs.trace, 1e-12);
        EXPECT_EQ(means, (std::vector<float>{3, 4}));
    }
}

// One row equals its own mean, so both columns have a sum of squares of 0; the call returns 26 and
// names only the first, ALPHA.
TEST_F(CrossProductsTest, SingleRowHasNoVariance) {
    std::vector<float> x{1, 2};
    std::vector<double> c(4);
    std::vector<float> means(2), sds(2);
    std::int32_t print = 1;
    double trace = 0;
    std::int32_t status = 0;
    EXPECT_EQ(calc::MATMULTIPLYMAT(x.data(), 1, 2, Names, c.data(), means.data(), sds.data(), 1, print, 1,
                                   out_, trace, status),
              26);
    const auto lines = resultLines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], " Error calculating correlation matrix, SS <= zero for variable       1");
    EXPECT_EQ(lines[1], " Column in data matrix has no variance. This may have occurred because of the");
    EXPECT_EQ(lines[3], " values have no variance for a particular variable.");
    EXPECT_EQ(testsupport::readFileBytes(dir_.file("TAVREL.ERR")),
              "Zero variance in one or more variables;\r\nattempt to divide by zero.\r\n"
              "Variable number       1       Name: ALPHA       \r\n");
}

// print is an in-out flag: the first call lists and sets it to 0, so the second call, given the
// same variable, adds nothing and the file holds one listing.
TEST_F(CrossProductsTest, ListsOnlyOnTheFirstCall) {
    std::int32_t print = 1;
    for (int call = 0; call < 2; ++call) {
        std::vector<float> x = Data;
        std::vector<double> c(4);
        std::vector<float> means(2), sds(2);
        double trace = 0;
        std::int32_t status = -1;
        ASSERT_EQ(calc::MATMULTIPLYMAT(x.data(), 3, 2, Names, c.data(), means.data(), sds.data(),
                                       calc::CrossProductsCorrelation, print, 1, out_, trace, status),
                  0);
        EXPECT_EQ(print, 0);
    }
    // The BETA column of the ALPHA row shows 1 although the array keeps 0 above the diagonal: the
    // listing prints the mirrored cell.
    const std::vector<std::string> expected{
        "",
        "CORRELATION MATRIX",
        std::string(21, '-'),
        std::string(15, ' ') + "ALPHA        BETA         ",
        "ALPHA          0.10000D+01  0.10000D+01",
        "BETA           0.10000D+01  0.10000D+01",
        std::string(80, '-'),
        "Trace of cross-products matrix:  0.200000D+01",
    };
    EXPECT_EQ(resultLines(), expected);
}

TEST_F(CrossProductsTest, ListingStopsAtOneThousandColumns) {
    for (std::int32_t m : {999, 1000}) {
        out_.close();
        ASSERT_TRUE(out_.open("RESULT.TXT", calc::TextFile::Mode::Write));
        std::vector<float> x(static_cast<std::size_t>(2 * m));
        for (std::int32_t j = 0; j < m; ++j) {
            x[static_cast<std::size_t>(2 * j)] = static_cast<float>(j);
            // The two values of a column differ by 1 + j % 3, from 1 to 3, so no column trips the
            // no-variance failure.
            x[static_cast<std::size_t>(2 * j + 1)] = static_cast<float>(j + 1 + j % 3);
        }
        std::vector<std::string> names(static_cast<std::size_t>(m), "V");
        std::vector<double> c(static_cast<std::size_t>(m) * m);
        std::vector<float> means(static_cast<std::size_t>(m)), sds(static_cast<std::size_t>(m));
        std::int32_t print = 1;
        double trace = 0;
        std::int32_t status = -1;
        ASSERT_EQ(calc::MATMULTIPLYMAT(x.data(), 2, m, names, c.data(), means.data(), sds.data(), 1, print, 1,
                                       out_, trace, status),
                  0);
        const auto lines = resultLines();
        if (m == 999) {
            ASSERT_EQ(lines.size(), 4u + 999u + 2u);
            // A name field and 999 number fields, each 13 wide: 13000 characters.
            EXPECT_EQ(lines[4].size(), 13u + 13u * 999u);
        } else {
            ASSERT_EQ(lines.size(), 6u);
            EXPECT_EQ(lines[5], "Covariance matrix is too large to write conveniently in the result file.");
        }
    }
}

} // namespace
