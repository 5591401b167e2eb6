/*
 * Loads a two-way dendrogram file into two trees and a list of outlines, lets the view and the
 * outlines change, and turns the result back into a file. Each part keeps its fusions twice:
 * unchanged for saving, and with shifted distances inside its tree. Positions in outlines and in
 * firstVisible are plotting positions, while names and order in the file go by item index, so
 * writePart translates between the two.
 */
#include "graphs/dendrogram/core/TwoWayDendrogram.h"
#include "tavrel/ReplacingFile.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace graphs {

namespace dd = tavrel::dendro;

void OutlineRecord::rectify() {
    if (StartColumn > EndColumn)
        std::swap(StartColumn, EndColumn);
    if (StartRow > EndRow)
        std::swap(StartRow, EndRow);
}

// The corners are compared in either order because assign stores outlines as the file gives them,
// without rectifying; addOutline does rectify.
bool OutlineRecord::contains(int column, int row) const {
    return column >= std::min(StartColumn, EndColumn) && column <= std::max(StartColumn, EndColumn) &&
           row >= std::min(StartRow, EndRow) && row <= std::max(StartRow, EndRow);
}

namespace {
void assignPart(TwoWayPart& p, const dd::DendrogramPart& filePart) {
    p.fusions = filePart.fusions;
    // Start values beyond ordinary distances, so the first fusion replaces both. A part without
    // fusions gets 0 for both below.
    p.minDistance = 3.4e38f;
    p.maxDistance = -3.4e38f;
    for (const dd::Fusion& f : filePart.fusions) {
        const auto d = static_cast<float>(f.objective);
        p.minDistance = std::min(p.minDistance, d);
        p.maxDistance = std::max(p.maxDistance, d);
    }
    if (filePart.fusions.empty())
        p.minDistance = p.maxDistance = 0;
    p.range = std::fabs(p.maxDistance - p.minDistance);
    // Keeps the range above zero when all distances are equal or there are none.
    if (p.range == 0.0f)
        p.range = 1.0f;
    // The tree measures from the smallest distance: its largest is then the
    // range, and the leaves stand at distance 0.
    dd::DendrogramFile one;
    // The column part also goes in as `rows`, so both trees are built the same way and are read
    // through rows().
    one.rows = filePart;
    // Distances 2, 5 and 9 become 0, 3 and 7 in the tree, with a range of 7. This changes the copy
    // in `one`; p.fusions keeps 2, 5 and 9.
    for (dd::Fusion& f : one.rows.fusions)
        f.objective = static_cast<double>(static_cast<float>(f.objective) - p.minDistance);
    p.tree.assign(one);
}

// Puts names back at their item index and records the plotting order apart from them. Items
// plotted as 2, 0, 1 with names C, A, B are written as names A, B, C and order 2, 0, 1. The
// fusions come from the untouched copy, so the shifted distances of the tree never reach the file.
void writePart(const TwoWayPart& p, dd::DendrogramPart& out) {
    const auto& rows = p.tree.rows();
    out.names.assign(p.tree.itemNames().size(), std::string());
    for (const DendrogramItemRecord& r : rows)
        out.names[static_cast<std::size_t>(r.ItemIndex)] = r.Name;
    out.fusions = p.fusions;
    out.order.clear();
    out.order.reserve(rows.size());
    for (const DendrogramItemRecord& r : rows)
        out.order.push_back(r.ItemIndex);
}
} // namespace

void TwoWayDendrogram::clear() {
    *this = TwoWayDendrogram{};
}

void TwoWayDendrogram::assign(const dd::DendrogramFile& file) {
    // Also resets firstVisible and drops the old outlines, so nothing of an earlier file carries
    // over.
    clear();
    dateText = file.dateText;
    title = file.title;
    assignPart(parts[Rows], file.rows);
    assignPart(parts[Columns], file.columns);
    outlines.reserve(file.outlines.size());
    for (const dd::Outline& o : file.outlines) {
        OutlineRecord r;
        r.StartColumn = o.column1;
        r.StartRow = o.row1;
        r.EndColumn = o.column2;
        r.EndRow = o.row2;
        // The file holds the colour as a signed decimal of the same 32 bits.
        r.Color = static_cast<TColor>(static_cast<std::uint32_t>(o.colour));
        r.Weight = o.lineWidth;
        outlines.push_back(r);
    }
}

dd::DendrogramFile TwoWayDendrogram::toFile() const {
    dd::DendrogramFile f;
    f.kind = dd::DendrogramKind::TwoWay;
    f.dateText = dateText;
    f.title = title;
    writePart(parts[Rows], f.rows);
    writePart(parts[Columns], f.columns);
    for (const OutlineRecord& r : outlines) {
        dd::Outline o;
        o.column1 = r.StartColumn;
        o.row1 = r.StartRow;
        o.column2 = r.EndColumn;
        o.row2 = r.EndRow;
        o.colour = static_cast<std::int32_t>(r.Color);
        o.lineWidth = r.Weight;
        f.outlines.push_back(o);
    }
    return f;
}

