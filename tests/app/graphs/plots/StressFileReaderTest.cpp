// The stress file as the scaling library writes it and as users bring it:
// header lines, real and randomized columns, CR LF, short and empty lines,
// refusals with their line numbers, and the stress axis rounding.
#include "graphs/plots/core/StressFileReader.h"
#include "graphs/plots/core/StressAxis.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using graphs::StressReadStatus;

// One data line: real stress in columns 1-9, randomized minimum, mean and
// maximum in 28-36, 37-45, 46-54 (three real-data fields before them).
std::string row(const char* real, const char* mn = nullptr, const char* mean = nullptr,
                const char* mx = nullptr) {
    const auto f9 = [](const char* v) { return std::string(9 - std::string(v).size(), ' ') + v; };
    std::string s = f9(real) + f9("1.000") + f9("2.000");
    if (mn)
        s += f9(mn) + f9(mean) + f9(mx);
    return s;
}

std::string file(const char* kind, int n, const std::vector<std::string>& rows, const char* eol = "\n") {
    std::string s = std::string("Stress") + eol + kind + eol + "  Community data, step-down   " + eol;
    const std::string count = std::to_string(n);
    s += std::string(4 - count.size(), ' ') + count + eol;
    for (const std::string& r : rows)
        s += r + eol;
    return s;
}

TEST(StressFileReader, ReadsBothAndRealFilesWithTheirMaxima) {
    struct Case {
        const char* name;
        std::string bytes;
        bool both;
        std::size_t records;
        float maxReal, maxRandom;
    };
    const std::vector<Case> cases = {
        {"both, LF",
         file("Both", 3,
              {row("40.112", "45.000", "50.500", "55.250"), row("20.500", "30.0", "35.0", "39.9"),
               row("10.250", "25.0", "28.0", "31.0")}),
         true, 3, 40.112f, 55.25f},
        {"both, CR LF",
         file("Both", 2, {row("40.112", "45.000", "50.500", "55.250"), row("20.500", "30.0", "35.0", "39.9")},
              "\r\n"),
         true, 2, 40.112f, 55.25f},
        // With "Real" the randomized maximum is the real one.
        {"real", file("Real", 2, {row("33.000"), row("12.500")}), false, 2, 33.0f, 33.0f},
        // An empty line counts towards N but leaves no record; the end of
        // the file ends the data early without complaint.
        {"empty and short", file("Real", 4, {row("30.000"), "", row("9.000")}), false, 2, 30.0f, 30.0f},
        // The count may be followed by blanks within characters 1-12.
        {"count with blanks", "Stress\nReal\n Community data, step-down\n   1        \n" + row("5.5") + "\n",
         false, 1, 5.5f, 5.5f},
        // Nine dimensionalities, the most the scaling library writes.
        {"nine", file("Real", 9, std::vector<std::string>(9, row("7.000"))), false, 9, 7.0f, 7.0f},
        {"none", file("Both", 0, {}), true, 0, -3.4e38f, -3.4e38f},
    };
    for (const Case& c : cases) {
        graphs::StressData d;
        const auto r = graphs::readStress(c.bytes, d);
        ASSERT_TRUE(r.ok()) << c.name;
        EXPECT_EQ(d.Both, c.both) << c.name;
        EXPECT_EQ(d.Records.size(), c.records) << c.name;
        EXPECT_FLOAT_EQ(d.MaxRealStress, c.maxReal) << c.name;
        EXPECT_FLOAT_EQ(d.MaxRandomStress, c.maxRandom) << c.name;
        EXPECT_EQ(d.Title, "Community data, step-down") << c.name;
    }
    graphs::StressData d;
    ASSERT_TRUE(graphs::readStress(
                    file("Both", 2,
                         {row("40.112", "45.000", "50.500", "55.250"), row("20.500", "30.0", "35.0", "39.9")},
                         "\r\n"),
                    d)
                    .ok());
    EXPECT_EQ(d.DimensionCount, 2);
    EXPECT_FLOAT_EQ(d.Records[0].RealStress, 40.112f);
    EXPECT_FLOAT_EQ(d.Records[0].RandomMinimum, 45.0f);
    EXPECT_FLOAT_EQ(d.Records[0].RandomMean, 50.5f);
    EXPECT_FLOAT_EQ(d.Records[1].RandomMaximum, 39.9f);
}

