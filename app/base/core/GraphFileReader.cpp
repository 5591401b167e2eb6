/*
 * Turns the text of a graph file into points, per-axis ranges and sums, and flags for the axes
 * present. readGraphFiles drives a full load: readGraphFile takes the row file first, because the
 * column file is checked against the row set's axis flags, and the means and jitter flag are
 * derived after both have succeeded. Scores are cut from fixed columns, with the layout settled by
 * the first data line. getGraphFileDimensions is a cheaper route that parses just the count line
 * and the first data line. Failures travel back as a status in GraphReadResult, not as exceptions.
 */
#include "base/core/GraphFileReader.h"

#include "base/core/BiplotTip.h"

#include <charconv>
#include <fstream>
#include <iterator>
#include <sstream>

namespace graphs {
namespace {

// The lines of a file, LF or CRLF, without their ends. A file that cannot
// be opened is said in `result`.
bool readLines(const std::string& path, std::vector<std::string>& lines, GraphReadResult& result) {
    // Opened as binary so that line ends arrive unchanged and the loop below handles LF and CRLF
    // alike on any platform.
    std::ifstream in(path, std::ios::binary);
    if (path.empty() || !in) {
        result.status = GraphReadStatus::OpenFailed;
        result.message = "File access error " + path;
        return false;
    }
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::size_t start = 0;
    // A line end closes a line and does not open another, so "a\nb\n" and "a\nb" both give two
    // lines. Lines are appended to what the vector already holds.
    while (start < bytes.size()) {
        std::size_t nl = bytes.find('\n', start);
        std::string line = bytes.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(std::move(line));
        if (nl == std::string::npos)
            break;
        start = nl + 1;
    }
    return true;
}

// Columns [from, from + 12) of a line (1-based from), shorter at the end.
std::string field(const std::string& line, std::size_t from) {
    // A line that stops before the column gives an empty text, which readGraphFile takes as a
    // missing axis; the test also keeps substr within range. With 30 characters, a field from
    // column 25 has 6.
    if (line.size() < from)
        return {};
    return line.substr(from - 1, 12);
}

// from_chars accepts no leading plus sign, so one is stepped over here. The whole text has to be
// consumed: "25" passes, while "25x", an empty text and a number beyond 32 bits are refused.
bool parseCount(const std::string& text, std::int32_t& value) {
    std::size_t b = 0;
    if (!text.empty() && text[0] == '+')
        b = 1;
    const char* last = text.data() + text.size();
    const auto res = std::from_chars(text.data() + b, last, value);
    return !text.empty() && res.ec == std::errc() && res.ptr == last;
}

std::string invalidMessage(const std::string& path, int line) {
    return path + " invalid graph file. \nError in line " + std::to_string(line);
}

} // namespace

bool readFileLines(const std::string& path, std::vector<std::string>& lines) {
    // The failure text is dropped here; the caller learns only that the file could not be opened.
    GraphReadResult unused;
    return readLines(path, lines, unused);
}

GraphReadResult readGraphFile(const std::string& path, GraphPointSet& set, const GraphPointSet* rowSet,
                              const std::function<bool()>& userAborted) {
    GraphReadResult result;
    std::vector<std::string> lines;
    if (!readLines(path, lines, result))
        return result;
    // The presence of a row set is what marks this as the column file: the title and score sums
    // are then skipped, and biplot lines and the axis match are looked at.
    const bool columns = rowSet != nullptr;
    set = GraphPointSet{};
    // The limits start at opposite ends of the float range so that the first score read replaces
    // both.
    set.scoreMax.fill(-3.4e38f);
    set.scoreMin.fill(3.4e38f);

    std::size_t next = 0;
    std::string buffer;
    if (next < lines.size()) {
        buffer = lines[next++];
        if (!columns)
            set.title = trimmedField(buffer);
    }
    // Stops the read with a line number for the message. The points gathered so far stay in the
    // set, so the result must be tested before they are used; readGraphFiles clears them.
    auto fail = [&](int line) {
        result.status = GraphReadStatus::Invalid;
        result.errorLine = line;
        result.message = invalidMessage(path, line);
        return result;
    };

    // The count line; a file of one line has its title parsed as the count.
    if (next < lines.size())
        buffer = lines[next++];
    std::string countText = trimmedField(buffer);
    // The count is what stands before the first blank: "25 lines" gives 25 and sets linesDeclared,
    // "25 points" gives 25 and leaves it false.
    const std::size_t blank = countText.find(' ');
    if (blank != std::string::npos) {
        set.linesDeclared = countText.substr(blank + 1) == "lines";
        countText = trimmedField(countText.substr(0, blank));
    }
    if (!parseCount(countText, set.declaredCount)) {
        // A text such as "25x" is refused after 25 has already been stored, so the count is put
        // back to zero.
        set.declaredCount = 0;
        return fail(3);
    }

    std::size_t axis1 = 13, axis2 = 25, axis3 = 37, nameWidth = 12;
    bool hasSecond = false, hasThird = false;
    for (std::int32_t i = 0; i < set.declaredCount; ++i) {
        // Asked at records 0, 50, 100 and so on, which keeps a long read responsive without a call
        // per record. An empty function means the read cannot be aborted.
        if (i % 50 == 0 && userAborted && userAborted()) {
            result.status = GraphReadStatus::Aborted;
            return result;
        }
        if (next >= lines.size())
            break;
        const std::string& line = lines[next++];
        // A blank line uses up one of the declared records but adds no point, so the comparison of
        // counts at the end refuses the file.
        if (line.empty())
            continue;
        // In the older layout the first score fills columns 9 to 20 and its '.' stands in column
        // 15, index 14. The choice made on the first record holds for the rest of the file.
        if (i == 0 && line.find('.') == 14) {
            nameWidth = 8;
            axis1 = 9;
            axis2 = 21;
            axis3 = 33;
        }
        TGraphRec rec;
        rec.Name = trimmedField(line.substr(0, nameWidth)).substr(0, 12);
        const int badLine = static_cast<int>(set.points.size()) + 3;
        auto readAxis = [&](int a, std::size_t from) {
            float v = 0;
            if (!parseScore(field(line, from), v))
                return false;
            rec.Scores[a] = v;
            rec.Coordinates[a] = v;
            if (v > set.scoreMax[a])
                set.scoreMax[a] = v;
            if (v < set.scoreMin[a])
                set.scoreMin[a] = v;
            // Sums are needed for the row file alone, where readGraphFiles turns them into the
            // centre of the scores.
            if (!columns)
                set.scoreSums[a] += v;
            return true;
        };
        if (!readAxis(0, axis1))
            return fail(badLine);
        // The first record decides how many axes the file has. Later records must then have a
        // readable score on those same axes, or the file is refused.
        if (i == 0)
            hasSecond = !field(line, axis2).empty();
        if (hasSecond) {
            if (!readAxis(1, axis2))
                return fail(badLine);
            if (i == 0)
                hasThird = !field(line, axis3).empty();
            if (hasThird && !readAxis(2, axis3))
                return fail(badLine);
        }
        set.points.push_back(std::move(rec));
    }
    set.hasSecondAxis = hasSecond;
    set.hasThirdAxis = hasThird;
    // Biplot lines follow the column points of a constrained ordination; a
    // blank or stray trailing line does not make a biplot (it would zero
    // the centre of the row scores).
    if (columns)
        for (std::size_t k = next; k < lines.size() && !set.moreLinesAfterPoints; ++k) {
            BiplotTip tip;
            set.moreLinesAfterPoints = BiplotTip::parse(lines[k], tip);
        }

    // Tested before the point count, so a column file with both faults is reported as an axis
    // mismatch.
    if (columns && (hasSecond != rowSet->hasSecondAxis || hasThird != rowSet->hasThirdAxis)) {
        result.status = GraphReadStatus::AxisMismatch;
        result.message = "Graph files do not have same number of axes";
        return result;
    }
    if (static_cast<std::size_t>(set.declaredCount) != set.points.size())
        return fail(static_cast<int>(set.points.size()) + 3);
    if (set.points.empty())
        result.status = GraphReadStatus::NoPoints;
    return result;
}

GraphReadResult readGraphFiles(GraphPoints& g, const std::string& rowPath, const std::string& columnPath,
                               const std::function<bool()>& userAborted) {
    g.clear();
    GraphReadResult r = readGraphFile(rowPath, g.sets[0], nullptr, userAborted);
    if (r.ok() && !columnPath.empty()) {
        g.hasColumns = true;
        r = readGraphFile(columnPath, g.sets[1], &g.sets[0], userAborted);
    }
    // Aborted and NoPoints are not ok either, so they too leave the state empty, including
    // hasColumns set above.
    if (!r.ok()) {
        g.clear();
        return r;
    }
    const GraphPointSet& rows = g.sets[0];
    g.columnFileHasBiplot = g.hasColumns && g.sets[1].moreLinesAfterPoints;
    g.axisCount = 1 + (rows.hasSecondAxis ? 1 : 0) + (rows.hasThirdAxis ? 1 : 0);
    // One file with 51 declared points is enough to set this; 50 in both is not.
    g.oneAxisJittered = rows.declaredCount > 50 || (g.hasColumns && g.sets[1].declaredCount > 50);
    // The mean is the axis sum over the row count, for example 6 over 4 points gives 1.5. It stays
    // 0 when the column file carries biplot lines.
    for (int a = 0; a < g.axisCount; ++a)
        g.rowScoreMeans[a] = (rows.declaredCount == 0 || g.columnFileHasBiplot)
                                 ? 0.0f
                                 : rows.scoreSums[a] / static_cast<float>(rows.declaredCount);
    return r;
}

GraphReadResult getGraphFileDimensions(const std::string& path, int& points, int& axes) {
    GraphReadResult result;
    std::vector<std::string> lines;
    // When the file cannot be opened, points and axes keep what the caller put in them, so they
    // should be set beforehand.
    if (!readLines(path, lines, result))
        return result;
    auto invalid = [&] {
        result.status = GraphReadStatus::Invalid;
        result.message = path + " invalid graph file.";
        return result;
    };
    axes = 0;
    if (lines.empty())
        return invalid();
    std::string countLine = lines.size() > 1 ? lines[1] : lines[0];
    countLine = trimmedField(countLine);
    const std::size_t blank = countLine.find(' ');
    if (blank != std::string::npos)
        countLine = trimmedField(countLine.substr(0, blank));
    std::int32_t count = 0;
    if (!parseCount(countLine, count))
        return invalid();
    // Stored before the data line is examined, so an Invalid result can still carry the declared
    // count. That count is not compared with the lines present.
    points = count;
    if (lines.size() < 3)
        return invalid();
    axes = graphLineAxisCount(lines[2]);
    if (axes == 0)
        return invalid();
    return result;
}

int graphLineAxisCount(const std::string& line) {
    const bool old = line.find('.') == 14;
    const std::size_t starts[3] = {old ? 9u : 13u, old ? 21u : 25u, old ? 33u : 37u};
    int axes = 0;
    float v = 0;
    // Counting stops at the first field that does not parse, so a gap in the second field gives 1
    // even if the third holds a score.
    while (axes < 3 && parseScore(field(line, starts[axes]), v))
        ++axes;
    return axes;
}

std::vector<std::string> rowLabelTexts(int labelsFrom, const std::vector<TGraphRec>& rows,
                                       const std::vector<std::string>* secondRowNames,
                                       const std::vector<std::string>* groupCells) {
    std::vector<std::string> texts;
    switch (labelsFrom) {
    case 0:
        for (const TGraphRec& r : rows)
            texts.push_back(r.Name);
        break;
    case 1:
        // Texts are matched to points by position, so a list of another length is not used in
        // part; the result stays empty.
        if (secondRowNames && secondRowNames->size() == rows.size())
            texts = *secondRowNames;
        break;
    case 2:
        if (groupCells && groupCells->size() == rows.size())
            texts = *groupCells;
        break;
    default:
        break;
    }
    return texts;
}

std::string graphRowCountMessage(const std::string& slotName, std::int32_t slotRows, std::int32_t graphRows) {
    // An empty text means agreement. Slot rows of 25 against 24 in the file give a message quoting
    // both numbers, the slot's first.
    if (slotRows == graphRows)
        return {};
    return slotName + " matrix rows of \"" + std::to_string(slotRows) +
           "\" does not match graph file rows of \"" + std::to_string(graphRows) + "\".";
}

} // namespace graphs
