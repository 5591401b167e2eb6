// Whole placement runs on the example community, compared byte for byte
// (date lines masked) with the report and the text, graph and CSV score
// files the library wrote before its trials were streamed over one shared
// ranking: the storage and the order of the work may change, every stress,
// score and flag may not.
//
// The calibration is examples/Community.qel with scores made here from its
// values (abundance-weighted means of the species' positions), so that the
// scores follow the data; the rows placed are the community itself or a
// small matrix with an absent species and a row that shares nothing.
//
// TAVREL_WRITE_GOLDEN=<folder> writes the files instead of comparing them.
#include "placerows7/PlaceRowsRun.h"

#include "calc/EntryFrame.h"
#include "calc/GraphFile.h"
#include "calc/MatrixReader.h"

#include "CalcRunFixture.h"
#include "EngineInputFiles.h"
#include "GoldenText.h"
#include "OptionsFileBuilder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#include "BuildPaths.h"

using tavrel::options::Item;

namespace {

std::string fileBytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

struct Configuration {
    const char* name;
    int measure, method, tieMode, axes;
    bool community; // place the community itself (else the small matrix)
    bool intermediate;
};

const Configuration Configurations[] = {
    {"sorensen_oneaxis", 1, 2, 1, 3, false, true},
    {"sorensen_simultaneous", 1, 1, 1, 2, true, false},
    {"relsorensen_penalize_oneaxis", 2, 2, 2, 3, false, true},
    {"euclidean_simultaneous", 4, 1, 1, 3, false, false},
    {"jaccard_penalize_simultaneous", 3, 1, 2, 2, true, false},
    {"chisquare_oneaxis", 7, 2, 1, 2, true, false},
};

class PlaceRowsExampleTest : public testsupport::CalcRunFixture {
  protected:
    // Scores of the community's rows: on axis a the mean of (j + 1)^(a + 1)
    // over the species j weighted by the row's values, then scaled by the
    // largest; axes beyond `axes` are 0.
    void writeScores(const calc::CalcMatrix& c, int axes) {
        std::vector<float> scores(static_cast<std::size_t>(c.nent) * 3, 0.0f);
        for (int a = 0; a < axes; ++a) {
            double top = 0.0;
            for (std::int32_t i = 0; i < c.nent; ++i) {
                double sum = 0.0, weighted = 0.0;
                for (std::int32_t j = 0; j < c.natt; ++j) {
                    sum += c.at(i, j);
                    weighted += c.at(i, j) * std::pow(j + 1.0, a + 1.0);
                }
                const double v = sum > 0.0 ? weighted / sum : 0.0;
                scores[static_cast<std::size_t>(a) * c.nent + i] = static_cast<float>(v);
                top = std::max(top, v);
            }
            for (std::int32_t i = 0; i < c.nent; ++i) {
                float& v = scores[static_cast<std::size_t>(a) * c.nent + i];
                v = static_cast<float>(std::round(1000.0 * v / top) / 1000.0);
            }
        }
        std::int32_t st = 0;
        ASSERT_EQ(calc::WRITEGRAPH("CALIB.GPH", "Example community scores", 3, 3, c.nent, scores.data(),
                                   c.rowNames, 0, st),
                  0);
    }

    // Four rows over the first six species and one the calibration lacks;
    // the last row has only that one.
    void writeSmallMatrix(const calc::CalcMatrix& c) {
        testsupport::TestMatrix m;
        for (int j = 0; j < 6; ++j)
            m.colNames.push_back(c.colNames[static_cast<std::size_t>(j)]);
        m.colNames.push_back("Absentia");
        m.rowNames = {"New1", "New2", "New3", "Alien"};
        m.rows = {{3, 0, 1, 0, 5, 2, 0}, {0, 7, 0, 2, 0, 0, 4}, {1, 1, 1, 1, 1, 1, 1}, {0, 0, 0, 0, 0, 0, 3}};
        testsupport::writeMatrixFile("WORK.QEL", m);
    }
};

TEST_F(PlaceRowsExampleTest, ReportsAndScoreFilesOfTheExampleCommunityStayByteForByte) {
    const char* writeTo = std::getenv("TAVREL_WRITE_GOLDEN");
    const std::filesystem::path data = std::filesystem::path(PLACEROWS7_TEST_DATA);
    const std::string community = fileBytes(std::filesystem::path(TAVREL_EXAMPLES_DIR) / "Community.qel");
    for (const Configuration& s : Configurations) {
        SCOPED_TRACE(s.name);
        write("CALIB.QEL", community);
        calc::CalcMatrix c;
        calc::BINDGAUGE();
        ASSERT_EQ(calc::READMATRIX("CALIB.QEL", 9, 1, 0, 1, 0, c), 0);
        writeScores(c, s.axes);
        if (s.community)
            write("WORK.QEL", community);
        else
            writeSmallMatrix(c);
        testsupport::OptionsFileBuilder b;
        b.set(Item::Description, {"Example placement"})
            .set(Item::NmsDistance, {std::to_string(s.measure)})
            .set(Item::CalibrationDataFile, {"CALIB.QEL"})
            .set(Item::CalibrationScoresFile, {"CALIB.GPH"})
            .set(Item::Method, {std::to_string(s.method)})
            .set(Item::Flag, {"1"})
            .set(Item::Limit, {"5."})
            .set(Item::UserFlag, {"100."})
            .set(Item::Intermediate, {s.intermediate ? "2" : "1"})
            .set(Item::ScoresResultsFile, {"2"})
            .set(Item::ScoresGraphFile, {"2"})
            .set(Item::ScoresTextFile, {"2"})
            .set(Item::ScoresSpreadsheet, {"2"})
            .set(Item::SpreadsheetHeaderRows, {"2"})
            .set(Item::ScoresGraphFileName, {"SCORES.GPH"})
            .set(Item::ScoresTextFileName, {"SCORES.TXT"})
            .set(Item::ScoresSpreadsheetFileName, {"SCORES.CSV"})
            .set(Item::NmsTieHandling, {std::to_string(s.tieMode)});
        write("TAVREL7.OPT", b.build(334));
        const std::int32_t status = placerows::runPlaceRows();
        calc::COMMONEXIT();
        ASSERT_EQ(status, 0) << errorText();
        const std::string base = std::string("example_") + s.name;
        const char* files[][2] = {{"RESULT.TXT", ".txt"},
                                  {"SCORES.TXT", ".scores"},
                                  {"SCORES.GPH", ".gph"},
                                  {"SCORES.CSV", ".csv"}};
        for (const auto& f : files) {
            const std::string bytes = read(f[0]);
            if (writeTo) {
                std::ofstream(std::filesystem::path(writeTo) / (base + f[1]), std::ios::binary) << bytes;
                continue;
            }
            const std::string expected = fileBytes(data / (base + f[1]));
            ASSERT_FALSE(expected.empty()) << base + f[1];
            if (std::string(f[0]) == "RESULT.TXT") {
                EXPECT_TRUE(testsupport::sameTextMaskingDates(bytes, expected)) << f[0];
            } else {
                EXPECT_EQ(bytes, expected) << f[0];
            }
        }
    }
}

} // namespace
