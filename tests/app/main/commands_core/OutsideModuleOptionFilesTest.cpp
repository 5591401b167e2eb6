// The option files of the fourth-corner and fuzzy set ordination modules:
// written line for line as the modules read them, and read back with the
// fallbacks for values the modules would refuse.
#include "options/core/OutsideModuleOptionFiles.h"

#include <gtest/gtest.h>

using namespace tavrel::app;

// RandomSource, Model and Adjustment are zero-based indexes in the settings and one-based numbers
// in the file: 1, 0 and 1 come out as 2, 1 and 2. Seed and Runs are texts and are written
// unchanged.
TEST(OutsideModuleOptionFiles, TraitEnvLinkFileIsWrittenLineExact) {
    TraitEnvLinkSettings s;
    s.RandomSource = 1;
    s.Seed = "4321";
    s.Runs = "499";
    s.Model = 0;
    s.Adjustment = 1;
    EXPECT_EQ(FormatTraitEnvLinkFile(s, "/data/traits.qel"),
              "/data/traits.qel\r\n"
              "WORK3.CSV\r\n"
              "ForthCornerRandomSource 1 = time, 2 = seed; 1\r\n"
              "2\r\n"
              "ForthCornerRandomSeeds 1, 9999\r\n"
              "4321\r\n"
              "ForthCornerRandomizationRuns 11, 15999; 999\r\n"
              "499\r\n"
              "ForthCornerRandomModel 1, 2, 3, 4, 5, 6; 3\r\n"
              "1\r\n"
              "PAdjustmentTypeofProblem 1, 2, 3; 3\r\n"
              "2\r\n");
}

TEST(OutsideModuleOptionFiles, TraitEnvLinkValuesRoundTripAndBadOnesFallBack) {
    TraitEnvLinkSettings written;
    written.RandomSource = 1;
    written.Seed = "17";
    written.Runs = "11";
    written.Model = 4;
    written.Adjustment = 0;
    TraitEnvLinkSettings read;
    // The path x leaves no trace in the settings, or the comparison below would fail. Model index
    // 4 is written as 5 and must come back as 4.
    ParseTraitEnvLinkFile(FormatTraitEnvLinkFile(written, "x"), read);
    EXPECT_EQ(read, written);

    struct Case {
        const char *source, *seed, *runs, *model, *adjustment;
        TraitEnvLinkSettings expected;
    };
    // In the first row source 2 becomes index 1, while runs 20000, model 9 and adjustment 7 give
    // 999, 5 and 2. The fourth row sits on upper limits that still pass, such as seed 9999 and
    // runs 15999.
    const Case cases[] = {
        {"2", "", "20000", "9", "7", {1, "", "999", 5, 2}},
        {"3", "10000", "0", "0", "x", {0, "", "999", 5, 2}},
        {"x", "12ab", "", "-1", "0", {0, "", "999", 5, 2}},
        {"1", "9999", "15999", "6", "3", {0, "9999", "15999", 5, 2}},
        {"2", "1", "1", "1", "1", {1, "1", "1", 0, 0}},
    };
    for (const Case& c : cases) {
        const std::string text = std::string("p\nWORK3.CSV\nl\n") + c.source + "\nl\n" + c.seed + "\nl\n" +
                                 c.runs + "\nl\n" + c.model + "\nl\n" + c.adjustment + "\n";
        TraitEnvLinkSettings s;
        ParseTraitEnvLinkFile(text, s);
        EXPECT_EQ(s, c.expected) << c.source << ' ' << c.seed << ' ' << c.runs << ' ' << c.model << ' '
                                 << c.adjustment;
    }
}

TEST(OutsideModuleOptionFiles, ShortTraitEnvLinkFileSetsOnlyItsLeadingValues) {
    TraitEnvLinkSettings s;
    // The preset 3 shows that a missing line leaves the field alone instead of setting the
    // fallback 5.
    s.Model = 3;
    ParseTraitEnvLinkFile("p\r\nWORK3.CSV\r\nl\r\n2\r\nl\r\n55\r\n", s);
    EXPECT_EQ(s.RandomSource, 1);
    EXPECT_EQ(s.Seed, "55");
    EXPECT_EQ(s.Runs, "999");
    EXPECT_EQ(s.Model, 3);
}

TEST(OutsideModuleOptionFiles, SetGradientFileIsWrittenLineExactAndReadAsItStands) {
    SetGradientSettings s;
    s.Distance = "Sorensen";
    s.RandomSource = 0;
    s.Seed = "";
    s.Runs = "99";
    s.RandomizationTest = 1;
    const std::string text = FormatSetGradientFile(s);
    EXPECT_EQ(text, "SetgradientDistanceMeasure\r\n"
                    "Sorensen\r\n"
                    "SetgradientRandomSource 1 = time, 2 = seed; 1\r\n"
                    "1\r\n"
                    "SetgradientRandomSeeds 1, 9999\r\n"
                    "\r\n"
                    "SetgradientRandomizationRuns 11, 15999; 99\r\n"
                    "99\r\n"
                    "Randomization Test 0 = no, 1 = yes; 0\r\n"
                    "1\r\n");
    SetGradientSettings read;
    // The opposite of the written 1, so the comparison holds only if the tenth line is really
    // read.
    read.RandomizationTest = 0;
    ParseSetGradientFile(text, read);
    EXPECT_EQ(read, s);

    // No range tests: an odd runs text is kept; a file of eight lines keeps
    // the randomization switch.
    SetGradientSettings older;
    older.RandomizationTest = 1;
    ParseSetGradientFile("l\nEuclidean\nl\n2\nl\n77777\nl\n3\n", older);
    EXPECT_EQ(older.Distance, "Euclidean");
    EXPECT_EQ(older.RandomSource, 1);
    EXPECT_EQ(older.Seed, "77777");
    EXPECT_EQ(older.Runs, "3");
    EXPECT_EQ(older.RandomizationTest, 1);
}
