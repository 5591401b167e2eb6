// Whole placement runs in a work folder: inputs written as the program
// writes them, results read back from RESULT.TXT and the score files.
#include "placerows7/PlaceRowsRun.h"

#include "calc/EntryFrame.h"
#include "calc/GraphFile.h"
#include "calc/FieldFormat.h"
#include "calc/MatrixReader.h"

#include "CalcRunFixture.h"
#include "EngineInputFiles.h"
#include "GoldenText.h"
#include "OptionsFileBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <functional>
#include <iterator>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <regex>
#include <sstream>
#include "BuildPaths.h"

using tavrel::options::Item;

namespace {

using testsupport::OptionsFileBuilder;
using testsupport::TestMatrix;
using testsupport::textLines;

// Pads a name to the 12 characters of a name field. The name may have at most 12 characters: the
// subtraction is unsigned, so a longer one would ask for a huge string and throw.
std::string A12(const std::string& s) {
    return s + std::string(12 - s.size(), ' ');
}

// Points in general position (no two pairs at one distance), from a fixed
// linear congruential sequence, on [0, 10] per axis with both ends reached.
std::vector<std::array<float, 3>> spreadPoints(int n, int k) {
    // All three coordinates exist whatever k is, and those from k up stay zero. n must be at least
    // 2, because the end points are written into the first two entries below.
    std::vector<std::array<float, 3>> p(static_cast<std::size_t>(n), {0.0f, 0.0f, 0.0f});
    unsigned state = 12345u;
    for (int i = 0; i < n; ++i)
        for (int a = 0; a < k; ++a) {
            // Unsigned arithmetic wraps around by definition, so the sequence is the same on every
            // platform with a 32-bit unsigned.
            state = state * 1103515245u + 12345u;
            // The lowest eight bits are dropped and the rest reduced to 0..9999, which gives
            // coordinates from 0 to 9.999 in steps of 0.001.
            p[static_cast<std::size_t>(i)][static_cast<std::size_t>(a)] =
                static_cast<float>((state >> 8) % 10000u) / 1000.0f;
        }
    // Overwriting the first two points pins the range R of each used axis to exactly 10. The tests
    // rely on that for their grid figures: R/20 is 0.5, R/100 is 0.1 and R/500 is 0.02.
    for (int a = 0; a < k; ++a) {
        p[0][static_cast<std::size_t>(a)] = 0.0f;
        p[1][static_cast<std::size_t>(a)] = 10.0f;
    }
    return p;
}

// Turns a zero-based index into a one-based name: nameOf("C", 1) gives "C2", so the row at index i
// carries the number the report prints for it.
std::string nameOf(const std::string& stem, int i) {
    return stem + std::to_string(i + 1);
}

// Writes the inputs, runs the placement and reads back what it wrote. A test writes CALIB.QEL with
// CALIB.GPH and WORK.QEL first, then calls place(), and only then uses textScores() or
// trialLines(), which read whatever the latest run left. Inputs stay in the folder between runs,
// so a test may rewrite one of them and run again.
class PlaceRowsRunTest : public testsupport::CalcRunFixture {
  protected:
    // Calibration data whose Euclidean distances are those of the scores:
    // each point's coordinates plus 1 (so no row is empty) as its values.
    void writeCalibration(const std::vector<std::array<float, 3>>& points, int k) {
        TestMatrix calib;
        calib.rowEntity = "Plot";
        calib.colEntity = "Species";
        for (int a = 0; a < k; ++a)
            calib.colNames.push_back(nameOf("sp", a));
        // There are always three score axes, one after the other, with one value per row in each.
        // With 8 rows, the second axis of the third row is at 2 + 1 * 8 = 10. Axes from k up
        // remain zero, which the run takes as the end of the axes.
        std::vector<float> scores(points.size() * 3, 0.0f);
        std::vector<std::string> names;
        for (std::size_t i = 0; i < points.size(); ++i) {
            calib.rowNames.push_back(nameOf("C", static_cast<int>(i)));
            names.push_back(A12(calib.rowNames.back()));
            std::vector<float> row;
            for (int a = 0; a < k; ++a) {
                row.push_back(points[i][static_cast<std::size_t>(a)] + 1.0f);
                scores[i + static_cast<std::size_t>(a) * points.size()] =
                    points[i][static_cast<std::size_t>(a)];
            }
            calib.rows.push_back(row);
        }
        testsupport::writeMatrixFile("CALIB.QEL", calib);
        // Kept so that a test can call writeScores() again with other scores under names that
        // still match CALIB.QEL.
        scoreNames_ = names;
        writeScores(scores, names);
    }
    // Expects names padded to 12 characters and three values per name, axis by axis. The function
    // returns void because ASSERT_EQ needs that; a failure leaves only this helper, and the
    // calling test runs on.
    void writeScores(const std::vector<float>& scores, const std::vector<std::string>& names) {
        std::int32_t st = 0;
        ASSERT_EQ(calc::WRITEGRAPH("CALIB.GPH", "NMS of calibration plots", 3, 3,
                                   static_cast<std::int32_t>(names.size()), scores.data(), names, 0, st),
                  0);
    }
    // Each row needs k values. The columns get the same names sp1, sp2, ... as in the calibration
    // data, which is how the two data sets are matched. Rows without a given name become N1, N2
    // and so on by their position.
    void writeNewRows(const std::vector<std::vector<float>>& rows, int k,
                      const std::vector<std::string>& names = {}) {
        TestMatrix m;
        m.rowEntity = "Plot";
        m.colEntity = "Species";
        for (int a = 0; a < k; ++a)
            m.colNames.push_back(nameOf("sp", a));
        for (std::size_t i = 0; i < rows.size(); ++i)
            m.rowNames.push_back(i < names.size() ? names[i] : nameOf("N", static_cast<int>(i)));
        m.rows = rows;
        testsupport::writeMatrixFile("WORK.QEL", m);
    }
    // Common settings that a test changes by calling set() again for the same item, for example
    // Intermediate "2" to get the trial lines that trialLines() reads. Measure 4, the default, is
    // the Euclidean distance that writeCalibration() is built for.
    OptionsFileBuilder options(int method, int measure = 4) {
        OptionsFileBuilder b;
        b.set(Item::Description, {"Placement test"})
            .set(Item::NmsDistance, {std::to_string(measure)})
            .set(Item::CalibrationDataFile, {"CALIB.QEL"})
            .set(Item::CalibrationScoresFile, {"CALIB.GPH"})
            .set(Item::Method, {std::to_string(method)})
            .set(Item::Flag, {"1"})
            .set(Item::Limit, {"5."})
            .set(Item::UserFlag, {"100."})
            .set(Item::Intermediate, {"1"})
            .set(Item::ScoresResultsFile, {"2"})
            .set(Item::ScoresGraphFile, {"1"})
            .set(Item::ScoresTextFile, {"2"})
            .set(Item::ScoresSpreadsheet, {"1"})
            .set(Item::SpreadsheetHeaderRows, {"2"})
            .set(Item::ScoresTextFileName, {"SCORES.TXT"})
            .set(Item::NmsTieHandling, {"1"});
        return b;
    }
    // Runs one placement and returns its status. The gauge is bound before the run, and the common
    // exit follows even when the run fails, so the status is held in between. Data files must
    // already be written. A smaller last ends the options file early.
    std::int32_t place(const OptionsFileBuilder& b, std::int32_t threads = 0, int last = 334) {
        write("TAVREL7.OPT", b.build(last));
        calc::BINDGAUGE();
        const std::int32_t st = placerows::runPlaceRows(threads);
        calc::COMMONEXIT();
        return st;
    }
    // Scores per row from the text score file.
    std::map<std::string, std::vector<double>> textScores() {
        // Each line holds a name in 12 columns and then scores in 12 columns each; a rest shorter
        // than 12 is ignored. The name is trimmed, so tests look rows up as "N2". If two rows
        // shared a name, the later one would win.
        std::map<std::string, std::vector<double>> out;
        for (const std::string& line : textLines(read("SCORES.TXT"))) {
            if (line.empty())
                continue;
            std::vector<double> v;
            for (std::size_t at = 12; at + 12 <= line.size(); at += 12)
                v.push_back(std::stod(line.substr(at, 12)));
            out[std::string(calc::fmt::trimRight(line.substr(0, 12)))] = v;
        }
        return out;
    }
    // Trial lines of the intermediate results: (level, position on axis 1).
    std::vector<std::pair<int, double>> trialLines(int k, int method) {
        // A figure in its fixed form, with more decimals or in exponent form
        // where the fixed decimals would not show three of its digits.
        const auto figure = [](int decimals) {
            return R"(-?(?:\d*\.\d{)" + std::to_string(decimals) + R"(,}|\.\d+E[-+]\d\d))";
        };
        // Method 1 prints the five-decimal figure first and the k positions after it; method 2
        // prints the position first. The level is one digit from 1 to 3 in the fifth column in
        // both.
        const std::regex m1(R"(^ {4}[123] {0,5}\d+ +)" + figure(5) + "( +" + figure(3) + "){" +
                            std::to_string(k) + "}$");
        const std::regex m2(R"(^ {4}[123] {0,5}\d+ +)" + figure(3) + " +" + figure(5) + "$");
        std::vector<std::pair<int, double>> out;
        // The exact length keeps out other table lines that happen to match the pattern: 23 + 10 *
        // k for method 1, so 43 with two axes, and 33 for method 2. It also guarantees that the
        // fixed columns cut out below exist.
        for (const std::string& line : textLines(read("RESULT.TXT"))) {
            if (method == 1 && std::regex_match(line, m1) &&
                line.size() == static_cast<std::size_t>(23 + 10 * k))
                out.emplace_back(std::stoi(line.substr(0, 5)), std::stod(line.substr(23, 10)));
            else if (method == 2 && line.size() == 33 && std::regex_match(line, m2))
                out.emplace_back(std::stoi(line.substr(0, 5)), std::stod(line.substr(11, 10)));
        }
        return out;
    }
    // Padded row names of the last calibration written by writeCalibration().
    std::vector<std::string> scoreNames_;
};

TEST_F(PlaceRowsRunTest, TrialCountsPerRowFollowTheGrid) {
    // Level 1 has 29 positions per axis, levels 2 and 3 have 11 each. Method 1 tries every
    // combination of axes: 29 + 11 + 11 = 51 for one, 841 + 121 + 121 = 1083 for two, 24389 + 1331
    // + 1331 = 27051 for three. Method 2 takes the axes one by one, so its counts add up: 51 per
    // axis.
    const struct {
        int method, k;
        std::size_t trials;
    } cases[] = {{1, 1, 51}, {1, 2, 1083}, {1, 3, 27051}, {2, 1, 51}, {2, 2, 102}};
    for (const auto& c : cases) {
        SCOPED_TRACE("method " + std::to_string(c.method) + ", " + std::to_string(c.k) + " axes");
        const auto points = spreadPoints(8, c.k);
        writeCalibration(points, c.k);
        // The new row repeats the data of calibration row 4, including the 1 that
        // writeCalibration() adds to each coordinate.
        std::vector<float> copy;
        for (int a = 0; a < c.k; ++a)
            copy.push_back(points[3][static_cast<std::size_t>(a)] + 1.0f);
        writeNewRows({copy}, c.k);
        ASSERT_EQ(place(options(c.method).set(Item::Intermediate, {"2"})), 0) << errorText();
        EXPECT_EQ(trialLines(c.k, c.method).size(), c.trials);
    }
}

TEST_F(PlaceRowsRunTest, GridPositionsOfBothMethods) {
    // Axis from 0 to 10: method 1 starts 20 % below the minimum in steps of
    // R/20; method 2 one step higher; level 2 runs six steps of R/100 below
    // the best level-1 position (method 1) or five (method 2).
    const auto points = spreadPoints(10, 1);
    writeCalibration(points, 1);
    writeNewRows({{points[4][0] + 1.0f}}, 1);
    for (int method : {1, 2}) {
        SCOPED_TRACE(method);
        ASSERT_EQ(place(options(method).set(Item::Intermediate, {"2"})), 0) << errorText();
        const auto trials = trialLines(1, method);
        // Has to stop the test on a wrong count, since the loops below index the first 40 trials
        // directly.
        ASSERT_EQ(trials.size(), 51u);
        const double first = method == 1 ? -2.0 : -1.5;
        // The 29 positions run from -2 to 12 for method 1 and from -1.5 to 12.5 for method 2.
        for (int i = 0; i < 29; ++i) {
            EXPECT_EQ(trials[static_cast<std::size_t>(i)].first, 1);
            EXPECT_NEAR(trials[static_cast<std::size_t>(i)].second, first + 0.5 * i, 1e-3) << i;
        }
        // The best of level 1 is the level-1 position nearest the row's own
        // score; level 2 starts below it.
        double best1 = first;
        // Recomputes the expected winner from the known score instead of reading it from the
        // report. The strict comparison keeps the lower of two equally near positions.
        for (int i = 0; i < 29; ++i)
            if (std::fabs(first + 0.5 * i - points[4][0]) < std::fabs(best1 - points[4][0]))
                best1 = first + 0.5 * i;
        // For a score of 3.2 the best position would be 3.0, and level 2 would run from 2.4 to 3.4
        // with method 1 and from 2.5 to 3.5 with method 2. The last 11 trials, those of level 3,
        // are only counted.
        const double start2 = best1 - (method == 1 ? 0.6 : 0.5);
        for (int i = 0; i < 11; ++i)
            EXPECT_NEAR(trials[static_cast<std::size_t>(29 + i)].second, start2 + 0.1 * i, 2e-3) << i;
    }
}

TEST_F(PlaceRowsRunTest, CopyOfACalibrationRowLandsOnItsOwnScores) {
    const struct { int method, k; } cases[] = {{1, 1}, {1, 2}, {1, 3}, {2, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE("method " + std::to_string(c.method) + ", " + std::to_string(c.k) + " axes");
        const auto points = spreadPoints(30, c.k);
        writeCalibration(points, c.k);
        std::vector<std::vector<float>> rows;
        // Indexes 5 and 17 are the calibration rows C6 and C18, hence the names copy6 and copy18
        // below.
        for (int target : {5, 17}) {
            std::vector<float> copy;
            for (int a = 0; a < c.k; ++a)
                copy.push_back(points[static_cast<std::size_t>(target)][static_cast<std::size_t>(a)] + 1.0f);
            rows.push_back(copy);
        }
        writeNewRows(rows, c.k, {"copy6", "copy18"});
        ASSERT_EQ(place(options(c.method)), 0) << errorText();
        const auto scores = textScores();
        // The scores are checked from the text file and the stress from the report, so both
        // outputs of the same run must agree with the known position.
        const std::string result = read("RESULT.TXT");
        for (auto [name, target] : {std::pair<std::string, int>{"copy6", 5}, {"copy18", 17}}) {
            ASSERT_TRUE(scores.count(name)) << name;
            const auto& x = scores.at(name);
            ASSERT_EQ(x.size(), static_cast<std::size_t>(c.k));
            for (int a = 0; a < c.k; ++a)
                // The finest grid step is R/500 = 0.02.
                EXPECT_NEAR(x[static_cast<std::size_t>(a)],
                            points[static_cast<std::size_t>(target)][static_cast<std::size_t>(a)], 0.02)
                    << name << " axis " << a + 1;
            // The stress of the best-fit table: after the name (method 1)
            // or after the score (method 2).
            std::smatch m;
            const std::string figure = R"(-?(?:\d+\.\d+|\.\d+E[-+]\d\d))";
            // The leading line break ties the match to a table line that starts with the name;
            // elsewhere in the report the name may be followed by something other than a figure.
            // The captured figure is the stress for both methods.
            const std::regex row(c.method == 1 ? "\\n" + name + " +(" + figure + ")"
                                               : "\\n" + name + " +" + figure + " +(" + figure + ")");
            // The stress is read from the match next, so a missing line has to end the test here.
            ASSERT_TRUE(std::regex_search(result, m, row)) << name;
            EXPECT_LT(std::stod(m[1]), 1.0) << name;
        }
    }
}

TEST_F(PlaceRowsRunTest, CopyOnAGridPositionFitsWithoutStress) {
    // Calibration scores 0, 1, ..., 10 on one axis: the level-1 grid of
    // method 1 (-2, -1.5, ..., 12) holds 3 exactly, where the distances of
    // the copy of row "C4" follow its dissimilarities perfectly. The data
    // have many tied dissimilarities; penalizing ties makes 3 the only
    // position without stress (without the penalty 2.5 fits as well).
    std::vector<std::array<float, 3>> points;
    // The copy's dissimilarities to scores 0..4 are 3, 2, 1, 0, 1. From position 2.5 the distances
    // to scores 2 and 4 are 0.5 and 1.5 for the same dissimilarity 1. That order is still
    // acceptable while ties may be split, but not when they must stay equal. From position 3 both
    // distances are 1.
    for (int i = 0; i <= 10; ++i)
        points.push_back({static_cast<float>(i), 0.0f, 0.0f});
    writeCalibration(points, 1);
    // The value 4 is score 3 plus the 1 added to all calibration data, so this row equals C4.
    writeNewRows({{4.0f}}, 1, {"copyC4"});
    ASSERT_EQ(place(options(1).set(Item::NmsTieHandling, {"2"})), 0) << errorText();
    EXPECT_NEAR(textScores().at("copyC4")[0], 3.0, 1e-3) << read("RESULT.TXT");
    // The stress is a rounding error of zero, written with its digits (its
    // field widens for three of them).
    std::smatch m;
    const std::string result = read("RESULT.TXT");
    // After the name come the stress, the poor-fit flag 0 and the position with four decimals.
    // Matching the whole line, line ends included, also proves that nothing follows the position.
    ASSERT_TRUE(std::regex_search(result, m, std::regex(R"(\r\ncopyC4 +(\S+)    0   3\.0000\r\n)")))
        << result;
    // Rounding can leave the stress slightly below zero as well as above it, hence the absolute
    // value.
    EXPECT_LT(std::fabs(std::stod(m[1])), 1e-4) << m[1];
}

TEST_F(PlaceRowsRunTest, ParallelTrialsGiveTheSequentialResult) {
    // Sorensen on whole numbers makes many tied dissimilarities, so the
    // primary tie treatment reorders pairs within tie blocks.
    const auto points = spreadPoints(12, 2);
    // Rounding the coordinates to whole numbers is what creates the ties. The 1 added to each
    // value still keeps every calibration row from being empty.
    std::vector<std::array<float, 3>> rounded = points;
    for (auto& p : rounded)
        for (auto& v : p)
            v = std::round(v);
    writeCalibration(rounded, 2);
    writeNewRows({{3.0f, 7.0f}, {9.0f, 2.0f}, {1.0f, 1.0f}}, 2);
    ASSERT_EQ(place(options(1, 1).set(Item::Intermediate, {"2"}), 1), 0) << errorText();
    // Both outputs have to be read before the next run, which writes to the same names.
    const std::string sequential = read("RESULT.TXT");
    const std::string sequentialScores = read("SCORES.TXT");
    ASSERT_EQ(place(options(1, 1).set(Item::Intermediate, {"2"}), 4), 0) << errorText();
    // Only dates may differ in the report. The score file must match to the last character.
    EXPECT_TRUE(testsupport::sameTextMaskingDates(read("RESULT.TXT"), sequential));
    EXPECT_EQ(read("SCORES.TXT"), sequentialScores);
}

TEST_F(PlaceRowsRunTest, RowsFittedTogetherReportAsRowByRow) {
    // One axis at a time, the rows of a group share the threads; the report
    // must still come row by row: each row's header, warnings and trials in
    // order, a skipped row in its place, and a failing row's lines after
    // the fits of the rows before it.
    const auto points = spreadPoints(10, 2);
    writeCalibration(points, 2);
    // Eleven rows do not fill two groups of eight, so the second group is a short one with the
    // rows at index 8 to 10.
    std::vector<std::vector<float>> rows;
    for (int i = 0; i < 11; ++i)
        rows.push_back({1.0f + static_cast<float>(i % 7), 9.0f - static_cast<float>(i % 5)});
    // Index 5 and 6 lie inside the first group of the two-thread run, while index 9 is the second
    // row of the second group. The failure therefore comes after a whole group is finished and one
    // more row of its own group is fitted. In that case the values 2 and -2 add up to zero, which
    // measure 2 cannot handle.
    const struct {
        const char* what;
        int measure;
        std::size_t at;
        std::vector<float> odd;
        std::int32_t status;
    } cases[] = {
        {"a row sharing nothing in the middle", 1, 5, {0.0f, 0.0f}, 0},
        {"a negative row warned about at calibration rows", 1, 6, {-30.0f, 1.0f}, 0},
        {"a row of zero total failing after the rows before it", 2, 9, {2.0f, -2.0f}, 77},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::vector<float>> these = rows;
        these[c.at] = c.odd;
        writeNewRows(these, 2);
        std::string report[2], scores[2], error[2];
        const std::int32_t threads[2] = {1, 2}; // two threads: groups of 8 and 3 rows
        for (int r = 0; r < 2; ++r) {
            // Without the removal, a run that fails before writing scores would be compared by the
            // files of an earlier run.
            std::filesystem::remove(workFile("SCORES.TXT"));
            std::filesystem::remove(workFile("TAVREL.ERR"));
            ASSERT_EQ(place(options(2, c.measure).set(Item::Intermediate, {"2"}), threads[r]), c.status)
                << errorText();
            report[r] = read("RESULT.TXT");
            // The failing case may leave no score file; an empty text then stands for it, and both
            // thread counts must agree on that too.
            scores[r] = exists("SCORES.TXT") ? read("SCORES.TXT") : std::string();
            error[r] = errorText();
        }
        EXPECT_TRUE(testsupport::sameTextMaskingDates(report[1], report[0]));
        EXPECT_EQ(scores[1], scores[0]);
        EXPECT_EQ(error[1], error[0]);
        // 51 trials a row and axis; a failure stops the first axis at the
        // failing row.
        const std::size_t skipped = c.odd[0] == 0.0f ? 1 : 0;
        // With the failure at index 9 this is 9 * 51 = 459 trials, with the skipped row 10 * 102 =
        // 1020, and with the negative row 11 * 102 = 1122. The lines come from the two-thread run,
        // whose report was just compared with the sequential one.
        const std::size_t trials = c.status != 0 ? c.at * 51 : (these.size() - skipped) * 51 * 2;
        EXPECT_EQ(trialLines(2, 2).size(), trials);
        // Selects the case with the negative row: the skipped row shares its measure, and the
        // failing row uses measure 2.
        if (c.measure == 1 && skipped == 0) {
            EXPECT_NE(report[0].find("  Warning: negative city-block distance.\r\n"), std::string::npos);
        }
    }
}

TEST_F(PlaceRowsRunTest, GaugeAndCancelOfTheOneAxisSearchDoNotDependOnTheThreads) {
    // Seven rows on two axes make one group on 2, 3 or 8 threads: the rows
    // are prepared on the calling thread while the threads already search
    // the rows before, and each row's levels start as soon as its own
    // trials are in. The gauge must still see the same calls with the same
    // texts and thousandths, and a cancel at any call must stop the run at
    // the same place with the same report, whatever the threads do.
    const auto points = spreadPoints(10, 2);
    writeCalibration(points, 2);
    std::vector<std::vector<float>> rows;
    for (int i = 0; i < 7; ++i)
        rows.push_back({1.0f + static_cast<float>(i % 4), 8.0f - static_cast<float>(i % 3)});
    writeNewRows(rows, 2);
    // Everything a run shows to the outside, gathered so that two runs can be compared field by
    // field.
    struct Seen {
        std::int32_t status;
        std::vector<FakeGaugeEntry> calls;
        std::vector<std::string> texts;
        std::vector<int> permilles;
        std::string report, error;
    };
    auto run = [&](std::int32_t threads, std::int32_t cancelAt) {
        // An error file of the previous run would otherwise be read as this run's error, since a
        // successful run need not write one.
        std::filesystem::remove(workFile("TAVREL.ERR"));
        // Sets the call at which the gauge reports a cancel, 0 meaning none. It has to come before
        // place(), and the logs are read after it, because place() itself does not reset the
        // gauge.
        gauge().reset(cancelAt);
        Seen seen;
        seen.status = place(options(2).set(Item::Intermediate, {"2"}), threads);
        seen.calls = gauge().callLog();
        seen.texts = gauge().texts();
        seen.permilles = gauge().permilles();
        seen.report = read("RESULT.TXT");
        seen.error = errorText();
        return seen;
    };
    const Seen whole = run(2, 0);
    ASSERT_EQ(whole.status, 0) << whole.error;
    const auto calls = static_cast<std::int32_t>(whole.calls.size());
    // Seven rows, two axes and three levels make 42, so a log that is not longer than this would
    // show too few calls for the cancel points below to reach the whole search.
    ASSERT_GT(calls, 7 * 2 * 3);
    // Every call up to the first axis's reports (the reading steps and the
    // rows' preparation), every fourth one after.
    for (std::int32_t cancelAt = 0; cancelAt <= calls + 1; cancelAt += cancelAt < 80 ? 1 : 4) {
        // The run on two threads is the reference for each cancel point. Without a cancel the run
        // made above serves again.
        const Seen two = cancelAt == 0 ? whole : run(2, cancelAt);
        for (std::int32_t threads : {3, 8}) {
            SCOPED_TRACE("cancel at call " + std::to_string(cancelAt) + ", " + std::to_string(threads) +
                         " threads");
            const Seen other = run(threads, cancelAt);
            EXPECT_EQ(other.status, two.status);
            EXPECT_EQ(other.calls, two.calls);
            EXPECT_EQ(other.texts, two.texts);
            EXPECT_EQ(other.permilles, two.permilles);
            EXPECT_TRUE(testsupport::sameTextMaskingDates(other.report, two.report));
            EXPECT_EQ(other.error, two.error);
        }
        // A cancel at any call that takes place ends the run with 50. No cancel, or one beyond the
        // last call, leaves it at 0.
        EXPECT_EQ(two.status, cancelAt == 0 || cancelAt > calls ? 0 : 50) << "cancel at call " << cancelAt;
    }
}

// The reading, the calibration's distances, the indexing of its pairs, the
// alignment of the columns and the fitting share one bar that only moves
// forward, the fitting (nearly all of the work) bringing it to the top.
TEST_F(PlaceRowsRunTest, TheStepsOfAPlacementShowOneBarThatOnlyMovesForward) {
    // The same seven rows as in the test above, so they again form one group on the two threads
    // used here.
    writeCalibration(spreadPoints(10, 2), 2);
    std::vector<std::vector<float>> rows;
    for (int i = 0; i < 7; ++i)
        rows.push_back({1.0f + static_cast<float>(i % 4), 8.0f - static_cast<float>(i % 3)});
    writeNewRows(rows, 2);
    for (const int method : {1, 2}) {
        SCOPED_TRACE(method);
        // Each method needs an empty log: after the first method's closing 1000, the low values at
        // the start of the second would break the ascending order.
        gauge().reset(0);
        ASSERT_EQ(place(options(method), 2), 0) << errorText();
        const std::vector<int> shown = gauge().permilles();
        ASSERT_GT(shown.size(), 7u * 3u);
        // Equal neighbours are allowed, so the bar may stand still but may not go back.
        EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
        EXPECT_EQ(shown.back(), 1000);
    }
}

TEST_F(PlaceRowsRunTest, RowsFarBeyondTheAxisEndsAreFlagged) {
    // Axis 0..10, limit 5 %: beyond 10.5 flag 3, below -0.5 flag 2.
    const auto points = spreadPoints(15, 1);
    writeCalibration(points, 1);
    // Less the added 1, these rows belong at scores 30 and -20, while the level-1 grid of method 1
    // covers only -2 to 12. Their best fits therefore end up near the ends of the grid, past both
    // cutoffs. The third row is a copy of a calibration row and must stay unflagged.
    writeNewRows({{31.0f}, {-19.0f}, {points[7][0] + 1.0f}}, 1, {"high", "low", "inside"});
    ASSERT_EQ(place(options(1)), 0) << errorText();
    const std::string result = read("RESULT.TXT");
    std::smatch m;
    for (auto [name, flag] : {std::pair<std::string, int>{"high", 3}, {"low", 2}, {"inside", 0}}) {
        // In the method 1 table the flag is the single digit after the stress.
        const std::regex row("\\n" + name + " +-?\\d+\\.\\d{4} +(\\d)");
        ASSERT_TRUE(std::regex_search(result, m, row)) << name;
        EXPECT_EQ(std::stoi(m[1]), flag) << name;
    }
    // The cutoffs are the axis ends moved out by 5 % of the length: 10 + 0.5 and 0 - 0.5.
    EXPECT_NE(result.find("Cutoff score, high end-of-axis warning flag (3)    10.500"), std::string::npos);
    EXPECT_NE(result.find("Cutoff score, low end-of-axis warning flag (2)     -0.500"), std::string::npos);
}

TEST_F(PlaceRowsRunTest, NameMismatchesAreListedAndFail) {
    const auto points = spreadPoints(8, 2);
    writeCalibration(points, 2);
    // The scores are written again with the values they had, so the names are the only thing that
    // differs.
    std::vector<float> scores(8 * 3, 0.0f);
    std::vector<std::string> names = scoreNames_;
    for (int i = 0; i < 8; ++i)
        for (int a = 0; a < 2; ++a)
            scores[static_cast<std::size_t>(i + 8 * a)] =
                points[static_cast<std::size_t>(i)][static_cast<std::size_t>(a)];
    // Two mismatches that are not next to each other show that the comparison goes on after the
    // first one and lists them all before the run fails.
    names[1] = A12("B2");
    names[6] = A12("B7");
    writeScores(scores, names);
    writeNewRows({{2.0f, 3.0f}}, 2);
    EXPECT_EQ(place(options(2)), 176);
    const std::string result = read("RESULT.TXT");
    EXPECT_NE(result.find("\r\nRow       2 B2 in scores does not match C2 in calibration data.\r\n"),
              std::string::npos);
    EXPECT_NE(result.find("\r\nRow       7 B7 in scores does not match C7 in calibration data.\r\n"),
              std::string::npos);
    EXPECT_NE(errorText().find("Names in calibration data do not match those with scores."),
              std::string::npos);
}

TEST_F(PlaceRowsRunTest, AxesComeFromTheScoresNotTheOptions) {
    const auto points = spreadPoints(6, 3);
    writeCalibration(points, 2);
    writeNewRows({{2.0f, 3.0f}}, 2);
    // Axes are counted up to the first one that is all zero. With the first and third used, only
    // one axis counts; with the first one empty, the run fails with 40. The calibration data have
    // two columns throughout, so the number of axes does not follow from them either.
    const struct {
        std::array<bool, 3> used;
        std::int32_t status;
        int axes;
    } cases[] = {{{true, true, false}, 0, 2},
                 {{true, false, true}, 0, 1},
                 {{true, true, true}, 0, 3},
                 {{false, true, true}, 40, 0}};
    // Scores in small units (times 1e-8) are no empty axes.
    for (const float scale : {1.0f, 1e-8f})
        for (const auto& c : cases) {
            SCOPED_TRACE(scale);
            std::vector<float> scores(6 * 3, 0.0f);
            for (int i = 0; i < 6; ++i)
                for (int a = 0; a < 3; ++a)
                    if (c.used[static_cast<std::size_t>(a)])
                        scores[static_cast<std::size_t>(i + 6 * a)] =
                            scale * points[static_cast<std::size_t>(i)][static_cast<std::size_t>(a)];
            writeScores(scores, scoreNames_);
            // The options ask for three axes in every case, yet the expected count varies with the
            // scores.
            ASSERT_EQ(place(options(2).set(Item::Axes60, {"3"})), c.status) << errorText();
            if (c.status != 0) {
                EXPECT_NE(errorText().find("First axis is empty."), std::string::npos);
                continue;
            }
            const std::string result = read("RESULT.TXT");
            // The heading is the first line of the cut-out text. Each axis line below it is 34
            // characters long, so counting lines of that length gives the number of axes, and the
            // first line of another length ends the table.
            const std::size_t at = result.find("Axis   Minimum   Maximum     Range\r\n");
            ASSERT_NE(at, std::string::npos);
            const auto lines = textLines(result.substr(at));
            int axisLines = 0;
            while (axisLines + 1 < static_cast<int>(lines.size()) &&
                   lines[static_cast<std::size_t>(axisLines + 1)].size() == 34)
                ++axisLines;
            EXPECT_EQ(axisLines, c.axes);
        }
}

TEST_F(PlaceRowsRunTest, TruncatedOptionsLeaveAFivePercentLimit) {
    const auto points = spreadPoints(6, 1);
    writeCalibration(points, 1);
    writeNewRows({{3.0f}}, 1);
    // The options end at 139 instead of the usual 334, and the run must still succeed.
    ASSERT_EQ(place(options(1), 0, 139), 0) << errorText();
    EXPECT_NE(read("RESULT.TXT").find("     Extrapolation limit, % of axis length:     5.000\r\n"),
              std::string::npos);
}

TEST_F(PlaceRowsRunTest, RowsSharingNothingAreSkippedButScored) {
    const auto points = spreadPoints(6, 2);
    writeCalibration(points, 2);
    TestMatrix m;
    // Only sp1 also exists in the calibration data. The row "alien" has a value in "other" alone,
    // so nothing is left of it after the columns are matched, while the other two rows keep their
    // sp1.
    m.colNames = {"sp1", "other"};
    m.rowNames = {"fits", "alien", "fits2"};
    m.rows = {{3.0f, 0.0f}, {0.0f, 4.0f}, {5.0f, 1.0f}};
    testsupport::writeMatrixFile("WORK.QEL", m);
    ASSERT_EQ(place(options(2)), 0) << errorText();
    const std::string result = read("RESULT.TXT");
    EXPECT_NE(result.find("\r\nalien has nothing in common with calibration data set.\r\n      Proceeding "
                          "with next Plot        \r\n"),
              std::string::npos);
    EXPECT_NE(result.find("\r\n       2 item(s) were fitted with scores.\r\n       1 empty or non-matching "
                          "item(s) were skipped.\r\n"),
              std::string::npos);
    EXPECT_NE(result.find("       1 Species in test data set are not present in calibration data"),
              std::string::npos);
    // The skip message has a single blank after the name, so the three blanks searched for here
    // could only come from a padded name in a table.
    EXPECT_EQ(result.find("\nalien   "), std::string::npos); // in no table
    const auto scores = textScores();
    ASSERT_TRUE(scores.count("alien"));
    // A skipped row still gets its line in the score file, with zero on both axes. Readers of that
    // file therefore find every input row.
    EXPECT_EQ(scores.at("alien"), (std::vector<double>{0.0, 0.0}));
}

TEST_F(PlaceRowsRunTest, SpreadsheetScoreFileKindFollowsThePath) {
    const auto points = spreadPoints(6, 2);
    writeCalibration(points, 2);
    writeNewRows({{2.0f, 3.0f}, {5.0f, 6.0f}}, 2);
    // A matrix file.
    ASSERT_EQ(place(options(2)
                        .set(Item::ScoresSpreadsheet, {"2"})
                        .set(Item::ScoresSpreadsheetFileName, {"OUT.qel"})
                        .set(Item::Filename, {"Chosen.qel"})),
              0)
        << errorText();
    EXPECT_NE(read("RESULT.TXT").find("\r\nWriting scores to Chosen.qel\r\n"), std::string::npos);
    calc::CalcMatrix back;
    // Reading the file back with the program's own reader shows that it is a proper matrix file:
    // two rows by two axes, names padded to 12 characters and one type letter per column.
    ASSERT_EQ(calc::READMATRIX("OUT.qel", 1, 1, 0, 1, 0, back), 0);
    EXPECT_EQ(back.nent, 2);
    EXPECT_EQ(back.natt, 2);
    EXPECT_EQ(back.colNames[0], A12("Axis1"));
    EXPECT_EQ(back.colNames[1], A12("Axis2"));
    EXPECT_EQ(back.colEntity, A12("NMS axes"));
    EXPECT_EQ(back.rowEntity, A12("Plot"));
    EXPECT_EQ(back.types, "QQ");
    const auto text = textScores();
    // Row index 1 is N2. The tolerance allows for the digits lost in the text score file.
    EXPECT_NEAR(back.at(1, 0), text.at("N2")[0], 1e-5);
    EXPECT_NEAR(back.at(1, 1), text.at("N2")[1], 1e-5);
    // Comma-separated text, with and without the header lines.
    ASSERT_EQ(place(options(2)
                        .set(Item::ScoresSpreadsheet, {"2"})
                        .set(Item::ScoresSpreadsheetFileName, {"TEMP.CSV"})
                        .set(Item::SpreadsheetHeaderRows, {"2"})),
              0)
        << errorText();
    const auto withHeader = textLines(read("TEMP.CSV"));
    // The same run without the header lines; the output name is reused, which is why the first
    // text was read before this.
    ASSERT_EQ(place(options(2)
                        .set(Item::ScoresSpreadsheet, {"2"})
                        .set(Item::ScoresSpreadsheetFileName, {"TEMP.CSV"})
                        .set(Item::SpreadsheetHeaderRows, {"1"})),
              0)
        << errorText();
    const auto plain = textLines(read("TEMP.CSV"));
    ASSERT_FALSE(plain.empty());
    EXPECT_NE(plain[0].find("Axis1"), std::string::npos);
    // The last column name must end the line, with no comma after it.
    EXPECT_EQ(plain[0].rfind("Axis2"), plain[0].size() - 5);
    // The three extra lines hold the row count with its entity, the column count with its entity,
    // and the column types. The column names and data follow as in the plain form.
    ASSERT_EQ(withHeader.size(), plain.size() + 3);
    EXPECT_EQ(withHeader[0], "2,Plot,");
    EXPECT_EQ(withHeader[1], "2,NMS axes,");
    EXPECT_EQ(withHeader[2], ",Q,Q");
    EXPECT_EQ(withHeader.back(), plain.back());
    EXPECT_EQ(plain[1].rfind("N1,", 0), 0u);
}

TEST_F(PlaceRowsRunTest, GoldenReportOfTheOneAxisAtATimeMethod) {
    // Fixed whole-number points instead of spreadPoints(), so the stored report does not depend on
    // the number sequence. Less the added 1, the new rows lie at (3, 1) and (7, 8), where no
    // calibration point is.
    const std::vector<std::array<float, 3>> points = {{0, 0, 0}, {10, 4, 0}, {3, 8, 0}, {7, 1, 0}, {5, 5, 0}};
    writeCalibration(points, 2);
    writeNewRows({{4.0f, 2.0f}, {8.0f, 9.0f}}, 2);
    ASSERT_EQ(place(options(2)), 0) << errorText();
    // The whole report is compared, so any change to its wording, spacing or figures calls for a
    // new method2.txt.
    const std::string golden =
        testsupport::readFileBytes(std::filesystem::path(TAVREL_TEST_DATA_DIR) / "method2.txt");
    EXPECT_TRUE(testsupport::sameTextMaskingDates(read("RESULT.TXT"), golden));
}

TEST_F(PlaceRowsRunTest, PoorFitCriterion) {
    // The two rows of the golden case fit with stresses near 23 to 35.
    const std::vector<std::array<float, 3>> points = {{0, 0, 0}, {10, 4, 0}, {3, 8, 0}, {7, 1, 0}, {5, 5, 0}};
    writeCalibration(points, 2);
    writeNewRows({{4.0f, 2.0f}, {8.0f, 9.0f}}, 2);
    // A user criterion of 1 flags both rows on both axes.
    ASSERT_EQ(place(options(2).set(Item::Flag, {"2"}).set(Item::UserFlag, {"1."})), 0) << errorText();
    std::string result = read("RESULT.TXT");
    EXPECT_NE(result.find("\r\n     Flag for poor fit  = user defined:     1.000\r\n"), std::string::npos);
    EXPECT_NE(result.find("Stress used to screen poor fit (flag = 1)           1.000     1.000\r\n"),
              std::string::npos);
    // Each line must show score, stress and flag 1 for the first axis and then for the second. Two
    // matches mean that N1 and N2 are both flagged on both axes.
    const std::regex flagged(R"(\nN[12] +-?\d+\.\d{3} +\d+\.\d{3}    1 +-?\d+\.\d{3} +\d+\.\d{3}    1\r)");
    EXPECT_EQ(
        std::distance(std::sregex_iterator(result.begin(), result.end(), flagged), std::sregex_iterator()),
        2);
    // One row and autoselect: criterion 100, no flag, no criterion line
    // among the options.
    writeNewRows({{4.0f, 2.0f}}, 2);
    ASSERT_EQ(place(options(1)), 0) << errorText();
    result = read("RESULT.TXT");
    EXPECT_EQ(result.find("Flag for poor fit"), std::string::npos);
    EXPECT_NE(result.find("Standard deviation of stress                        0.000\r\n"),
              std::string::npos);
    EXPECT_NE(result.find("Stress used to screen poor fit (flag = 1)         100.000\r\n"),
              std::string::npos);
    EXPECT_TRUE(std::regex_search(result, std::regex(R"(\nN1 +\d+\.\d{4}    0 )")));
}

TEST_F(PlaceRowsRunTest, InputFailures) {
    const auto points = spreadPoints(6, 2);
    const struct {
        // Each case prepares its own calibration files and names the status, a part of the error
        // text and, unless null, a part of the report that must appear.
        const char* what;
        std::function<void()> prepare;
        int method;
        std::int32_t status;
        const char* errorPart;
        const char* resultPart;
    } cases[] = {
        {"one calibration row", [&] { writeCalibration({points[0]}, 2); }, 2, 5, "Matrix too small.",
         nullptr},
        {"empty calibration row",
         [&] {
             TestMatrix c;
             c.colNames = {"sp1", "sp2"};
             c.rowNames = {"C1", "C2", "C3"};
             // Row C2 is all zero and must be listed by name in the report.
             c.rows = {{1, 2}, {0, 0}, {3, 1}};
             testsupport::writeMatrixFile("CALIB.QEL", c);
             // Nine values are three rows on three axes: 0, 1, 2 on the first, 0, 1, 0 on the
             // second and an empty third.
             writeScores({0, 1, 2, 0, 1, 0, 0, 0, 0}, {A12("C1"), A12("C2"), A12("C3")});
         },
         2, 32, "one or more rows is empty", "Empty row in calibration data: \r\nC2          \r\n"},
        {"categorical column with Euclidean distance",
         [&] {
             TestMatrix c;
             c.colNames = {"sp1", "sp2"};
             // One letter per column: sp1 is a quantity and sp2 categorical, which the default
             // Euclidean measure does not accept.
             c.types = "QC";
             c.rowNames = {"C1", "C2", "C3"};
             c.rows = {{1, 2}, {2, 1}, {3, 1}};
             testsupport::writeMatrixFile("CALIB.QEL", c);
             writeScores({0, 1, 2, 0, 1, 0, 0, 0, 0}, {A12("C1"), A12("C2"), A12("C3")});
         },
         2, 321, "not compatible with categorical variables", nullptr},
        {"method 3", [&] { writeCalibration(points, 2); }, 3, 60,
         "Options from Tavrel options file not recognized", "     Distance measure   =  EUCLIDEAN\r\n"},
        {"scores of fewer rows",
         [&] {
             writeCalibration(points, 2);
             // Replaces the matching scores that writeCalibration() has just written, leaving
             // three scored rows against six rows of data.
             writeScores({0, 1, 2, 0, 1, 0, 0, 0, 0}, {A12("C1"), A12("C2"), A12("C3")});
         },
         2, 175, "Calibration data does not match calibration scores.", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The error text of the previous case must not be able to satisfy this one.
        std::filesystem::remove(workFile("TAVREL.ERR"));
        c.prepare();
        writeNewRows({{2.0f, 3.0f}}, 2);
        EXPECT_EQ(place(options(c.method)), c.status);
        EXPECT_NE(errorText().find(c.errorPart), std::string::npos) << errorText();
        const std::string result = read("RESULT.TXT");
        if (c.resultPart) {
            EXPECT_NE(result.find(c.resultPart), std::string::npos) << result;
        }
        // An unknown method stops the options block at its method line.
        if (c.method == 3) {
            // The report has to end with the distance line. This compares its tail, as a search
            // alone would also accept further option lines after it.
            EXPECT_EQ(result.substr(result.size() - std::strlen(c.resultPart)), c.resultPart);
        }
    }
}

TEST_F(PlaceRowsRunTest, CancelDuringTheFittingFailsWith50) {
    const auto points = spreadPoints(6, 1);
    writeCalibration(points, 1);
    writeNewRows({{3.0f}}, 1);
    // Asks for a cancel at the 40th gauge call. The run has to make that many calls for it to take
    // effect, and the gauge is set before place() starts.
    gauge().reset(40);
    EXPECT_EQ(place(options(1)), 50);
    EXPECT_NE(errorText().find("Program interrupted by user."), std::string::npos);
}

} // namespace
