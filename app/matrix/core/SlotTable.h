// The slot records of one session with the slot being acted on and the
// format errors of each slot's matrix file. The matrix windows and the
// commands that open, save and check slot files are given the table they
// work on.
#pragma once

#include "matrix/core/QelFormatError.h"
#include "matrix/core/TChildParams.h"

#include <array>
#include <cstdint>
#include <vector>

namespace tavrel::app {

struct SlotTable {
    SlotTable();
    // The current slot points into the records.
    SlotTable(const SlotTable&) = delete;
    SlotTable& operator=(const SlotTable&) = delete;

    // Slot record by number; the top bit of the number is ignored, as the
    // menu items that carry a slot number may set it.
    TChildParams& record(int slot);

    // Appends an error to the slot's list and keeps it as the first error
    // when none is kept yet.
    void addError(int slot, std::int32_t row, std::int32_t column, std::uint8_t kind);
    // Empties the slot's error list.
    void freeErrors(int slot);
    // Replaces the slot's error list by a scan's errors, one entry per cell
    // (a run of missing values gives one per cell), and keeps the scan's
    // count of unlisted cells.
    void setErrors(int slot, const std::vector<QelFormatError>& found, std::uint64_t unlisted);
    // Forgets the first error before a new scan.
    void resetFirstError() { firstError = TMatrixError{-1, 0, 0}; }

    std::array<TChildParams, SlotCount> records;
    TChildParams* current;
    std::array<std::vector<TMatrixError>, SlotCount> errors;
    TMatrixError firstError{-1, 0, 0};
    std::array<std::uint64_t, SlotCount> unlistedErrors{};
};

} // namespace tavrel::app
