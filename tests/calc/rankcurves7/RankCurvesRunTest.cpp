// Whole dominance-curve runs in a temporary work folder with the test
// gauge: the table against hand-worked column statistics, the two output
// matrices read back, and the failures a user can meet.
#include "rankcurves7/DominanceTable.h"
#include "rankcurves7/RankCurvesRun.h"

#include "CalcRunFixture.h"
#include "GoldenText.h"
#include "OptionsFileBuilder.h"
#include "Tolerance.h"
#include "calc/MatrixReader.h"
#include "calc/SheetWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using testsupport::textLines;

// One column of the input matrix: its name, one value per row, and the type letter setUp() hands
// to the sheet writer. The default lets a case name a type only when it matters, as the lower-case
// 'c' failure does.
struct Species {
    std::string name;
    std::vector<double> values;
    char type = 'Q';
};

// Splits a CSV line on commas and keeps empty fields, so a test can count fields as well as read
// them. "a,b," gives "a", "b" and "", while an empty line gives no fields at all.
std::vector<std::string> split(const std::string& line) {
    std::vector<std::string> out;
    std::stringstream ss(line);
    std::string field;
    while (std::getline(ss, field, ','))
        out.push_back(field);
    // getline yields nothing after a final comma, so the empty last field is added by hand. The
    // count of 11 fields in the long-name test depends on it.
    if (!line.empty() && line.back() == ',')
        out.push_back("");
    return out;
}

class RankCurvesRunTest : public testsupport::CalcRunFixture {
  protected:
    // Writes WORK.QEL and the options file that run() then works from. The list must not be empty,
    // and all species need as many values as the first, which sets the row count. It has to return
    // void because the ASSERT_ macros leave it with a plain return.
    void setUp(const std::vector<Species>& species) {
        // The flag is shared state that outlives a single run, so it is cleared before each one.
        calc::cancelFlag() = 0;
        const std::int32_t s = static_cast<std::int32_t>(species.size());
        const std::int32_t n = static_cast<std::int32_t>(species.front().values.size());
        std::vector<float> values;
        std::vector<std::string> rowNames, colNames;
        std::string types;
        for (const Species& sp : species) {
            // Values go in column by column: A's 1 0 3 0, then B's 2 2 2 2. They are narrowed to
            // single precision here, which limits how closely results can match figures worked in
            // double.
            for (double v : sp.values)
                values.push_back(static_cast<float>(v));
            colNames.push_back(sp.name);
            types += sp.type;
        }
        for (std::int32_t i = 0; i < n; ++i)
            rowNames.push_back("Plot" + std::to_string(i + 1));
        std::string re = "Plot", ce = "Species";
        std::FILE* f = std::fopen(workFile("WORK.QEL").c_str(), "wb");
        ASSERT_NE(f, nullptr);
        ASSERT_EQ(calc::WRITESHEET(f, n, s, values.data(), rowNames, colNames, types, re, ce, 0, 1, 1), 0);
        testsupport::OptionsFileBuilder b;
        write("TAVREL7.OPT", b.build());
    }
    // Resets the gauge before the run, so its state does not carry over from one case to the next.
    // The default 0 is for runs meant to go to their end; the cancel test passes 1.
    void run(std::int32_t cancelAt = 0) {
        gauge().reset(cancelAt);
        runEntry([] { rankcurves::runRankCurves(); });
    }
    std::vector<std::string> result() const { return textLines(read("RESULT.TXT")); }
    // Compares whole lines, so a change in the report's column spacing fails a test just as a
    // wrong figure does.
    bool resultHas(const std::string& line) const {
        const auto r = result();
        return std::find(r.begin(), r.end(), line) != r.end();
    }
    // Looks for the closing banner of the report. The failure and cancel tests rely on its absence
    // to show that a run stopped early.
    bool finished() const {
        return resultHas(std::string(25, '*') + "Dominance calculations finished " + std::string(25, '*'));
    }
};

