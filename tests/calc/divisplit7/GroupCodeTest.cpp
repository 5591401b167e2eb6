// Printed group codes.
#include "divisplit7/GroupCode.h"

#include <gtest/gtest.h>

namespace {

// Group 5 is 101 in binary, and dropping the leading 1 leaves *01. Groups 0 and 1 have no digits
// left and share the bare star. Codes are filled with blanks to 30 characters, trimmed before
// comparing.
TEST(GroupCodeTest, CodesAreTheBinaryDigitsBelowTheLeadingOne) {
    const struct {
        std::int32_t group;
        const char* code;
    } cases[] = {{0, "*"},   {1, "*"},   {2, "*0"},    {3, "*1"},     {5, "*01"},
                 {6, "*10"}, {7, "*11"}, {13, "*101"}, {16, "*0000"}, {8191, "*111111111111"}};
    for (const auto& c : cases) {
        const std::string code = divisplit::groupCode(c.group);
        ASSERT_EQ(code.size(), 30u);
        EXPECT_EQ(code.substr(0, code.find_last_not_of(' ') + 1), c.code) << c.group;
    }
}

TEST(GroupCodeTest, DeepestCodeOfTwelveLevelsHasThirteenCharacters) {
    // Groups of depth 12 run from 4096 to 8191.
    for (std::int32_t g : {4096, 6000, 8191}) {
        const std::string code = divisplit::groupCode(g);
        // Index 12 is the thirteenth character: the star plus twelve digits.
        EXPECT_EQ(code.find_last_not_of(' '), 12u) << g;
    }
}

} // namespace
