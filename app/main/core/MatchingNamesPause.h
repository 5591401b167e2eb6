// While one of these lives, opening a matrix does not warn that the row
// names of the main and second matrices differ: a random sample of both
// matrices brings them back one after the other, and in between they
// cannot match. Pauses nest; the last one ending switches the warning on.
#pragma once

namespace tavrel::app {

class MatchingNamesPause {
  public:
    MatchingNamesPause();
    ~MatchingNamesPause();
    MatchingNamesPause(const MatchingNamesPause&) = delete;
    MatchingNamesPause& operator=(const MatchingNamesPause&) = delete;

    static bool Active();
};

} // namespace tavrel::app
