// Where the help window goes when a window asks for help, case by case.
#include "help/core/HelpWindowPlacement.h"

#include <gtest/gtest.h>

// The rule itself: beside the asker on the roomier side; a dialog steps
// aside when that makes room; without room the help stands at the edge.
TEST(HelpWindowPlacement, BesideTheAskerWhereTheScreenHasRoom) {
    using help::ScreenRect;
    // Rectangles read x, y, width, height, so a right edge is x + width.
    const ScreenRect screen{0, 0, 1280, 800};
    const ScreenRect wanted{0, 0, 980, 640};
    struct Case {
        const char* what;
        ScreenRect asker;
        bool dialog;
        // `askerAfter` differs from `asker` only where the dialog steps aside.
        ScreenRect help, askerAfter;
    };
    // The centred dialog spans 440 to 840 and leaves 440 on either side, under the least width of
    // 560. Moved to x 0 it frees 1280 - 400 = 880 for the help. The 1000 wide dialog would free
    // only 280, so it stays and the help takes 560 at 1280 - 560 = 720. A help 640 high fits no
    // lower than y 800 - 640 = 160, which is why askers at 200 and 700 both give 160.
    const Case cases[] = {
        {"a dialog at the left: the help at its right",
         {0, 100, 300, 400},
         true,
         {300, 100, 980, 640},
         {0, 100, 300, 400}},
        {"room for a narrower help at the right",
         {100, 100, 400, 400},
         true,
         {500, 100, 780, 640},
         {100, 100, 400, 400}},
        {"a dialog at the right: the help at its left",
         {900, 50, 380, 300},
         true,
         {0, 50, 900, 640},
         {900, 50, 380, 300}},
        {"a centred dialog steps left", {440, 200, 400, 300}, true, {400, 160, 880, 640}, {0, 200, 400, 300}},
        {"a dialog too wide to step aside: the least help at the edge",
         {100, 100, 1000, 500},
         true,
         {720, 100, 560, 640},
         {100, 100, 1000, 500}},
        {"a window that is no dialog stays: the usual help at the edge",
         {440, 200, 400, 300},
         false,
         {300, 160, 980, 640},
         {440, 200, 400, 300}},
        {"the main window over the whole screen",
         {0, 0, 1280, 800},
         false,
         {300, 0, 980, 640},
         {0, 0, 1280, 800}},
        {"low on the screen: the help kept on it",
         {0, 700, 300, 100},
         true,
         {300, 160, 980, 640},
         {0, 700, 300, 100}},
    };
    for (const Case& c : cases) {
        // The cases share the same checks, so the trace tells which one failed.
        SCOPED_TRACE(c.what);
        const help::HelpPlacement p = help::PlaceHelpBeside(c.asker, screen, wanted, 560, c.dialog);
        EXPECT_EQ(p.help, c.help) << p.help.x << "," << p.help.y << " " << p.help.width << "x"
                                  << p.help.height;
        // Checked in each case, since a window that should stay must come back unmoved.
        EXPECT_EQ(p.asker, c.askerAfter) << p.asker.x;
    }
}
