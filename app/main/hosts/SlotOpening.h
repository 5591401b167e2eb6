// Showing a slot's file in its window after a command has written it: the
// text windows (result, graph row and column files) and the matrix windows.
#pragma once

class SlotOpening {
  public:
    virtual ~SlotOpening() = default;

    virtual void OpenAText(int slot) = 0;
    virtual void OpenAMatrix(int slot) = 0;
};
