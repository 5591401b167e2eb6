/*
 * Checks the row-to-row distances of DISTMATRIX for measure codes 1 to 11 in its two overloads,
 * one writing a full square matrix or a chosen half layout, the other a packed lower triangle.
 * Most comparisons go through both(), which runs the two overloads on separate copies of one
 * matrix; the results are then held against reference files, hand-worked values or sums written
 * out in the test. Failures are checked by return code and by the text of TAVREL.ERR in the test's
 * own folder. Column statistics pass between calls through a request flag that a successful call
 * clears. The kernel limit and the gauge binding outlive a call, so a test that changes them has
 * to put them back.
 */
#include "calc/Distances.h"
#include "calc/FieldFormat.h"
#include "calc/EntryFrame.h"
#include "calc/ErrorReport.h"

#include "FakeGauge.h"

#include "TempDir.h"
#include "Tolerance.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>
#include "BuildPaths.h"

namespace {

using calc::DISTMATRIX;

// A matrix as the libraries hold it: n rows by m columns, column by column.
struct Matrix {
    int32_t n = 0;
    int32_t m = 0;
    // The value of row i, column k (both from 0) is at k * n + i; with n = 3, the second row's
    // second value is x[4].
    std::vector<float> x;
    // One letter per column: Q for quantitative, C for categorical.
    std::string types;
    std::vector<std::string> names;

    Matrix() = default;
    // Takes the data as a list of rows, which is easier to read in a test, and turns it into
    // column order. Every row must be at least as long as the first, which sets m, and a given
    // type string needs one letter per column. Without one, all columns are quantitative.
    Matrix(std::vector<std::vector<float>> rows, std::string t = {}) : n(static_cast<int32_t>(rows.size())) {
        m = n ? static_cast<int32_t>(rows[0].size()) : 0;
        x.resize(static_cast<size_t>(n) * m);
        for (int32_t i = 0; i < n; ++i)
            for (int32_t k = 0; k < m; ++k)
                x[static_cast<size_t>(k) * n + i] = rows[i][k];
        types = t.empty() ? std::string(m, 'Q') : t;
        // The names count from 1, so an error about the second column is expected to say Col2.
        for (int32_t k = 0; k < m; ++k)
            names.push_back("Col" + std::to_string(k + 1));
    }
};

// Runs in a private work folder, as a library run does, so TAVREL.ERR can
// be inspected.
class DistancesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        old_ = std::filesystem::current_path();
        std::filesystem::current_path(dir_.path());
    }
    void TearDown() override { std::filesystem::current_path(old_); }

    std::string errFile() const { return testsupport::readFileBytes(dir_.file("TAVREL.ERR")); }
    // Builds the expected text from the library's own message table, so a comparison checks which
    // code and row were reported and not the wording itself.
    static std::string expectedErr(int32_t code, int32_t row) {
        std::string s;
        for (const auto& line : calc::errorMessage(code, 0, row, {}))
            s += line + "\r\n";
        return s;
    }

    // Outcome of one both() call. If the full version fails, status is its code and packed stays
    // empty, so a test has to check status before it reads a distance.
    struct Result {
        int32_t status = 0;
        std::vector<float> full;
        std::vector<float> packed;
        std::string name;
        std::string packedName;
    };

    // Full and packed versions on copies of the same data.
    static Result both(const Matrix& mat, int32_t code, int32_t square = 0, int32_t corr = 0) {
        Result r;
        // Each overload gets its own copy because a measure may rewrite the data: Morisita-Horn
        // leaves the rows divided by their totals, and a second run on that array would start from
        // other values.
        Matrix a = mat;
        // No measure yields -99, so a cell the call leaves unwritten stands out.
        r.full.assign(static_cast<size_t>(mat.n) * mat.n, -99.0f);
        std::vector<double> stats(mat.m);
        // Asks for the column statistics the measure needs: 1 for column totals (chi-squared), 2
        // for column ranges (both Gower codes), 0 for none.
        int32_t request = code == 7 ? 1 : (code >= 10 ? 2 : 0);
        r.status = DISTMATRIX(code, a.x.data(), a.n, a.m, r.full.data(), square, a.names, r.name, corr, 0,
                              a.types, request, stats.data(), 1);
        if (r.status != 0)
            return r;
        Matrix b = mat;
        r.packed.assign(static_cast<size_t>(mat.n) * (mat.n - 1) / 2, -99.0f);
        // The first call has set request to 0, so it must be raised again; otherwise the packed
        // version would reuse the full version's statistics and its own computation would go
        // untested.
        request = code == 7 ? 1 : (code >= 10 ? 2 : 0);
        // This overload has no correlation, transposed or gauge argument, so corr affects only the
        // full result.
        r.status = DISTMATRIX(code, b.x.data(), b.n, b.m, r.packed.data(), square, b.names, r.packedName,
                              b.types, request, stats.data());
        return r;
    }

    static float fullAt(const Result& r, int32_t n, int32_t i, int32_t j) // 1-based
    {
        return r.full[static_cast<size_t>(j - 1) * n + (i - 1)];
    }
    // The lower triangle row by row without its diagonal: pair (2,1) is at 0, (3,1) at 1, (3,2) at
    // 2. i and j must differ, since the diagonal is not stored and (2,2) would land on index 1,
    // the place of (3,1).
    static float packedAt(const Result& r, int32_t i, int32_t j) // 1-based, any order
    {
        if (i < j)
            std::swap(i, j);
        return r.packed[static_cast<size_t>(i - 1) * (i - 2) / 2 + (j - 1)];
    }

    testsupport::TempDir dir_;
    std::filesystem::path old_;
};

