// What the slot records need of a window that shows a slot's file, without
// knowing the window's class: the matrix window loads the in-memory matrix
// through it.
#pragma once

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
};

} // namespace tavrel::app
