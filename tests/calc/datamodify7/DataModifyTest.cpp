// The arithmetic of the data modifications against hand-worked values.
#include "datamodify7/DataModify.h"

#include "Tolerance.h"

#include <gtest/gtest.h>

using datamodify::Modify;
using datamodify::Params;

namespace {

// Rows SU1 = (1, 3, 0) and SU2 = (2, 0, 6) of columns A, B, C.
calc::ExactMatrix small(std::string types = "QQQ") {
    // Each call builds a new matrix, which the tests need because Modify changes its argument in
    // place.
    calc::ExactMatrix m;
    m.nent = 2;
    m.natt = 3;
    m.values = {1, 2, 3, 0, 0, 6}; // column by column
    m.rowNames = {"SU1", "SU2"};
    m.colNames = {"A", "B", "C"};
    m.types = std::move(types);
    return m;
}

// Row by row, as the expectations are written.
std::vector<double> rows(const calc::ExactMatrix& m) {
    // The matrix is stored column by column, so this reorders it: small() comes out as 1, 3, 0, 2,
    // 0, 6.
    std::vector<double> out;
    for (std::int32_t i = 0; i < m.nent; ++i)
        for (std::int32_t j = 0; j < m.natt; ++j)
            out.push_back(m.at(i, j));
    return out;
}

// In Params rowCol counts from 1: 1 is rows and 2 columns. Fields not set here keep the defaults
// of Params.
Params params(std::int32_t trans, std::int32_t rowCol = 1) {
    Params p;
    p.trans = trans;
    p.rowCol = rowCol;
    return p;
}

void expectValues(const calc::ExactMatrix& m, const std::vector<double>& expected, const std::string& what) {
    const std::vector<double> got = rows(m);
    // A fatal check, because the loop below indexes expected by the positions of got.
    ASSERT_EQ(got.size(), expected.size()) << what;
    // The tolerance is 5e-6 absolute for values up to 1 and relative above that, which leaves room
    // for expectations written with seven digits.
    for (std::size_t k = 0; k < got.size(); ++k)
        EXPECT_NEAR(got[k], expected[k], 5e-6 * std::max(1.0, std::fabs(expected[k])))
            << what << " value " << k;
}

} // namespace

TEST(DataModify, RelativizationsAgainstHandWorkedValues) {
    struct Case {
        const char* what;
        Params p;
        std::vector<double> expected;
    };
    Params general2 = params(7, 1);
    general2.relP = 2.0f;
    Params general1 = params(7, 2);
    general1.relP = 1.0f;
    // The row means are 4/3 and 8/3, so "mean by rows" turns 1 into 0.75 and 6 into 2.25. The
    // binary forms keep only values strictly above the limit: 1 equals the median of (1, 3, 0) and
    // becomes 0. Ubiquity is the value over its column maximum times the share of rows with a
    // non-zero value: 3 in B gives 3/3 times 1/2, or 0.5, and 1 in A gives 1/2 times 1, also 0.5.
    const Case cases[] = {
        {"maximum by rows", params(8, 1), {1.0 / 3, 1, 0, 1.0 / 3, 0, 1}},
        {"totals by columns (p = 1)", general1, {1.0 / 3, 1, 0, 2.0 / 3, 0, 1}},
        // sqrt(10) and sqrt(40)
        {"sum of squares by rows (p = 2)", general2, {0.3162278, 0.9486833, 0, 0.3162278, 0, 0.9486833}},
        {"mean by rows", params(10, 1), {0.75, 2.25, 0, 0.75, 0, 2.25}},
        // mean 4/3, sample sd sqrt(7/3)
        {"standard deviates by rows",
         params(11, 1),
         {-0.2182179, 1.0910895, -0.8728716, -0.2182179, -0.8728716, 1.0910895}},
        {"binary by mean", params(12, 1), {0, 1, 0, 0, 0, 1}},
        {"binary by median", params(14, 1), {0, 1, 0, 0, 0, 1}},
        {"ranks by columns", params(13, 2), {1, 2, 1, 2, 1, 2}},
        {"ubiquity by columns", params(15, 2), {0.5, 0.5, 0, 1, 0, 0.5}},
        // q = 1 gives no information; q = 1/2 gives ln 2
        {"information by columns", params(16, 2), {0, 3 * 0.6931472, 0, 0, 0, 6 * 0.6931472}},
        {"Hellinger by rows", params(17, 1), {0.5, 0.8660254, 0, 0.5, 0, 0.8660254}},
    };
    for (const Case& c : cases) {
        calc::ExactMatrix m = small();
        std::vector<std::string> report;
        std::vector<std::int32_t> origin;
        ASSERT_EQ(Modify(m, c.p, report, origin), 0) << c.what;
        expectValues(m, c.expected, c.what);
        EXPECT_FALSE(report.empty()) << c.what;
    }
}