// Reads the fixture table: the first line that is neither blank nor a # comment gives the column
// types, and each later one is a row of numbers.
Matrix loadFixture() {
    std::ifstream in(std::string(TAVREL_TEST_DATA_DIR) + "/distance_fixture.txt");
    std::string line, types;
    std::vector<std::vector<float>> rows;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream ls(line);
        // An empty types string marks that the type line is still to come. Its letters are joined,
        // so "Q Q C" and "QQC" read the same.
        if (types.empty()) {
            std::string t;
            while (ls >> t)
                types += t;
            continue;
        }
        std::vector<float> row;
        float v;
        // Extraction ends at the end of the line or at the first token that is not a number, so a
        // bad token shortens the row.
        while (ls >> v)
            row.push_back(v);
        rows.push_back(row);
    }
    return Matrix(rows, types);
}

// One reference distance, with rows counted from 1 as fullAt() and packedAt() expect.
struct RefPair {
    int32_t i, j;
    double value;
};

// Reads records of code, i, j and value until the first one that does not parse. Codes are strings
// because some measures have variants, such as "6p" for the packed correlation and "6r" for the
// plain coefficient. A file that cannot be opened gives an empty map, and at() then throws in the
// test.
std::map<std::string, std::vector<RefPair>> loadReference() {
    std::ifstream in(std::string(TAVREL_TEST_DATA_DIR) + "/distance_reference.txt");
    std::map<std::string, std::vector<RefPair>> ref;
    std::string code;
    RefPair p;
    while (in >> code >> p.i >> p.j >> p.value)
        ref[code].push_back(p);
    return ref;
}

TEST_F(DistancesTest, AllMeasuresMatchDefinitionsInBothVersions) {
    const Matrix mat = loadFixture();
    ASSERT_EQ(mat.n, 5);
    ASSERT_EQ(mat.types, "QQQC");
    const auto ref = loadReference();
    const char* fullNames[11] = {"Sorensen (Bray-Curtis)",
                                 "Relative Sorensen",
                                 "Jaccard",
                                 "Euclidean (Pythagorean)",
                                 "Relative Euclidean",
                                 "Correlation",
                                 "Chi-squared",
                                 "Squared Euclidean",
                                 "Morisita-Horn",
                                 "Gower",
                                 "Gower ignore 0,0"};
    for (int32_t code = 1; code <= 11; ++code) {
        SCOPED_TRACE("code " + std::to_string(code));
        const Result r = both(mat, code);
        ASSERT_EQ(r.status, 0);
        // The name comes back blank-padded to 30 characters; adding 30 blanks and cutting at 30
        // builds the same field.
        EXPECT_EQ(r.name, (std::string(fullNames[code - 1]) + std::string(30, ' ')).substr(0, 30));
        const auto& fullRef = ref.at(std::to_string(code));
        // Correlation has a separate packed reference because the full version gives (1-r)/2 and
        // the packed one its square root.
        const auto& packedRef = ref.at(code == 6 ? "6p" : std::to_string(code));
        // Five rows make 5 * 4 / 2 = 10 pairs. The index p is used on packedRef as well, so that
        // list must be as long.
        ASSERT_EQ(fullRef.size(), 10u);
        for (size_t p = 0; p < fullRef.size(); ++p) {
            const auto& f = fullRef[p];
            SCOPED_TRACE("pair " + std::to_string(f.i) + "," + std::to_string(f.j));
            EXPECT_NEAR_REL(fullAt(r, mat.n, f.i, f.j), f.value, 1e-6);
            // Mirrored cells are compared exactly, so the two halves must hold the same float and
            // not merely close values.
            EXPECT_EQ(fullAt(r, mat.n, f.i, f.j), fullAt(r, mat.n, f.j, f.i));
            EXPECT_NEAR_REL(packedAt(r, packedRef[p].i, packedRef[p].j), packedRef[p].value, 1e-6);
            if (code != 6) {
                EXPECT_EQ(packedAt(r, f.i, f.j), fullAt(r, mat.n, f.i, f.j)) << "full and packed differ";
            }
        }
        for (int32_t i = 1; i <= mat.n; ++i)
            EXPECT_EQ(fullAt(r, mat.n, i, i), 0.0f);
    }
}

