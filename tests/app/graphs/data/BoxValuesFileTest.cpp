// The box values file: the whole text form against a golden file written
// with a fixed date, the CSV form's '.' decimals and quoting, and the
// number and column widths.
#include "graphs/data/core/BoxValuesFileWriter.h"
#include "graphs/data/core/BoxplotBoxBuilder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#include "BuildPaths.h"

using namespace graphs;

namespace {

std::string readFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = text.find("\r\n", at);
        EXPECT_NE(end, std::string::npos) << "every line ends in CR LF";
        if (end == std::string::npos)
            break;
        out.push_back(text.substr(at, end - at));
        at = end + 2;
    }
    return out;
}

struct Fixture {
    // Box (f, "1") holds 5 2 40 4 5 5 6 6 5: sorted 2 4 5 5 5 5 6 6 40,
    // quartiles x3 = 5 and x7 = 6, fences 3.5 and 7.5, so 2 and 40 are
    // outliers.
    std::vector<double> values{5, 1, 9, 3, 7, 2, 8, 40, 4, 5, 5, 6, 6, 5};
    std::vector<std::string> names{"r0",           "r1", "r2", "r3",  "r4",  "r5",  "r6",
                                   "far, \"out\"", "r8", "r9", "r10", "r11", "r12", "r13"};
    BoxplotCategoryList legend, group;
    BoxplotBoxes boxes;
    Fixture() {
        legend.Make({"f", "m", "f", "m", "f", "f", "m", "f", "f", "f", "f", "f", "f", "f"});
        group.Make({"1", "1", "10", "10", "2", "1", "10", "1", "1", "1", "1", "1", "1", "1"});
        BoxplotBuildInput in;
        in.Values = &values;
        in.RowNames = &names;
        in.VariableName = "Height";
        in.Legend = &legend;
        in.Group = &group;
        in.LegendVariableName = "Sex";
        in.GroupVariableName = "Site";
        in.Cutoff = 1.5;
        boxes = BuildBoxes(in);
    }
    BoxValuesFileInput input(bool csv) const {
        BoxValuesFileInput f;
        f.Csv = csv;
        f.Description = "Heights by site";
        f.VariableName = "Height";
        f.GroupingCount = 2;
        f.GroupVariableName = "Site";
        f.LegendVariableName = "Sex";
        f.AxisMaximum = 40;
        f.Boxes = &boxes.Boxes;
        f.MissingBoxes = &boxes.MissingBoxes;
        f.DateLine = "14 Dec 2026, 4:05:09";
        return f;
    }
};

} // namespace

TEST(BoxValuesFile, TextFormEqualsGoldenFile) {
    Fixture d;
    const std::string text = BoxValuesFileWriter::Text(d.input(false));
    EXPECT_EQ(text, readFile(std::string(TAVREL_TEST_DATA) + "/box_values.txt"));
}

TEST(BoxValuesFile, CsvUsesPointDecimalsAndQuotesNames) {
    Fixture d;
    BoxValuesFileInput in = d.input(true);
    in.DecimalSeparator = ','; // a comma locale must not leak into the CSV
    const std::vector<std::string> l = lines(BoxValuesFileWriter::Text(in));
    ASSERT_GT(l.size(), 12u);
    EXPECT_EQ(l[9], "Site,Sex,N,5%ile,25%ile,Median,75%ile,95%ile,IQR,Outliers");
    // Box (f, "1"): 5th percentile x1, quartiles x3 and x7, 95th x9; the
    // outliers follow with their names quoted where needed.
    EXPECT_EQ(l[10],
              "1,f,9,2.0000,5.0000,5.0000,6.0000,40.0000,1.0000,r5,2.0000,\"far, \"\"out\"\"\",40.0000");
    // The missing combination, last found first, fields as stored.
    EXPECT_EQ(l.back(), "14 Dec 2026, 4:05:09");
    EXPECT_EQ(l[l.size() - 4], "Site,2,Sex,m");
    EXPECT_EQ(BoxValuesFileWriter::CsvField("far, \"out\""), "\"far, \"\"out\"\"\"");
    EXPECT_EQ(BoxValuesFileWriter::CsvField("plain"), "plain");
    EXPECT_TRUE(BoxValuesFileWriter::IsCsvName("/tmp/x.CSV"));
    EXPECT_FALSE(BoxValuesFileWriter::IsCsvName("/tmp/x.txt"));
}

TEST(BoxValuesFile, NumberFormatFollowsTheAxisMaximum) {
    Fixture d;
    struct Case {
        float axisMaximum;
        const char* median; // of box (f, "1") in the text form
    } cases[] = {
        {1000.0f, "    5.0000"},
        {1000.5f, "  5.0000E+00"},
        {0.005f, "  5.0000E+00"},
    };
    for (const Case& c : cases) {
        BoxValuesFileInput in = d.input(false);
        in.AxisMaximum = c.axisMaximum;
        const std::vector<std::string> l = lines(BoxValuesFileWriter::Text(in));
        const std::string& row = l[10];
        // Label part 9 + 9, count width 1, then two values before the median.
        const std::size_t width = std::string(c.median).size();
        EXPECT_EQ(row.substr(18 + 1 + 2 * width, width), c.median) << c.axisMaximum;
    }
}

TEST(BoxValuesFile, SingleValueUnderMeanBasedMeasureWritesNaN) {
    TBoxPlotValuesRec one;
    TBoxArray a{{4.0, 0}};
    ComputeBoxStatistics(one, a, 1, 2.0, {"x"});
    one.Name = one.GroupName = "Height";
    const std::vector<TBoxPlotValuesRec> boxes{one};
    BoxValuesFileInput in;
    in.Csv = true;
    in.Measure = 1;
    in.AxisMaximum = 4;
    in.Boxes = &boxes;
    in.VariableName = "Height";
    const std::vector<std::string> l = lines(BoxValuesFileWriter::Text(in));
    EXPECT_EQ(l[9], ",N,-2 sd,-1 sd,Mean,+1 sd,+2 sd,s.dev.,Outliers");
    EXPECT_EQ(l[10], "Height,1,NaN,NaN,4.0000,NaN,NaN,NaN");
}
