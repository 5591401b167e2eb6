// Matrix-product runs in a temporary work folder with the test gauge: each
// product form checked against sums worked out here in double precision,
// the written matrices and graph files read back, and the failures a user
// can meet.
#include "matmultiply7/MatMultiplyRun.h"
#include "matmultiply7/TraitStats.h"

#include "CalcRunFixture.h"
#include "GoldenText.h"
#include "OptionsFileBuilder.h"
#include "Tolerance.h"
#include "calc/GraphFile.h"
#include "calc/MatrixReader.h"
#include "calc/SheetWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

using tavrel::options::Item;

namespace {

using testsupport::textLines;

// A small matrix given row by row.
struct Matrix {
    // Rows must be of equal length, and there must be at least one, because p() takes the column
    // count from the first.
    std::vector<std::vector<double>> rows;
    std::vector<std::string> rowNames;
    std::vector<std::string> colNames;
    // One letter for each column, Q for quantitative or C for categorical, so its length has to
    // equal p().
    std::string types;
    // The entity names reach the report and the product: the column entity of the first matrix,
    // for instance, gives "Weights for Species" and the row entity of A'E.
    std::string rowEntity = "Plot";
    std::string colEntity = "Species";

    double at(std::size_t i, std::size_t j) const { return rows[i][j]; }
    std::size_t n() const { return rows.size(); }
    std::size_t p() const { return rows.front().size(); }
};

// 3 plots by 4 species.
Matrix community() {
    Matrix a;
    // The plot totals are 6, 6 and 8. None is zero, so weighted averages can be formed for each
    // plot.
    a.rows = {{1, 0, 3, 2}, {0, 5, 1, 0}, {2, 2, 0, 4}};
    a.rowNames = {"P1", "P2", "P3"};
    a.colNames = {"ACRU", "BEPA", "PIST", "QURU"};
    a.types = "QQQQ";
    return a;
}

// 4 species by 2 traits.
Matrix traits() {
    Matrix e;
    e.rows = {{10, 0.5}, {20, 1.5}, {40, 0.25}, {30, 2.0}};
    // The row names repeat the column names of community() in the same order, since the species
    // are the dimension that the product AE sums over.
    e.rowNames = {"ACRU", "BEPA", "PIST", "QURU"};
    e.colNames = {"Height", "SLA"};
    e.types = "QQ";
    e.rowEntity = "Species";
    e.colEntity = "Trait";
    return e;
}

class MatMultiplyRunTest : public testsupport::CalcRunFixture {
  protected:
    // Returns void because the ASSERT macros need it. A failed ASSERT leaves this helper but not
    // the calling test.
    void writeMatrix(const std::string& file, const Matrix& m) {
        std::vector<float> values;
        // The values are laid out column by column, as the sheet writer is given them. For
        // community() that is 1, 0, 2 for ACRU, then 0, 5, 2 for BEPA, and so on.
        for (std::size_t j = 0; j < m.p(); ++j)
            for (std::size_t i = 0; i < m.n(); ++i)
                values.push_back(static_cast<float>(m.rows[i][j]));
        std::vector<std::string> rn = m.rowNames, cn = m.colNames;
        std::string re = m.rowEntity, ce = m.colEntity;
        std::FILE* f = std::fopen(workFile(file).c_str(), "wb");
        ASSERT_NE(f, nullptr);
        ASSERT_EQ(calc::WRITESHEET(f, static_cast<std::int32_t>(m.n()), static_cast<std::int32_t>(m.p()),
                                   values.data(), rn, cn, m.types, re, ce, 0, 1, 1),
                  0);
    }
    // Replaces the options file as a whole, so a loop can call it for each case without settings
    // of the case before lingering. Each item takes a single value, and the description is the
    // same in all tests.
    void options(const std::map<Item, std::string>& items) {
        testsupport::OptionsFileBuilder b;
        b.set(Item::Description, {"Trial product"});
        for (const auto& [item, value] : items)
            b.set(item, {value});
        write("TAVREL7.OPT", b.build());
    }
    // The cancel flag and the gauge outlive a run, so both are reset first; otherwise a cancelled
    // run could stop the next one. Ordinary tests pass 0, and the cancel test passes 1.
    void run(std::int32_t cancelAt = 0) {
        calc::cancelFlag() = 0;
        gauge().reset(cancelAt);
        runEntry([] { matmultiply::runMatMultiply(); });
    }
    // A read error is recorded but the matrix is returned all the same, so callers assert its
    // dimensions before they look at cells.
    calc::CalcMatrix readBack(const std::string& file) {
        calc::CalcMatrix m;
        EXPECT_EQ(calc::READMATRIX(workFile(file).string(), 1, 1, 0, 0, 0, m), 0) << file;
        return m;
    }
    std::vector<std::string> result() const { return textLines(read("RESULT.TXT")); }
    bool resultHas(const std::string& line) const {
        const auto r = result();
        return std::find(r.begin(), r.end(), line) != r.end();
    }
    // The closing banner marks a run that reached its end; the failure cases rely on its absence.
    bool completed() const {
        return resultHas(std::string(29, '*') + " Operation completed " + std::string(29, '*'));
    }
    // Strips blanks at both ends, so names can be compared whatever their padding: "  pH " has its
    // first letter at 2 and last at 3, giving "pH". A string of blanks gives an empty one, which
    // has to be caught before substr is called with npos.
    static std::string trim(const std::string& s) {
        const auto b = s.find_first_not_of(' ');
        return b == std::string::npos ? "" : s.substr(b, s.find_last_not_of(' ') - b + 1);
    }
};

// Weighted averaging: each plot's score on a trait is sum(a e) / sum(a),
// and the species keep their trait values as the second graph file.
TEST_F(MatMultiplyRunTest, WeightedAveragingWritesPlotScoresAndSpeciesWeights) {
    const Matrix a = community(), e = traits();
    writeMatrix("WORK.QEL", a);
    writeMatrix("WORK2.QEL", e);
    // Type 5 is the weighted-averaging form, and Divide 3 asks for division by totals, here the
    // sum of each plot over its species.
    options({{Item::MultiplyType, "5"}, {Item::Normalize, "1"}, {Item::Divide, "3"}, {Item::Multiply, "2"}});
    run();
    ASSERT_EQ(errorText(), "");
    EXPECT_TRUE(resultHas(std::string(16, '*') + " Matrix Multiplication with Weighted Averaging " +
                          std::string(16, '*')));
    // The 13 letters of the description are followed by 67 blanks: the line is padded to 80
    // columns.
    EXPECT_TRUE(resultHas("Trial product" + std::string(67, ' ')));
    EXPECT_TRUE(resultHas("Matrix divided by totals of Species after multiplication."));
    EXPECT_TRUE(resultHas("     Weights for Species written into graphcol.gph"));
    EXPECT_TRUE(completed());

    std::string title;
    // count is set to the number of points that scores and names have room for before each read,
    // and checked afterwards against the number expected.
    std::int32_t count = 3, status = 0;
    std::vector<float> scores(3 * 2, 0.0f);
    std::vector<std::string> names(3);
    ASSERT_EQ(
        calc::READGRAPHPATH(workFile("GRAPHROW.GPH").string(), title, 2, count, scores.data(), names, status),
        0);
    ASSERT_EQ(count, 3);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(trim(names[i]), a.rowNames[i]);
        for (std::size_t k = 0; k < 2; ++k) {
            // The expected score is worked out in double precision from the same small matrices;
            // den is the plot total, 6 for P1.
            double num = 0, den = 0;
            for (std::size_t m = 0; m < 4; ++m) {
                num += a.at(i, m) * e.at(m, k);
                den += a.at(i, m);
            }
            // Scores are stored axis by axis with 3 plots to an axis, so plot i on trait k is at i
            // + 3 * k.
            EXPECT_NEAR(scores[i + 3 * k], num / den, 5e-5) << "plot " << i << " trait " << k;
        }
    }
    // P1 by hand: (1*10 + 3*40 + 2*30) / 6 = 31.66667.
    EXPECT_NEAR(scores[0], 31.66667, 5e-5);