// The full version's half layouts hold exactly the full matrix's values,
// each pair once, in the positions their description gives (every measure,
// squared or not, on a matrix large enough for the threads).
TEST_F(DistancesTest, HalfLayoutsHoldTheFullMatrixPairByPair) {
    std::vector<std::vector<float>> rows;
    for (int i = 0; i < 300; ++i) {
        std::vector<float> row;
        // Every third column, starting with the first, has 1 added to a value of 0 to 10, so each
        // row has a positive total and none is refused as empty.
        for (int k = 0; k < 40; ++k)
            row.push_back(static_cast<float>((i * 7 + k * 13) % 11 + (k % 3 == 0 ? 1 : 0)));
        rows.push_back(row);
    }
    const Matrix mat(rows, "");
    const int32_t n = mat.n;
    for (int32_t code = 1; code <= 11; ++code) {
        for (int32_t square = 0; square <= 1; ++square) {
            SCOPED_TRACE("code " + std::to_string(code) + " square " + std::to_string(square));
            std::vector<float> full(static_cast<size_t>(n) * n),
                byColumn(static_cast<size_t>(n) * (n - 1) / 2, -9), byRow(byColumn.size(), -9);
            // Starts from a fresh copy, fresh statistics and a fresh request each time, so the
            // layout is the only thing that differs between the three runs.
            const auto run = [&](float* out, calc::DistLayout layout) {
                Matrix a = mat;
                std::vector<double> stats(a.m);
                int32_t request = code == 7 ? 1 : (code >= 10 ? 2 : 0);
                std::string name;
                return DISTMATRIX(code, a.x.data(), a.n, a.m, out, square, a.names, name, 0, 0, a.types,
                                  request, stats.data(), 1, layout);
            };
            ASSERT_EQ(run(full.data(), calc::DistLayout::Full), 0);
            ASSERT_EQ(run(byColumn.data(), calc::DistLayout::LowerByColumn), 0);
            ASSERT_EQ(run(byRow.data(), calc::DistLayout::LowerByRow), 0);
            for (int32_t c = 0; c < n; ++c)
                for (int32_t r = c + 1; r < n; ++r) {
                    const float want = full[static_cast<size_t>(c) * n + r];
                    // Column c is preceded by c * n - c(c+1)/2 pairs. For n = 300 the pair c = 1,
                    // r = 2 is at 300 - 1 + 0 = 299, right after the 299 pairs of column 0.
                    ASSERT_EQ(byColumn[static_cast<size_t>(c) * n - static_cast<size_t>(c) * (c + 1) / 2 +
                                       (r - c - 1)],
                              want);
                    // Row r is preceded by r(r-1)/2 pairs, so c = 1, r = 2 is at 1 + 1 = 2; this
                    // is the order packedAt() reads.
                    ASSERT_EQ(byRow[static_cast<size_t>(r) * (r - 1) / 2 + c], want);
                }
        }
    }
}

// The packed version spells the names of codes 2 and 11 differently from the full one, and a
// caller that matches on the name has to know both. With the correlation flag set, the full
// version returns r itself, so its diagonal is 1 and not 0.
TEST_F(DistancesTest, PackedNamesAndCorrelationAsSimilarity) {
    const Matrix mat = loadFixture();
    EXPECT_EQ(both(mat, 2).packedName, "Relative Sorensen (Kulcynski) ");
    EXPECT_EQ(both(mat, 11).packedName, "Gower, ignore 0,0             ");
    EXPECT_EQ(both(mat, 1).packedName, "Sorensen (Bray-Curtis)        ");

    const auto ref = loadReference();
    const Result r = both(mat, 6, 0, 1);
    ASSERT_EQ(r.status, 0);
    for (const auto& p : ref.at("6r"))
        EXPECT_NEAR_REL(fullAt(r, mat.n, p.i, p.j), p.value, 1e-6);
    for (int32_t i = 1; i <= mat.n; ++i)
        EXPECT_EQ(fullAt(r, mat.n, i, i), 1.0f);
}

TEST_F(DistancesTest, TwoRowsGiveOneDistance) {
    // Bray-Curtis by hand: |1-3| + |2-0| + |0-1| = 5 over 3 + 4.
    const Matrix mat({{1, 2, 0}, {3, 0, 1}});
    const Result r = both(mat, 1);
    ASSERT_EQ(r.status, 0);
    ASSERT_EQ(r.packed.size(), 1u);
    EXPECT_NEAR_REL(r.packed[0], 5.0 / 7.0, 1e-7);
    // In a 2 by 2 matrix, elements 1 and 2 are the two mirrored cells off the diagonal.
    EXPECT_EQ(r.full[1], r.packed[0]);
    EXPECT_EQ(r.full[2], r.packed[0]);
}

TEST_F(DistancesTest, IdenticalRowsAreAtDistanceZeroForEveryMeasure) {
    // The third row keeps column 3 from being 0 throughout. Its range would then be 0, which the
    // Gower codes refuse with status 63.
    const Matrix mat({{1, 4, 0, 2}, {1, 4, 0, 2}, {3, 1, 2, 1}}, "QQQC");
    for (int32_t code = 1; code <= 11; ++code) {
        SCOPED_TRACE("code " + std::to_string(code));
        const Result r = both(mat, code);
        ASSERT_EQ(r.status, 0);
        EXPECT_EQ(packedAt(r, 2, 1), 0.0f);
        EXPECT_EQ(fullAt(r, 3, 1, 2), 0.0f);
    }
    const Result corr = both(mat, 6, 0, 1);
    EXPECT_EQ(fullAt(corr, 3, 1, 2), 1.0f);
}

