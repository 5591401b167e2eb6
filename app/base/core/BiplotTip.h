// One biplot line of a constrained ordination's column graph file: after the
// column points, each line holds a predictor's name and the tip of its
// biplot arrow on up to three axes. The name stands in columns 1 to 12 and
// the values in columns 13, 25 and 37 (12 wide each); a line whose first
// '.' stands at column 15 has the older layout with an 8-column name and
// values at 9, 21 and 33. Numbers use '.' whatever the user's locale.
#pragma once

#include <array>
#include <string>

namespace graphs {

// A field of a graph file line without the blanks around it.
std::string trimmedField(const std::string& text);

// A score field: leading blanks allowed, then one number with '.' as the
// decimal point and nothing after it, finite and within the single range.
// Independent of the locale.
bool parseScore(const std::string& text, float& value);

struct BiplotTip {
    std::string name; // trimmed, at most 12 bytes
    std::array<float, 3> values{};
    // Reads one line. False for a blank line or when the first or second
    // value is not a number (a missing third value reads as 0).
    static bool parse(const std::string& line, BiplotTip& tip);
};

} // namespace graphs