TEST(StressFileReader, RefusalsAndTheirMessages) {
    struct Case {
        const char* name;
        std::string bytes;
        StressReadStatus status;
        int line;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"no scree data", "No scree plot is possible without step down in dimensionality.\r\n",
         StressReadStatus::NoScreeData, 0, "No scree plot is possible without step down in dimensionality."},
        {"first line", "Stresses\nReal\nT\n1\n", StressReadStatus::Invalid, 0, "x.str invalid stress file."},
        {"kind", "Stress\nboth\nT\n1\n", StressReadStatus::Invalid, 0, "x.str invalid stress file."},
        {"count", "Stress\nReal\nT\n  two\n", StressReadStatus::Invalid, 0, "x.str invalid stress file."},
        {"negative count", "Stress\nReal\nT\n  -1\n", StressReadStatus::Invalid, 0,
         "x.str invalid stress file."},
        {"empty", "", StressReadStatus::Invalid, 0, "x.str invalid stress file."},
        // The third data line is line 7 of the file.
        {"bad data line", file("Real", 4, {row("30.000"), row("20.000"), "   abc"}),
         StressReadStatus::Invalid, 7, "x.str invalid stress file. Error in line 7"},
        {"missing randomized field", file("Both", 1, {row("30.000")}), StressReadStatus::Invalid, 5,
         "x.str invalid stress file. Error in line 5"},
        {"stress above 100", file("Real", 1, {row("101.000")}), StressReadStatus::Invalid, 5,
         "x.str invalid stress file. Error in line 5"},
    };
    for (const Case& c : cases) {
        graphs::StressData d;
        const auto r = graphs::readStress(c.bytes, d);
        EXPECT_EQ(r.status, c.status) << c.name;
        EXPECT_EQ(r.errorLine, c.line) << c.name;
        EXPECT_TRUE(d.Records.empty()) << c.name;
        EXPECT_EQ(graphs::stressReadMessage("x.str", r), c.message) << c.name;
    }
    graphs::StressData d;
    EXPECT_EQ(graphs::readStressFile("/nonexistent/folder/S.STR", d).status, StressReadStatus::CannotOpen);
    EXPECT_EQ(graphs::stressReadMessage("S.STR", {StressReadStatus::CannotOpen, 0, {}}),
              "Could not access S.STR");
}

TEST(StressFileReader, AbortIsAskedEveryFiftyLines) {
    std::vector<std::string> rows(99, row("5.000"));
    int asked = 0;
    graphs::StressData d;
    EXPECT_TRUE(graphs::readStress(file("Real", 99, rows), d, [&] { return ++asked > 5; }).ok());
    EXPECT_EQ(asked, 2); // before data lines 0 and 50
    asked = 0;
    EXPECT_EQ(graphs::readStress(file("Real", 99, rows), d, [&] { return ++asked == 2; }).status,
              StressReadStatus::Aborted);
    EXPECT_TRUE(d.Records.empty());
}

TEST(StressAxis, RoundingSettlesAsLaidOutAgain) {
    // Each case: the data maximum, then the top and step of the first and
    // of the second layout (which rounds the already rounded top).
    struct Case {
        float maximum, first;
        int firstStep;
        float second;
        int secondStep;
    };
    const Case cases[] = {{13, 14, 2, 14, 2},  {14.9f, 16, 2, 20, 5}, {15, 15, 5, 15, 5},
                          {36, 40, 5, 40, 10}, {40, 40, 10, 40, 10},  {100, 100, 10, 100, 10}};
    for (const Case& c : cases) {
        const graphs::StressAxis a = graphs::roundStressAxis(c.maximum);
        EXPECT_FLOAT_EQ(a.Maximum, c.first) << c.maximum;
        EXPECT_EQ(a.TickInterval, c.firstStep) << c.maximum;
        EXPECT_EQ(a.IntervalCount, static_cast<int>(c.first) / c.firstStep) << c.maximum;
        const graphs::StressAxis b = graphs::roundStressAxis(a.Maximum);
        EXPECT_FLOAT_EQ(b.Maximum, c.second) << c.maximum;
        EXPECT_EQ(b.TickInterval, c.secondStep) << c.maximum;
    }
}

} // namespace