TEST_F(DistancesTest, HandWorkedSpecialCases) {
    // Rows sharing nothing are at Jaccard distance 1; an empty row against
    // a non-empty one is at Bray-Curtis distance 1.
    const Matrix disjoint({{2, 0, 1}, {0, 3, 0}});
    // With no shared amount W = 0, so 1 - W / (A + B - W) is exactly 1 and can be compared without
    // a tolerance.
    EXPECT_EQ(both(disjoint, 3).packed[0], 1.0f);
    const Matrix oneEmpty({{0, 0, 0}, {0, 3, 1}});
    EXPECT_EQ(both(oneEmpty, 1).packed[0], 1.0f);

    // Categorical columns only: Gower ignoring double zeros is plain Gower
    // (a double 0 of a categorical column still counts).
    const Matrix cats({{1, 0, 2}, {1, 0, 3}, {2, 1, 3}}, "CCC");
    // Rows 1 and 2 differ in one of three columns, hence 1/3; if the double 0 of column 2 were
    // dropped, code 11 would give 1/2. Rows 1 and 3 differ in all three, hence 1.
    const Result g = both(cats, 10);
    const Result g0 = both(cats, 11);
    ASSERT_EQ(g.status, 0);
    ASSERT_EQ(g0.status, 0);
    EXPECT_EQ(g.packed, g0.packed);
    EXPECT_NEAR_REL(packedAt(g, 1, 2), 1.0 / 3.0, 1e-7);
    EXPECT_NEAR_REL(packedAt(g, 1, 3), 1.0, 1e-7);

    // Two rows that are 0 in every (quantitative) column counted: 0.
    const Matrix zeros({{0, 0}, {0, 0}, {1, 2}});
    // Rows 1 and 2 leave no column to count, and the result must be 0 and not the undefined 0/0.
    // Against row 3 the ranges are 1 and 2, so the distance is (1/1 + 2/2) / 2 = 1.
    const Result z = both(zeros, 11);
    ASSERT_EQ(z.status, 0);
    EXPECT_EQ(packedAt(z, 1, 2), 0.0f);
    EXPECT_NEAR_REL(packedAt(z, 1, 3), 1.0, 1e-7);

    // Negative values are fine for the Euclidean family and correlation.
    const Matrix neg({{-1, 2}, {2, -2}});
    // The differences are 3 and 4: the root of 9 + 16 is 5, and its square 25.
    EXPECT_NEAR_REL(both(neg, 4).packed[0], 5.0, 1e-7);
    EXPECT_NEAR_REL(both(neg, 8).packed[0], 25.0, 1e-7);
}

TEST_F(DistancesTest, SquareFlagTurnsEuclideanIntoSquaredEuclidean) {
    const Matrix mat = loadFixture();
    const Result sq = both(mat, 4, 1);
    const Result se = both(mat, 8);
    ASSERT_EQ(sq.status, 0);
    for (size_t p = 0; p < sq.packed.size(); ++p)
        EXPECT_NEAR_REL(sq.packed[p], se.packed[p], 1e-6);
}

// The division happens in the caller's array, so a caller that still needs the raw values must
// keep a copy. The row totals are 4, 4 and 5; column by column that leaves 1/4, 2/4, 5/5 and then
// 3/4, 2/4, 0.
TEST_F(DistancesTest, MorisitaHornLeavesRowsDividedByTheirTotals) {
    Matrix mat({{1, 3}, {2, 2}, {5, 0}});
    std::vector<float> out(9);
    std::string name;
    int32_t request = 0;
    std::vector<double> stats(2);
    ASSERT_EQ(DISTMATRIX(9, mat.x.data(), 3, 2, out.data(), 0, mat.names, name, 0, 0, mat.types, request,
                         stats.data(), 1),
              0);
    const std::vector<float> expected = {0.25f, 0.5f, 1.0f, 0.75f, 0.5f, 0.0f};
    EXPECT_EQ(mat.x, expected);
    // By hand: p1 = (1/4, 3/4), p2 = (1/2, 1/2): sum (p1-p2)^2 = 1/8 over
    // S1 + S2 = 10/16 + 1/2 = 9/8, so 1/9.
    EXPECT_NEAR_REL(out[1], 1.0 / 9.0, 1e-7);
}

TEST_F(DistancesTest, ColumnStatisticsAreReusedWhenTheRequestIsZero) {
    const Matrix mat({{0, 1}, {2, 3}, {4, 1}});
    std::vector<double> stats(2, -1.0);
    std::vector<float> out(3);
    std::string name;
    int32_t request = 2;
    Matrix a = mat;
    ASSERT_EQ(DISTMATRIX(10, a.x.data(), 3, 2, out.data(), 0, a.names, name, a.types, request, stats.data()),
              0);
    // A successful call clears the request, which marks stats as ready for the next call on the
    // same data. The ranges are 4 - 0 and 3 - 1.
    EXPECT_EQ(request, 0);
    EXPECT_EQ(stats, (std::vector<double>{4.0, 2.0}));
    // Gower(1,2) by hand: (2/4 + 2/2) / 2.
    EXPECT_NEAR_REL(out[0], 0.75, 1e-7);

    // With the request at 0 the (here doubled) statistics are used as given.
    stats = {8.0, 4.0};
    ASSERT_EQ(DISTMATRIX(10, a.x.data(), 3, 2, out.data(), 0, a.names, name, a.types, request, stats.data()),
              0);
    EXPECT_EQ(stats, (std::vector<double>{8.0, 4.0}));
    // Doubled ranges halve each term: (2/8 + 2/4) / 2 = 0.375. A call that recomputed the ranges
    // would give 0.75 again.
    EXPECT_NEAR_REL(out[0], 0.375, 1e-7);
}

