#include "session/core/Session.h"

#include <cassert>

namespace tavrel::app {

namespace {

Session* currentSession = nullptr;

} // namespace

Session::Session() : replaced_(currentSession), options_(OptionValues::initial()) {
    currentSession = this;
}

Session::~Session() {
    // Sessions end in the reverse order of their start.
    assert(currentSession == this);
    currentSession = replaced_;
}

Session& Session::current() {
    if (currentSession)
        return *currentSession;
    // A process that made no session of its own (a window-free test) gets
    // one that lives to the end of the process.
    static Session* processSession = new Session;
    return *processSession;
}

} // namespace tavrel::app
