// The fixed-width text of the species-area and stress files: lines, fields
// and the counts of their headers.
#include "graphs/plots/core/PlotFileText.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

// Checks how plot file text is split into lines, how a field is cut out of a line and which texts
// count as a whole number. linesOf drains a line reader and copies each view into a string of its
// own, so the lines can be compared after the reader is gone.
std::vector<std::string> linesOf(std::string_view bytes) {
    graphs::PlotFileLines lines(bytes);
    std::vector<std::string> out;
    std::string_view line;
    while (lines.next(line))
        out.emplace_back(line);
    return out;
}

TEST(PlotFileText, LinesEndAtLfOrCrLfAndAreCutTo255Bytes) {
    EXPECT_EQ(linesOf("a\r\nb\nc"), (std::vector<std::string>{"a", "b", "c"}));
    // An empty line inside the text is kept, but a final line end opens no further line.
    EXPECT_EQ(linesOf("a\n\nb\n"), (std::vector<std::string>{"a", "", "b"}));
    EXPECT_TRUE(linesOf("").empty());
    const std::vector<std::string> longLine = linesOf(std::string(300, 'x') + "\nnext");
    ASSERT_EQ(longLine.size(), 2u);
    EXPECT_EQ(longLine[0], std::string(255, 'x'));
    EXPECT_EQ(longLine[1], "next");
}

TEST(PlotFileText, FieldsStopAtTheLineEnd) {
    // The start counts from 0 and the last argument is a width: 2 and 3 take characters 2 to 4.
    EXPECT_EQ(graphs::plotFileField("abcdef", 2, 3), "cde");
    EXPECT_EQ(graphs::plotFileField("abcdef", 4, 9), "ef");
    EXPECT_EQ(graphs::plotFileField("abc", 3, 2), "");
    EXPECT_EQ(graphs::plotFileField("", 0, 12), "");
}

TEST(PlotFileText, CountsTakeTrailingBlanksOnlyWhenAsked) {
    struct Case {
        const char* text;
        bool blanksAfter;
        bool ok;
        long long value;
    };
    const Case cases[] = {
        {"          12", false, true, 12},
        {"12", false, true, 12},
        {"  -3", false, true, -3},
        {"+7", false, true, 7},
        {"12  ", false, false, 0},
        {"12  ", true, true, 12},
        {"", false, false, 0},
        {"   ", true, false, 0},
        {"1 2", true, false, 0},
        {"12x", true, false, 0},
        {"-", false, false, 0},
        {"999999999999", false, true, 999999999999},
    };
    for (const Case& c : cases) {
        std::int64_t n = -1;
        EXPECT_EQ(graphs::parsePlotFileCount(c.text, n, c.blanksAfter), c.ok) << '"' << c.text << '"';
        // The number is checked only after a successful parse; what a failed one leaves in n is
        // not laid down here.
        if (c.ok) {
            EXPECT_EQ(n, c.value) << c.text;
        }
    }
}

} // namespace