TEST_F(DistancesTest, GuardsFireWithTheirCodesAndRows) {
    struct Case {
        const char* what;
        std::vector<std::vector<float>> rows;
        int32_t code;
        // When set, an empty row is reported as a column, with status 76 in place of 77. The
        // packed version has no such argument, so this case sets packedToo to false.
        int32_t transposed;
        int32_t status;
        int32_t row; // printed row, 0 for none; for an empty-row failure, the first row named
        bool packedToo;
    };
    // An empty-row failure names every row the measure cannot take, here
    // every row whose values are all 0 ("Row number  2", "Row number  3").
    const auto expectedFor = [](const Case& c) {
        // For every other status the message comes from the code and c.row; for 76 and 77 c.row is
        // not used, and the rows are found from the data.
        if (c.status != 76 && c.status != 77)
            return expectedErr(c.status, c.row);
        std::string s = calc::errorCodeMessage(c.status, 0, {}).front() + "\r\n";
        for (std::size_t r = 0; r < c.rows.size(); ++r)
            if (std::all_of(c.rows[r].begin(), c.rows[r].end(), [](float v) { return v == 0.0f; }))
                s += (c.status == 76 ? "Column number" : "Row number") +
                     calc::fmt::I(static_cast<int32_t>(r + 1), 8) + "\r\n";
        return s;
    };
    // Bray-Curtis and Jaccard need two empty rows to fail, because only their pair has a zero
    // denominator; measures that scale each row by its own total or length fail on one. The row
    // {1, -1} totals 0 but must give 185, so the negative value takes precedence over the empty
    // total. Codes 0 and 12 lie just outside the valid 1 to 11.
    const Case cases[] = {
        {"one row", {{1, 2}}, 1, 0, 5, 0, true},
        {"two empty rows, Bray-Curtis", {{1, 1}, {0, 0}, {0, 0}}, 1, 0, 77, 0, true},
        {"two empty rows, Jaccard", {{1, 1}, {0, 0}, {0, 0}}, 3, 0, 77, 0, true},
        {"empty row, relative Sorensen", {{1, 1}, {2, 1}, {0, 0}}, 2, 0, 77, 3, true},
        {"empty row, relative Sorensen, transposed", {{1, 1}, {2, 1}, {0, 0}}, 2, 1, 76, 3, false},
        {"empty first row, relative Euclidean", {{0, 0}, {2, 1}, {1, 1}}, 5, 0, 77, 1, true},
        {"empty row, chi-squared", {{1, 1}, {0, 0}, {1, 2}}, 7, 0, 77, 2, true},
        {"empty row, Morisita-Horn", {{1, 1}, {1, 2}, {0, 0}}, 9, 0, 77, 3, true},
        {"constant row, correlation", {{1, 2, 3}, {2, 2, 2}, {0, 1, 5}}, 6, 0, 26, 0, true},
        {"negative value, Bray-Curtis", {{1, -1}, {2, 2}}, 1, 0, 185, 0, true},
        {"negative value, Morisita-Horn", {{3, -1}, {2, 2}}, 9, 0, 185, 0, true},
        {"negative value, chi-squared column totals", {{3, -1}, {2, 2}}, 7, 0, 185, 0, true},
        {"code 12", {{1, 2}, {2, 1}}, 12, 0, 60, 0, true},
        {"code 0", {{1, 2}, {2, 1}}, 0, 0, 60, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (int version = 0; version < (c.packedToo ? 2 : 1); ++version) {
            // Removes the previous run's messages, so the comparison below sees only what this
            // call wrote.
            std::filesystem::remove(dir_.file("TAVREL.ERR"));
            Matrix mat(c.rows);
            // n * n cells serve both versions, as the packed one needs only n(n-1)/2.
            std::vector<float> out(static_cast<size_t>(mat.n) * mat.n);
            std::vector<double> stats(mat.m);
            std::string name;
            int32_t request = c.code == 7 ? 1 : 0;
            const int32_t status =
                version == 0 ? DISTMATRIX(c.code, mat.x.data(), mat.n, mat.m, out.data(), 0, mat.names, name,
                                          0, c.transposed, mat.types, request, stats.data(), 1)
                             : DISTMATRIX(c.code, mat.x.data(), mat.n, mat.m, out.data(), 0, mat.names, name,
                                          mat.types, request, stats.data());
            EXPECT_EQ(status, c.status) << (version ? "packed" : "full");
            EXPECT_EQ(errFile(), expectedFor(c)) << (version ? "packed" : "full");
        }
    }
}

TEST_F(DistancesTest, RowTotalsRefuseEmptyColumnsByNumberAndName) {
    // Column 2 is 0 in both rows, so its range is 0 and Gower could not divide by it. Here the row
    // argument of the message carries the column number, 2.
    const Matrix mat({{1, 0, 2}, {3, 0, 2}}, "QQC");
    std::vector<double> stats(3);
    std::vector<float> out(4);
    std::string name;
    int32_t request = 2;
    Matrix a = mat;
    EXPECT_EQ(DISTMATRIX(10, a.x.data(), 2, 3, out.data(), 0, a.names, name, 0, 0, a.types, request,
                         stats.data(), 1),
              63);
    // A caller that tries again will have the statistics computed and will not take the failed
    // ones as ready.
    EXPECT_EQ(request, 2) << "kept on failure";
    std::string expected;
    for (const auto& line : calc::errorMessage(63, 0, 2, calc::errName("Col2")))
        expected += line + "\r\n";
    EXPECT_EQ(errFile(), expected);

    // A categorical column of one value has range 1, not 0.
    const Matrix cat({{1, 2}, {3, 2}}, "QC");
    request = 2;
    EXPECT_EQ(calc::ROWTOTALS(request, stats.data(), cat.x.data(), 2, 2, cat.types, cat.names), 0);
    EXPECT_EQ(stats[0], 2.0);
    EXPECT_EQ(stats[1], 1.0);
    EXPECT_EQ(request, 0);

    // Totals treat both column types alike: 1 + 3 = 4 and 2 + 2 = 4. Only the ranges make an
    // exception for the categorical column.
    request = 1;
    EXPECT_EQ(calc::ROWTOTALS(request, stats.data(), cat.x.data(), 2, 2, cat.types, cat.names), 0);
    EXPECT_EQ(stats[0], 4.0);
    EXPECT_EQ(stats[1], 4.0);

    // A value other than 1 or 2 leaves stats untouched but is still cleared to 0.
    request = 5; // nothing to compute
    stats = {-1, -1};
    EXPECT_EQ(calc::ROWTOTALS(request, stats.data(), cat.x.data(), 2, 2, cat.types, cat.names), 0);
    EXPECT_EQ(request, 0);
    EXPECT_EQ(stats, (std::vector<double>{-1, -1}));
}

// The full version steps the gauge once per row (n > 10) and stops on the
// user's cancel; the gauge-off flag and the packed version never call it.
TEST_F(DistancesTest, GaugeProgressAndCancel) {
    testsupport::FakeGauge gauge;
    ASSERT_TRUE(gauge.loaded()) << gauge.error();
    ASSERT_EQ(calc::BINDGAUGE(), 0);
    calc::BEGINRUN();
    std::vector<std::vector<float>> rows;
    for (int i = 0; i < 21; ++i)
        rows.push_back({static_cast<float>(i % 7 + 1), static_cast<float>(i % 3), 1.0f});
    const Matrix mat(rows);
    std::vector<float> out(21 * 21);
    std::vector<double> stats(3);
    std::string name;
    int32_t request = 0;
    Matrix a = mat;
    ASSERT_EQ(DISTMATRIX(1, a.x.data(), 21, 3, out.data(), 0, a.names, name, 0, 0, a.types, request,
                         stats.data(), 0),
              0);
    // Progress is in thousandths: it must begin at 0, end at 1000 and not go backwards.
    const std::vector<int> shown = gauge.permilles();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front(), 0);
    EXPECT_EQ(shown.back(), 1000);
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));

    gauge.reset();
    // A last argument of 1 turns the gauge off. The packed call that follows has no such argument,
    // and together they must leave the record empty.
    ASSERT_EQ(DISTMATRIX(1, a.x.data(), 21, 3, out.data(), 0, a.names, name, 0, 0, a.types, request,
                         stats.data(), 1),
              0);
    ASSERT_EQ(DISTMATRIX(1, a.x.data(), 21, 3, out.data(), 0, a.names, name, a.types, request, stats.data()),
              0);
    EXPECT_TRUE(gauge.permilles().empty());

    gauge.reset(3); // cancel at the third call
    std::filesystem::remove(dir_.file("TAVREL.ERR"));
    // A cancel ends the call with status 50, and that code's message goes to the error file like
    // any other failure.
    EXPECT_EQ(DISTMATRIX(1, a.x.data(), 21, 3, out.data(), 0, a.names, name, 0, 0, a.types, request,
                         stats.data(), 0),
              50);
    EXPECT_EQ(errFile(), expectedErr(50, 0));
    // The bound entry points are shared by the whole process, while the gauge is local to this
    // test. Clearing them keeps later tests from calling into it.
    calc::GAUGEPROCS() = calc::GaugeProcs{};
    calc::BEGINRUN();
}

