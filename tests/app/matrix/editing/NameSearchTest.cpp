// Duplicate and unmatched names: exact comparison, the pairwise order of
// the findings, the cap on listed pairs, and the grid the names window
// shows.
#include "matrix/core/NameSearch.h"
#include "matrix/core/CellReference.h"
#include "matrix/core/NameCheckReport.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using namespace tavrel::app;

namespace {

std::vector<std::pair<std::size_t, std::size_t>> asPairs(const std::vector<NamePair>& pairs) {
    std::vector<std::pair<std::size_t, std::size_t>> out;
    for (const NamePair& p : pairs)
        out.emplace_back(p.first, p.second);
    return out;
}

// What a search over every pair finds, in its order.
std::vector<std::pair<std::size_t, std::size_t>> pairwise(const std::vector<std::string>& names) {
    std::vector<std::pair<std::size_t, std::size_t>> out;
    for (std::size_t i = 0; i + 1 < names.size(); ++i)
        for (std::size_t j = i + 1; j < names.size(); ++j)
            if (names[i] == names[j])
                out.emplace_back(i, j);
    return out;
}

} // namespace

TEST(NameSearch, FindsThePairsOfAPairwiseSearchInItsOrder) {
    const struct {
        std::vector<std::string> names;
        std::size_t expected;
    } cases[] = {
        {{"Plot1", "plot1"}, 0},                                // letter case counts
        {{"a", "b", "a", "c", "b", "a"}, 4},                    // (0,2) (0,5) (1,4) (2,5)
        {{"x", "x", "x", "x"}, 6},                              // every pair of a group
        {{"", "", "q"}, 1},                                     // empty names are names
        {{"PitfallTrap1", "PitfallTrap1 ", "PitfallTrap1"}, 1}, // blanks count too
        {{}, 0},
        {{"only"}, 0},
    };
    for (const auto& c : cases) {
        std::vector<NamePair> pairs;
        std::uint64_t count = 99;
        ASSERT_TRUE(NameSearch::FindDuplicates(c.names, pairs, count));
        EXPECT_EQ(count, c.expected);
        EXPECT_EQ(asPairs(pairs), pairwise(c.names));
    }
}

TEST(NameSearch, KeepsPairsUpToTheCapButCountsThemAll) {
    std::vector<std::string> names(1000, "same");
    names[10] = "other";
    std::vector<NamePair> pairs;
    std::uint64_t count = 0;
    ASSERT_TRUE(NameSearch::FindDuplicates(names, pairs, count, {}, 50));
    EXPECT_EQ(count, 999u * 998u / 2u);
    ASSERT_EQ(pairs.size(), 50u);
    EXPECT_EQ(pairs.front().first, 0u);
    EXPECT_EQ(pairs.front().second, 1u);
    EXPECT_EQ(pairs[9].second, 11u); // 10 is not a "same"
    EXPECT_EQ(pairs.back().first, 0u);
}

TEST(NameSearch, ACancelEndsTheSearchWithNothingFound) {
    std::vector<std::string> names = {"a", "a", "b", "b"};
    std::vector<NamePair> pairs;
    std::uint64_t count = 0;
    EXPECT_FALSE(NameSearch::FindDuplicates(names, pairs, count, [](int, std::uint64_t) { return false; }));
    EXPECT_TRUE(pairs.empty());
    EXPECT_EQ(count, 0u);
}

TEST(NameSearch, UnmatchedListsEveryDifferingPositionAndTheLongerTail) {
    const std::vector<std::string> main = {"p1", "p2", "p3"};
    const std::vector<std::string> second = {"p1", "P2", "p3", "p4"};
    EXPECT_EQ(NameSearch::FindUnmatched(main, second), (std::vector<std::size_t>{1, 3}));
    EXPECT_EQ(NameSearch::FindUnmatched(second, main), (std::vector<std::size_t>{1, 3}));
    EXPECT_TRUE(NameSearch::FindUnmatched(main, main).empty());

    const NameCheckGrid grid = NameCheckReport::Unmatched(1, "plot", "site", main, second, {1, 3});
    EXPECT_EQ(grid.caption, "Main plot and Second site Unmatched Names");
    EXPECT_EQ(grid.countText, "2 unmatched found");
    ASSERT_EQ(grid.rows.size(), 4u);
    EXPECT_EQ(grid.rows[0][0], "Main Matrix");
    EXPECT_EQ(grid.rows[0][3], "Second Matrix");
    EXPECT_EQ(grid.rows[1], (std::array<std::string, 5>{"Cell", "plot", "", "Cell", "site"}));
    EXPECT_EQ(grid.rows[2], (std::array<std::string, 5>{"A6", "p2", "", "A6", "P2"}));
    // The position only the second matrix has: its name alone.
    EXPECT_EQ(grid.rows[3], (std::array<std::string, 5>{"A8", "", "", "A8", "p4"}));

    const NameCheckGrid traits =
        NameCheckReport::Unmatched(2, "species", "species", {"s1", "s2"}, {"s1", "sX"}, {1});
    EXPECT_EQ(traits.rows[0][3], "Traits Matrix");
    EXPECT_EQ(traits.rows[2][0], "C4"); // main column 2 in row 4 of the file
    EXPECT_EQ(traits.rows[2][3], "A6"); // traits row 2
}

TEST(NameSearch, DuplicateGridNamesTheCellsOfBothNames) {
    const std::vector<std::string> rows = {"Plot1", "plot1", "Plot1"};
    std::vector<NamePair> pairs;
    std::uint64_t count = 0;
    ASSERT_TRUE(NameSearch::FindDuplicates(rows, pairs, count));
    const NameCheckGrid grid = NameCheckReport::Duplicates("Main", "plot", true, rows, pairs, count);
    EXPECT_EQ(grid.caption, "Main Matrix Duplicate plot Names");
    EXPECT_EQ(grid.countText, "1 duplicates found");
    ASSERT_EQ(grid.rows.size(), 3u);
    EXPECT_EQ(grid.rows[0][0], "Main Matrix");
    EXPECT_EQ(grid.rows[2], (std::array<std::string, 5>{"A5", "Plot1", "", "A7", "Plot1"}));

    const NameCheckGrid columns =
        NameCheckReport::Duplicates("Second", "species", false, {"sp", "sp"}, {{0, 1}}, 1);
    EXPECT_EQ(columns.rows[2][0], "B4");
    EXPECT_EQ(columns.rows[2][3], "C4");
    const std::vector<std::string> lines = NameCheckReport::ResultLines(columns);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1], "Cell         species      Cell         species      ");
    EXPECT_EQ(lines[2], "B4           sp           C4           sp           ");
}

TEST(CellReference, ColumnLettersReadBack) {
    const struct {
        const char* text;
        std::int64_t column;
    } cases[] = {{"A", 0},   {"b", 1}, {"Z", 25},  {"AA", 26}, {"AZ", 51},
                 {"BA", 52}, {"", -1}, {"A1", -1}, {"?", -1},  {"ZZZZZZZZ", -1}};
    for (const auto& c : cases) {
        EXPECT_EQ(ColumnOfLetters(c.text), c.column) << c.text;
        if (c.column >= 0) {
            EXPECT_EQ(ColumnOfLetters(ColumnLetters(static_cast<std::int32_t>(c.column))), c.column);
        }
    }
}
