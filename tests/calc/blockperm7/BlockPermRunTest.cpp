// Whole MRBP runs in a temporary work folder with the test gauge: the
// report against delta computed here, exclusion, the pairwise list, and the
// checks of the design with their messages.
#include "blockperm7/BlockPermRun.h"

#include "CalcRunFixture.h"
#include "GoldenText.h"
#include "OptionsFileBuilder.h"
#include "QelBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

using tavrel::options::Item;

namespace {

using Rows = std::vector<std::vector<double>>;
using testsupport::textLines;

// Builds the bytes of a worksheet: types in row 2, names in row 3 and data from row 4, with row
// names in column 0. The first data row, i = 0, therefore becomes row 4 with the name R1.
std::string matrixFile(const std::vector<std::string>& names, const Rows& rows,
                       const std::string& types = "") {
    testsupport::QelBuilder b;
    b.header(static_cast<double>(rows.size()), static_cast<double>(names.size()), "plots", "species");
    // A column without a letter in types becomes Q. With "QC" the second column gets C, which the
    // last check below uses for a categorical variable.
    for (std::size_t j = 0; j < names.size(); ++j)
        b.label(static_cast<std::uint32_t>(j + 1), 2, std::string(1, j < types.size() ? types[j] : 'Q'));
    for (std::size_t j = 0; j < names.size(); ++j)
        b.label(static_cast<std::uint32_t>(j + 1), 3, names[j]);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto r = static_cast<std::uint32_t>(i + 4);
        b.label(0, r, std::string("R").append(std::to_string(i + 1)));
        // Zeros are not written, so a cell that is absent stands for 0.
        for (std::size_t j = 0; j < rows[i].size(); ++j)
            if (rows[i][j] != 0.0)
                b.number(static_cast<std::uint32_t>(j + 1), r, rows[i][j]);
    }
    b.eof();
    return b.bytes;
}

// design() writes the two matrices and options() the option file; both must come before run(). The
// tests then search the lines of RESULT.TXT with value() and countLines(), or look for a message
// in errorText().
class BlockPermRunTest : public testsupport::CalcRunFixture {
  protected:
    // Three groups in four blocks, one row each, rows in block order; group
    // 1 low, 3 high in the first variable, each block shifted.
    void design(const std::vector<std::pair<int, int>>& cells) {
        Rows main, second;
        for (const auto& [group, block] : cells) {
            // Group 1 in block 1 gives 1 + 2 + 0.3 * 0 + 10 = 13 and 2 + 2 + 5 = 9. The uneven
            // part of the first variable is at most 0.3 * 4 = 1.2, less than the step of 2 between
            // groups, so the groups keep their order within a block.
            main.push_back({1.0 + 2.0 * group + 0.3 * ((group * 7 + block * 3) % 5) + 10.0 * block,
                            2.0 + ((group + block) % 3) + 5.0 * block});
            second.push_back({static_cast<double>(group), static_cast<double>(block)});
        }
        // Kept so that a test can compute delta from the same numbers, or write the main matrix
        // again with other column types.
        main_ = main;
        write("WORK.QEL", matrixFile({"ACRU", "BEPA"}, main));
        write("WORK2.QEL", matrixFile({"TREAT", "SITE"}, second));
    }
    // Blocks run in the outer loop, so with three groups block j, counted from 0, fills rows 3j to
    // 3j+2 in group order. The delta computed in the first test depends on this order.
    static std::vector<std::pair<int, int>> complete(int groups, int blocks) {
        std::vector<std::pair<int, int>> c;
        for (int b = 1; b <= blocks; ++b)
            for (int g = 1; g <= groups; ++g)
                c.emplace_back(g, b);
        return c;
    }
    void options(std::map<Item, std::vector<std::string>> items) {
        testsupport::OptionsFileBuilder b;
        b.set(Item::Description, {"MRBP test run"});
        // try_emplace fills in only what the test has not set: a case that passes distance "3"
        // keeps it, and the others get "4".
        items.try_emplace(Item::MRPPVarName, std::vector<std::string>{"TREAT"});
        items.try_emplace(Item::BMRPPVarName, std::vector<std::string>{"SITE"});
        items.try_emplace(Item::BMRPPDistance, std::vector<std::string>{"4"});
        items.try_emplace(Item::BMRPPMedian, std::vector<std::string>{"2"});
        for (const auto& [item, lines] : items)
            b.set(item, lines);
        write("TAVREL7.OPT", b.build());
    }
    void run() {
        // The design checks run many times in one folder, and a message from the case before must
        // not satisfy the next one.
        std::filesystem::remove(workFile("TAVREL.ERR"));
        gauge().reset();
        runEntry([] { blockperm::runBlockPerm(); });
    }
    std::vector<std::string> result() const { return textLines(read("RESULT.TXT")); }
    double value(const std::string& label) const {
        // The report puts the number before its label, so the line must end with the label and
        // have something in front of it. stod skips the leading blanks of that rest.
        for (const std::string& l : result())
            if (l.size() > label.size() && l.compare(l.size() - label.size(), label.size(), label) == 0)
                return std::stod(l.substr(0, l.size() - label.size()));
        // A function that returns a value cannot use the fatal FAIL. The test goes on with NaN,
        // and a comparison with NaN fails as well.
        ADD_FAILURE() << "no line " << label;
        return std::nan("");
    }
    // Counts lines, not occurrences: a line holding the text twice adds 1.
    int countLines(const std::string& part) const {
        int c = 0;
        for (const std::string& l : result())
            c += l.find(part) != std::string::npos;
        return c;
    }
    Rows main_;
};