    // The second file has 4 species instead of 3 plots, so the count and both buffers are enlarged
    // before it is read.
    count = 4;
    scores.assign(4 * 2, 0.0f);
    names.assign(4, "");
    ASSERT_EQ(
        calc::READGRAPHPATH(workFile("GRAPHCOL.GPH").string(), title, 2, count, scores.data(), names, status),
        0);
    ASSERT_EQ(count, 4);
    EXPECT_EQ(trim(names[3]), "QURU");
    // With 4 points to an axis, index 3 is the Height of QURU and index 4 + 2 the SLA of PIST.
    // Both equal the input traits, as species weights are not averaged.
    EXPECT_NEAR(scores[3], 30.0, 1e-5);
    EXPECT_NEAR(scores[4 + 2], 0.25, 1e-5);
}

// A'E with the plots in common: p x q into TEMP2.QEL, A's column names as
// row names.
TEST_F(MatMultiplyRunTest, TypeOneWritesCrossProductForSecondMatrix) {
    Matrix a;
    a.rows = {{1, 2}, {3, 4}, {5, 6}};
    a.rowNames = {"P1", "P2", "P3"};
    a.colNames = {"ACRU", "BEPA"};
    a.types = "QQ";
    Matrix e;
    e.rows = {{1}, {0}, {2}};
    // The plots are the shared dimension in A'E, so the row names of both matrices agree here,
    // unlike in AE, where columns of one meet rows of the other.
    e.rowNames = {"P1", "P2", "P3"};
    e.colNames = {"pH"};
    e.types = "Q";
    e.colEntity = "Env";
    writeMatrix("WORK.QEL", a);
    writeMatrix("WORK2.QEL", e);
    options({{Item::MultiplyType, "1"}, {Item::Normalize, "1"}, {Item::Divide, "1"}, {Item::Multiply, "2"}});
    run();
    ASSERT_EQ(errorText(), "");
    // The plain cross product goes to TEMP2.QEL alone; types 2 and 3 are the ones that fill both
    // files.
    EXPECT_FALSE(exists("TEMP.QEL"));
    const calc::CalcMatrix r = readBack("TEMP2.QEL");
    ASSERT_EQ(r.nent, 2);
    ASSERT_EQ(r.natt, 1);
    EXPECT_EQ(trim(r.rowNames[0]), "ACRU");
    EXPECT_EQ(trim(r.rowNames[1]), "BEPA");
    EXPECT_EQ(trim(r.colNames[0]), "pH");
    // Both entities of the product are the column entities of the inputs, because the plots have
    // been summed away.
    EXPECT_EQ(trim(r.rowEntity), "Species");
    EXPECT_EQ(trim(r.colEntity), "Env");
    EXPECT_FLOAT_EQ(r.at(0, 0), 11.0f); // 1*1 + 3*0 + 5*2
    EXPECT_FLOAT_EQ(r.at(1, 0), 14.0f); // 2*1 + 4*0 + 6*2
}

