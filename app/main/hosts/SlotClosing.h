// Closing a slot's window, as a command does when the file it expected was
// not written (the graph slots after a run that left no graph).
#pragma once

class SlotClosing {
  public:
    virtual ~SlotClosing() = default;

    virtual void CloseAClick(int slot) = 0;
};