TEST(DataModify, TiedRanksShareTheirMean) {
    calc::ExactMatrix m;
    m.nent = 1;
    m.natt = 4;
    // In order, 1 has rank 1, the two 2s take up ranks 2 and 3 and so get 2.5 each, and 5 has rank
    // 4.
    m.values = {2, 2, 1, 5};
    m.rowNames = {"SU1"};
    m.colNames = {"A", "B", "C", "D"};
    m.types = "QQQQ";
    std::vector<std::string> report;
    std::vector<std::int32_t> origin;
    ASSERT_EQ(Modify(m, params(13, 1), report, origin), 0);
    expectValues(m, {2.5, 2.5, 1, 4}, "ranks");
}

TEST(DataModify, TransformationsOfListedColumns) {
    struct Case {
        const char* what;
        std::int32_t trans;
        float power;
        std::int32_t logForm, logBase;
        std::vector<std::string> chosen;
        std::vector<double> expected;
    };
    // The chosen name "C  " must match column C, so trailing blanks do not count. Power 0 must
    // leave a zero at 0, although pow(0, 0) is 1. In the generalized form xmin is the smallest
    // non-zero value, so 3 becomes log10(4) - 0 = 0.6020600 and 0 stays 0.
    const Case cases[] = {
        {"square root of A and C", 1, 0.5f, 1, 1, {"A", "C  "}, {1, 3, 0, 1.4142136, 0, 2.4494897}},
        {"presence-absence", 1, 0.0f, 1, 1, {"A", "B", "C"}, {1, 1, 0, 1, 0, 1}},
        {"log10(x + 1) of B", 2, 0, 2, 1, {"B"}, {1, 0.6020600, 0, 2, 0, 6}},
        {"ln x of A", 2, 0, 1, 2, {"A"}, {0, 3, 0, 0.6931472, 0, 6}},
        // xmin = 1: log10(x + 1) - log10(1)
        {"generalized log10",
         2,
         0,
         3,
         1,
         {"A", "B", "C"},
         {0.3010300, 0.6020600, 0, 0.4771213, 0, 0.8450980}},
    };
    for (const Case& c : cases) {
        calc::ExactMatrix m = small();
        Params p = params(c.trans);
        p.powerP = c.power;
        p.logForm = c.logForm;
        p.logBase = c.logBase;
        p.chosen = c.chosen;
        std::vector<std::string> report;
        std::vector<std::int32_t> origin;
        ASSERT_EQ(Modify(m, p, report, origin), 0) << c.what;
        expectValues(m, c.expected, c.what);
    }
}

TEST(DataModify, ArcsinesScaleZeroToOneOntoZeroToOne) {
    for (std::int32_t trans : {3, 4}) {
        calc::ExactMatrix m;
        m.nent = 2;
        m.natt = 2;
        // The rows are (0.25, 1) and (0, 0.5). asin reaches pi/2 at 1, so the factor 2/pi brings
        // the largest result to 1. For 0.5 the angle is pi/6, which gives 1/3.
        m.values = {0.25f, 0.0f, 1.0f, 0.5f};
        m.rowNames = {"SU1", "SU2"};
        m.colNames = {"A", "B"};
        m.types = "QQ";
        Params p = params(trans);
        p.chosen = {"A", "B"};
        std::vector<std::string> report;
        std::vector<std::int32_t> origin;
        ASSERT_EQ(Modify(m, p, report, origin), 0);
        if (trans == 4) // 2/pi asin(sqrt x): 1/3, 1, 0, 1/2
            expectValues(m, {1.0 / 3, 1, 0, 0.5}, "arcsine squareroot");
        else // 2/pi asin(x): asin(0.25) = 0.2526803
            expectValues(m, {0.1608612, 1, 0, 1.0 / 3}, "arcsine");
    }
}

