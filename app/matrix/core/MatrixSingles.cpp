/*
 * Keeps one slot's matrix as separately allocated float rows and computes column ranges from it.
 * LoadMatrixSingles() decides whether the rows held still match the slot's window, by slot number
 * and reading number, and otherwise has the window fill them again. ColumnMinMax() then scans
 * those rows, or the plotted points.
 */
#include "matrix/core/MatrixSingles.h"

#include "matrix/core/SlotTable.h"

#include <algorithm>
#include <new>

namespace tavrel::app {

// Freeing comes first because it also resets the slot and column count set here. Negative sizes
// become 0.
void MatrixSingles::begin(int slot, std::int64_t dataRows, std::int64_t dataColumns) {
    free();
    slot_ = slot;
    columns_ = std::max<std::int64_t>(dataColumns, 0);
    rows_.resize(static_cast<std::size_t>(std::max<std::int64_t>(dataRows, 0)));
}

bool MatrixSingles::allocateRow(std::int64_t r, std::uint64_t availableMemory) {
    auto& slot = rows_[static_cast<std::size_t>(r)];
    if (slot)
        return true;
    // A row of 1000 columns needs 4000 bytes, tested against the caller's figure before
    // allocating.
    const std::uint64_t bytes = static_cast<std::uint64_t>(columns_) * sizeof(float);
    if (bytes > availableMemory)
        return false;
    slot.reset(new (std::nothrow) float[static_cast<std::size_t>(columns_)]());
    return slot != nullptr;
}

void MatrixSingles::free() {
    rows_.clear();
    rows_.shrink_to_fit();
    columns_ = 0;
    slot_ = -1;
    reading_ = 0;
}

bool LoadMatrixSingles(MatrixSingles& m, SlotTable& table, int slot) {
    // A slot number out of range gives no window, so whatever is loaded is freed and the call
    // fails.
    SlotWindow* window = slot >= 0 && slot <= TraitsSlot ? table.record(slot).window : nullptr;
    // Rows of another slot, of a window since closed, or of an earlier
    // reading of the slot's file (rows deleted, another file opened) are
    // not the matrix the slot holds now.
    if (m.loaded() && (m.loadedSlot() != slot || !window || window->MatrixReading() != m.reading()))
        m.free();
    if (m.loaded())
        return true;
    if (!window)
        return false;
    if (!window->ReadMatrix(m)) {
        m.free();
        return false;
    }
    // Stamped after the load, since begin() goes through free(), which sets the reading back to 0.
    m.setReading(window->MatrixReading());
    return m.loaded() && m.loadedSlot() == slot;
}

void ColumnMinMax(const MatrixSingles& m, const PlottedPointSource& pts, ColumnRange& out, int column) {
    if (!m.loaded())
        return;
    float lo = 3.4e38f, hi = -3.4e38f;
    if (pts.active) {
        for (const float* p : pts.points) {
            if (!p)
                continue;
            lo = std::min(lo, p[pts.axis]);
            hi = std::max(hi, p[pts.axis]);
        }
    } else if (column >= 0 && column < m.dataColumns()) {
        // Absent rows are skipped and do not count as 0, but zeros inside a present row do. Values
        // 2, 5 and 9 give a range of 7.
        for (std::int64_t r = 0; r < m.dataRows(); ++r)
            if (const float* row = m.row(r)) {
                lo = std::min(lo, row[column]);
                hi = std::max(hi, row[column]);
            }
    }
    out.minimum = lo;
    out.maximum = hi;
    out.range = hi - lo;
}

} // namespace tavrel::app
