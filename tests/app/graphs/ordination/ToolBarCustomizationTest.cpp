// Editing the user's toolbar list: buttons at most once, separators any
// number of times, moves that keep the moved entries' order.
#include "graphs/ordination/core/ToolBarCustomization.h"

#include "graphs/ordination/core/GraphOptionsFile.h"

#include <gtest/gtest.h>

using namespace graphs;

TEST(ToolBarCustomization, AButtonIsAddedOnceAndSeparatorsAnyNumberOfTimes) {
    ToolBarCustomization list({2, 7});
    std::vector<int> added;
    // add() returns the refused items, here 7, which is already listed. The others go in from
    // position 1 and push 7 to the end, and their final positions come back through the last
    // argument.
    EXPECT_EQ(list.add({0, 7, 0, 9}, 1, &added), std::vector<int>{7});
    EXPECT_EQ(list.items(), (std::vector<int>{2, 0, 0, 9, 7}));
    EXPECT_EQ(added, (std::vector<int>{1, 2, 3}));
    // Position -1 appends, and an empty result means nothing was refused.
    EXPECT_EQ(list.add({10}, -1), std::vector<int>{});
    EXPECT_EQ(list.items().back(), 10);
}

TEST(ToolBarCustomization, MovesKeepTheirOrderAndLandBeforeTheTarget) {
    struct Case {
        std::vector<int> positions;
        int target;
        std::vector<int> items;
        std::vector<int> now;
    };
    // Items 1..5 at positions 0..4.
    const std::vector<Case> cases{
        {{0, 2}, 4, {2, 4, 1, 3, 5}, {2, 3}},
        {{3, 4}, 0, {4, 5, 1, 2, 3}, {0, 1}},
        {{1}, -1, {1, 3, 4, 5, 2}, {4}},
    };
    // The target is a position in the list before the move. In the first case items 1 and 3 are
    // taken out, so item 5 slips from position 4 to 2 and the pair lands at 2 and 3. A target of
    // -1 moves to the end.
    for (const Case& c : cases) {
        ToolBarCustomization list({1, 2, 3, 4, 5});
        EXPECT_EQ(list.move(c.positions, c.target), c.now);
        EXPECT_EQ(list.items(), c.items);
    }
}

TEST(ToolBarCustomization, DeleteDefaultsAndClear) {
    ToolBarCustomization list({1, 0, 3});
    // These are positions, not item values: entries 3 and 1 go and the separator 0 stays.
    list.remove({2, 0});
    EXPECT_EQ(list.items(), std::vector<int>{0});
    list.setDefaults();
    EXPECT_EQ(list.items(), DefaultToolBarList());
    list.clear();
    EXPECT_TRUE(list.items().empty());
}