int TwoWayDendrogram::outlineAt(int column, int row) const {
    for (int i = static_cast<int>(outlines.size()) - 1; i >= 0; --i)
        if (outlines[static_cast<std::size_t>(i)].contains(column, row))
            return i;
    return -1;
}

void TwoWayDendrogram::addOutline(int c1, int r1, int c2, int r2, TColor colour, int weight) {
    OutlineRecord o{c1, r1, c2, r2, colour, weight};
    o.rectify();
    outlines.push_back(o);
}

// Each outline runs from position 0 to the last position of the other part. Names that are not
// found are skipped, an empty other part adds nothing, and a name listed twice is outlined twice.
int TwoWayDendrogram::outlineWhole(Part part, const std::vector<std::string>& names, TColor colour,
                                   int weight) {
    const auto& rows = parts[part].tree.rows();
    const int lastOther = parts[part == Rows ? Columns : Rows].count() - 1;
    int added = 0;
    for (const std::string& name : names) {
        const auto it = std::find_if(rows.begin(), rows.end(),
                                     [&name](const DendrogramItemRecord& r) { return r.Name == name; });
        if (it == rows.end() || lastOther < 0)
            continue;
        const int p = static_cast<int>(it - rows.begin());
        if (part == Rows)
            addOutline(0, p, lastOther, p, colour, weight);
        else
            addOutline(p, 0, p, lastOther, colour, weight);
        ++added;
    }
    return added;
}

bool NameDrag::moveTo(int screen, int lineSpacing, int& first, int count) {
    if (lineSpacing <= 0)
        return false;
    const int d = start - screen;
    // Division rounds toward zero, so both directions need a full line spacing. From start 100 to
    // screen 70 with spacing 12, d is 30: two steps, with 6 pixels left over.
    const int steps = d / lineSpacing;
    if (steps == 0)
        return false;
    // The remainder is kept by placing start that far from the pointer, here at 76. This happens
    // before the range check, so a shift refused at either end still uses up its distance and does
    // not build up.
    start = d % lineSpacing + screen;
    const int wanted = first + steps;
    if (wanted < 0 || wanted > count - 1 || wanted == first)
        return false;
    first = wanted;
    return true;
}

bool writeFileReplacing(const std::string& path, const std::string& bytes, std::string* reason) {
    tavrel::ReplacingFile file(path);
    // The steps stop at the first failure, so commit is not reached after a failed open or write.
    const bool ok = file.open() && file.write(bytes) && file.commit();
    // A failure that left no error number is reported as a general input/output error rather than
    // as success.
    if (!ok && reason)
        *reason = std::strerror(file.error() != 0 ? file.error() : EIO);
    return ok;
}

bool TwoWayDendrogram::shiftView(ViewShift shift) {
    int& row = firstVisible[0];
    int& column = firstVisible[1];
    const int rows = parts[0].count(), columns = parts[1].count();
    // Moves one index when its limit allows. The callers' limits keep it between 0 and count - 1,
    // so the last row or column cannot be shifted out.
    const auto step = [](int& first, int by, bool allowed) {
        if (!allowed)
            return false;
        first += by;
        return true;
    };
    switch (shift) {
    case ViewShift::ShowAll: {
        const bool changed = row != 0 || column != 0;
        row = column = 0;
        return changed;
    }
    case ViewShift::ShowLast:
        // An empty part has -1 as its last index and also ends here, so neither index can become
        // negative.
        if (column >= columns - 1 || row >= rows - 1)
            return false;
        column = columns - 1;
        row = rows - 1;
        return true;
    case ViewShift::ColumnOut:
        return step(column, 1, column < columns - 1);
    case ViewShift::ColumnIn:
        return step(column, -1, column > 0);
    case ViewShift::RowOut:
        return step(row, 1, row < rows - 1);
    case ViewShift::RowIn:
        return step(row, -1, row > 0);
    }
    return false;
}

bool matrixDateMatches(const std::string& fileDate, const std::string& now, const std::string& age) {
    // An unknown age is left out of the comparison; otherwise it would match a file whose date
    // text is empty.
    return now == fileDate || (!age.empty() && age == fileDate);
}

std::string matrixSizeMismatch(std::int64_t matrixRows, std::int64_t matrixColumns, std::int64_t fileRows,
                               std::int64_t fileColumns) {
    if (matrixRows != fileRows)
        return "Rows of main matrix of " + std::to_string(matrixRows) +
               " does not match rows of dendrogram graph file.";
    // Every cell is read at its column's file index: a file of more columns
    // than the matrix would read past its rows.
    if (matrixColumns != fileColumns)
        return "Columns of main matrix of " + std::to_string(matrixColumns) +
               " does not match columns of dendrogram graph file.";
    return {};
}

} // namespace graphs
