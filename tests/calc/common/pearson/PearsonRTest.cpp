// PEARSONR against hand-worked values and its no-variance block.
#include "calc/PearsonR.h"

#include "TempDir.h"
#include "calc/TextFile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Each test works in its own temporary folder, made the current one, because RESULT.TXT is opened
// by its bare name and the tests look for TAVREL.ERR in the same place.
class PearsonTest : public ::testing::Test {
  protected:
    void SetUp() override {
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(dir_.path());
        ASSERT_TRUE(out_.open("RESULT.TXT", calc::TextFile::Mode::Write));
    }
    void TearDown() override {
        // This runs before the members are destroyed, so the file is closed and the process has
        // left the folder by the time dir_ goes.
        out_.close();
        std::filesystem::current_path(previous_);
    }
    std::vector<std::string> resultLines() {
        // Written text must reach the disk before it is read back, so call this only after the
        // last PEARSONR of a test. An empty file gives no lines, a bare CR LF gives one empty
        // line.
        out_.close();
        std::vector<std::string> lines;
        std::istringstream in(testsupport::readFileBytes(dir_.file("RESULT.TXT")));
        for (std::string line; std::getline(in, line);) {
            // std::getline removes only the LF, so the CR must still be there. A failed EXPECT
            // does not stop the loop, hence the separate test before pop_back.
            EXPECT_FALSE(line.empty() || line.back() != '\r') << "every line ends in CR LF";
            if (!line.empty())
                line.pop_back();
            lines.push_back(line);
        }
        return lines;
    }

    testsupport::TempDir dir_;
    std::filesystem::path previous_;
    calc::TextFile out_;
};

TEST_F(PearsonTest, HandWorkedCorrelations) {
    struct Case {
        const char* what;
        std::vector<float> x;
        std::vector<float> y;
        float r;
    };
    // In the offset row the raw products are near 2e8, above 2^24 = 16777216 where a float stops
    // holding every whole number, so single precision sums of them could lose deviations of 1.
    const Case cases[] = {
        {"x = y", {1, 4, 2, 8}, {1, 4, 2, 8}, 1.0f},
        {"x = -y", {1, 4, 2, 8}, {-1, -4, -2, -8}, -1.0f},
        // deviations (-1,0,1) and (-1,1,0): Sxy = 1, Sxx = Syy = 2.
        {"r = 1/2", {1, 2, 3}, {1, 3, 2}, 0.5f},
        // Large offsets must not cancel: same deviations around 1e4.
        {"offset data", {10001, 10002, 10003}, {20001, 20003, 20002}, 0.5f},
    };
    for (const Case& c : cases) {
        // No correlation can be 99, so a call that leaves r unset fails the comparison.
        float r = 99;
        std::int32_t status = -1;
        EXPECT_EQ(
            calc::PEARSONR(c.x.data(), c.y.data(), r, static_cast<std::int32_t>(c.x.size()), status, out_), 0)
            << c.what;
        EXPECT_NEAR(r, c.r, 1e-6f) << c.what;
    }
    EXPECT_TRUE(resultLines().empty());
}

TEST_F(PearsonTest, TooFewValuesGive63AndNoText) {
    const float x = 1, y = 2;
    float r = 99;
    std::int32_t status = 0;
    EXPECT_EQ(calc::PEARSONR(&x, &y, r, 1, status, out_), 63);
    EXPECT_EQ(status, 63);
    EXPECT_EQ(r, 0.0f);
    EXPECT_TRUE(resultLines().empty());
    EXPECT_FALSE(std::filesystem::exists(dir_.file("TAVREL.ERR")));
}

TEST_F(PearsonTest, ConstantVariableGives26AndTheDiagnosticBlock) {
    // All deviations of x are 0, so its variance is 0 and r would be 0/0, while y does vary: one
    // constant variable is enough for code 26.
    const std::vector<float> x{3, 3, 3};
    const std::vector<float> y{1, 2, 4};
    float r = 99;
    std::int32_t status = 0;
    EXPECT_EQ(calc::PEARSONR(x.data(), y.data(), r, 3, status, out_), 26);
    EXPECT_EQ(r, 0.0f);
    const auto lines = resultLines();
    // ASSERT stops the test here, since the checks below index up to lines[8].
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_EQ(lines[0], "");
    EXPECT_EQ(lines[1], " ERROR IN PEARSON CORRELATION: NO VARIANCE IN ONE OR BOTH VARIABLES");
    EXPECT_NE(lines[2].find(" = variance of X"), std::string::npos);
    EXPECT_EQ(lines[2][0], ' ');
    EXPECT_NE(lines[3].find(" = variance of Y"), std::string::npos);
    EXPECT_EQ(lines[4].substr(0, 9), "         ");
    EXPECT_NE(lines[4].find("3"), std::string::npos);
    EXPECT_NE(lines[4].find(" = mean of X"), std::string::npos);
    EXPECT_NE(lines[5].find(" = mean of Y"), std::string::npos);
    EXPECT_EQ(lines[6], " Error: Zero variance in estimates or observed values in sample.");
    EXPECT_EQ(lines[7], "        If using bootstrap samples, use larger sample size.");
    EXPECT_EQ(lines[8], "        or smaller minimum neighborhood size for estimate or both.");
    EXPECT_FALSE(std::filesystem::exists(dir_.file("TAVREL.ERR")));
}

} // namespace
