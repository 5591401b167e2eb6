#include "calc/GraphFile.h"

#include "CalcRunFixture.h"
#include "ScoreFileCheck.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <limits>

namespace {

class GraphFile : public ::testing::Test {
  protected:
    void SetUp() override { cwd_ = std::make_unique<testsupport::CurrentFolder>(dir_.path()); }
    void TearDown() override { cwd_.reset(); }
    std::string read(const std::string& name) const { return testsupport::readFileBytes(dir_.file(name)); }
    void write(const std::string& name, const std::string& bytes) const {
        testsupport::writeFileBytes(dir_.file(name), bytes);
    }
    static std::string pad(const std::string& s, std::size_t n) { return s + std::string(n - s.size(), ' '); }

    testsupport::TempDir dir_;
    std::unique_ptr<testsupport::CurrentFolder> cwd_;
};

} // namespace

// Scores the fixed field cannot hold keep their value in the same 12
// columns, after a blank, with fewer decimals or in exponent form, and
// read back to seven significant digits, what a single holds; so do small
// scores, with three significant digits at least.
// Each axis keeps one form down the file: fixed with the decimals that
// show three digits of its smallest score (five at least), or, where a
// single's seven digits cannot show its largest and smallest so, the
// exponent form for every score of the axis.
TEST_F(GraphFile, ItemLinesAreByteExact) {
    const float scores[] = {-0.5f,      12.345f,     0.0f,     0.0057f,  -3.25f,        1.0f, 2.5f, 0.125f,
                            1234567.0f, -211255.97f, -1.5e11f, 0.00057f, -35293.42578f, 0.0f, 4.0f, -1.0f};
    const std::vector<std::string> names{"PLOT1", "PLOT2", "PLOT3", "PLOT4",
                                         "PLOT5", "PLOT6", "PLOT7", "PLOT8"};
    std::int32_t status = -1;
    ASSERT_EQ(calc::WRITEGRAPH("GRAPHROW.GPH", "Scores of plots", 2, 2, 8, scores, names, 2, status), 0);
    EXPECT_EQ(read("GRAPHROW.GPH"), pad("Scores of plots", 80) + "\r\n" +
                                        "       8 points\r\n"
                                        "PLOT1           -0.50000 .123457E+07\r\n"
                                        "PLOT2           12.34500 -2.1126E+05\r\n"
                                        "PLOT3            0.00000 -1.5000E+11\r\n"
                                        "PLOT4            0.00570 .570000E-03\r\n"
                                        "PLOT5           -3.25000 -3.5293E+04\r\n"
                                        "PLOT6            1.00000     0.00000\r\n"
                                        "PLOT7            2.50000 .400000E+01\r\n"
                                        "PLOT8            0.12500 -1.0000E+00\r\n");
    EXPECT_EQ(testsupport::scoreLineReadTwoWays(read("GRAPHROW.GPH")), "");
    std::vector<float> back(16);
    std::vector<std::string> backNames(8);
    std::string title;
    std::int32_t n = 8;
    ASSERT_EQ(calc::READGRAPHPATH("GRAPHROW.GPH", title, 2, n, back.data(), backNames, status), 0);
    EXPECT_EQ(backNames[5], pad("PLOT6", 12)); // the current layout, not the older one
    EXPECT_EQ(back[3], 0.0057f);
    // The exponent form keeps the digits its 11 columns take.
    EXPECT_EQ(back[8], 1234570.0f);
    EXPECT_EQ(back[9], -211260.0f);
    EXPECT_EQ(back[10], -1.5e11f);
    EXPECT_EQ(back[11], 0.00057f);
    EXPECT_EQ(back[12], -35293.0f);
    EXPECT_EQ(back[15], -1.0f);
}

