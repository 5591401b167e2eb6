// Bringing the result window to the front once new text has been appended
// to it; the menus follow its unsaved state.
#pragma once

class ResultFront {
  public:
    virtual ~ResultFront() = default;

    virtual void BringResultToFront() = 0;
};