// A: 1 0 3 0 -> total 4, freq 2, mean 1, variance 6/3 = 2, CV 141.42, V/M 2.
// B: 2 2 2 2 -> total 8, freq 4, mean 2, variance 0.
// C: 0 0 0 4 -> total 4, freq 1, mean 1, variance 12/3 = 4, CV 200, V/M 4.
const std::vector<Species> ThreeSpecies = {{"A", {1, 0, 3, 0}}, {"B", {2, 2, 2, 2}}, {"C", {0, 0, 0, 4}}};

// Hand-worked results for one species. logSum is the base-10 logarithm of the total (log10 4 =
// 0.60206), sd divides by n - 1, cv is 100 * sd / mean, and vm is variance / mean. For C that
// gives sd 2, cv 200 and vm 4.
struct Expected {
    const char* name;
    double logSum, sum;
    int freq;
    double mean, sd, cv, vm;
};
// Kept in the order of ThreeSpecies, since the test pairs output row j with entry j.
const Expected ThreeExpected[] = {
    {"A", 0.6020600, 4, 2, 1, 1.4142136, 141.42136, 2},
    {"B", 0.9030900, 8, 4, 2, 0, 0, 0},
    {"C", 0.6020600, 4, 1, 1, 2, 200, 4},
};

TEST_F(RankCurvesRunTest, ThreeSpeciesTableCsvAndMatrix) {
    setUp(ThreeSpecies);
    run();
    ASSERT_EQ(errorText(), "");
    ASSERT_TRUE(finished());

    // Result file.
    EXPECT_TRUE(resultHas(std::string(37, '*') + " Dominance Curves " + std::string(37, '*')));
    EXPECT_TRUE(resultHas("Species      RankAbun   Log(SumAbund)       Sum     RankFreq   Freq      Mean"
                          "         S.Dev.           CV%         V/M"));
    // B has the largest total and the highest frequency, so it ranks 1 on both. Its values are all
    // equal, so the last three figures must print as zeros.
    EXPECT_TRUE(resultHas("B                   1   0.903090        8.00000            1      4    2.00000  "
                          "      0.00000          0.0000      0.0000"));
    EXPECT_TRUE(resultHas(std::string(123, '-')));
    EXPECT_TRUE(resultHas("Tavrel`s dominance curves, rename the file before running dominance"));

    // Domin.CSV: three header lines, the names, then one line a species.
    const auto csv = textLines(read("Domin.CSV"));
    ASSERT_EQ(csv.size(), 7u);
    EXPECT_EQ(csv[0], "3,Species,,,,,,,,");
    EXPECT_EQ(csv[1], "9,Params,,,,,,,,");
    EXPECT_EQ(csv[2], ",Q,Q,Q,Q,Q,Q,Q,Q,Q");
    EXPECT_EQ(csv[3], ",RankAbund,LogSum,Sum,RankFreq,Freq,Mean,SDev,CV%,V/M");
    // A and C both total 4, so either may take rank 2 and the other 3. Collecting the ranks in a
    // set accepts both orders, yet a shared rank would leave one element and fail.
    std::set<double> tiedRanks;
    for (int j = 0; j < 3; ++j) {
        const Expected& e = ThreeExpected[j];
        const auto f = split(csv[static_cast<std::size_t>(4 + j)]);
        ASSERT_GE(f.size(), 10u) << csv[static_cast<std::size_t>(4 + j)];
        EXPECT_EQ(f[0], e.name);
        // Ranks by descending frequency, valid only for this data: 4, 2 and 1 occurrences give
        // ranks 1, 2 and 3.
        const double rankFreq = e.freq == 4 ? 1 : e.freq == 2 ? 2 : 3;
        EXPECT_NEAR_REL(std::stod(f[2]), e.logSum, 2e-6);
        // Exact comparison works for totals, counts and means because they are small whole
        // numbers, which both a float and its printed form hold exactly.
        EXPECT_EQ(std::stod(f[3]), e.sum);
        EXPECT_EQ(std::stod(f[4]), rankFreq);
        EXPECT_EQ(std::stod(f[5]), e.freq);
        EXPECT_EQ(std::stod(f[6]), e.mean);
        EXPECT_NEAR(std::stod(f[7]), e.sd, 2e-6);
        EXPECT_NEAR(std::stod(f[8]), e.cv, 2e-4);
        EXPECT_NEAR(std::stod(f[9]), e.vm, 2e-6);
        if (e.sum == 8) {
            EXPECT_EQ(std::stod(f[1]), 1.0);
        } else
            tiedRanks.insert(std::stod(f[1]));
    }
    EXPECT_EQ(tiedRanks, (std::set<double>{2, 3})); // equal totals: distinct ranks

    // DOMIN.QEL read back as a matrix.
    calc::CalcMatrix m;
    ASSERT_EQ(calc::READMATRIX("DOMIN.QEL", 1, 1, 0, 1, 0, m), 0);
    EXPECT_EQ(m.nent, 3);
    EXPECT_EQ(m.natt, 9);
    // Names read back from the matrix are padded with blanks to 12 characters, unlike those in the
    // CSV.
    EXPECT_EQ(m.rowEntity, "Species     ");
    EXPECT_EQ(m.colEntity, "Params      ");
    EXPECT_EQ(m.types, "QQQQQQQQQ");
    EXPECT_EQ(m.colNames[7], "CV%         ");
    EXPECT_EQ(m.rowNames[1], "B           ");
    for (int j = 0; j < 3; ++j) {
        // Rows keep the input order rather than the rank order, so j indexes the matrix and the
        // expected figures alike.
        EXPECT_NEAR_REL(m.at(j, rankcurves::Sum), ThreeExpected[j].sum, 1e-7);
        EXPECT_NEAR(m.at(j, rankcurves::SDev), ThreeExpected[j].sd, 1e-6);
        EXPECT_NEAR(m.at(j, rankcurves::VMRatio), ThreeExpected[j].vm, 1e-6);
    }
}

