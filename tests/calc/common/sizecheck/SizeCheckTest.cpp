/*
 * Checks the limits SIZECHECK sets for a size and a kind, where 0 means accepted and 9 refused
 * with a message in TAVREL.ERR. It also covers COUNTCVARS, which puts type letters in upper case
 * and counts the C entries, and UPCASE for single characters.
 */
#include "calc/SizeCheck.h"

#include "CalcRunFixture.h"
#include "TempDir.h"

#include <gtest/gtest.h>

TEST(SizeCheck, LimitsByKind) {
    testsupport::TempDir dir;
    testsupport::CurrentFolder cwd(dir.path());
    struct Case {
        std::int32_t n, m, kind, expected;
    };
    // The pairs sit on either side of each limit. 23170 squared is 536,848,900, the last size kind
    // 5 accepts, and 50000 x 50000 exceeds what 32 bits signed can hold.
    const Case cases[] = {
        {23170, 23170, 1, 0}, {23171, 23170, 1, 9}, {23171, 10, 2, 9},
        {10, 23171, 2, 0},    {10, 23171, 3, 9},    {23171, 10, 3, 0},
        {32768, 1, 4, 9},     {32767, 1, 4, 0},     {50000, 50000, 1, 9},
        {536848901, 1, 5, 9}, {536848900, 1, 5, 0}, {50000, 50000, 6, 9},
        {50000, 50000, 7, 0}, {-5, 5, 0, 0},        {2147483647, 2147483647, -1, 9},
    };
    for (const Case& c : cases) {
        // Removes the report of the previous case, so a file found afterwards comes from this
        // call.
        std::filesystem::remove(dir.file("TAVREL.ERR"));
        EXPECT_EQ(calc::SIZECHECK(c.n, c.m, c.kind), c.expected) << c.n << " x " << c.m << " kind " << c.kind;
        if (c.expected == 9) {
            EXPECT_EQ(testsupport::readFileBytes(dir.file("TAVREL.ERR")),
                      "Out of memory OR error allocating memory.\r\n");
        } else {
            EXPECT_FALSE(std::filesystem::exists(dir.file("TAVREL.ERR")));
        }
    }
    calc::setSizeCheckHasKind6(false);
    EXPECT_EQ(calc::SIZECHECK(50000, 50000, 6), 0);
    // The switch outlives the test and is put back for others.
    calc::setSizeCheckHasKind6(true);
}

TEST(SizeCheck, CountCVarsNormalisesAndCounts) {
    std::string types = "QcqC";
    std::int32_t count = -1;
    calc::COUNTCVARS(types, 4, count);
    EXPECT_EQ(types, "QCQC");
    EXPECT_EQ(count, 2);

    types = "QXC";
    // Only the first two characters count, so the C in third place is left out.
    calc::COUNTCVARS(types, 2, count);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(types, "QXC");

    calc::COUNTCVARS(types, 0, count);
    EXPECT_EQ(count, 0);
}

TEST(SizeCheck, UpcaseOnlyLetters) {
    for (auto [in, out] :
         {std::pair{'a', 'A'}, {'z', 'Z'}, {'Q', 'Q'}, {'1', '1'}, {' ', ' '}, {'\xe9', '\xe9'}}) {
        char c = in;
        calc::UPCASE(c);
        EXPECT_EQ(c, out);
    }
}
