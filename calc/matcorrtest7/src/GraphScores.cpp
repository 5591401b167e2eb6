/*
 * Reads a graph file in two independent passes: one returns the title and point count, the other
 * reopens the file and loads the scores. Each pass opens the file itself, so no position or state
 * carries over, and a caller can size the score array from the first before running the second.
 * Both parse the count with the same helper, and every failure is reported and returned at once.
 */
#include "matcorrtest7/GraphScores.h"

#include "calc/ErrorReport.h"
#include "calc/FieldFormat.h"
#include "calc/FieldReader.h"
#include "calc/GraphFile.h"
#include "calc/TextFile.h"

#include <cmath>
#include <cstddef>

namespace matcorrtest {

namespace fmt = calc::fmt;

namespace {

// The first value of a line read in free form: leading blanks skipped, the
// value ends at a blank or a comma ("25 points" gives 25).
bool freeFormCount(const std::string& line, std::int32_t& count) {
    std::size_t b = line.find_first_not_of(' ');
    if (b == std::string::npos)
        return false;
    std::size_t e = line.find_first_of(" ,", b);
    if (e == std::string::npos)
        e = line.size();
    return fmt::readInt(std::string_view(line).substr(b, e - b), count);
}

std::string pathText(const std::string& path) {
    return std::string(fmt::trimRight(path));
}

} // namespace

std::int32_t GRAPHCOUNT(const std::string& path, std::string& title, std::int32_t& count,
                        std::int32_t& status) {
    calc::TextFile file;
    if (!file.open(pathText(path), calc::TextFile::Mode::Read)) {
        status = calc::ERRREPORT(10, 3, 0);
        return status;
    }
    std::string line;
    // The order matters: the title is the first line and the count is on the second, and the short
    // circuit stops at the first read that fails.
    if (!file.readLine(title) || !file.readLine(line) || !freeFormCount(line, count)) {
        status = calc::ERRREPORT(3, 3, 0);
        return status;
    }
    title = fmt::A(title, 80);
    status = 0;
    return status;
}

std::int32_t READGRAPHSCORES(float* scores, std::int32_t n, std::int32_t& axesFound, const std::string& path,
                             calc::TextFile& result, std::int32_t& status) {
    calc::TextFile file;
    if (!file.open(pathText(path), calc::TextFile::Mode::Read)) {
        status = calc::ERRREPORT(1, 10, 0);
        return status;
    }
    std::string title, line;
    if (!file.readLine(title)) {
        status = calc::ERRREPORT(3, 3, 0);
        return status;
    }
    result.writeLine("Reading scores from graph file: " + fmt::A(path, 240));
    result.writeLine("Title in graph file: " + fmt::A(title, 80));
    std::int32_t count = 0;
    if (!file.readLine(line) || !freeFormCount(line, count)) {
        status = calc::ERRREPORT(3, 3, 0);
        return status;
    }
    result.writeLine(fmt::I(count, 10) + " = number of points in ordination");

    // Sums of absolute values, so scores of opposite sign cannot cancel: 1.5 and -1.5 give 3.0,
    // and a sum of 0 means every score on that axis is 0.
    float axisSum[GraphScoreAxes] = {0.0f, 0.0f, 0.0f};
    std::string name(12, ' ');
    // Runs to the file's own count, not n. Points beyond n are still read and checked and still
    // enter the axis sums, but are not stored.
    for (std::int32_t i = 0; i < count; ++i) {
        if (!file.readLine(line)) {
            status = calc::ERRREPORT(3, 3, 0, name);
            return status;
        }
        // Set before the scores are parsed, so a bad score is reported with its own point's name,
        // while a missing line is reported with the name of the point before it.
        name = fmt::column(line, 1, 12);
        for (int a = 0; a < GraphScoreAxes; ++a) {
            double v = 0.0;
            std::string refusal;
            switch (calc::readGraphScore(line, 12, i + 1, a, v, refusal)) {
            case calc::GraphScore::Read:
                break;
            case calc::GraphScore::NotRead:
                status = calc::ERRREPORT(3, 3, 0, name);
                return status;
            case calc::GraphScore::Refused:
                // The refusal text is reported under its own code, but the caller gets 3, the same
                // status as for an unreadable score.
                calc::ERRREPORT(calc::ReadRefusal, 3, 0, refusal);
                status = 3;
                return status;
            }
            const float f = static_cast<float>(v);
            // With n = 25, the second score of the third point (i = 2, a = 1) goes to index 27. If
            // the file has fewer than n points, the remaining rows keep their previous contents.
            if (i < n)
                scores[static_cast<std::size_t>(i) +
                       static_cast<std::size_t>(a) * static_cast<std::size_t>(n)] = f;
            axisSum[a] += std::fabs(f);
        }
    }
    file.close();
    // A count of 0 or less also ends here, since the loop never ran and the sums are still 0.
    if (axisSum[0] == 0.0f) {
        status = calc::ERRREPORT(40, 3, 0);
        return status;
    }
    // An empty second axis gives 1 even when the third has scores. This is set only on success,
    // whereas scores may already be partly filled when an error returns.
    axesFound = axisSum[1] == 0.0f ? 1 : (axisSum[2] != 0.0f ? 3 : 2);
    status = 0;
    return status;
}

} // namespace matcorrtest
