/*
 * Gathers a sheet's cells in whatever order a reader delivers them, then indexes them for lookup.
 * Texts go into one pool and a cell holds only the offset and length of its text there. finish()
 * must run between adding and looking up: it puts the cells in order and builds the row index that
 * the lookups by row depend on. A text that loses characters in conversion passes from convertText
 * to the next addText through the pending members, which tie the original to its pool offset.
 */
#include "workbook/core/SheetGrid.h"

#include "tavrel/Cp1252.h"

#include <algorithm>

namespace tavrel::app {

std::string SheetGrid::convertText(std::string_view utf8) {
    bool lost = false;
    std::string text = cp1252::fromUtf8(utf8, lost);
    // Keeps the first original only: another text that becomes the same 8-bit text is not added
    // here, though writtenAt_ can still hold it under its own offset.
    if (lost && lossy_.size() < MaxLossyTexts)
        lossy_.emplace(text, std::string(utf8));
    // Every reader pools a converted text at once: it is then known by its
    // place in the pool.
    pending_ = lost && writtenAt_.size() < MaxLossyTexts;
    if (pending_) {
        pendingText_ = text;
        pendingWritten_.assign(utf8);
    }
    return text;
}

std::string_view SheetGrid::writtenTextOf(const Cell& cell) const {
    if (writtenAt_.empty())
        return {};
    const auto found = writtenAt_.find(cell.offset);
    return found == writtenAt_.end() ? std::string_view() : std::string_view(found->second);
}

std::string_view SheetGrid::writtenText(std::int64_t row, std::int64_t column) const {
    if (writtenAt_.empty())
        return {};
    for (const Cell* c = rowBegin(row); c != rowEnd(row); ++c)
        if (c->column == column)
            return writtenTextOf(*c);
    return {};
}

void SheetGrid::clear() {
    pool_.clear();
    lossy_.clear();
    writtenAt_.clear();
    pending_ = false;
    pendingText_.clear();
    pendingWritten_.clear();
    cells_.clear();
    rowStart_.clear();
    // With -1 here rowBegin and rowEnd answer null for every row, so the emptied rowStart_ is not
    // read.
    lastRow_ = -1;
    lastColumn_ = -1;
    ordered_ = true;
    dates_.clear();
    dateCount_ = 0;
    date1904_ = false;
}

void SheetGrid::noteDate(std::uint32_t row, std::uint32_t column, double serial) {
    ++dateCount_;
    if (dates_.size() < MaxDateCells)
        dates_.push_back({row, column, serial});
}

bool SheetGrid::addText(std::string_view text, TextRef& ref) {
    // The cap also keeps every offset and length within the 32 bits of a TextRef.
    if (pool_.size() + text.size() > MaxPoolBytes)
        return false;
    ref.offset = static_cast<std::uint32_t>(pool_.size());
    ref.length = static_cast<std::uint32_t>(text.size());
    // The comparison keeps an original from being tied to some other text; the flag is then
    // dropped so that a later equal text does not inherit it.
    if (pending_ && text == pendingText_)
        writtenAt_.emplace(ref.offset, std::move(pendingWritten_));
    pending_ = false;
    pool_.append(text);
    return true;
}

bool SheetGrid::addCell(std::uint32_t row, std::uint32_t column, TextRef text) {
    if (text.length == 0)
        return true;
    if (cells_.size() >= MaxCells)
        return false;
    if (!cells_.empty()) {
        const Cell& last = cells_.back();
        // An equal place counts as out of order too, so that finish() removes the duplicate.
        if (row < last.row || (row == last.row && column <= last.column))
            ordered_ = false;
    }
    cells_.push_back({row, text.offset, text.length, column});
    return true;
}

bool SheetGrid::addCell(std::uint32_t row, std::uint32_t column, std::string_view text) {
    if (text.empty())
        return true;
    TextRef ref;
    return addText(text, ref) && addCell(row, column, ref);
}

void SheetGrid::finish() {
    if (!ordered_) {
        // Stable, so that of two cells at one place the later one follows
        // and is kept below.
        std::stable_sort(cells_.begin(), cells_.end(), [](const Cell& a, const Cell& b) {
            return a.row != b.row ? a.row < b.row : a.column < b.column;
        });
        std::vector<Cell> kept;
        kept.reserve(cells_.size());
        for (const Cell& c : cells_) {
            if (!kept.empty() && kept.back().row == c.row && kept.back().column == c.column)
                kept.back() = c;
            else
                kept.push_back(c);
        }
        cells_.swap(kept);
        ordered_ = true;
    }
    lastRow_ = -1;
    lastColumn_ = -1;
    for (const Cell& c : cells_) {
        lastRow_ = std::max<std::int64_t>(lastRow_, c.row);
        lastColumn_ = std::max<std::int64_t>(lastColumn_, c.column);
    }
    // Each row's count goes one slot further on and is then summed. Cells in rows 0, 0 and 2 give
    // 0,2,0,1 and then 0,2,2,3: row 1 begins and ends at 2, so it is empty.
    rowStart_.assign(static_cast<std::size_t>(lastRow_ + 2), 0);
    for (const Cell& c : cells_)
        ++rowStart_[c.row + 1];
    for (std::size_t r = 1; r < rowStart_.size(); ++r)
        rowStart_[r] += rowStart_[r - 1];
}

// Null outside the used rows, as in rowEnd, so a loop from one to the other runs zero times.
const SheetGrid::Cell* SheetGrid::rowBegin(std::int64_t row) const {
    if (row < 0 || row > lastRow_)
        return nullptr;
    return cells_.data() + rowStart_[static_cast<std::size_t>(row)];
}

const SheetGrid::Cell* SheetGrid::rowEnd(std::int64_t row) const {
    if (row < 0 || row > lastRow_)
        return nullptr;
    return cells_.data() + rowStart_[static_cast<std::size_t>(row) + 1];
}

std::string_view SheetGrid::text(std::int64_t row, std::int64_t column) const {
    const Cell* b = rowBegin(row);
    const Cell* e = rowEnd(row);
    if (!b || column < 0)
        return {};
    // The binary search needs the column order that finish() leaves.
    const Cell* it =
        std::lower_bound(b, e, column, [](const Cell& c, std::int64_t col) { return c.column < col; });
    if (it == e || it->column != column)
        return {};
    return textOf(*it);
}

} // namespace tavrel::app
