// Appending one graph file's items to another, line by line.
#include "main/core/GraphFileAppend.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using tavrel::app::AppendGraphFileLines;
using tavrel::app::GraphFileAppendResult;
using Lines = std::vector<std::string>;

namespace {

// An item line of the present layout: a 12-character name from column 1,
// then 12-character fields.
std::string item(const std::string& name, const std::string& x, const std::string& y,
                 const std::string& z = "") {
    // Right-aligns in 12 characters. The text must not be longer than that, since the unsigned
    // subtraction would wrap round.
    auto field = [](const std::string& s) { return std::string(12 - s.size(), ' ') + s; };
    // Without z the line has 36 characters and two axes; with it, 48 and three.
    return name + std::string(12 - name.size(), ' ') + field(x) + field(y) + (z.empty() ? "" : field(z));
}

} // namespace

TEST(GraphFileAppend, ItemsOfBothFilesThenWhatFollowsThem) {
    const Lines target = {"Target title", "      2 points", item("P1", "1.000", "2.000"),
                          item("P2", "3.000", "4.000"), "target trailer"};
    const Lines appended = {"Other title", "1 points", item("Q1", "5.000", "6.000"), "appended trailer"};
    // The appended file comes first and the target second. The target gives the title and the
    // count line, here 2 + 1 = 3, and its trailer precedes the appended one.
    const GraphFileAppendResult r = AppendGraphFileLines(appended, target);
    ASSERT_EQ(r.outcome, GraphFileAppendResult::Outcome::Merged);
    EXPECT_EQ(r.lines, (Lines{"Target title", "      3 points", item("P1", "1.000", "2.000"),
                              item("P2", "3.000", "4.000"), item("Q1", "5.000", "6.000"), "target trailer",
                              "appended trailer"}));
    EXPECT_EQ(r.appendedCount, 1);
    EXPECT_EQ(r.presentCount, 2);
}

// The older layout had 8-character names: 5 blanks go in before column 9,
// then one before column 24 of the widened line (and one before column 36
// of a line longer than that).
TEST(GraphFileAppend, OlderLayoutIsWidenedFirst) {
    const std::string old = "Q1           5.000     6.000"; // 8-character name, 10-wide fields
    // Guards the spacing of the literal: the name takes indexes 0 to 7 and the first number ends
    // at 17, putting its point at 14.
    ASSERT_EQ(old.find('.'), 14u);
    const Lines appended = {"Old", "1", old};
    const Lines target = {"Target", "1 points", item("P1", "1.000", "2.000")};
    const GraphFileAppendResult r = AppendGraphFileLines(appended, target);
    ASSERT_EQ(r.outcome, GraphFileAppendResult::Outcome::Merged);
    std::string widened = old;
    widened.insert(8, 5, ' ');
    // Index 23 is column 24 of the line already widened by five, so this insert must come second.
    // The first number now ends at index 22, and the blank goes right after it.
    widened.insert(23, 1, ' ');
    // 28 characters plus 5 plus 1 make 34, so the further blank for lines longer than 36 does not
    // apply.
    ASSERT_LE(widened.size(), 36u);
    // Index 3 follows the title, the count line and P1.
    EXPECT_EQ(r.lines[3], widened);
    // The target's count had no leading blanks, yet the merged count is right-aligned to seven
    // characters.
    EXPECT_EQ(r.lines[1], "      2 points");
}

TEST(GraphFileAppend, RefusalsTable) {
    const Lines target2 = {"T", "1 points", item("P1", "1.000", "2.000")};
    struct Case {
        const char* what;
        Lines appended, target;
        GraphFileAppendResult::Outcome outcome;
    };
    // The first row is used again by index below for its axis counts, so it must stay first. The
    // two-line target has a count of 0 that agrees with its lack of items, and is still refused.
    const Case cases[] = {
        {"three axes against two",
         {"A", "1", item("Q1", "1.000", "2.000", "3.000")},
         target2,
         GraphFileAppendResult::Outcome::AxesDiffer},
        {"appended file too short", {"A", "1"}, target2, GraphFileAppendResult::Outcome::Invalid},
        {"target of two lines",
         {"A", "1", item("Q1", "1.000", "2.000")},
         {"T", "0"},
         GraphFileAppendResult::Outcome::Invalid},
        {"count not a whole number",
         {"A", "x1", item("Q1", "1.000", "2.000")},
         target2,
         GraphFileAppendResult::Outcome::Invalid},
        {"count beyond the lines",
         {"A", "5", item("Q1", "1.000", "2.000")},
         target2,
         GraphFileAppendResult::Outcome::Invalid},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AppendGraphFileLines(c.appended, c.target).outcome, c.outcome) << c.what;
    // An axis mismatch also reports both counts, three for the appended file and two for the
    // target.
    const GraphFileAppendResult axes = AppendGraphFileLines(cases[0].appended, cases[0].target);
    EXPECT_EQ(axes.appendedAxes, 3);
    EXPECT_EQ(axes.presentAxes, 2);
}
