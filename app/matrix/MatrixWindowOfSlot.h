// The matrix window open in a data slot.
#pragma once

namespace tavrel::app {

class TMatrixForm;
struct SlotTable;

// The window of slot `slot` (main, second or traits), or nullptr when the
// slot is another or holds no matrix window.
TMatrixForm* MatrixWindowOfSlot(SlotTable& table, int slot);

} // namespace tavrel::app