// Division by a count, by product form: A'E divides by n, AE by p.
TEST_F(MatMultiplyRunTest, DivisionByCountUsesTheTermsOfEachSum) {
    const Matrix a = community(), e = traits();
    writeMatrix("WORK.QEL", a);
    writeMatrix("WORK2.QEL", e);
    // Type 4 is AE, whose cells each add one term per species, so Divide 2 must divide by 4 and
    // not by the 3 plots.
    options({{Item::MultiplyType, "4"}, {Item::Normalize, "1"}, {Item::Divide, "2"}, {Item::Multiply, "2"}});
    run();
    ASSERT_EQ(errorText(), "");
    EXPECT_TRUE(resultHas("Matrix divided by N =       4 Species after multiplication."));
    const calc::CalcMatrix r = readBack("TEMP2.QEL");
    ASSERT_EQ(r.nent, 3);
    ASSERT_EQ(r.natt, 2);
    // P2, SLA: (5*1.5 + 1*0.25) / 4.
    EXPECT_NEAR_REL(r.at(1, 1), 7.75 / 4, 1e-6);
    // The rows of AE keep the plot names of the first matrix, and its columns keep the trait names
    // of the second.
    EXPECT_EQ(trim(r.rowNames[2]), "P3");
    EXPECT_EQ(trim(r.colNames[0]), "Height");
}

