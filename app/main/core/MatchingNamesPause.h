// While one of these lives, opening a matrix does not warn that the row
// names of the main and second matrices differ: a random sample of both
// matrices brings them back one after the other, and in between they
// cannot match. Pauses nest; the last one ending switches the warning on
// and runs the check it held back, so that matrices the command left apart
// (a new main matrix taken and the new second one discarded) are still
// reported, once, when the command is over.
#pragma once

#include <functional>

namespace tavrel::app {

class MatchingNamesPause {
  public:
    MatchingNamesPause();
    ~MatchingNamesPause();
    MatchingNamesPause(const MatchingNamesPause&) = delete;
    MatchingNamesPause& operator=(const MatchingNamesPause&) = delete;

    static bool Active();
    // The check the pauses hold back (the program's slot commands set it;
    // an empty function clears it).
    static void SetHeldBackCheck(std::function<void()> check);
};

} // namespace tavrel::app
