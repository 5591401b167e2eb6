// The one matrix held in memory as numbers, for the graph windows and the
// statistics: single-precision rows of one slot's data cells. A row is
// allocated only when it holds at least one number; absent rows and cells
// without a number read as 0. Loading another slot frees the previous one.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace tavrel::app {

class MatrixSingles {
  public:
    // Slot loaded, or -1.
    int loadedSlot() const { return slot_; }
    bool loaded() const { return slot_ >= 0; }
    std::int64_t dataRows() const { return static_cast<std::int64_t>(rows_.size()); }
    std::int64_t dataColumns() const { return columns_; }
    // The window's reading the rows were loaded from (SlotWindow::MatrixReading).
    std::uint64_t reading() const { return reading_; }
    void setReading(std::uint64_t reading) { reading_ = reading; }

    // Readies an empty table of `dataRows` absent rows for `slot`.
    void begin(int slot, std::int64_t dataRows, std::int64_t dataColumns);

    // Allocates row `r` zero-filled (when absent). False when the row cannot
    // be had: the available memory is below its size or allocation failed.
    bool allocateRow(std::int64_t r, std::uint64_t availableMemory);

    // The row, or nullptr when it holds no number.
    const float* row(std::int64_t r) const { return rows_[static_cast<std::size_t>(r)].get(); }
    float* row(std::int64_t r) { return rows_[static_cast<std::size_t>(r)].get(); }

    // Cell (data row, data column), 0 for an absent row.
    float value(std::int64_t r, std::int64_t c) const {
        const float* p = row(r);
        return p ? p[c] : 0.0f;
    }

    // Frees every row; nothing is loaded afterwards.
    void free();

  private:
    int slot_ = -1;
    std::int64_t columns_ = 0;
    std::uint64_t reading_ = 0;
    std::vector<std::unique_ptr<float[]>> rows_;
};

struct SlotTable;

// Loads slot 0, 1 or 2 of `table` into `m` through the slot's window
// (freeing another loaded slot first); a second call for the loaded slot
// keeps what is loaded while the window has not read its file anew since,
// so that `m` always holds the matrix as the slot now holds it. True when
// the slot's matrix is loaded.
bool LoadMatrixSingles(MatrixSingles& m, SlotTable& table, int slot);

// Minimum, maximum and range of one column, kept for the graph windows.
struct ColumnRange {
    float minimum = 0;
    float maximum = 0;
    float range = 0;
};

// Where ColumnMinMax takes its values: the matrix, or the plotted points of
// the ordination graph (which sets the source while it shows them).
struct PlottedPointSource {
    bool active = false;
    int axis = 0;                     // 0-based axis of the points
    std::vector<const float*> points; // one pointer per point to its axis values
};

// Minimum, maximum and range of data column `column` (0-based) of `m` over
// every present row, or over the plotted points when their source is
// active, into `out`. Nothing changes when no matrix is loaded.
void ColumnMinMax(const MatrixSingles& m, const PlottedPointSource& pts, ColumnRange& out, int column);

} // namespace tavrel::app
