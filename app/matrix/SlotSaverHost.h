// Save As of a slot's matrix, as the main window runs it: the slot guards
// offer it when a user opens a work file by mistake.
#pragma once

namespace tavrel::app {

class SlotSaverHost {
  public:
    virtual ~SlotSaverHost() = default;
    // True when the slot's matrix was saved under a new name.
    virtual bool saveSlotAs(int slot) = 0;
};

// The main window's Save As; null while there is no main window.
SlotSaverHost*& SlotSaver();

} // namespace tavrel::app