// Types 2 and 3 write the product to TEMP.QEL and a transpose to TEMP2.QEL.
TEST_F(MatMultiplyRunTest, TypesTwoAndThreeWriteTransposes) {
    Matrix a;
    a.rows = {{1, 2}, {3, 4}, {5, 6}};
    a.rowNames = {"P1", "P2", "P3"};
    a.colNames = {"ACRU", "BEPA"};
    a.types = "QQ";
    Matrix e;
    e.rows = {{1, 2}, {0, 1}, {2, 0}};
    e.rowNames = {"P1", "P2", "P3"};
    e.colNames = {"pH", "Depth"};
    e.types = "QQ";
    e.colEntity = "Env";
    // A'E = [[11, 5], [14, 8]].
    for (int type : {2, 3}) {
        SCOPED_TRACE(type);
        // Both inputs are written again for each type, so the second pass does not depend on what
        // the first left behind.
        writeMatrix("WORK.QEL", a);
        writeMatrix("WORK2.QEL", e);
        options({{Item::MultiplyType, std::to_string(type)},
                 {Item::Normalize, "1"},
                 {Item::Divide, "1"},
                 {Item::Multiply, "2"}});
        run();
        ASSERT_EQ(errorText(), "");
        const calc::CalcMatrix r = readBack("TEMP.QEL");
        const calc::CalcMatrix t = readBack("TEMP2.QEL");
        if (type == 2) {
            ASSERT_EQ(r.nent, 2);
            ASSERT_EQ(r.natt, 2);
            // The off-diagonal cells 5 and 14 differ, so they show which way round the product was
            // written; the diagonal cells 11 and 8 would be the same in its transpose.
            EXPECT_FLOAT_EQ(r.at(0, 1), 5.0f);
            EXPECT_FLOAT_EQ(r.at(1, 0), 14.0f);
            ASSERT_EQ(t.nent, 2); // A' is p x n
            ASSERT_EQ(t.natt, 3);
            EXPECT_FLOAT_EQ(t.at(1, 2), 6.0f);
            EXPECT_EQ(trim(t.rowNames[1]), "BEPA");
            EXPECT_EQ(trim(t.colNames[2]), "P3");
            EXPECT_EQ(trim(t.rowEntity), "Species");
        } else {
            ASSERT_EQ(r.nent, 2); // (A'E)' is q x p
            ASSERT_EQ(r.natt, 2);
            // Type 3 writes the transposed product, so 14 and 5 have changed places compared with
            // type 2.
            EXPECT_FLOAT_EQ(r.at(0, 1), 14.0f);
            EXPECT_FLOAT_EQ(r.at(1, 0), 5.0f);
            EXPECT_EQ(trim(r.rowNames[1]), "Depth");
            EXPECT_EQ(trim(r.colNames[0]), "ACRU");
            ASSERT_EQ(t.nent, 2); // E' is q x nE
            ASSERT_EQ(t.natt, 3);
            EXPECT_FLOAT_EQ(t.at(0, 2), 2.0f);
            EXPECT_EQ(trim(t.rowNames[0]), "pH");
            // The columns of E' are the three plots, so the type string grows from the two letters
            // of E to three.
            EXPECT_EQ(t.types, "QQQ");
        }
    }
}

