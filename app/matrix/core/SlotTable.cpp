/*
 * Keeps the slot records and their error lists, with record() turning any slot number into a valid
 * index that the error functions reuse through slotNumber.
 */
#include "matrix/core/SlotTable.h"

namespace tavrel::app {

SlotTable::SlotTable() {
    const char* names[SlotCount] = {"Main", "Second", "Traits", "Row", "Column", "Result"};
    for (int i = 0; i < SlotCount; ++i) {
        records[static_cast<std::size_t>(i)].slotNumber = static_cast<std::uint8_t>(i);
        records[static_cast<std::size_t>(i)].name = names[i];
    }
    // Points into this object's own array, which is why the table cannot be copied.
    current = &records[0];
}

TChildParams& SlotTable::record(int slot) {
    // Drops the top bit and wraps the rest into 0 to 5: 0x82 gives slot 2, and 7 gives slot 1.
    const int n = (slot & 0x7F) % SlotCount;
    return records[static_cast<std::size_t>(n)];
}

void SlotTable::addError(int slot, std::int32_t row, std::int32_t column, std::uint8_t kind) {
    const TMatrixError e{row, column, kind};
    errors[static_cast<std::size_t>(record(slot).slotNumber)].push_back(e);
    // A negative row means that none is kept yet; the one kept is shared by all slots.
    if (firstError.row < 0)
        firstError = e;
}

// Leaves firstError alone, which has to be reset separately.
void SlotTable::freeErrors(int slot) {
    const auto n = static_cast<std::size_t>(record(slot).slotNumber);
    auto& list = errors[n];
    list.clear();
    list.shrink_to_fit();
    unlistedErrors[n] = 0;
}

void SlotTable::setErrors(int slot, const std::vector<QelFormatError>& found, std::uint64_t unlisted) {
    freeErrors(slot);
    const auto n = static_cast<std::size_t>(record(slot).slotNumber);
    std::size_t cells = 0;
    for (const QelFormatError& e : found)
        cells += static_cast<std::size_t>(e.count);
    // Sums the run lengths first, so the list need not grow while it is filled.
    errors[n].reserve(cells);
    for (const QelFormatError& e : found)
        for (std::int64_t k = 0; k < e.count; ++k)
            addError(slot, static_cast<std::int32_t>(e.row), static_cast<std::int32_t>(e.column + k),
                     static_cast<std::uint8_t>(e.kind));
    unlistedErrors[n] = unlisted;
}

} // namespace tavrel::app