TEST_F(BlockPermRunTest, ReportsDeltaOfTheAlignedDataAndItsTest) {
    design(complete(3, 4));
    options({});
    run();
    ASSERT_EQ(errorText(), "") << read("RESULT.TXT");
    // delta from its definition: align each variable on its block median
    // (rows of block j are 3j..3j+2, group order), then the mean Euclidean
    // distance between the rows of one group in two blocks.
    Rows x = main_;
    for (int j = 0; j < 4; ++j)
        for (int k = 0; k < 2; ++k) {
            // The three values are copied before sorting, so x keeps its row order. v[1] is then
            // the median of the block, and it is taken from all three rows.
            std::vector<double> v = {x[3 * j][k], x[3 * j + 1][k], x[3 * j + 2][k]};
            std::sort(v.begin(), v.end());
            for (int i = 0; i < 3; ++i)
                x[static_cast<std::size_t>(3 * j + i)][static_cast<std::size_t>(k)] -= v[1];
        }
    double sum = 0;
    for (int g = 0; g < 3; ++g)
        for (int j = 1; j < 4; ++j)
            for (int k = 0; k < j; ++k)
                sum += std::hypot(
                    x[static_cast<std::size_t>(3 * j + g)][0] - x[static_cast<std::size_t>(3 * k + g)][0],
                    x[static_cast<std::size_t>(3 * j + g)][1] - x[static_cast<std::size_t>(3 * k + g)][1]);
    // Three groups times the 4 * 3 / 2 = 6 pairs of blocks make 18 distances. The tolerance leaves
    // room for the rounding of the printed figure.
    EXPECT_NEAR(value(" = observed delta"), sum / 18.0, 1e-5);
    // All three values come from the report, so this checks that its lines agree with each other.
    EXPECT_NEAR(value(" = A = chance-corrected within-group agreement, 1 - observed/expected delta"),
                1.0 - value(" = observed delta") / value(" = expected delta"), 1e-6);
    EXPECT_EQ(countLines("Number of groups:       3   Number of blocks:       4"), 1);
    EXPECT_EQ(countLines("MRBP finished"), 1);
}

TEST_F(BlockPermRunTest, ExclusionAndPairwiseComparisons) {
    design(complete(4, 4));
    // Names the variable and the group to leave out, here group 4 of TREAT.
    write("GROUPS2.TMP", "x\r\nTREAT\r\n         4\r\n");
    options({{Item::MRPPExclude, {"2"}},
             {Item::MRPPPairwise, {"2"}},
             {Item::BMRPPAverage, {"2"}},
             {Item::BMRPPDistance, {"8"}}});
    run();
    ASSERT_EQ(errorText(), "") << read("RESULT.TXT");
    // Of 4 * 4 = 16 rows the four of group 4 drop out, which leaves 12 plots and three groups.
    // Three groups make 3 * 2 / 2 = 3 pairs, hence three lines with "vs.".
    EXPECT_EQ(countLines("Number of groups:       3   Number of blocks:       4"), 1);
    EXPECT_EQ(countLines("Input data has:       12 plots"), 1);
    EXPECT_EQ(countLines(" vs. "), 3);
    EXPECT_EQ(countLines("Note: p values not corrected for multiple comparisons."), 1);
    EXPECT_EQ(countLines("Distance measure = Squared Euclidean"), 1);
    // Distance code 8 is read without a complaint: the echo is kept only then.
    EXPECT_FALSE(exists("TEMPECHO.TXT"));
}