TEST_F(RankCurvesRunTest, CsvLinesHoldEveryFieldForLongNamesAndLargeValues) {
    std::vector<Species> species;
    for (int j = 0; j < 8; ++j)
        species.push_back(
            {"Species_" + std::to_string(j) + "xyz", {1.23456e7 * (j + 1), 9.87654e6, 0.000123, 3}});
    setUp(species);
    run();
    ASSERT_EQ(errorText(), "");
    const auto csv = textLines(read("Domin.CSV"));
    ASSERT_EQ(csv.size(), 12u);
    for (std::size_t i = 4; i < csv.size(); ++i) {
        const auto f = split(csv[i]);
        ASSERT_EQ(f.size(), 11u) << csv[i]; // name, nine values, the trailing comma
        EXPECT_EQ(f[0], "Species_" + std::to_string(i - 4) + "xyz");
        EXPECT_NEAR_REL(std::stod(f[3]), 1.23456e7 * static_cast<double>(i - 3) + 9.87654e6 + 3.000123, 1e-6);
    }
}

// Domin.CSV's figures are single precision: a mean printed "14876.332031"
// showed digits a single does not hold. Each figure shows seven at most
// (whole digits all stay), and they are the mean's: (12345.678 + 2345.6789 +
// 345.67891 + 45.678912) / 4 = 3770.678630.
TEST_F(RankCurvesRunTest, CsvFiguresShowTheDigitsTheirSinglesHold) {
    setUp({{"A", {12345.678, 2345.6789, 345.67891, 45.678912}},
           {"B", {1, 2, 3, 4}},
           {"C", {0.5, 0.25, 0.125, 1}}});
    run();
    ASSERT_EQ(errorText(), "");
    const auto csv = textLines(read("Domin.CSV"));
    ASSERT_EQ(csv.size(), 7u);
    for (std::size_t i = 4; i < csv.size(); ++i) {
        const auto f = split(csv[i]);
        ASSERT_GE(f.size(), 10u) << csv[i];
        for (std::size_t k = 1; k < 10; ++k) {
            // The exponent is cut off first, so that its digits are not counted as digits of the
            // figure.
            std::string digits = f[k].substr(0, f[k].find_first_of("eE"));
            const std::size_t point = digits.find('.');
            // Leading zeros are not significant: "0.00123" becomes "123". In a figure of zeros
            // only, nothing is found and the whole text is erased, which counts as no digits.
            digits.erase(0, digits.find_first_of("123456789"));
            int shown = 0, whole = 0;
            for (std::size_t c = 0; c < digits.size(); ++c)
                shown += std::isdigit(static_cast<unsigned char>(digits[c])) ? 1 : 0;
            // Both positions refer to the unshortened text. "14876.332031" has its point at 5 and
            // first nonzero digit at 0, so whole is 5; its 11 digits exceed the limit of 7.
            // "0.125" keeps whole at 0.
            if (point != std::string::npos && f[k].find_first_of("123456789") < point)
                whole = static_cast<int>(point - f[k].find_first_of("123456789"));
            EXPECT_LE(shown, std::max(7, whole)) << f[k];
        }
        if (f[0] == "A") {
            EXPECT_NEAR_REL(std::stod(f[6]), 3770.678630, 2e-7) << f[6];
        }
    }
}

