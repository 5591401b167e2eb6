/*
 * Writes and reads graph files: a title line, a line with the item count, then one line per item
 * with its name and its axis scores in fixed columns. Writing checks that the scores are finite,
 * picks one number form per axis and then puts out the items. Reading tries the current column
 * layout first and the older one if the fields do not parse. Scores are held axis after axis in
 * memory, so one item's scores lie a fixed stride apart.
 */
#include "calc/GraphFile.h"

#include "calc/ErrorReport.h"
#include "calc/FieldFormat.h"
#include "calc/FieldReader.h"
#include "calc/TextFile.h"
#include "tavrel/CalculableValue.h"

#include <algorithm>
#include <cmath>
#include <sys/stat.h>

namespace calc {
namespace {

constexpr int TitleWidth = 80;
constexpr int GraphNameWidth = 12;
constexpr int ScoreWidth = 12;
constexpr int ScoreDecimals = 5;

// The widths that differ between the two layouts. Scores follow the name directly, so the first
// axis starts in column 13 in the current layout and in column 9 in the older one.
struct Layout {
    int countWidth;
    int nameWidth;
};
constexpr Layout kCurrent{8, 12};
constexpr Layout kOlder{6, 8};

// Only FormatError leads to a second try in the older layout; TooMany and BadValue are final.
enum class Attempt { Ok, FormatError, TooMany, BadValue };

// One reading of the open file in a layout. Reads past the last line
// transfer nothing.
Attempt readLayout(TextFile& in, const Layout& layout, std::string& title, std::int32_t k, std::int32_t ld,
                   std::int32_t capacity, std::int32_t& n, float* scores, std::vector<std::string>& names,
                   std::string& refusal) {
    std::string line;
    if (!in.readLine(line))
        return Attempt::Ok;
    title = fmt::A(line, TitleWidth);
    if (!in.readLine(line))
        return Attempt::Ok;
    // A count field without digits is no count: read as 0 it would turn a
    // current-layout file whose scores overflowed into an "empty" file.
    const std::string countField = fmt::column(line, 1, layout.countWidth);
    std::int32_t count = 0;
    if (countField.find_first_not_of(' ') == std::string::npos || !fmt::readInt(countField, count))
        return Attempt::FormatError;
    if (count > capacity)
        return Attempt::TooMany;
    // The count is handed over before the items are read. If the file ends early, the result is
    // still Ok and the names and scores not reached stay as the caller passed them.
    n = count;
    for (std::int32_t i = 0; i < count; ++i) {
        if (!in.readLine(line))
            return Attempt::Ok;
        // The scores of a line are collected here first, so a line that fails on a later axis puts
        // nothing into the caller's arrays.
        std::vector<float> row(static_cast<std::size_t>(k));
        for (std::int32_t j = 0; j < k; ++j) {
            double v = 0.0;
            // A score no calculation can take is refused by its item and
            // axis (a field of the older layout holds no such text, so the
            // layout is not tried again).
            switch (readGraphScore(line, layout.nameWidth, i + 1, j, v, refusal)) {
            case GraphScore::Read:
                break;
            case GraphScore::NotRead:
                return Attempt::FormatError;
            case GraphScore::Refused:
                return Attempt::BadValue;
            }
            row[static_cast<std::size_t>(j)] = static_cast<float>(v);
        }
        names[static_cast<std::size_t>(i)] = fmt::A(fmt::column(line, 1, layout.nameWidth), GraphNameWidth);
        // The stride is `ld`, the row count the caller's array was laid out for, not the count
        // found in the file.
        for (std::int32_t j = 0; j < k; ++j)
            scores[static_cast<std::size_t>(i) + static_cast<std::size_t>(j) * static_cast<std::size_t>(ld)] =
                row[static_cast<std::size_t>(j)];
    }
    return Attempt::Ok;
}

} // namespace

GraphScore readGraphScore(const std::string& line, int nameWidth, std::int32_t item, int axis, double& value,
                          std::string& refusal) {
    // `axis` counts from 0 and columns from 1: with a name width of 12, axis 1 starts at 12 + 1 +
    // 12 = column 25.
    const std::string field = fmt::column(line, nameWidth + 1 + axis * ScoreWidth, ScoreWidth);
    const bool read = fmt::readReal(field, ScoreDecimals, value);
    // A field that did not parse is judged by its text. If the text shows a known fault the score
    // is refused with a message; otherwise it is NotRead, which readLayout turns into a format
    // error and so into a try with the older layout.
    tavrel::ValueFault fault = read ? tavrel::valueFault(value) : tavrel::textValueFault(field);
    // 1E+999 reads as an infinity: it is a number beyond the range.
    if (read && fault == tavrel::ValueFault::NotFinite &&
        tavrel::textValueFault(field) == tavrel::ValueFault::BeyondSingle)
        fault = tavrel::ValueFault::BeyondSingle;
    if (fault == tavrel::ValueFault::None)
        return read ? GraphScore::Read : GraphScore::NotRead;
    const std::string name(fmt::trimRight(fmt::trimLeft(fmt::column(line, 1, nameWidth))));
    // Builds the place for the message, counting axes from 1: item 3 named "Site" on axis 0 gives
    // "3 (Site)" and "axis 1". A blank name leaves the item number alone.
    refusal = tavrel::valueRefusal(fault, std::to_string(item) + (name.empty() ? "" : " (" + name + ")"),
                                   "axis " + std::to_string(axis + 1));
    return GraphScore::Refused;
}

// A negative n is taken as 0, since the cast to size_t would make it a huge length.
fmt::ColumnForm graphAxisForm(const float* column, std::int32_t n) {
    // The scores are written as given: a graph file also carries the user's
    // own figures (a matrix to plot), and an engine sets its own rounding
    // noise to zero.
    return fmt::ColumnForm(column, static_cast<std::size_t>(std::max(n, 0)), ScoreWidth, ScoreDecimals, 7,
                           fmt::ColumnForm::Kind::Score, fmt::ColumnForm::Rounding::Kept);
}

fmt::ColumnForm graphAxisForm(const double* column, std::int32_t n) {
    return fmt::ColumnForm(column, static_cast<std::size_t>(std::max(n, 0)), ScoreWidth, ScoreDecimals, 0,
                           fmt::ColumnForm::Kind::Score, fmt::ColumnForm::Rounding::Kept);
}

namespace {

template <class T>
std::string itemLine(const std::string& name, const T* scores, std::int32_t ld,
                     const std::vector<fmt::ColumnForm>& axes) {
    std::string line = fmt::A(name, GraphNameWidth);
    // `scores` points at this item's score on the first axis, and each further axis is `ld`
    // elements on. The number of forms decides how many axes are written.
    for (std::size_t j = 0; j < axes.size(); ++j)
        line += axes[j](static_cast<double>(scores[j * static_cast<std::size_t>(ld)]));
    return line;
}

} // namespace

std::string graphItemLine(const std::string& name, const float* scores, std::int32_t ld,
                          const std::vector<fmt::ColumnForm>& axes) {
    return itemLine(name, scores, ld, axes);
}

std::string graphItemLine(const std::string& name, const double* scores, std::int32_t ld,
                          const std::vector<fmt::ColumnForm>& axes) {
    return itemLine(name, scores, ld, axes);
}

namespace {

template <class T>
std::int32_t writeGraph(const std::string& fileName, const std::string& title, std::int32_t axesA,
                        std::int32_t axesB, std::int32_t n, const T* scores,
                        const std::vector<std::string>& names, std::int32_t markerFlag,
                        std::int32_t& status) {
    // The blank after "lines" gives both words the same length.
    const char* marker = markerFlag == 1 ? "lines " : "points";
    const std::string name(GraphNameWidth, ' ');
    TextFile out;
    if (!out.open(std::string(fmt::trimRight(fileName)), TextFile::Mode::Write)) {
        status = ERRREPORT(-6, 0, 0, name);
        return status;
    }
    status = 0;
    // Shared exit for a failed write: it closes the file, reports, and leaves 13 both in `status`
    // and as the return value.
    auto failed = [&]() {
        out.close();
        ERRREPORT(0, 13, 0, name);
        status = 13;
        return status;
    };
    if (!out.writeLine(fmt::A(title, TitleWidth)) || !out.writeLine(fmt::I(n, 8) + " " + marker))
        return failed();
    // The smallest of the three limits wins. With no axes left, the item lines carry only names.
    std::int32_t k = std::min({axesA, axesB, GraphMaxAxes});
    if (k < 0)
        k = 0;
    // A score that is no number (an overflow, a division by zero) has no
    // form the readers take: the run stops rather than leave a file the
    // graph windows cannot read.
    for (std::int32_t j = 0; j < k; ++j)
        for (std::int32_t i = 0; i < n; ++i)
            if (!std::isfinite(scores[static_cast<std::size_t>(i) +
                                      static_cast<std::size_t>(j) * static_cast<std::size_t>(n)])) {
                out.close();
                // The item is reported counting from 1, with a blank name when `names` is too
                // short to have one.
                status = ERRREPORT(
                    GraphScoreNotANumber, 13, i + 1,
                    names.size() > static_cast<std::size_t>(i) ? names[static_cast<std::size_t>(i)] : name);
                return status;
            }
    // Each axis in one form down the file.
    std::vector<fmt::ColumnForm> axes;
    // Each form is made from the whole column, so this has to come before the first item line. The
    // stride here is n: the array must hold exactly n scores per axis.
    for (std::int32_t j = 0; j < k; ++j)
        axes.push_back(graphAxisForm(scores + static_cast<std::size_t>(j) * static_cast<std::size_t>(n), n));
    for (std::int32_t i = 0; i < n; ++i) {
        const std::string& nm =
            static_cast<std::size_t>(i) < names.size() ? names[static_cast<std::size_t>(i)] : name;
        if (!out.writeLine(graphItemLine(nm, scores + i, n, axes)))
            return failed();
    }
    // A write error may show only when the file is closed, so the close is checked as well before
    // the status of 0 stands.
    if (!out.close()) {
        ERRREPORT(0, 13, 0, name);
        status = 13;
    }
    return status;
}

} // namespace

std::int32_t WRITEGRAPH(const std::string& fileName, const std::string& title, std::int32_t axesA,
                        std::int32_t axesB, std::int32_t n, const float* scores,
                        const std::vector<std::string>& names, std::int32_t markerFlag,
                        std::int32_t& status) {
    return writeGraph(fileName, title, axesA, axesB, n, scores, names, markerFlag, status);
}

std::int32_t writeGivenGraph(const std::string& fileName, const std::string& title, std::int32_t axesA,
                             std::int32_t axesB, std::int32_t n, const double* scores,
                             const std::vector<std::string>& names, std::int32_t markerFlag,
                             std::int32_t& status) {
    return writeGraph(fileName, title, axesA, axesB, n, scores, names, markerFlag, status);
}

// On entry n is the number of rows the caller's arrays have room for, and on return the count
// found in the file. `scores` needs room for n rows on each axis read, at most GraphMaxAxes of
// them.
std::int32_t READGRAPHPATH(const std::string& path, std::string& title, std::int32_t axes, std::int32_t& n,
                           float* scores, std::vector<std::string>& names, std::int32_t& status) {
    const std::string name(GraphNameWidth, ' ');
    status = 0;
    const std::string file(fmt::trimRight(path));
    struct stat st {};
    // Asking for the file's status first lets a path that cannot be found be reported differently
    // (42) from a file that exists but does not open (1).
    if (::stat(file.c_str(), &st) != 0) {
        status = ERRREPORT(42, 3, 0, name);
        return status;
    }
    TextFile in;
    if (!in.open(file, TextFile::Mode::Read)) {
        status = ERRREPORT(1, 3, 0, name);
        return status;
    }
    if (axes < 1) {
        ERRREPORT(0, 3, 0, name); // the file line alone
        status = 3;
        return status;
    }
    const std::int32_t k = std::min(axes, GraphMaxAxes);
    // The caller's arrays hold `ld` rows of scores and names.size() names.
    const std::int32_t ld = n < 0 ? 0 : n;
    // Capacity may fall below `ld`, but the stride does not change. With n = 100 and 50 names, at
    // most 50 items are accepted, yet the second axis still starts at scores[100].
    std::int32_t capacity = ld;
    if (names.size() < static_cast<std::size_t>(capacity))
        capacity = static_cast<std::int32_t>(names.size());
    title = fmt::A(title, TitleWidth);
    std::string refusal;
    Attempt a = readLayout(in, kCurrent, title, k, ld, capacity, n, scores, names, refusal);
    // The first try has already consumed lines, so the file must go back to its start. If that
    // fails, the format error stands.
    if (a == Attempt::FormatError && in.rewind())
        a = readLayout(in, kOlder, title, k, ld, capacity, n, scores, names, refusal);
    if (a == Attempt::BadValue) {
        status = 3;
        // The refusal text goes where the other reports pass the blank name, so the user sees
        // which item and axis were turned down.
        ERRREPORT(ReadRefusal, 3, 0, refusal);
        return status;
    }
    if (a != Attempt::Ok) {
        ERRREPORT(0, 3, 0, name); // the file line alone
        status = 3;
        return status;
    }
    return status;
}

} // namespace calc