// Every width of the pair kernels the processor may have: each must give
// the plain sums to the bit (a level the processor lacks runs the widest it
// has).
constexpr calc::DistKernels kernelLevels[] = {calc::DistKernels::Portable, calc::DistKernels::Avx2,
                                              calc::DistKernels::Avx512};

std::string kernelName(calc::DistKernels level) {
    return level == calc::DistKernels::Portable ? "portable kernels"
           : level == calc::DistKernels::Avx2   ? "AVX2 kernels"
                                                : "AVX-512 kernels";
}

// Limits the kernels for one scope.
struct KernelLimit {
    // The limit is a process-wide setting. The destructor raises it to the widest level and does
    // not restore an earlier one, so limits must not be nested: the end of an inner scope would
    // lift the outer limit too.
    explicit KernelLimit(calc::DistKernels level) { calc::limitDistanceKernels(level); }
    ~KernelLimit() { calc::limitDistanceKernels(calc::DistKernels::Avx512); }
    // A copy's destructor would lift the limit while the original is still in scope.
    KernelLimit(const KernelLimit&) = delete;
    KernelLimit& operator=(const KernelLimit&) = delete;
};

// On a matrix large enough to be spread over threads, every pair equals the
// plain serial sum in column order (single-precision terms, double sums).
TEST_F(DistancesTest, ParallelResultEqualsTheSerialSumOrder) {
    const int32_t n = 400, m = 60;
    // A fixed seed repeats the same data in every run, so a mismatch can be reproduced. Multiples
    // of 0.37 are not exact in binary, which lets a change in summing order show in the last bits.
    std::mt19937 gen(7);
    std::uniform_int_distribution<int> cover(0, 9);
    std::vector<std::vector<float>> rows(n, std::vector<float>(m));
    for (auto& row : rows)
        for (auto& v : row)
            v = cover(gen) < 4 ? 0.0f : static_cast<float>(cover(gen)) * 0.37f;
    const Matrix mat(rows);
    std::vector<double> total(n, 0.0);
    for (int32_t i = 0; i < n; ++i)
        for (int32_t k = 0; k < m; ++k)
            total[i] += rows[i][k];

    // Each measure's distance of rows a and b, summed the plain way.
    struct Plain {
        // The two doubles passed to distance are the totals of rows a and b; code 4 has no use for
        // them.
        int32_t code;
        float (*distance)(const std::vector<float>&, const std::vector<float>&, double, double);
    };
    const Plain measures[] = {
        {1,
         [](const std::vector<float>& a, const std::vector<float>& b, double ta, double tb) {
             double s = 0.0;
             for (size_t k = 0; k < a.size(); ++k)
                 s += std::fabs(a[k] - b[k]);
             return static_cast<float>(s / (ta + tb));
         }},
        {3,
         [](const std::vector<float>& a, const std::vector<float>& b, double ta, double tb) {
             double w = 0.0;
             for (size_t k = 0; k < a.size(); ++k)
                 w += std::min(a[k], b[k]);
             // Jaccard from the shared amount W: the union is A + B - W, so the distance is 1 - W
             // / (A + B - W).
             return static_cast<float>(1.0 - w / (ta + tb - w));
         }},
        {4,
         [](const std::vector<float>& a, const std::vector<float>& b, double, double) {
             double s = 0.0;
             for (size_t k = 0; k < a.size(); ++k) {
                 const float d = a[k] - b[k];
                 // Both the difference and its square are rounded to single precision before they
                 // enter the double sum. Widening earlier could change the last bits, and the
                 // comparison below is exact.
                 s += d * d;
             }
             return static_cast<float>(std::sqrt(s));
         }},
    };
    for (const calc::DistKernels level : kernelLevels) {
        SCOPED_TRACE(kernelName(level));
        const KernelLimit limit(level);
        for (const auto& measure : measures) {
            SCOPED_TRACE("code " + std::to_string(measure.code));
            const Result r = both(mat, measure.code);
            ASSERT_EQ(r.status, 0);
            for (int32_t i = 1; i < n; ++i)
                for (int32_t j = 0; j < i; ++j) {
                    const float expected = measure.distance(rows[i], rows[j], total[i], total[j]);
                    // The fatal form stops at the first wrong pair; there are 400 * 399 / 2 =
                    // 79800 of them for each measure and kernel.
                    ASSERT_EQ(packedAt(r, i + 1, j + 1), expected) << i << "," << j;
                    ASSERT_EQ(fullAt(r, n, i + 1, j + 1), expected) << i << "," << j;
                    ASSERT_EQ(fullAt(r, n, j + 1, i + 1), expected) << i << "," << j;
                }
        }
    }
}