// Community-weighted means: traits mode with weighted averages divides by
// the plot totals even when the division item says none.
TEST_F(MatMultiplyRunTest, TraitsWeightedAveragesAreCommunityWeightedMeans) {
    const Matrix a = community(), e = traits();
    writeMatrix("WORK.QEL", a);
    // Traits mode, Multiply 3, takes its second matrix from WORK3.QEL, where the other product
    // tests use WORK2.QEL.
    writeMatrix("WORK3.QEL", e);
    // TraitsCalculationType 1 asks for averages and overrides Divide 1. Undivided, the Height of
    // P1 would be 10 + 120 + 60 = 190; divided by its total of 6 it is 31.67. Output choice 3
    // makes the result replace the main matrix, in TEMP.QEL.
    options({{Item::MultiplyType, "4"},
             {Item::Normalize, "1"},
             {Item::Divide, "1"},
             {Item::Multiply, "3"},
             {Item::TraitsCalculationType, "1"},
             {Item::TraitsStandardizeBy, "1"},
             {Item::MultiplyTraitsOutputMatrix, "3"}});
    run();
    ASSERT_EQ(errorText(), "");
    EXPECT_TRUE(resultHas(std::string(27, '*') + " Weighted Averaging " + std::string(27, '*')));
    EXPECT_TRUE(resultHas("   * Elements of matrix are weighted averages for traits."));
    EXPECT_TRUE(resultHas("   * Resulting matrix replaces main matrix."));
    // "Plot" in this line is the row entity of the main matrix.
    EXPECT_TRUE(resultHas("   to obtain the average expression of each trait in each SU (Plot)"));
    EXPECT_FALSE(exists("TEMP2.QEL"));
    const calc::CalcMatrix r = readBack("TEMP.QEL");
    ASSERT_EQ(r.nent, 3);
    ASSERT_EQ(r.natt, 2);
    for (std::size_t i = 0; i < 3; ++i)
        for (std::size_t k = 0; k < 2; ++k) {
            double num = 0, den = 0;
            for (std::size_t m = 0; m < 4; ++m) {
                num += a.at(i, m) * e.at(m, k);
                den += a.at(i, m);
            }
            // The result comes back in single precision, so the comparison is relative instead of
            // exact.
            EXPECT_NEAR_REL(r.at(static_cast<int>(i), static_cast<int>(k)), num / den, 1e-6);
        }
}

// Trait totals after 0-1 scaling and after standard deviates, into
// AUGMENT.QEL and TEMP2.QEL.
TEST_F(MatMultiplyRunTest, TraitScalingBeforeTotals) {
    const Matrix a = community(), e = traits();
    // Height 10,20,40,30: min 10, range 30; SLA 0.5,1.5,0.25,2: min 0.25, range 1.75.
    // Height mean 25, s (divisor n) = sqrt(125) = 11.18034.
    struct Case {
        const char* standardize;
        const char* output;
        const char* file;
        // The expected total for P1 sums abundance times scaled Height. Scaled 0-1 the heights are
        // 0, 1/3, 1 and 2/3, giving 3 + 4/3 = 4.3333; as deviates they give (-15 + 45 + 10) /
        // 11.18034 = 3.5777.
        double heightP1; // A row P1 = 1, 0, 3, 2
    };
    // The deviations -15, -5, 15 and 5 have squares adding to 500, and 500 / 4 = 125. A divisor of
    // n - 1 would give 12.91 and fail the test.
    const double s = std::sqrt(125.0);
    const Case cases[] = {
        {"2", "1", "AUGMENT.QEL", 1 * 0.0 + 3 * 1.0 + 2 * (20.0 / 30.0)},
        {"3", "2", "TEMP2.QEL", (1 * -15.0 + 3 * 15.0 + 2 * 5.0) / s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.standardize);
        writeMatrix("WORK.QEL", a);
        writeMatrix("WORK3.QEL", e);
        // TraitsCalculationType 2 asks for totals, so with Divide 1 nothing is divided. The output
        // choice picks the file: 1 for AUGMENT.QEL and 2 for TEMP2.QEL.
        options({{Item::MultiplyType, "4"},
                 {Item::Normalize, "1"},
                 {Item::Divide, "1"},
                 {Item::Multiply, "3"},
                 {Item::TraitsCalculationType, "2"},
                 {Item::TraitsStandardizeBy, c.standardize},
                 {Item::MultiplyTraitsOutputMatrix, c.output}});
        run();
        ASSERT_EQ(errorText(), "");
        const calc::CalcMatrix r = readBack(c.file);
        ASSERT_EQ(r.nent, 3);
        EXPECT_NEAR_REL(r.at(0, 0), c.heightP1, 1e-5);
        // A12 name, then min, max and range, or mean and s, in G12.4: two
        // integer digits leave two decimals in eight columns and four blanks.
        if (std::string(c.standardize) == "2") {
            EXPECT_TRUE(resultHas("Height      "
                                  "   10.00    "
                                  "   40.00    "
                                  "   30.00    "));
        } else {
            EXPECT_TRUE(resultHas("Height      "
                                  "   25.00    "
                                  "   11.18    "));
        }
    }
}

