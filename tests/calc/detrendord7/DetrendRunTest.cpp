// Whole runs of detrendord7 in a temporary work folder with the test gauge:
// the files a DCA or RA run leaves, the condensed copy with its names cut to
// 8 characters, the refusals of unusable data and the randomization test.
#include "detrendord7/DetrendRun.h"

#include "batchharvest7/BatchGlean.h"
#include "detrendord7/Correspondence.h"

#include "CalcRunFixture.h"
#include "DuneCounts.h"
#include "EngineInputFiles.h"
#include "GoldenText.h"
#include "OptionsFileBuilder.h"
#include "RandomizationTable.h"

#include <algorithm>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>

using tavrel::options::Item;

namespace {

using testsupport::TestMatrix;
using testsupport::textLines;

TestMatrix runCommunity() {
    TestMatrix t;
    t.rowNames = {"Meadow01", "Meadow02", "Meadow03", "Meadow04", "Meadow05",
                  "Meadow06", "Meadow07", "Meadow08", "Meadow09", "Meadow10"};
    t.colNames = {"Carex_aquatilis", "Carex_aquatica", "Poa", "Festuca", "Juncus", "Salix", "Betula"};
    t.rows = {{5, 3, 0, 0, 1, 0, 0}, {4, 4, 1, 0, 0, 0, 2}, {2, 5, 2, 0, 0, 1, 0}, {1, 3, 4, 1, 0, 0, 0},
              {0, 2, 5, 2, 0, 0, 0}, {0, 1, 4, 3, 1, 0, 0}, {0, 0, 3, 5, 2, 0, 0}, {0, 0, 1, 4, 4, 1, 0},
              {0, 1, 0, 2, 5, 2, 0}, {0, 0, 0, 1, 4, 4, 1}};
    return t;
}

class DetrendRunTest : public testsupport::CalcRunFixture {
  protected:
    void setUp(const TestMatrix& m, std::map<Item, std::string> items) {
        items.emplace(Item::DcaRaRandomizationTest, "1"); // no randomization unless asked
        items.emplace(Item::ImportExportOption, "2");
        items.emplace(Item::FileType, "3");
        items.emplace(Item::ExportName, "DECO.FIL");
        testsupport::writeMatrixFile(workFile("WORK.QEL").string(), m);
        write("TAVREL7.OPT", testsupport::optionsFileWith(items));
    }
    void run(int threads = 0) {
        runEntry([threads] { detrendord::runDetrend(threads); });
    }
    std::string result() const { return read("RESULT.TXT"); }
};

TEST_F(DetrendRunTest, DcaAndRaLeaveTheirReportAndBothGraphFiles) {
    for (const char* variant : {"1", "2"}) {
        SCOPED_TRACE(variant);
        setUp(runCommunity(), {{Item::DCARA, variant}, {Item::Main312, "/data/meadows.qel"}});
        run();
        ASSERT_FALSE(exists("TAVREL.ERR")) << errorText();
        const auto rows = textLines(read("GRAPHROW.GPH"));
        const auto cols = textLines(read("GRAPHCOL.GPH"));
        ASSERT_EQ(rows.size(), 12u);
        ASSERT_EQ(cols.size(), 9u);
        EXPECT_EQ(rows[1], "      10 points");
        EXPECT_EQ(cols[1], "       7 points");
        EXPECT_EQ(rows[2].substr(0, 12), "Meadow01    ");
        EXPECT_EQ(rows[2].size(), 12u + 4 * 12u); // four axes
        const std::string report = result();
        EXPECT_NE(
            report.find(variant[0] == '1' ? "DETRENDED CORRESPONDENCE ANALYSIS" : "RECIPROCAL AVERAGING"),
            std::string::npos);
        EXPECT_NE(report.find("AXIS SUMMARY"), std::string::npos);
        EXPECT_NE(report.find("completed"), std::string::npos);
        // The matrix analysed is named under the project line.
        EXPECT_NE(report.find(" Project file: \r\n  Main matrix: /data/meadows.qel\r\n"), std::string::npos);
    }
}

// The condensed copy: the format line, five pairs a record, a zero record
// ending the data, then the names cut to 8 characters; two species whose
// names agree in their first 8 characters stay apart.
TEST_F(DetrendRunTest, CondensedCopyCutsNamesAndKeepsThemUnique) {
    setUp(runCommunity(), {{Item::DCARA, "1"}});
    run();
    ASSERT_FALSE(exists("TAVREL.ERR")) << errorText();
    const auto lines = textLines(read("DECO.FIL"));
    ASSERT_GE(lines.size(), 14u);
    EXPECT_EQ(lines[1], "(I5,5(I5,F10.3))");
    EXPECT_EQ(lines[2], "    5");
    EXPECT_EQ(lines[3].substr(0, 20), "    1    1     5.000");
    std::size_t end = 3;
    while (end < lines.size() && lines[end] != "    0")
        ++end;
    ASSERT_LT(end + 2, lines.size());
    EXPECT_EQ(lines[end + 1], "Carex_aqCarex_a2Poa     Festuca Juncus  Salix   Betula  ");
    EXPECT_EQ(lines[end + 2].substr(0, 16), "Meadow01Meadow02");
    EXPECT_NE(result().find("DECO.FIL"), std::string::npos);
}

TEST_F(DetrendRunTest, UnusableDataIsRefusedWithItsMessage) {
    struct Case {
        const char* what;
        int row, col;
        float value;
        const char* types;
        const char* message;
    };
    const Case cases[] = {
        {"negative value", 2, 3, -1.0f, "", "Negative number found in data file"},
        {"empty row", 4, -1, 0.0f, "", "Delete empty rows from matrix"},
        {"empty column", -1, 5, 0.0f, "", "Delete empty columns from matrix, then rerun"},
        {"categorical column", -1, -1, 0.0f, "QQQQQQC", "Cannot export categorical variables to Decorana"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestMatrix m = runCommunity();
        if (c.row >= 0 && c.col >= 0)
            m.rows[static_cast<std::size_t>(c.row)][static_cast<std::size_t>(c.col)] = c.value;
        else if (c.row >= 0)
            for (float& v : m.rows[static_cast<std::size_t>(c.row)])
                v = 0.0f;
        else if (c.col >= 0)
            for (auto& r : m.rows)
                r[static_cast<std::size_t>(c.col)] = 0.0f;
        m.types = c.types;
        setUp(m, {{Item::DCARA, "1"}});
        run();
        EXPECT_NE(errorText().find(c.message), std::string::npos) << errorText();
        EXPECT_FALSE(exists("GRAPHROW.GPH"));
    }
}

// Passes on one thread or eight: the same files byte for byte, and every
// p-value at least 1/(N+1).
TEST_F(DetrendRunTest, RandomizationGivesTheSameFilesForOneAndEightThreads) {
    for (const char* variant : {"1", "2"}) {
        SCOPED_TRACE(variant);
        std::string first;
        for (const int threads : {1, 8}) {
            setUp(runCommunity(), {{Item::DCARA, variant},
                                   {Item::DcaRaRandomizationTest, "2"},
                                   {Item::DcaRandomOption, "2"},
                                   {Item::DcaRandomSeeds, "37"},
                                   {Item::DcaRandomizationRuns, "39"}});
            run(threads);
            ASSERT_FALSE(exists("TAVREL.ERR")) << errorText();
            const std::string report = result();
            if (threads == 1)
                first = report;
            else
                EXPECT_EQ(report, first);
        }
        const auto lines = textLines(first);
        std::size_t at = 0;
        while (at < lines.size() && lines[at].rfind("Axis  real data", 0) != 0)
            ++at;
        ASSERT_LT(at + 4, lines.size()) << first;
        for (std::size_t k = 1; k <= 4; ++k) {
            const double p = std::stod(lines[at + k].substr(60, 10));
            EXPECT_GE(p, 1.0 / 40.0 - 1e-9);
            EXPECT_LE(p, 1.0);
        }
    }
}

// A community large enough for the analysis to share its products among
// eight threads (more than 320,000 non-zero cells): 320 species with broad
// unimodal responses to three gradients, so that all four axes converge
// in few cycles.
TestMatrix largeCommunity() {
    TestMatrix t;
    constexpr int Rows = 1100, Cols = 320, Gradients = 3;
    constexpr double Tolerance[Gradients] = {3.0, 2.5, 2.0};
    std::uint32_t state = 7;
    auto uniform = [&] {
        state = state * 1664525u + 1013904223u;
        return static_cast<double>(state >> 8) / 16777216.0;
    };
    std::vector<double> site(Rows * Gradients), optimum(Cols * Gradients);
    for (double& g : site)
        g = 4.0 * uniform();
    for (double& g : optimum)
        g = 4.0 * uniform();
    for (int j = 0; j < Cols; ++j)
        t.colNames.push_back("S" + std::to_string(j + 1));
    for (int i = 0; i < Rows; ++i) {
        t.rowNames.push_back("R" + std::to_string(i + 1));
        std::vector<float> row(Cols);
        for (int j = 0; j < Cols; ++j) {
            double d2 = 0.0;
            for (int k = 0; k < Gradients; ++k) {
                const double d = (site[static_cast<std::size_t>(i * Gradients + k)] -
                                  optimum[static_cast<std::size_t>(j * Gradients + k)]) /
                                 Tolerance[k];
                d2 += d * d;
            }
            const double v = 30.0 * std::exp(-0.5 * d2) * (0.5 + uniform());
            row[static_cast<std::size_t>(j)] = v < 0.5 ? 0.0f : static_cast<float>(std::floor(v));
        }
        t.rows.push_back(std::move(row));
    }
    return t;
}

// The figures themselves, not only as printed, are the same to the last
// bit for one, two and eight threads: eigenvalues, lengths and every score,
// DCA with and without downweighting and RA.
TEST(AnalysisThreads, FiguresAreTheSameToTheLastBitForAnyNumberOfThreads) {
    const TestMatrix m = largeCommunity();
    const std::vector<float> a = m.columnMajor();
    const auto n = static_cast<std::int32_t>(m.rowNames.size()),
               p = static_cast<std::int32_t>(m.colNames.size());
    for (const int variant : {0, 1, 2}) {
        SCOPED_TRACE(variant);
        detrendord::CaSettings settings;
        settings.detrended = variant != 2;
        settings.downweight = variant == 1;
        detrendord::CaResult alone;
        settings.threads = 1;
        ASSERT_EQ(detrendord::analyse(a.data(), n, p, settings, alone), 0);
        for (const int threads : {2, 8}) {
            SCOPED_TRACE(threads);
            settings.threads = threads;
            detrendord::CaResult shared;
            ASSERT_EQ(detrendord::analyse(a.data(), n, p, settings, shared), 0);
            EXPECT_EQ(shared.eigenvalues, alone.eigenvalues);
            EXPECT_EQ(shared.lengths, alone.lengths);
            EXPECT_EQ(shared.iterations, alone.iterations);
            EXPECT_TRUE(shared.rowScores == alone.rowScores);
            EXPECT_TRUE(shared.colScores == alone.colScores);
            EXPECT_EQ(shared.inertia, alone.inertia);
        }
    }
}

// The analysis shares its products among the threads by fixed runs of
// samples and species, each figure summed in one order: one, two or eight
// threads leave the same report, graph files and condensed copy byte for
// byte.
TEST_F(DetrendRunTest, AnalysisGivesTheSameFilesForOneTwoAndEightThreads) {
    const TestMatrix m = largeCommunity();
    const std::vector<std::string> files = {"RESULT.TXT", "GRAPHROW.GPH", "GRAPHCOL.GPH", "DECO.FIL"};
    for (const char* variant : {"1", "2"}) {
        SCOPED_TRACE(variant);
        std::vector<std::string> first;
        for (const int threads : {1, 2, 8}) {
            SCOPED_TRACE(threads);
            setUp(m, {{Item::DCARA, variant}, {Item::DcaDownWeight, "2"}});
            run(threads);
            ASSERT_FALSE(exists("TAVREL.ERR")) << errorText();
            for (std::size_t f = 0; f < files.size(); ++f) {
                const std::string text = read(files[f]);
                ASSERT_FALSE(text.empty()) << files[f];
                if (threads == 1)
                    first.push_back(text);
                else
                    EXPECT_TRUE(text == first[f]) << files[f] << " differs";
            }
        }
    }
}

// The score tables give the unit's number and its name apart, and Glean
// Batch Results takes the eigenvalues (and DCA's lengths) from the axis
// summary as the analysis gives them.
TEST_F(DetrendRunTest, ScoreTablesAndGleanedFiguresOfDcaAndRa) {
    const TestMatrix m = runCommunity();
    for (const char* variant : {"1", "2"}) {
        SCOPED_TRACE(variant);
        const bool dca = variant[0] == '1';
        setUp(m, {{Item::DCARA, variant}});
        run();
        ASSERT_FALSE(exists("TAVREL.ERR")) << errorText();
        const std::string report = result();
        EXPECT_NE(report.find("  Number Name              Axis 1"), std::string::npos) << report;
        EXPECT_NE(report.find("\n       1 Meadow01    "), std::string::npos) << report;
        EXPECT_NE(report.find("\n      10 Meadow10    "), std::string::npos) << report;
        EXPECT_NE(report.find("\n       7 Betula      "), std::string::npos) << report;

        detrendord::CaSettings s;
        s.detrended = dca;
        detrendord::CaResult r;
        const std::vector<float> values = m.columnMajor();
        ASSERT_EQ(detrendord::analyse(values.data(), 10, 7, s, r), 0);
        const auto rows =
            batchharvest::gleanText(dca ? batchharvest::Analysis::Dca : batchharvest::Analysis::Ra, report);
        ASSERT_EQ(rows.size(), 1u) << report;
        std::map<std::string, std::string> figures;
        for (const auto& f : rows[0].figures)
            figures[f.name] = f.value;
        for (int k = 0; k < 3; ++k) {
            char text[32];
            std::snprintf(text, sizeof text, "%.6f", r.eigenvalues[static_cast<std::size_t>(k)]);
            EXPECT_EQ(figures["Eigenvalue " + std::to_string(k + 1)], text);
            if (dca) {
                std::snprintf(text, sizeof text, "%.3f", r.lengths[static_cast<std::size_t>(k)]);
                EXPECT_EQ(figures["Length " + std::to_string(k + 1)], text);
            }
        }
    }
}

// Two blocks of the dune table that share no species: the axis that sets
// them apart holds one block at score 0, and RA's later axes hold the other
// block at 0. Those scores are zero in exact arithmetic; the iterations
// leave them at some 1E-15, which the report and both graph files show as
// zero instead of as figures such as ".266454E-14".
TEST_F(DetrendRunTest, ScoresThatAreZeroWithinRoundingReadAsZero) {
    TestMatrix m;
    const int n = testsupport::DuneUnits, p = testsupport::DuneSpecies;
    for (int i = 0; i < 2 * n; ++i) {
        m.rowNames.push_back("SU" + std::to_string(i + 1));
        std::vector<float> row(2 * static_cast<std::size_t>(p), 0.0f);
        for (int j = 0; j < p; ++j)
            row[static_cast<std::size_t>(j + (i < n ? 0 : p))] =
                static_cast<float>(testsupport::Dune[i % n][j]);
        m.rows.push_back(row);
    }
    for (int j = 0; j < 2 * p; ++j)
        m.colNames.push_back(std::string(testsupport::DuneSpeciesNames[j % p]).substr(0, 7) +
                             (j < p ? "A" : "B"));
    for (const char* variant : {"1", "2"}) {
        SCOPED_TRACE(variant);
        setUp(m, {{Item::DCARA, variant}});
        run();
        ASSERT_FALSE(exists("TAVREL.ERR")) << errorText();
        for (const char* file : {"RESULT.TXT", "GRAPHROW.GPH", "GRAPHCOL.GPH"}) {
            std::istringstream words(read(file));
            std::string w;
            int zeros = 0;
            while (words >> w) {
                char* end = nullptr;
                const double v = std::strtod(w.c_str(), &end);
                if (*end != '\0' || w.find('.') == std::string::npos)
                    continue;
                EXPECT_FALSE(v != 0.0 && std::fabs(v) < 1e-9) << file << ": " << w;
                zeros += v == 0.0 ? 1 : 0;
            }
            EXPECT_GT(zeros, 20) << file;
        }
    }
}

// The analysis of the real data and the randomization passes share one bar
// that only moves forward and ends at the top.
TEST_F(DetrendRunTest, ARunWithItsRandomizationsShowsOneBarThatOnlyMovesForward) {
    setUp(runCommunity(), {{Item::DCARA, "1"},
                           {Item::DcaRaRandomizationTest, "2"},
                           {Item::DcaRandomizationRuns, "9"},
                           {Item::DcaRandomOption, "2"},
                           {Item::DcaRandomSeeds, "5"}});
    gauge().reset(0);
    run();
    ASSERT_FALSE(exists("TAVREL.ERR")) << errorText();
    const std::vector<int> shown = gauge().permilles();
    ASSERT_GE(shown.size(), 9u);
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
    EXPECT_EQ(shown.back(), 1000);
}

} // namespace

namespace {

// `groups` groups of `size` samples, each group with `species` species of
// its own (values 1-9 in a fixed pattern), times `scale`.
TestMatrix separateGroups(int groups, int size, int species, float scale) {
    TestMatrix t;
    for (int j = 0; j < groups * species; ++j)
        t.colNames.push_back("S" + std::to_string(j + 1));
    for (int i = 0; i < groups * size; ++i) {
        t.rowNames.push_back("Q" + std::to_string(i + 1));
        t.rows.push_back(std::vector<float>(static_cast<std::size_t>(groups * species), 0.0f));
        const int g = i / size;
        for (int j = g * species; j < (g + 1) * species; ++j)
            t.rows.back()[static_cast<std::size_t>(j)] = scale * static_cast<float>(1 + (i * 7 + j * 3) % 9);
    }
    return t;
}

} // namespace

// A randomized first eigenvalue equal to the real one but for rounding
// counts as at least as large, in DCA and RA alike and whatever the units
// of the data. The 8 x 8 diagonal: every shuffle leaves a table whose first
// eigenvalue is 1, as the real one is, so p = 1 exactly. Tables of groups
// that share no species have the real eigenvalue 1; the shuffles that keep
// some group apart reach 1 too, and DCA and RA count them alike, as at
// 1e-12 and 1e12 times the values.
TEST_F(DetrendRunTest, TiedFirstEigenvaluesCountAlikeInDcaAndRaAtAnyScale) {
    const TestMatrix diagonal = testsupport::diagonalTable(8, 5.0f);
    auto firstAxis = [&](const TestMatrix& m, const char* variant) {
        setUp(m, {{Item::DCARA, variant},
                  {Item::ImportExportOption, "1"},
                  {Item::DcaRaRandomizationTest, "2"},
                  {Item::DcaRandomOption, "2"},
                  {Item::DcaRandomSeeds, "42"},
                  {Item::DcaRandomizationRuns, "99"}});
        run();
        EXPECT_FALSE(exists("TAVREL.ERR")) << errorText();
        const std::string row = testsupport::randomizationRow(result(), 1);
        EXPECT_GE(row.size(), 77u) << result();
        return row.size() >= 77 ? row.substr(60) : row;
    };
    for (const char* variant : {"1", "2"}) {
        SCOPED_TRACE(variant);
        EXPECT_EQ(firstAxis(diagonal, variant), "  1.000000     99");
    }
    struct Case {
        int groups, size, species;
    };
    for (const Case c : {Case{6, 4, 5}, Case{3, 5, 5}}) {
        SCOPED_TRACE(c.groups);
        const std::string expected = firstAxis(separateGroups(c.groups, c.size, c.species, 1.0f), "2");
        EXPECT_NE(expected, "  1.000000     99"); // some shuffles join every group
        for (const char* variant : {"1", "2"})
            for (const float scale : {1.0f, 1e-12f, 1e12f}) {
                SCOPED_TRACE(std::string(variant) + " " + std::to_string(scale));
                EXPECT_EQ(firstAxis(separateGroups(c.groups, c.size, c.species, scale), variant), expected);
            }
    }
}
