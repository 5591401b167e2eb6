#include "matrix/core/TChildParams.h"

namespace tavrel::app {

TChildParams& SlotRecord(int slot) {
    const int n = (slot & 0x7F) % SlotCount;
    return ChildParams()[static_cast<std::size_t>(n)];
}

void AddMatrixError(int slot, std::int32_t row, std::int32_t column, std::uint8_t kind) {
    const TMatrixError e{row, column, kind};
    MatrixErrorList()[static_cast<std::size_t>(SlotRecord(slot).slotNumber)].push_back(e);
    if (FirstMatrixError().row < 0)
        FirstMatrixError() = e;
}

void FreeMatrixErrors(int slot) {
    const auto n = static_cast<std::size_t>(SlotRecord(slot).slotNumber);
    auto& list = MatrixErrorList()[n];
    list.clear();
    list.shrink_to_fit();
    MatrixUnlistedErrors()[n] = 0;
}

void SetMatrixErrors(int slot, const std::vector<QelFormatError>& errors, std::uint64_t unlisted) {
    FreeMatrixErrors(slot);
    const auto n = static_cast<std::size_t>(SlotRecord(slot).slotNumber);
    std::size_t cells = 0;
    for (const QelFormatError& e : errors)
        cells += static_cast<std::size_t>(e.count);
    MatrixErrorList()[n].reserve(cells);
    for (const QelFormatError& e : errors)
        for (std::int64_t k = 0; k < e.count; ++k)
            AddMatrixError(slot, static_cast<std::int32_t>(e.row), static_cast<std::int32_t>(e.column + k),
                           static_cast<std::uint8_t>(e.kind));
    MatrixUnlistedErrors()[n] = unlisted;
}

void ResetFirstMatrixError() { FirstMatrixError() = TMatrixError{-1, 0, 0}; }

} // namespace tavrel::app
