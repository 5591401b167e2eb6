// The advisor's step codes: the command of the menu table each starts and
// the matrix its hundreds name.
#include "main/core/AdvisorStepTable.h"
#include "main/core/MainMenuTable.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace app = tavrel::app;

// Keeps what is left after dividing by 100: 210 gives 10 and 321 gives 21, while 0 and 99 stay as
// they are.
TEST(AdvisorStepTable, StripHundredsLeavesTheCodeWithinItsBand) {
    EXPECT_EQ(app::StripHundreds(0), 0);
    EXPECT_EQ(app::StripHundreds(99), 99);
    EXPECT_EQ(app::StripHundreds(210), 10);
    EXPECT_EQ(app::StripHundreds(321), 21);
}

// In these cases a code below 100 has matrix option 0, one in the 200s has 1 and one in the 300s
// has 3. Codes with hundreds need an open matrix; of those below 100 listed here, only 16 does.
TEST(AdvisorStepTable, CodesNameTheirCommandAndMatrix) {
    struct Case {
        int code;
        const char* command;
        int matrixOption;
        bool needsOpen;
    };
    const Case cases[] = {
        {0, "ShowCurrentProfile", 0, false},
        {1, "PowerTransformationMain", 0, false},
        {201, "PowerTransformationSecond", 1, true},
        // The relativization tag is the code plus 2 without its hundreds:
        // 208 adjusts the second matrix to the mean, 10 is binary by mean.
        {208, "AdjustToMeanSecond", 1, true},
        {10, "BinaryToMeanMain", 0, false},
        {14, "InfoFunctionOfUbiquityMain", 0, false},
        {15, "BealsSmoothing", 0, false},
        {16, "MultiplyMatrices", 0, true},
        {218, "TransposeSecond", 1, true},
        {219, "DeleteRowsFewerThanNSecond", 1, true},
        {319, "DeleteRowsFewerThanNMainSecond", 3, true},
        {322, "FilteredBySecond", 3, true},
        {224, "DeleteColumnsYouSpecifySecond", 1, true},
        {326, "RandomSampleMainSecond", 3, true},
        {55, "WriteDistanceMain", 0, false},
        {63, "NMS", 0, false},
        {65, "PCA", 0, false},
        {272, "MRPP", 1, true},
        {275, "IndicatorSpeciesAnalysis", 1, true},
        {79, "SumF", 0, false},
    };
    const std::vector<std::string> names = app::MainMenuCommandNames();
    for (const Case& c : cases) {
        const auto step = app::AdvisorStepFor(c.code);
        // Has to stop the test on a missing step, because the lines below read through the
        // optional.
        ASSERT_TRUE(step.has_value()) << c.code;
        EXPECT_EQ(step->command, c.command) << c.code;
        EXPECT_EQ(step->matrixOption, c.matrixOption) << c.code;
        EXPECT_EQ(step->needsOpenMatrix, c.needsOpen) << c.code;
        // Every step is a command of the one menu table.
        EXPECT_NE(std::find(names.begin(), names.end(), step->command), names.end()) << c.command;
    }
}

// Hundreds are not accepted for every step: 15 and 65 start a command but 215 and 265 do not, and
// 208 does but 308 does not. The other codes are gaps, a negative number and values past the
// bands.
TEST(AdvisorStepTable, CodesOutsideTheTableStartNothing) {
    for (int code : {-1, 28, 40, 56, 80, 100, 115, 215, 250, 265, 308, 327, 400, 1000})
        EXPECT_FALSE(app::AdvisorStepFor(code).has_value()) << code;
}

TEST(AdvisorStepTable, EveryListedCodeIsACommandOfTheMenuTable) {
    const std::vector<std::string> names = app::MainMenuCommandNames();
    // Counts the codes found, because a table that returned nothing would skip every round of the
    // loop and pass without a single check.
    int listed = 0;
    for (int code = 0; code < 400; ++code) {
        const auto step = app::AdvisorStepFor(code);
        if (!step)
            continue;
        ++listed;
        EXPECT_NE(std::find(names.begin(), names.end(), step->command), names.end())
            << code << " " << step->command;
    }
    // A lower bound and not an exact count, so steps can be added without touching this test.
    EXPECT_GT(listed, 60);
}
