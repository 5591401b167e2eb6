/*
 * Builds what a scatterplot offers and shows from plain column data. The list builders merge the
 * columns of one or two matrices into an x and a y list, each entry remembering its slot and
 * column, and pick the initial entries. The chosen columns then go into the points by axis, which
 * needs the point names set first, because their number is the number of points. The range
 * functions work on the result: one marks the points inside the user's range, the other takes
 * those marks and finds the span of the values.
 */
#include "graphs/plots/core/ScatterplotData.h"

#include "graphs/common/core/AxisRangeModel.h"

#include <algorithm>
#include <limits>
#include <numeric>

namespace graphs {

const char* const kScatterSeparator =
    "\u2014\u2014\u2014\u2014\u2014\u2014\u2014\u2014\u2014\u2014\u2014\u2014";

namespace {

bool offered(const ScatterSource& s) {
    // Requiring a type for each name lets appendQuantitative index columnTypes without a further
    // check.
    return s.open && !s.columnNames.empty() && s.columnTypes.size() >= s.columnNames.size();
}

bool hasQuantitative(const ScatterSource& s) {
    for (std::size_t c = 0; c < s.columnNames.size() && c < s.columnTypes.size(); ++c)
        if (s.columnTypes[c] == "Q")
            return true;
    return false;
}

void appendQuantitative(std::vector<ScatterVariable>& list, const ScatterSource& s, int slot) {
    if (!offered(s))
        return;
    // A separator goes in only between two groups that both have entries, so a list neither starts
    // nor ends with one.
    if (!list.empty() && hasQuantitative(s))
        list.push_back({kScatterSeparator, slot, -1});
    for (std::size_t c = 0; c < s.columnNames.size(); ++c)
        if (s.columnTypes[c] == "Q")
            list.push_back({s.columnNames[c], slot, static_cast<int>(c)});
}

} // namespace

ScatterVariableLists buildScatterVariableLists(int kind, const std::array<ScatterSource, 3>& sources) {
    ScatterVariableLists l;
    const ScatterSource& main = sources[0];
    const ScatterSource& second = sources[1];
    // The two lists take the sources in opposite order, so that their first entries come from
    // different matrices.
    if (kind == 3) {
        if (hasQuantitative(second))
            appendQuantitative(l.x, second, 1);
        appendQuantitative(l.x, main, 0);
        appendQuantitative(l.y, main, 0);
        if (hasQuantitative(second))
            appendQuantitative(l.y, second, 1);
    } else {
        // Any other kind falls back to the main matrix.
        const int slot = kind == 1 || kind == 2 ? kind : 0;
        if (slot != 1 || hasQuantitative(second)) {
            appendQuantitative(l.x, sources[static_cast<std::size_t>(slot)], slot);
            appendQuantitative(l.y, sources[static_cast<std::size_t>(slot)], slot);
        }
    }
    if (!l.x.empty())
        l.xIndex = 0;
    if (l.y.size() == 1) {
        l.yIndex = 0;
    } else if (l.y.size() > 1) {
        // Within a single matrix both lists are alike, so entry 0 would plot a variable against
        // itself.
        l.yIndex = 1;
        // Differing first names mean that the lists start with different variables, so the first
        // of each can be plotted. Lists of a single matrix start alike and keep entry 1.
        if (second.open && main.open && second.rows == main.rows) {
            if (l.x.empty())
                l.yIndex = 0;
            else if (l.x.front().text != l.y.front().text)
                l.yIndex = 0;
        }
    }
    return l;
}

ScatterVariableLists buildDominanceVariableLists(const std::vector<std::string>& dominanceColumns,
                                                 std::int64_t dominanceRows, const ScatterSource& second) {
    ScatterVariableLists l;
    // Rows are matched by position, so the second matrix joins only when it has as many rows.
    const bool withSecond = offered(second) && second.rows == dominanceRows;
    const auto appendAll = [](std::vector<ScatterVariable>& list, const std::vector<std::string>& names,
                              int slot) {
        if (names.empty())
            return;
        if (!list.empty())
            list.push_back({kScatterSeparator, slot, -1});
        for (std::size_t c = 0; c < names.size(); ++c)
            list.push_back({names[c], slot, static_cast<int>(c)});
    };
    const std::vector<std::string> none;
    // Both operands are const lvalues, so this binds a reference without copying the names.
    const std::vector<std::string>& secondColumns = withSecond ? second.columnNames : none;
    appendAll(l.x, secondColumns, 1);
    appendAll(l.x, dominanceColumns, kDominanceSlot);
    appendAll(l.y, dominanceColumns, kDominanceSlot);
    appendAll(l.y, secondColumns, 1);
    if (!l.x.empty())
        l.xIndex = 0;
    if (l.y.size() == 1)
        l.yIndex = 0;
    else if (l.y.size() > 1)
        l.yIndex = withSecond && !l.x.empty() && l.x.front().text != l.y.front().text ? 0 : 1;
    // With a single dominance column, entry 1 of the y list is the separator, which cannot be
    // plotted.
    if (l.yIndex >= 0 && l.y[static_cast<std::size_t>(l.yIndex)].separator())
        l.yIndex = 0;
    return l;
}

std::vector<std::string> scatterPointNames(const std::vector<std::string>& rowNames, std::size_t count) {
    std::vector<std::string> names(count);
    for (std::size_t i = 0; i < count && i < rowNames.size(); ++i)
        names[i] = rowNames[i].substr(0, 12);
    return names;
}

std::vector<ScatterGroupColumn> scatterGroupColumns(const ScatterSource& second, std::size_t points) {
    std::vector<ScatterGroupColumn> columns;
    // A group code is needed for each point, so a matrix with another number of rows offers no
    // columns.
    if (!second.open || second.rows != static_cast<std::int64_t>(points))
        return columns;
    for (std::size_t c = 0; c < second.columnNames.size() && c < second.columnTypes.size(); ++c)
        if (second.columnTypes[c] == "C")
            columns.push_back({second.columnNames[c], static_cast<int>(c)});
    return columns;
}

int scatterGroupColumnIndex(const std::vector<ScatterGroupColumn>& columns, const std::string& name) {
    int index = 0;
    // The loop runs on after a match, so the last of several equal names wins. The result is 0 for
    // an empty list too, so check for that before indexing.
    for (std::size_t i = 0; i < columns.size(); ++i)
        if (columns[i].name == name)
            index = static_cast<int>(i);
    return index;
}

bool setScatterAxis(ScatterPoints& points, int axis, const std::vector<float>& column) {
    if (column.size() != points.size())
        return false;
    auto& v = points.values[static_cast<std::size_t>(axis)];
    v = column;
    // The 0.0 makes accumulate add in double; 0.0f would add in float. The mean covers all points,
    // whatever range is set later.
    const double sum = std::accumulate(v.begin(), v.end(), 0.0);
    points.mean[static_cast<std::size_t>(axis)] = v.empty() ? 0.0 : sum / static_cast<double>(v.size());
    return true;
}

std::vector<std::uint8_t> scatterInRange(const ScatterPoints& points, bool userRange,
                                         const std::array<ScatterAxisRange, 2>& plotRange) {
    std::vector<std::uint8_t> in(points.size(), 1);
    if (!userRange)
        return in;
    for (std::size_t i = 0; i < points.size(); ++i)
        for (std::size_t a = 0; a < 2; ++a) {
            const float v = points.values[a][i];
            // Both ends belong to the range, and one axis outside is enough to drop the point.
            if (v < plotRange[a].minimum || v > plotRange[a].maximum)
                in[i] = 0;
        }
    return in;
}

bool scatterDataRange(const ScatterPoints& points, int axis, const std::vector<std::uint8_t>& inRange,
                      ScatterAxisRange& out) {
    float lo = std::numeric_limits<float>::max();
    // The negated maximum is the lowest float; min() would be the smallest positive one and fail
    // for negative values.
    float hi = -std::numeric_limits<float>::max();
    bool any = false;
    const auto& v = points.values[static_cast<std::size_t>(axis)];
    for (std::size_t i = 0; i < v.size(); ++i) {
        // Points beyond the end of inRange count as in range, so an empty vector takes them all.
        if (i < inRange.size() && !inRange[i])
            continue;
        any = true;
        lo = std::min(lo, v[i]);
        hi = std::max(hi, v[i]);
    }
    if (!any)
        return false;
    widenSmallRange(lo, hi);
    out = {lo, hi};
    return true;
}

} // namespace graphs
