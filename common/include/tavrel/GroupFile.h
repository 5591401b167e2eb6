// The group-exclusion files GROUPS.TMP and GROUPS2.TMP: the program's
// exclude-groups dialog writes them into the work folder and the group
// tests of the calculation libraries read them. Plain text, CR LF:
//   line 1   the grouping matrix's file path, as its slot holds it
//   line 2   the grouping variable's name
//   line 3.. one excluded group a line, ascending: the group value, a whole
//            number, in the shortest general form ("-1", "3", "12")
// There is no count line and no terminator. A reader takes the group code
// from the first ten characters of each value line.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tavrel {

// Lines before the first group value.
inline constexpr int GroupFileHeadingLines = 2;
// Characters of a value line that hold the group code.
inline constexpr int GroupFileCodeWidth = 10;

// The file of a grouping matrix: 0 main "GROUPS.TMP", 1 second
// "GROUPS2.TMP", 2 "GROUPS3.TMP" (no command groups by a third matrix);
// nullptr for any other number.
const char* GroupFileName(int groupingMatrix);

// A group value as a line of the file: truncated toward zero, at most 15
// significant digits, no decimal point for whole numbers.
std::string GroupFileValueText(double value);

struct GroupFileContent {
    std::string matrixPath;
    std::string variableName;
    std::vector<std::string> valueLines; // as written, without line ends
};

// The whole file for the excluded group values (in the order given).
std::string FormatGroupFile(const std::string& matrixPath, const std::string& variableName,
                            const std::vector<double>& excludedValues);

// Splits a file's text (LF or CRLF); false when the two heading lines are
// not there.
bool ParseGroupFile(std::string_view text, GroupFileContent& content);

} // namespace tavrel
