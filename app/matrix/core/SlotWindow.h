// What the slot records need of a window that shows a slot's file, without
// knowing the window's class: the matrix window loads the in-memory matrix
// through it.
#pragma once

#include <cstdint>

namespace tavrel::app {

class MatrixSingles;

class SlotWindow {
  public:
    virtual ~SlotWindow() = default;

    // Loads the window's matrix into `singles`; false when nothing could be
    // loaded. Windows that show no matrix load nothing.
    virtual bool ReadMatrix(MatrixSingles& singles) {
        (void)singles;
        return false;
    }

    // Changes whenever the window reads its file anew (another file, or the
    // same file after a change), so that a matrix loaded into memory from
    // an earlier reading is known to be out of date. Windows whose matrix
    // never changes keep 0.
    virtual std::uint64_t MatrixReading() const { return 0; }
};

} // namespace tavrel::app