// A score that is no number has no form: the file is refused, with the
// item named, instead of written with a field no reader takes.
TEST_F(GraphFile, AScoreThatIsNoNumberStopsTheWrite) {
    const float scores[] = {1.0f, std::numeric_limits<float>::quiet_NaN(), 2.0f, 3.0f,
                            4.0f, -std::numeric_limits<float>::infinity()};
    std::int32_t status = -1;
    EXPECT_EQ(calc::WRITEGRAPH("GRAPHROW.GPH", "T", 2, 2, 3, scores, {"A", "B", "C"}, 2, status),
              calc::GraphScoreNotANumber);
    EXPECT_EQ(status, calc::GraphScoreNotANumber);
    EXPECT_EQ(read("TAVREL.ERR"), "Error writing graph file.\r\nThe score of item 2 (B) is not a number (an "
                                  "overflow or a division by zero).\r\nConsider dividing the matrix by a "
                                  "constant or log transforming it.\r\n");
}

TEST_F(GraphFile, ScoreColumnsAreLimitedToSix) {
    std::vector<float> scores(2 * 8);
    for (int j = 0; j < 8; ++j) {
        scores[static_cast<std::size_t>(2 * j)] = static_cast<float>(j + 1);
        scores[static_cast<std::size_t>(2 * j + 1)] = -static_cast<float>(j + 1) / 4;
    }
    std::int32_t status = -1;
    ASSERT_EQ(calc::WRITEGRAPH("GRAPHCOL.GPH", "T", 8, 9, 2, scores.data(), {"A", "B"}, 1, status), 0);
    const std::string text = read("GRAPHCOL.GPH");
    EXPECT_NE(text.find("       2 lines \r\n"), std::string::npos);
    const std::string lineA =
        pad("A", 12) + "     1.00000     2.00000     3.00000     4.00000     5.00000     6.00000";
    const std::string lineB =
        pad("B", 12) + "    -0.25000    -0.50000    -0.75000    -1.00000    -1.25000    -1.50000";
    ASSERT_EQ(lineA.size(), 84u);
    EXPECT_NE(text.find("\r\n" + lineA + "\r\n"), std::string::npos);
    EXPECT_NE(text.find("\r\n" + lineB + "\r\n"), std::string::npos);

    // Reading back with nine axes asked takes six.
    std::vector<float> back(2 * 9, 99.0f);
    std::vector<std::string> names(2);
    std::string title;
    std::int32_t n = 2;
    ASSERT_EQ(calc::READGRAPHPATH("GRAPHCOL.GPH", title, 9, n, back.data(), names, status), 0);
    EXPECT_EQ(n, 2);
    EXPECT_EQ(names[1], pad("B", 12));
    for (int j = 0; j < 6; ++j)
        EXPECT_EQ(back[static_cast<std::size_t>(2 * j + 1)], scores[static_cast<std::size_t>(2 * j + 1)]);
    EXPECT_EQ(back[12], 99.0f); // a seventh axis is never read
}

TEST_F(GraphFile, EmptyAndNameOnlyFiles) {
    std::int32_t status = -1;
    ASSERT_EQ(calc::WRITEGRAPH("E.GPH", "", 2, 2, 0, nullptr, {}, 1, status), 0);
    EXPECT_EQ(read("E.GPH"), std::string(80, ' ') + "\r\n       0 lines \r\n");
    const float s[] = {1.0f};
    ASSERT_EQ(calc::WRITEGRAPH("N.GPH", "", 0, 3, 1, s, {"ONLY"}, 1, status), 0);
    EXPECT_EQ(read("N.GPH"), std::string(80, ' ') + "\r\n       1 lines \r\n" + pad("ONLY", 12) + "\r\n");
}

TEST_F(GraphFile, OlderLayoutReadsThroughTheSecondAttempt) {
    write("OLD.GPH", "Old configuration\r\n"
                     "     2 points\r\n"
                     "SITE1      0.12345    -1.50000\r\n"
                     "SITE2     12.00000     0.00100\r\n");
    std::vector<float> scores(4, 0.0f);
    std::vector<std::string> names(2);
    std::string title;
    std::int32_t n = 2, status = -1;
    ASSERT_EQ(calc::READGRAPHPATH("OLD.GPH", title, 2, n, scores.data(), names, status), 0);
    EXPECT_EQ(title, pad("Old configuration", 80));
    EXPECT_EQ(n, 2);
    EXPECT_EQ(names, (std::vector<std::string>{pad("SITE1", 12), pad("SITE2", 12)}));
    EXPECT_EQ(scores, (std::vector<float>{0.12345f, 12.0f, -1.5f, 0.001f}));
}

