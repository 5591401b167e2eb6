#include "matrix/MatrixWindowOfSlot.h"

#include "matrix/TMatrixForm.h"
#include "matrix/core/TChildParams.h"

namespace tavrel::app {

TMatrixForm* MatrixWindowOfSlot(int slot) {
    if (slot < MainSlot || slot > TraitsSlot)
        return nullptr;
    return dynamic_cast<TMatrixForm*>(SlotRecord(slot).window);
}

} // namespace tavrel::app
