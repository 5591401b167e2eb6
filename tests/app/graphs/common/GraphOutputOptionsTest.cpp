// The output settings bound from a window's options object: each flag read from
// its own field (no two crossed), "Print B&W" written back by the print
// dialog, the grey shades kept only on the gray background, and the
// background colour from the colour tables given.
#include "graphs/common/GraphOutputOptions.h"

#include <gtest/gtest.h>

namespace {

struct FakeOptions {
    int GraphColor = 0;
    bool SaveBW = false, CopyBW = false, PrintBW = false, TransparentGif = false;
};

FakeOptions& fakeOptions() {
    static FakeOptions o;
    return o;
}

const graphs::ColorTables& factoryTables() {
    static const graphs::ColorTables t = graphs::ColorTables::factory();
    return t;
}

TEST(GraphOutputOptions, EachFlagComesFromItsOwnField) {
    graphs::GraphOutputSource src;
    graphs::bindOutputOptions(src, factoryTables(), fakeOptions());
    struct Case {
        int graphColor;
        bool save, copy, print, gif, greys;
    };
    // One field on at a time (and all, and none), so a crossed binding fails.
    const Case cases[] = {
        {0, false, false, false, false, false}, {0, true, false, false, false, false},
        {2, false, true, false, false, false},  {0, false, false, true, false, false},
        {3, false, false, false, true, false},  {1, false, false, false, false, true},
        {1, true, true, true, true, true},
    };
    for (const Case& c : cases) {
        fakeOptions() = {c.graphColor, c.save, c.copy, c.print, c.gif};
        EXPECT_EQ(src.saveBW(), c.save);
        EXPECT_EQ(src.copyBW(), c.copy);
        EXPECT_EQ(src.printBW(), c.print);
        EXPECT_EQ(src.transparentGif(), c.gif);
        EXPECT_EQ(src.blackAndWhiteNeedsGreys(), c.greys) << "GraphColor " << c.graphColor;
    }
}

TEST(GraphOutputOptions, PrintBlackAndWhiteIsWrittenBackAlone) {
    graphs::GraphOutputSource src;
    graphs::bindOutputOptions(src, factoryTables(), fakeOptions());
    fakeOptions() = {0, true, true, false, true};
    src.setPrintBW(true);
    EXPECT_TRUE(fakeOptions().PrintBW);
    src.setPrintBW(false);
    EXPECT_FALSE(fakeOptions().PrintBW);
    // The other settings are untouched.
    EXPECT_TRUE(fakeOptions().SaveBW);
    EXPECT_TRUE(fakeOptions().CopyBW);
    EXPECT_TRUE(fakeOptions().TransparentGif);
    EXPECT_EQ(fakeOptions().GraphColor, 0);
}

TEST(GraphOutputOptions, TheBackgroundComesFromTheTablesGivenAndTheGraphColour) {
    graphs::ColorTables tables = graphs::ColorTables::factory();
    tables.background[3] = 0x102030;
    tables.backgroundBW[3] = 0x405060;
    graphs::GraphOutputSource src;
    FakeOptions options;
    options.GraphColor = 3;
    graphs::bindOutputOptions(src, tables, options);
    // 0x00BBGGRR: red in the low byte.
    EXPECT_EQ(src.background(false), QColor(0x30, 0x20, 0x10));
    EXPECT_EQ(src.background(true), QColor(0x60, 0x50, 0x40));
    // Both are read when asked, not when bound.
    tables.background[3] = 0x000000;
    options.GraphColor = 0;
    EXPECT_EQ(src.background(false), QColor(0xFF, 0xFF, 0xFF));
    options.GraphColor = 3;
    EXPECT_EQ(src.background(false), QColor(0, 0, 0));
}

} // namespace
