// The group-exclusion file as the program writes it and reads it back: the
// value lines in their shortest whole-number form, the bytes of a whole
// file, and the split of a file with either line end.
#include "tavrel/GroupFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace tavrel;

TEST(GroupFile, ValueLinesAreTruncatedWholeNumbersInShortestForm) {
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {-1.5, "-1"},
        {3.9, "3"},
        {2.0, "2"},
        {-0.4, "0"},
        {0.0, "0"},
        {1e6, "1000000"},
        {123456789012345.0, "123456789012345"},
        {-2147483648.0, "-2147483648"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GroupFileValueText(c.value), c.text) << c.value;
}

TEST(GroupFile, NamesByGroupingMatrix) {
    EXPECT_STREQ(GroupFileName(0), "GROUPS.TMP");
    EXPECT_STREQ(GroupFileName(1), "GROUPS2.TMP");
    EXPECT_STREQ(GroupFileName(2), "GROUPS3.TMP");
    EXPECT_EQ(GroupFileName(3), nullptr);
    EXPECT_EQ(GroupFileName(-1), nullptr);
}

TEST(GroupFile, WholeFileBytesAndReadingBack) {
    const std::string text = FormatGroupFile("/data/Env.qel", "Site", {-1.5, 3.9});
    EXPECT_EQ(text, "/data/Env.qel\r\nSite\r\n-1\r\n3\r\n");
    EXPECT_EQ(FormatGroupFile("a.qel", "G", {}), "a.qel\r\nG\r\n");

    GroupFileContent content;
    ASSERT_TRUE(ParseGroupFile(text, content));
    EXPECT_EQ(content.matrixPath, "/data/Env.qel");
    EXPECT_EQ(content.variableName, "Site");
    EXPECT_EQ(content.valueLines, (std::vector<std::string>{"-1", "3"}));

    ASSERT_TRUE(ParseGroupFile("p\nv\n7\n", content));
    EXPECT_EQ(content.valueLines, std::vector<std::string>{"7"});
    EXPECT_FALSE(ParseGroupFile("only one line\r\n", content));
    EXPECT_FALSE(ParseGroupFile("", content));
}
