// The text of a value as a matrix file holds it: a single's value (what a
// library wrote) as the single's shortest text, anything else as the
// double's, whole numbers with all their digits; each text reads back to
// the value held.
#include "tavrel/HeldValues.h"

#include <gtest/gtest.h>

#include <charconv>
#include <limits>
#include <string>

TEST(HeldValues, SinglesAreWrittenShortAndDoublesInFull) {
    struct Case {
        double value;
        const char* text;
        bool single; // reads back to the single, not to the double itself
    };
    const Case cases[] = {
        {static_cast<double>(0.97f), "0.97", true},
        {static_cast<double>(0.01f), "0.01", true},
        {static_cast<double>(-3.3f), "-3.3", true},
        {static_cast<double>(1e-7f), "1e-07", true},
        {static_cast<double>(12345.67f), "12345.67", true},
        {static_cast<double>(std::numeric_limits<float>::denorm_min()), "1e-45", true},
        // Values of a double's own.
        {0.97, "0.97", false},
        {0.1, "0.1", false},
        {0.30000000000000004, "0.30000000000000004", false},
        {0.1234567890123, "0.1234567890123", false},
        {1e300, "1e+300", false},
        {-1e-300, "-1e-300", false},
        // A binary fraction is the same in both.
        {2.5, "2.5", false},
        // Whole numbers keep their digits, singles' values or not.
        {0.0, "0", false},
        {3.0, "3", false},
        {16777217.0, "16777217", false},
        {123456792.0, "123456792", false},
        {9007199254740992.0, "9007199254740992", false},
        {static_cast<double>(std::numeric_limits<float>::max()), "3.4028234663852886e+38", false},
    };
    for (const Case& c : cases) {
        const std::string text = tavrel::heldValueText(c.value);
        EXPECT_EQ(text, c.text);
        if (c.single) {
            float back = 0;
            std::from_chars(text.data(), text.data() + text.size(), back);
            EXPECT_EQ(static_cast<double>(back), c.value) << text;
        } else {
            double back = 0;
            std::from_chars(text.data(), text.data() + text.size(), back);
            EXPECT_EQ(back, c.value) << text;
        }
    }
}