TEST_F(BlockPermRunTest, TheDesignChecksAndTheirMessages) {
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> cells;
        std::map<Item, std::vector<std::string>> items;
        const char* message;
    };
    // Group 1 gets a fifth row, alone in block 5. The group sizes differ too, but the message
    // expected is the one about a block with a single item.
    std::vector<std::pair<int, int>> unequalGroups = complete(3, 4);
    unequalGroups.push_back({1, 5});
    // Groups 1 and 2 now have five rows and group 3 has four, while block 5 holds two rows against
    // three elsewhere. Both sizes are unequal, and the message about groups is the one expected.
    std::vector<std::pair<int, int>> unequalGroups2 = complete(3, 4);
    unequalGroups2.push_back({1, 5});
    unequalGroups2.push_back({2, 5});
    // Block 1 gets each group a second time and has six rows against three. Every group still has
    // five rows, so only the block sizes differ.
    std::vector<std::pair<int, int>> unequalBlocks = complete(3, 4);
    for (int g = 1; g <= 3; ++g)
        unequalBlocks.push_back({g, 1});
    // Leaving out the diagonal of four by four gives 12 rows, three in each block and three of
    // each group. The sizes pass, and only the count of groups per block can show the gap.
    std::vector<std::pair<int, int>> fourPerBlockMissing;
    for (int b = 1; b <= 4; ++b)
        for (int g = 1; g <= 4; ++g)
            if (g != b) // every block lacks one group; sizes stay equal
                fourPerBlockMissing.emplace_back(g, b);
    // Empty items take the defaults of options(). With two blocks each group has two rows, which
    // is not more than 2. The last case also has two rows a group, yet there the message about the
    // single block is expected.
    const std::vector<Case> cases = {
        {"Euclidean only",
         complete(3, 4),
         {{Item::BMRPPDistance, {"3"}}},
         "Distance measure incompatible with alignment of blocks"},
        {"same variable",
         complete(3, 4),
         {{Item::BMRPPVarName, {"TREAT"}}},
         "Name for blocking variable must differ from the grouping variable."},
        {"no blocking variable",
         complete(3, 4),
         {{Item::BMRPPVarName, {"NOSUCH"}}},
         "Blocking variable does not match names"},
        {"two blocks", complete(3, 2), {}, "At least one group must have more than 2 items"},
        {"unequal groups", unequalGroups, {}, "One or more blocks contains only one item."},
        {"unequal blocks", unequalBlocks, {}, "Blocks must be equal sized to run blocked MRPP"},
        {"unequal groups, no block of one row",
         unequalGroups2,
         {},
         "Groups must be equal sized to run blocked MRPP"},
        {"a group missing from every block",
         fourPerBlockMissing,
         {},
         "Must be one and only one instance of each group in each block."},
        {"one block",
         {{1, 1}, {1, 1}, {2, 1}, {2, 1}, {3, 1}, {3, 1}},
         {},
         "Only one block resulted from the given definition"},
    };
    // Each case writes both matrices and the options anew. The check does not end the test when it
    // fails, so the remaining cases still run.
    for (const Case& c : cases) {
        design(c.cells);
        options(c.items);
        run();
        EXPECT_NE(errorText().find(c.message), std::string::npos) << c.what << ": " << errorText();
    }
    // The same group twice in a block, every size equal.
    std::vector<std::pair<int, int>> cells = {{1, 1}, {1, 1}, {2, 1}, {2, 2}, {3, 2}, {3, 2},
                                              {1, 3}, {2, 3}, {3, 3}, {1, 4}, {2, 4}, {3, 4}};
    design(cells);
    options({});
    run();
    EXPECT_NE(errorText().find("More than one instance of each group occurs in one or more blocks."),
              std::string::npos)
        << errorText();
    // A categorical column in the main matrix.
    design(complete(3, 4));
    // This must follow design(), which writes the same file with both columns as Q. The values
    // stay the same, and only the type of the second column changes.
    write("WORK.QEL", matrixFile({"ACRU", "SOIL"}, main_, "QC"));
    options({});
    run();
    EXPECT_NE(errorText().find("Categorical variables are not compatible"), std::string::npos) << errorText();
}

} // namespace
