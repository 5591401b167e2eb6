/*
 * Gives callers that hold no table the same operations on the table of SessionSlots().
 */
#include "matrix/core/TChildParams.h"

#include "matrix/core/SlotTable.h"

namespace tavrel::app {

TChildParams& SlotRecord(int slot) { return SessionSlots().record(slot); }

void AddMatrixError(int slot, std::int32_t row, std::int32_t column, std::uint8_t kind) {
    SessionSlots().addError(slot, row, column, kind);
}

void FreeMatrixErrors(int slot) { SessionSlots().freeErrors(slot); }

void SetMatrixErrors(int slot, const std::vector<QelFormatError>& errors, std::uint64_t unlisted) {
    SessionSlots().setErrors(slot, errors, unlisted);
}

// Needed before a new scan, because neither freeing nor setting a slot's errors clears the first
// one.
void ResetFirstMatrixError() { SessionSlots().resetFirstError(); }

} // namespace tavrel::app
