#include "main/core/MatchingNamesPause.h"

#include <exception>
#include <utility>

namespace tavrel::app {

namespace {

int& depth() {
    static int count = 0;
    return count;
}

std::function<void()>& heldBackCheck() {
    static std::function<void()> check;
    return check;
}

} // namespace

MatchingNamesPause::MatchingNamesPause() {
    ++depth();
}

MatchingNamesPause::~MatchingNamesPause() {
    // Not while an exception leaves the command: the check may ask the user.
    if (--depth() == 0 && std::uncaught_exceptions() == 0)
        if (const std::function<void()> check = heldBackCheck())
            check();
}

bool MatchingNamesPause::Active() {
    return depth() > 0;
}

void MatchingNamesPause::SetHeldBackCheck(std::function<void()> check) {
    heldBackCheck() = std::move(check);
}

} // namespace tavrel::app