// Failures a user can meet, each with the error file and no result matrix.
TEST_F(MatMultiplyRunTest, FailuresLeaveErrorFileAndNoResult) {
    Matrix empty = community();
    // P2 becomes a plot without species; its total of 0 is the divisor that the run has to refuse.
    empty.rows[1] = {0, 0, 0, 0};
    Matrix flat = traits();
    // SLA is the same for all species, so both its range and its variance are 0, while Height
    // still varies. The messages must therefore name the second trait.
    for (auto& row : flat.rows)
        row[1] = 1.5;
    Matrix shortE = traits();
    // Three species are left against the four columns of the main matrix, so AE cannot be formed.
    shortE.rows.pop_back();
    shortE.rowNames.pop_back();
    // One plot in each matrix: every column holds a single value, whose
    // standard deviation of 0 cannot divide it (it made every cell NaN).
    Matrix onePlot = community();
    onePlot.rows.resize(1);
    onePlot.rowNames.resize(1);
    Matrix onePlotEnv;
    onePlotEnv.rows = {{5.5, 3}};
    onePlotEnv.rowNames = {"P1"};
    onePlotEnv.colNames = {"pH", "Depth"};
    onePlotEnv.types = "QQ";
    // Products beyond the single range: 3e38 squared.
    Matrix huge = onePlot;
    // 3e38 still fits a float, whose largest value is about 3.4e38, so the sheet can hold it; its
    // square, 9e76, does not.
    huge.rows = {{3e38, 1, 0, 0}};
    Matrix hugeEnv = onePlotEnv;
    hugeEnv.rows = {{3e38, 1}};
    // Each case checks one line of the error file and, unless resultLine is empty, one line of the
    // report. That is why the deviates of a constant trait appear twice: the two entries look for
    // different lines of the same failure.
    struct Case {
        const char* what;
        Matrix a, e;
        std::map<Item, std::string> items;
        std::string errorLine;
        std::string resultLine;
    };
    const std::vector<Case> cases = {
        {"zero plot total",
         empty,
         traits(),
         {{Item::MultiplyType, "4"}, {Item::Normalize, "1"}, {Item::Divide, "3"}, {Item::Multiply, "2"}},
         "Sum for relativizing is zero; cannot divide by zero",
         "Row       2 (P2) of the main matrix sums to zero; cannot divide by its total."},
        {"constant trait",
         community(),
         flat,
         {{Item::MultiplyType, "4"},
          {Item::Normalize, "1"},
          {Item::Divide, "1"},
          {Item::Multiply, "3"},
          {Item::TraitsCalculationType, "2"},
          {Item::TraitsStandardizeBy, "2"},
          {Item::MultiplyTraitsOutputMatrix, "2"}},
         "Cannot standardize 0-1 a variable with zero range:SLA         ",
         ""},
        {"deviates of a constant trait",
         community(),
         flat,
         {{Item::MultiplyType, "4"},
          {Item::Normalize, "1"},
          {Item::Divide, "1"},
          {Item::Multiply, "3"},
          {Item::TraitsCalculationType, "2"},
          {Item::TraitsStandardizeBy, "3"},
          {Item::MultiplyTraitsOutputMatrix, "2"}},
         "Zero variance in one or more variables;",
         "Error normalizing trait     2 SLA         "},
        {"one plot normalized by columns",
         onePlot,
         onePlotEnv,
         {{Item::MultiplyType, "1"}, {Item::Normalize, "2"}, {Item::Divide, "1"}, {Item::Multiply, "2"}},
         "Variable number       1       Name: ACRU        ",
         " A single value has no standard deviation to divide by."},
        {"a product beyond the calculations",
         huge,
         hugeEnv,
         {{Item::MultiplyType, "1"}, {Item::Normalize, "1"}, {Item::Divide, "1"}, {Item::Multiply, "2"}},
         // Refused before any product is formed, by the cell and the
         // largest value the products of this matrix hold.
         "The value in row 1 (P1), column ACRU, 3E+38, is larger than this analysis can take (at most "
         "4.61E+18).",
         ""},
        {"deviates of a constant trait name it",
         community(),
         flat,
         {{Item::MultiplyType, "4"},
          {Item::Normalize, "1"},
          {Item::Divide, "1"},
          {Item::Multiply, "3"},
          {Item::TraitsCalculationType, "2"},
          {Item::TraitsStandardizeBy, "3"},
          {Item::MultiplyTraitsOutputMatrix, "2"}},
         "Variable number       2       Name: SLA         ",
         " No variance."},
        {"unknown second matrix",
         community(),
         traits(),
         {{Item::MultiplyType, "4"}, {Item::Multiply, "4"}},
         "Error reading Tavrel options file.",
         " Unexpected value in options file for MULTIPLYSECONDORTRAITS"},
        {"incompatible",
         community(),
         shortE,
         {{Item::MultiplyType, "4"}, {Item::Divide, "1"}, {Item::Multiply, "2"}},
         "Matrices are incompatible.",
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The error file of the case before is removed, so its messages cannot satisfy this one.
        std::filesystem::remove(workFile("TAVREL.ERR"));
        writeMatrix("WORK.QEL", c.a);
        // The second matrix is written under both names, so the same loop serves the cases that
        // read WORK2.QEL and the traits cases that read WORK3.QEL.
        writeMatrix("WORK2.QEL", c.e);
        writeMatrix("WORK3.QEL", c.e);
        options(c.items);
        run();
        const auto err = textLines(errorText());
        // The expected line may stand anywhere in the error file, as some failures write several
        // lines.
        EXPECT_NE(std::find(err.begin(), err.end(), c.errorLine), err.end()) << errorText();
        if (!c.resultLine.empty()) {
            EXPECT_TRUE(resultHas(c.resultLine));
        }
        // No case in the table is meant to produce a matrix, so a result file found here comes
        // from a run that went on after its error.
        EXPECT_FALSE(completed());
        EXPECT_FALSE(exists("TEMP2.QEL"));
        EXPECT_FALSE(exists("TEMP.QEL"));
    }
}

TEST_F(MatMultiplyRunTest, MissingSecondMatrixIsReported) {
    writeMatrix("WORK.QEL", community());
    // The options ask for WORK2.QEL, which this test never writes, while the main matrix is
    // present and readable.
    options({{Item::MultiplyType, "4"}, {Item::Multiply, "2"}});
    run();
    const auto err = textLines(errorText());
    // Stops the test on an empty error file, where front() would be undefined.
    ASSERT_FALSE(err.empty());
    EXPECT_EQ(err.front(), "Error reading second matrix.");
}

// Categorical columns: the warning, and the result typed Q throughout.
TEST_F(MatMultiplyRunTest, CategoricalColumnsWarnAndBecomeQuantitative) {
    Matrix a = community();
    Matrix e = traits();
    // Height is marked categorical and SLA stays quantitative; the values themselves are
    // unchanged.
    e.types = "CQ";
    writeMatrix("WORK.QEL", a);
    writeMatrix("WORK2.QEL", e);
    options({{Item::MultiplyType, "4"}, {Item::Normalize, "1"}, {Item::Divide, "1"}, {Item::Multiply, "2"}});
    run();
    // The categorical column brings a warning in the report, not an error, and the product is
    // still written.
    ASSERT_EQ(errorText(), "");
    EXPECT_TRUE(resultHas("WARNING: categorical or mixed variable types may render"));
    EXPECT_TRUE(resultHas("         this operation meaningless."));
    EXPECT_EQ(readBack("TEMP2.QEL").types, "QQ");
}

TEST_F(MatMultiplyRunTest, CancelDuringRunIsError50) {
    writeMatrix("WORK.QEL", community());
    writeMatrix("WORK2.QEL", traits());
    options({{Item::MultiplyType, "4"}, {Item::Normalize, "1"}, {Item::Divide, "1"}, {Item::Multiply, "2"}});
    // The 1 goes to the gauge as its cancel point, which stops the run before the product is
    // saved.
    run(1);
    EXPECT_NE(errorText().find("Program interrupted by user."), std::string::npos);
    EXPECT_FALSE(exists("TEMP2.QEL"));
}

// Mean and standard deviation with divisor n, and the failing cases.
TEST(MatMultiplyTraitMeanSd, TableOfCases) {
    struct Case {
        std::vector<float> x;
        float mean, s;
        std::int32_t status;
    };
    // The first row has mean 40 / 8 = 5 and squared deviations adding to 32, so s = sqrt(32 / 8) =
    // 2. A single value is accepted with s = 0, but three equal values give status 26, and no
    // values at all give 96.
    const Case cases[] = {
        {{2, 4, 4, 4, 5, 5, 7, 9}, 5.0f, 2.0f, 0},
        {{3.5f}, 3.5f, 0.0f, 0},
        {{}, 0.0f, 0.0f, 96},
        {{6, 6, 6}, 6.0f, 0.0f, 26},
    };
    for (const Case& c : cases) {
        // The outputs start at -1, a value no case expects, so the checks also show that mean, s
        // and status are set when the call fails.
        float mean = -1, s = -1;
        std::int32_t status = -1;
        matmultiply::TRAITMEANSD(c.x.data(), static_cast<std::int32_t>(c.x.size()), 1, mean, s, status);
        EXPECT_EQ(status, c.status);
        EXPECT_FLOAT_EQ(mean, c.mean);
        EXPECT_FLOAT_EQ(s, c.s);
    }
    // A strided row: every second value of 1, 9, 3, 9.
    const float row[] = {1, 9, 3, 9};
    float mean = 0, s = 0;
    std::int32_t status = 0;
    // Count 2 and stride 2 pick 1 and 3 and pass over the nines: the mean is 2 and s = sqrt((1 +
    // 1) / 2) = 1. Reading neighbours instead would give a mean of 5.
    matmultiply::TRAITMEANSD(row, 2, 2, mean, s, status);
    EXPECT_FLOAT_EQ(mean, 2.0f);
    EXPECT_FLOAT_EQ(s, 1.0f);
}

TEST(MatMultiplyCommonType, FirstLetterOrMixed) {
    // Letters are compared without regard to case and the answer is a capital. Types that differ
    // give M, and the second argument limits how many letters count: "QQC" is M over three letters
    // but Q over the first two.
    EXPECT_EQ(matmultiply::COMMONTYPE("qQq", 3), 'Q');
    EXPECT_EQ(matmultiply::COMMONTYPE("cC", 2), 'C');
    EXPECT_EQ(matmultiply::COMMONTYPE("QQC", 3), 'M');
    EXPECT_EQ(matmultiply::COMMONTYPE("QQC", 2), 'Q');
}

} // namespace