TEST(DataModify, BealsSmoothingOfSpeciesColumns) {
    // SU1 holds A and B, SU2 B and C, SU3 A only.
    calc::ExactMatrix m;
    m.nent = 3;
    m.natt = 3;
    // Column by column, A = (5, 0, 1), B = (2, 4, 0) and C = (0, 7, 0). Only zero or non-zero
    // matters to the result; the amounts drop out.
    m.values = {5, 0, 1, 2, 4, 0, 0, 7, 0};
    m.rowNames = {"SU1", "SU2", "SU3"};
    m.colNames = {"A", "B", "C"};
    m.types = "QQQ";
    std::vector<std::string> report;
    std::vector<std::int32_t> origin;
    // Each cell becomes the mean, over the species its row holds, of the joint count divided by
    // the held species' count. The species itself is included when present, which is where terms
    // such as 2/2 come from.
    ASSERT_EQ(Modify(m, params(6, 2), report, origin), 0);
    // N: A 2, B 2, C 1; joint: AB 1, AC 0, BC 1.
    // SU1: A (2/2 + 1/2)/2, B (1/2 + 2/2)/2, C (0/2 + 1/2)/2
    // SU2: A (1/2 + 0/1)/2, B (2/2 + 1/1)/2, C (1/2 + 1/1)/2
    // SU3: A 2/2, B 1/2, C 0/2
    expectValues(m, {0.75, 0.75, 0.25, 0.25, 1, 0.75, 1, 0.5, 0}, "Beals");
}

TEST(DataModify, ShapeChangingOperations) {
    std::vector<std::string> report;
    std::vector<std::int32_t> origin;
    calc::ExactMatrix t = small();
    ASSERT_EQ(Modify(t, params(18), report, origin), 0);
    EXPECT_EQ(t.nent, 3);
    EXPECT_EQ(t.natt, 2);
    EXPECT_EQ(t.rowNames, (std::vector<std::string>{"A", "B", "C"}));
    // Read row by row, the transposed matrix gives the same sequence as the original's column
    // storage.
    expectValues(t, {1, 2, 3, 0, 0, 6}, "transpose");

    calc::ExactMatrix sparse = small();
    Params fewer = params(20, 2);
    // A has two non-zero values, B and C one each, so only A is left.
    fewer.nValue = 2;
    ASSERT_EQ(Modify(sparse, fewer, report, origin), 0);
    EXPECT_EQ(sparse.colNames, std::vector<std::string>{"A"});
    EXPECT_EQ(sparse.types, "Q");
    // origin gives, for each column that remains, its index in the matrix before the call, counted
    // from 0.
    EXPECT_EQ(origin, std::vector<std::int32_t>{0});
    expectValues(sparse, {1, 2}, "fewer than 2 nonzero");

    calc::ExactMatrix listed = small();
    Params drop = params(21, 1);
    drop.chosen = {"SU1"};
    ASSERT_EQ(Modify(listed, drop, report, origin), 0);
    EXPECT_EQ(listed.rowNames, std::vector<std::string>{"SU2"});
    expectValues(listed, {2, 0, 6}, "listed rows deleted");
}

TEST(DataModify, ConstantsGoToTheListedLinesOnly) {
    std::vector<std::string> report;
    std::vector<std::int32_t> origin;
    calc::ExactMatrix m = small();
    Params times = params(22, 1);
    times.op = 1;
    times.constant = 10.0f;
    times.chosen = {"SU2"};
    ASSERT_EQ(Modify(m, times, report, origin), 0);
    expectValues(m, {1, 3, 0, 20, 0, 60}, "multiply SU2");
    Params plus = params(22, 2);
    plus.op = 2;
    plus.constant = -0.5f;
    plus.chosen = {"B"};
    // This call continues from the matrix the first one left. B is still (3, 0), since multiplying
    // SU2's zero by 10 changed nothing. The constant is added to zeros as well, which gives -0.5.
    ASSERT_EQ(Modify(m, plus, report, origin), 0);
    expectValues(m, {1, 2.5, 0, 20, -0.5, 60}, "add to B");
}

TEST(DataModify, RefusalsCarryTheirErrorCodes) {
    struct Case {
        const char* what;
        Params p;
        std::string types;
        std::int32_t code;
    };
    Params logZero = params(2);
    logZero.chosen = {"B"};
    Params arcsine = params(3);
    arcsine.chosen = {"C"};
    Params rootNegative = params(1);
    rootNegative.powerP = 0.5f;
    rootNegative.chosen = {"A"};
    Params nothing = params(1);
    nothing.chosen = {"Z"};
    // One categorical column is enough for code 313, even though A and B are quantitative. Code
    // 318 means that no usable column was named; the conversion test below gets it for a name that
    // exists but has the wrong type.
    const Case cases[] = {
        {"log of zero", logZero, "QQQ", 35},
        {"arcsine above 1", arcsine, "QQQ", 38},
        {"sampling needs the module (two matrices, a generator)", params(19), "QQQ", 60},
        {"unknown operation", params(5), "QQQ", 60},
        {"relativizing categorical data", params(8), "QCQ", 313},
        {"no listed name", nothing, "QQQ", 318},
    };
    for (const Case& c : cases) {
        calc::ExactMatrix m = small(c.types);
        std::vector<std::string> report;
        std::vector<std::int32_t> origin;
        EXPECT_EQ(Modify(m, c.p, report, origin), c.code) << c.what;
    }
    calc::ExactMatrix negative = small();
    negative.values[0] = -1.0f;
    std::vector<std::string> report;
    std::vector<std::int32_t> origin;
    EXPECT_EQ(Modify(negative, rootNegative, report, origin), 37);
    // The same matrix is used again, so the refused call before must have left the -1 in place.
    EXPECT_EQ(Modify(negative, params(17), report, origin), 47);
}

