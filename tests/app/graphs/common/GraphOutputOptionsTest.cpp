// The output settings bound from a window's options object: each flag read from
// its own field (no two crossed), "Print B&W" written back by the print
// dialog, and the grey shades kept only on the gray background.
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

TEST(GraphOutputOptions, EachFlagComesFromItsOwnField) {
    graphs::GraphOutputSource src;
    graphs::bindOutputOptions(src, fakeOptions());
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
    graphs::bindOutputOptions(src, fakeOptions());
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

} // namespace