TEST_F(GraphFile, LeadingDimensionIsTheCallersRowCount) {
    write("L.GPH", "T\r\n       2 lines \r\n"
                   "A                1.00000     2.00000\r\n"
                   "B                3.00000     4.00000\r\n");
    std::vector<float> scores(8, 0.0f); // room for 4 items of 2 axes
    std::vector<std::string> names(4);
    std::string title;
    std::int32_t n = 4, status = -1;
    ASSERT_EQ(calc::READGRAPHPATH("L.GPH", title, 2, n, scores.data(), names, status), 0);
    EXPECT_EQ(n, 2);
    EXPECT_EQ(scores, (std::vector<float>{1, 3, 0, 0, 2, 4, 0, 0}));
}

TEST_F(GraphFile, FieldsWithoutPointAndShortFiles) {
    // "12345" with no point reads as 0.12345; the file announces 3 items and
    // holds 2, so the third keeps what the arrays held.
    write("S.GPH", "T\r\n       3 points\r\n"
                   "A                  12345\r\n"
                   "B                       \r\n");
    std::vector<float> scores(3, 7.0f);
    std::vector<std::string> names(3, "keep");
    std::string title;
    std::int32_t n = 3, status = -1;
    ASSERT_EQ(calc::READGRAPHPATH("S.GPH", title, 1, n, scores.data(), names, status), 0);
    EXPECT_EQ(n, 3);
    EXPECT_FLOAT_EQ(scores[0], 0.12345f);
    EXPECT_EQ(scores[1], 0.0f);
    EXPECT_EQ(scores[2], 7.0f);
    EXPECT_EQ(names[2], "keep");
}

// A score field of asterisks (a file from before exponent forms were
// written) reads in neither layout.
TEST_F(GraphFile, AsterisksInAScoreFieldFallBackAndFail) {
    write("O.GPH", pad("T", 80) + "\r\n       1 lines \r\nX           ************\r\n");
    std::vector<float> back(1);
    std::vector<std::string> names(1);
    std::string title;
    std::int32_t n = 1, status = -1;
    EXPECT_EQ(calc::READGRAPHPATH("O.GPH", title, 1, n, back.data(), names, status), 3);
    EXPECT_EQ(read("TAVREL.ERR"), "Error reading graph file.\r\n");
}

TEST_F(GraphFile, ReaderFailures) {
    std::vector<float> back(2);
    std::vector<std::string> names(2);
    std::string title;
    std::int32_t n = 2, status = -1;
    EXPECT_EQ(calc::READGRAPHPATH("MISSING.GPH                 ", title, 1, n, back.data(), names, status),
              42);
    EXPECT_EQ(read("TAVREL.ERR"), "Error reading graph file.\r\nGraph file not found.\r\n");

    write("G.GPH", "T\r\n       3 points\r\nA 1.\r\nB 2.\r\nC 3.\r\n");
    EXPECT_EQ(calc::READGRAPHPATH("G.GPH", title, 0, n, back.data(), names, status), 3);
    // More items than the caller's arrays hold: refused instead of overrunning.
    n = 2;
    EXPECT_EQ(calc::READGRAPHPATH("G.GPH", title, 1, n, back.data(), names, status), 3);
    EXPECT_EQ(read("TAVREL.ERR"), "Error reading graph file.\r\n");
}

TEST_F(GraphFile, UnwritableFileIsReported) {
    std::filesystem::create_directory(dir_.file("D.GPH"));
    std::int32_t status = 0;
    EXPECT_EQ(calc::WRITEGRAPH("D.GPH", "T", 1, 1, 0, nullptr, {}, 1, status), -6);
    EXPECT_EQ(read("TAVREL.ERR"), "Error writing temporary file.\r\n");
}