TEST(DataModify, ConversionsBetweenCategoricalAndQuantitative) {
    // Columns A (Q: 2.5, 7, 2.5), G (C: codes 2, 1, 2 of "10", "20"),
    // S (C: codes 1, 2, 3 of "wet", "dry", "mesic").
    const auto matrix = [] {
        calc::ExactMatrix m;
        m.nent = 3;
        m.natt = 3;
        // The codes follow column by column: G = (2, 1, 2) and S = (1, 2, 3).
        m.values = {2.5f, 7, 2.5f, 2, 1, 2, 1, 2, 3};
        m.rowNames = {"SU1", "SU2", "SU3"};
        m.colNames = {"A", "G", "S"};
        m.types = "QCC";
        return m;
    };
    // The key is the column index counted from 0, while codes count from 1: code 2 of G is the
    // second name, "20".
    const datamodify::Categories categories = {{1, {"10", "20"}}, {2, {"wet", "dry", "mesic"}}};
    std::vector<std::string> report;
    std::vector<std::int32_t> origin;

    // Numeric names become their numbers; other names leave the codes.
    calc::ExactMatrix toQ = matrix();
    datamodify::Categories c1 = categories;
    Params p26 = params(26);
    p26.chosen = {"G", "S"};
    // The codes 2, 1, 2 of G become 20, 10, 20 through their names. The names of S are not
    // numbers, so it keeps 1, 2, 3. Both columns end up quantitative, and their category lists
    // must go.
    ASSERT_EQ(Modify(toQ, p26, report, origin, c1), 0);
    EXPECT_EQ(toQ.types, "QQQ");
    EXPECT_TRUE(c1.empty());
    expectValues(toQ, {2.5, 20, 1, 7, 10, 2, 2.5, 20, 3}, "categorical to quantitative");

    calc::ExactMatrix toC = matrix();
    datamodify::Categories c2 = categories;
    Params p27 = params(27);
    p27.chosen = {"A"};
    // A = (2.5, 7, 2.5) has two distinct values, so it becomes the codes 1, 2, 1 with the values'
    // text as names. The lists of the other columns stay as they were.
    ASSERT_EQ(Modify(toC, p27, report, origin, c2), 0);
    EXPECT_EQ(toC.types, "CCC");
    expectValues(toC, {1, 2, 1, 2, 1, 2, 1, 2, 3}, "quantitative to categorical");
    EXPECT_EQ(c2[0], (std::vector<std::string>{"2.5", "7"}));
    EXPECT_EQ(c2[2], categories.at(2));

    calc::ExactMatrix binary = matrix();
    datamodify::Categories c3 = categories;
    Params p28 = params(28);
    p28.chosen = {"S"};
    // S is replaced by one 0/1 column per category, named after it; SU1 with code 1 gives 1, 0, 0.
    // The new columns have no single source column, so origin holds -1 for them.
    ASSERT_EQ(Modify(binary, p28, report, origin, c3), 0);
    EXPECT_EQ(binary.colNames, (std::vector<std::string>{"A", "G", "wet", "dry", "mesic"}));
    EXPECT_EQ(binary.types, "QCQQQ");
    EXPECT_EQ(origin, (std::vector<std::int32_t>{0, 1, -1, -1, -1}));
    expectValues(binary, {2.5, 2, 1, 0, 0, 7, 1, 0, 1, 0, 2.5, 2, 0, 0, 1}, "categorical to binary");
    // The size is checked before c3[1] is used, because operator[] on a map would add a missing
    // entry.
    EXPECT_EQ(c3.size(), 1u);
    EXPECT_EQ(c3[1], categories.at(1));

    // A quantitative column is no candidate for the categorical conversions.
    calc::ExactMatrix none = matrix();
    datamodify::Categories c4 = categories;
    Params wrong = params(28);
    wrong.chosen = {"A"};
    EXPECT_EQ(Modify(none, wrong, report, origin, c4), 318);
}
