#include "session/core/Session.h"

#include <cassert>

namespace tavrel::app {

namespace {

Session* currentSession = nullptr;

} // namespace

Session::Session() : replaced_(currentSession), options_(OptionValues::initial()) { currentSession = this; }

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

// The modules' accessors answer with the current session's state.

WindowPlaces& windowPlaces() { return Session::current().places(); }

} // namespace tavrel::app

namespace graphs {

GraphReadResult readGraphFiles(const std::string& rowPath, const std::string& columnPath,
                               const std::function<bool()>& userAborted) {
    return readGraphFiles(tavrel::app::Session::current().points(), rowPath, columnPath, userAborted);
}
TOutputSettings& OutputSettings() { return tavrel::app::Session::current().outputSettings(); }
ColorTables& colorTables() { return tavrel::app::Session::current().colorTables(); }

} // namespace graphs
