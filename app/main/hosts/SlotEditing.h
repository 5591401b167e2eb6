// The slot windows as the unsaved-file questions use them: saving or
// appending what the user chose to keep, ending a matrix window's edit
// mode, telling changed cells and changed result text, and hiding the NMS
// stress chart that would cover the question.
#pragma once

class SlotEditing {
  public:
    virtual ~SlotEditing() = default;

    virtual bool SaveAs(int slot) = 0;
    virtual bool AppendResult(int slot) = 0;
    virtual void EndEditing(int slot) = 0;
    // True when the matrix window of the slot holds changed cells.
    virtual bool SlotHasChangedCells(int slot) = 0;
    // True when the result window's text was changed by the user.
    virtual bool ResultTextChanged() = 0;
    virtual void CloseNmsChart() = 0;
};