// Sorensen of whole counts, pair by pair against the sum of the absolute
// differences over every column (single-precision terms, double sum) and
// the row totals, for every kernel width: a sparse table, one whose row
// totals reach 2^24, one whose totals go beyond it (sums of minima that
// single precision cannot hold, such as 2^24 + 7), and a table of sizes
// that leave partial tiles.
TEST_F(DistancesTest, SorensenOfWholeCountsEqualsTheSumOfDifferences) {
    struct Shape {
        const char* name;
        int32_t n, m;
        float big; // the largest count
    };
    // Two large counts per row steer the totals: 2 * 8388000 = 16776000 stays below 2^24 =
    // 16777216 even with the small counts added, while 2 * 8388609 = 16777218 lies above it, where
    // single precision skips odd numbers.
    const Shape shapes[] = {{"sparse counts", 400, 60, 9.0f},
                            {"totals up to 2^24", 150, 16, 8388000.0f},
                            {"totals beyond 2^24", 90, 8, 8388609.0f},
                            {"partial tiles", 203, 7, 30.0f}};
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.name);
        const int32_t n = shape.n, m = shape.m;
        std::mt19937 gen(static_cast<unsigned>(n + m));
        std::uniform_int_distribution<int> cover(0, 9);
        std::uniform_int_distribution<int> count(1, 9);
        std::vector<std::vector<float>> rows(n, std::vector<float>(m));
        for (auto& row : rows) {
            for (auto& v : row)
                v = cover(gen) < 7 ? 0.0f : static_cast<float>(count(gen));
            row[static_cast<size_t>(cover(gen)) % m] += 1.0f; // no empty row
        }
        // Writes to column 2, so a shape with a large count needs at least three columns.
        if (shape.big > 9.0f)
            for (int32_t i = 0; i < n; ++i) {
                // Large odd counts, in the same columns for rows alike.
                rows[i][static_cast<size_t>(i % 2)] = shape.big - static_cast<float>(2 * (i % 5));
                // The same value in every row adds nothing to the differences but the whole count
                // to the minima, so a kernel working from minima must carry a sum near or beyond
                // 2^24.
                rows[i][2] = shape.big;
            }
        const Matrix mat(rows);
        std::vector<double> total(n, 0.0);
        for (int32_t i = 0; i < n; ++i)
            for (int32_t k = 0; k < m; ++k)
                total[i] += rows[i][k];
        for (const calc::DistKernels level : kernelLevels) {
            SCOPED_TRACE(kernelName(level));
            const KernelLimit limit(level);
            const Result r = both(mat, 1);
            ASSERT_EQ(r.status, 0);
            for (int32_t i = 1; i < n; ++i)
                for (int32_t j = 0; j < i; ++j) {
                    double s = 0.0;
                    for (int32_t k = 0; k < m; ++k)
                        s += static_cast<double>(std::fabs(rows[i][k] - rows[j][k]));
                    const float expected = static_cast<float>(s / (total[i] + total[j]));
                    ASSERT_EQ(packedAt(r, i + 1, j + 1), expected) << i << "," << j;
                    ASSERT_EQ(fullAt(r, n, i + 1, j + 1), expected) << i << "," << j;
                }
        }
    }
}

