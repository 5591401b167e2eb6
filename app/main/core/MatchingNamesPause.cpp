#include "main/core/MatchingNamesPause.h"

namespace tavrel::app {

namespace {

int& depth() {
    static int count = 0;
    return count;
}

} // namespace

MatchingNamesPause::MatchingNamesPause() {
    ++depth();
}

MatchingNamesPause::~MatchingNamesPause() {
    --depth();
}

bool MatchingNamesPause::Active() {
    return depth() > 0;
}

} // namespace tavrel::app
