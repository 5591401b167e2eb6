/*
 * Builds and takes apart the text of a group file: matrix path, variable name, then one excluded
 * value per line, each line ended by CR LF. FormatGroupFile writes what ParseGroupFile splits
 * again through SplitLines; the values come back as text lines, not as numbers.
 */
#include "tavrel/GroupFile.h"

#include "tavrel/TextLines.h"
#include "tavrel/WorkFiles.h"

#include <cmath>
#include <cstdio>

namespace tavrel {

const char* GroupFileName(int groupingMatrix) {
    static const char* const names[] = {workfiles::GroupsFile, workfiles::Groups2File,
                                        workfiles::Groups3File};
    // An index outside 0 to 2 gives nullptr, so callers must test the result.
    return groupingMatrix >= 0 && groupingMatrix < 3 ? names[groupingMatrix] : nullptr;
}

// Cuts toward zero: 2.9 gives "2" and -0.5 gives "0".
std::string GroupFileValueText(double value) {
    const double whole = std::trunc(value);
    char buffer[40];
    // %.15g gives the shortest general form of up to 15 digits; "-0" is no
    // group of its own.
    std::snprintf(buffer, sizeof buffer, "%.15g", whole == 0.0 ? 0.0 : whole);
    return buffer;
}

std::string FormatGroupFile(const std::string& matrixPath, const std::string& variableName,
                            const std::vector<double>& excludedValues) {
    std::string text = matrixPath + "\r\n" + variableName + "\r\n";
    for (double v : excludedValues)
        text += GroupFileValueText(v) + "\r\n";
    return text;
}

bool ParseGroupFile(std::string_view text, GroupFileContent& content) {
    std::vector<std::string> lines = SplitLines(text);
    // Without its heading lines a text is refused before content is touched.
    if (lines.size() < static_cast<std::size_t>(GroupFileHeadingLines))
        return false;
    content.matrixPath = std::move(lines[0]);
    content.variableName = std::move(lines[1]);
    content.valueLines.assign(std::make_move_iterator(lines.begin() + GroupFileHeadingLines),
                              std::make_move_iterator(lines.end()));
    return true;
}

} // namespace tavrel