// Dune columns in large units (R: sum, mean, sd(x), var(x)/mean(x),
// 100*sd(x)/mean(x) of dune$Agrostol * 1e9 and dune$Hyporadi * 1e6):
//   Agrostol: 4.8e10, 2.4e9, 2683281572.99975, 3e9, 111.803398874989
//   Hyporadi: 9e6, 4.5e5, 1234376.04097225, 3385964.91228070, 274.305786882721
// Cirsarve and Empenigr hold the same values in other rows, and so do
// Hyporadi and Trifprat: they get the same figures, and a sum of exact
// values is exact (48,000,000,000, not 47,999,995,904).
TEST_F(RankCurvesRunTest, SameValuesInOtherRowsGiveTheSameFigures) {
    const auto scaled = [](std::vector<double> v, double f) {
        for (double& x : v)
            x *= f;
        return v;
    };
    // These multiples of 1e9 and 1e6 all fit a float exactly, so any error in a total would come
    // from the summing, not from the input.
    setUp({{"Agrostol", scaled({0, 0, 4, 8, 0, 0, 0, 4, 3, 0, 0, 4, 5, 4, 4, 7, 0, 0, 0, 5}, 1e9)},
           {"Cirsarve", scaled({0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 1e9)},
           {"Empenigr", scaled({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0}, 1e9)},
           {"Hyporadi", scaled({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 2, 0, 5, 0}, 1e6)},
           {"Trifprat", scaled({0, 0, 0, 0, 2, 5, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 1e6)}});
    run();
    ASSERT_EQ(errorText(), "");
    // The report's figures after the name, without the two ranks.
    const auto figures = [&](const std::string& name) {
        std::vector<std::string> out;
        for (const std::string& line : result())
            if (line.rfind(name, 0) == 0) {
                std::istringstream words(line);
                std::vector<std::string> t;
                for (std::string w; words >> w;)
                    t.push_back(w);
                for (std::size_t k = 2; k < t.size(); ++k)
                    if (k != 4)
                        out.push_back(t[k]);
            }
        return out;
    };
    // Without this check, two names missing from the report would give two empty lists that
    // compare equal.
    ASSERT_EQ(figures("Cirsarve").size(), 7u);
    EXPECT_EQ(figures("Cirsarve"), figures("Empenigr"));
    EXPECT_EQ(figures("Hyporadi"), figures("Trifprat"));
    const auto hyporadi = figures("Hyporadi");
    EXPECT_NEAR_REL(std::stod(hyporadi[4]), 1234376.04097225, 5e-6); // six digits
    EXPECT_NEAR_REL(std::stod(hyporadi[5]), 274.305786882721, 1e-6);
    EXPECT_NEAR_REL(std::stod(hyporadi[6]), 3385964.91228070, 1e-9);
    const auto agrostol = figures("Agrostol");
    EXPECT_NEAR_REL(std::stod(agrostol[6]), 3e9, 1e-9);
    EXPECT_NEAR_REL(std::stod(agrostol[5]), 111.803398874989, 1e-6);

    // Guards against a loop that matches no line and so passes without checking anything.
    bool found = false;
    for (const std::string& line : textLines(read("Domin.CSV"))) {
        const auto f = split(line);
        if (f.empty() || f[0] != "Agrostol")
            continue;
        found = true;
        ASSERT_GE(f.size(), 10u) << line;
        EXPECT_EQ(std::stod(f[3]), 4.8e10) << line;
        EXPECT_EQ(std::stod(f[6]), 2.4e9) << line;
    }
    EXPECT_TRUE(found);
}

// Both functions count from 1. idx lists items in order and the inverse gives each item's place:
// item 3 comes first, so pos[2] is 1. That idx is also the descending order of 5, 1, 9, 3, so both
// checks expect the same ranks.
TEST_F(RankCurvesRunTest, InvertPermAndRanks) {
    const std::int32_t idx[] = {3, 1, 4, 2};
    std::int32_t pos[4] = {};
    rankcurves::INVERTPERM(4, idx, pos);
    EXPECT_EQ(std::vector<std::int32_t>(pos, pos + 4), (std::vector<std::int32_t>{2, 4, 1, 3}));
    std::vector<std::int32_t> rank;
    ASSERT_TRUE(rankcurves::descendingRanks({5.0f, 1.0f, 9.0f, 3.0f}, rank));
    EXPECT_EQ(rank, (std::vector<std::int32_t>{2, 4, 1, 3}));
}

TEST_F(RankCurvesRunTest, FailuresReportTheirMessage) {
    struct Case {
        const char* what;
        std::vector<Species> species;
        std::string firstErrorLine;
    };
    // The two "first" cases each hold an empty and a negative column in opposite order, and the
    // leftmost bad column decides the message.
    const std::vector<Case> cases = {
        {"two columns", {{"A", {1, 2}}, {"B", {1, 2}}}, "Dominance curves require 3 or more columns"},
        {"one row", {{"A", {1}}, {"B", {1}}, {"C", {2}}}, "Matrix too small."},
        {"empty column first", {{"A", {1, 2}}, {"B", {0, 0}}, {"C", {-1, 2}}}, "Delete empty columns"},
        {"negative first", {{"A", {1, 2}}, {"B", {1, -2}}, {"C", {0, 0}}}, "Negative numbers in data"},
        {"lower-case c", {{"A", {1, 2}}, {"B", {1, 2}, 'c'}, {"C", {1, 2}}}, "Categorical variables are not"},
    };
    for (const Case& c : cases) {
        // All cases share one folder, so files left by an earlier case could decide the checks
        // below. Removing a file that does not exist is no error.
        std::filesystem::remove(workFile("TAVREL.ERR"));
        std::filesystem::remove(workFile("DOMIN.QEL"));
        setUp(c.species);
        run();
        const auto err = textLines(errorText());
        ASSERT_FALSE(err.empty()) << c.what;
        // A prefix match at position 0, so the case need only give the start of the message.
        EXPECT_EQ(err.front().rfind(c.firstErrorLine, 0), 0u) << c.what << ": " << err.front();
        EXPECT_FALSE(finished()) << c.what;
        EXPECT_FALSE(exists("DOMIN.QEL")) << c.what;
    }
    // The smallest accepted input: 3 columns, 2 rows.
    std::filesystem::remove(workFile("TAVREL.ERR"));
    setUp({{"A", {1, 0}}, {"B", {1, 2}}, {"C", {0, 5}}});
    run();
    EXPECT_FALSE(exists("TAVREL.ERR"));
    EXPECT_TRUE(finished());
}

// Cancelling through the gauge must leave the user's message as the first error line, with no
// closing banner and no CSV file.
TEST_F(RankCurvesRunTest, CancelStopsTheRun) {
    setUp(ThreeSpecies);
    run(1);
    EXPECT_EQ(textLines(errorText()).front(), "Program interrupted by user.");
    EXPECT_FALSE(finished());
    EXPECT_FALSE(exists("Domin.CSV"));
}

} // namespace