// The measures whose terms are quotients or products, pair by pair against
// sums written out here in column order: a matrix narrow enough for the
// quotients to be kept once, one too wide for that, and sizes that leave
// partial tiles at the end of every row.
TEST_F(DistancesTest, QuotientAndProductMeasuresEqualThePlainSums) {
    struct Shape {
        int32_t n, m;
    };
    for (const Shape shape : {Shape{203, 17}, Shape{70, 45}, Shape{37, 3}}) {
        const int32_t n = shape.n, m = shape.m;
        SCOPED_TRACE(std::to_string(n) + " x " + std::to_string(m));
        std::mt19937 gen(static_cast<unsigned>(n * 100 + m));
        std::uniform_int_distribution<int> cover(0, 9);
        std::vector<std::vector<float>> rows(n, std::vector<float>(m));
        for (auto& row : rows) {
            for (auto& v : row)
                v = cover(gen) < 4 ? 0.0f : static_cast<float>(cover(gen)) * 0.37f + 0.01f;
            // Without this a row of zeros could occur, mainly in the table with three columns, and
            // the measures that divide by a row's total or length would refuse it.
            row[static_cast<size_t>(cover(gen)) % m] += 1.0f; // no empty row
        }
        const Matrix mat(rows);
        std::vector<double> total(n, 0.0), squares(n, 0.0), colTotal(m, 0.0);
        for (int32_t i = 0; i < n; ++i)
            for (int32_t k = 0; k < m; ++k) {
                const float v = rows[i][k];
                total[i] += v;
                // The product is rounded to single precision and only then widened, as in the
                // cross products of code 6, so that s, ca and cb below rest on terms of the same
                // precision.
                squares[i] += static_cast<double>(v * v);
            }
        for (int32_t k = 0; k < m; ++k)
            for (int32_t i = 0; i < n; ++i)
                colTotal[k] += rows[i][k];

        // Gives the expected distance of rows a and b, counted from 0. The place of each cast
        // matters, because the results are compared to the bit: quotients are formed in double,
        // while products and differences of raw values are formed in single precision.
        const auto plain = [&](int32_t code, int32_t a, int32_t b) {
            const std::vector<float>& x = rows[a];
            const std::vector<float>& y = rows[b];
            double s = 0.0;
            for (int32_t k = 0; k < m; ++k) {
                switch (code) {
                case 2:
                    s += std::fabs(static_cast<double>(x[k]) / total[a] -
                                   static_cast<double>(y[k]) / total[b]);
                    break;
                case 5: {
                    const double d = static_cast<double>(x[k]) / std::sqrt(squares[a]) -
                                     static_cast<double>(y[k]) / std::sqrt(squares[b]);
                    s += d * d;
                    break;
                }
                case 6:
                    s += static_cast<double>(x[k] * y[k]);
                    break;
                case 7: {
                    const double d =
                        static_cast<double>(x[k]) / total[a] - static_cast<double>(y[k]) / total[b];
                    // The squared difference of the two row shares is divided by the column total,
                    // so a column with a small total weighs more.
                    s += d * d / colTotal[k];
                    break;
                }
                default: { // 8
                    const float d = x[k] - y[k];
                    s += static_cast<double>(d * d);
                }
                }
            }
            switch (code) {
            case 2:
                // The shares of each row sum to 1, so two rows with nothing in common differ by 2
                // in total; halving brings the largest distance to 1.
                return static_cast<float>(0.5 * s);
            case 5:
            case 7:
                return static_cast<float>(std::sqrt(s));
            case 6: {
                // The sum of squares about the row mean, from the raw sums: for (1, 2, 3) it is 14
                // - 6 * 6 / 3 = 2.
                const double ca = squares[a] - total[a] * total[a] / m;
                const double cb = squares[b] - total[b] * total[b] / m;
                // r is rounded to single precision before it becomes a distance, so the last step
                // runs on floats: r = 1 gives 0 and r = -1 gives 1.
                const float r = static_cast<float>((s - total[a] * total[b] / m) / std::sqrt(ca * cb));
                return (1.0f - r) / 2.0f;
            }
            default:
                return static_cast<float>(s);
            }
        };
        for (const calc::DistKernels level : kernelLevels) {
            for (const int32_t code : {2, 5, 6, 7, 8}) {
                SCOPED_TRACE(kernelName(level));
                SCOPED_TRACE("code " + std::to_string(code));
                // Lives for one pass of the loop, so it must be created before both() runs and is
                // lifted again before the next level is set.
                const KernelLimit limit(level);
                const Result r = both(mat, code);
                ASSERT_EQ(r.status, 0);
                for (int32_t i = 1; i < n; ++i)
                    for (int32_t j = 0; j < i; ++j) {
                        const float expected = plain(code, i, j);
                        ASSERT_EQ(fullAt(r, n, i + 1, j + 1), expected) << i << "," << j;
                        ASSERT_EQ(fullAt(r, n, j + 1, i + 1), expected) << i << "," << j;
                        if (code != 6) { // the packed version gives correlation as sqrt((1-r)/2)
                            ASSERT_EQ(packedAt(r, i + 1, j + 1), expected) << i << "," << j;
                        }
                    }
            }
        }
    }
}

} // namespace
