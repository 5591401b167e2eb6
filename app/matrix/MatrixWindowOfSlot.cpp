/*
 * Finds a slot's matrix window: a range check first, then a dynamic_cast that turns other windows
 * into nullptr.
 */
#include "matrix/MatrixWindowOfSlot.h"

#include "matrix/TMatrixForm.h"
#include "matrix/core/SlotTable.h"

namespace tavrel::app {

TMatrixForm* MatrixWindowOfSlot(SlotTable& table, int slot) {
    if (slot < MainSlot || slot > TraitsSlot)
        return nullptr;
    return dynamic_cast<TMatrixForm*>(table.record(slot).window);
}

} // namespace tavrel::app
