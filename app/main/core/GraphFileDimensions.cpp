/*
 * Learns the size of a graph file from its first three lines: the title, the count line and the
 * first item. The result is reset at the start, and a point count already read stays in it even
 * when the answer is NoScores.
 */
#include "main/core/GraphFileDimensions.h"

#include "main/core/EntryChecks.h"

#include <charconv>
#include <fstream>

namespace tavrel::app {
namespace {

bool readLine(std::ifstream& in, std::string& line) {
    if (!std::getline(in, line))
        return false;
    // The file is opened in binary mode, so the carriage return of a Windows line end is still
    // there and is dropped here.
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return true;
}

} // namespace

bool IsOldGraphLayout(const std::string& line) {
    const std::string trimmed = Trim(line);
    return trimmed.find('.') == 14;
}

GraphFileRead ReadGraphFileDimensions(const std::string& path, GraphFileDims& dims) {
    dims = {};
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return GraphFileRead::CannotOpen;
    std::string title, countLine, first;
    if (!readLine(in, title) || !readLine(in, countLine))
        return GraphFileRead::NoScores;
    const std::string count = Trim(countLine);
    const std::string head = count.substr(0, count.find(' '));
    long points = 0;
    const auto [end, ec] = std::from_chars(head.data(), head.data() + head.size(), points);
    // A count that is not wholly a number, such as "12a", leaves points at its default, and
    // reading goes on.
    if (ec == std::errc() && end == head.data() + head.size())
        dims.points = points;
    if (!readLine(in, first))
        return GraphFileRead::NoScores;
    const std::size_t start = IsOldGraphLayout(first) ? 8 : 12;
    for (int axis = 0; axis < 3; ++axis) {
        const std::size_t at = start + static_cast<std::size_t>(axis) * 12;
        if (at >= first.size())
            break;
        double value = 0;
        // The first field that does not read as a number ends the count, so axes is the number of
        // readable fields before any gap.
        if (!ParseWholeReal(first.substr(at, 12), value))
            break;
        dims.axes = axis + 1;
    }
    return dims.axes > 0 ? GraphFileRead::Ok : GraphFileRead::NoScores;
}

} // namespace tavrel::app
