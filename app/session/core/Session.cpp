#include "session/core/Session.h"

#include <cassert>

namespace tavrel::app {

namespace {

Session* currentSession = nullptr;

} // namespace

Session::Session() : replaced_(currentSession), options_(OptionValues::initial()) {
    const char* names[SlotCount] = {"Main", "Second", "Traits", "Row", "Column", "Result"};
    for (int i = 0; i < SlotCount; ++i) {
        slotRecords_[static_cast<std::size_t>(i)].slotNumber = static_cast<std::uint8_t>(i);
        slotRecords_[static_cast<std::size_t>(i)].name = names[i];
    }
    currentSlot_ = &slotRecords_[0];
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

// The modules' accessors answer with the current session's state.

std::array<TChildParams, SlotCount>& ChildParams() { return Session::current().slotRecords(); }
TChildParams*& CurrentSlot() { return Session::current().currentSlot(); }
std::array<std::vector<TMatrixError>, SlotCount>& MatrixErrorList() { return Session::current().matrixErrors(); }
TMatrixError& FirstMatrixError() { return Session::current().firstMatrixError(); }
std::array<std::uint64_t, SlotCount>& MatrixUnlistedErrors() { return Session::current().unlistedMatrixErrors(); }
OptionValues& optionValues() { return Session::current().options(); }
ProgramOptions& ProgramOptionValues() { return Session::current().settings(); }
WindowPlaces& windowPlaces() { return Session::current().places(); }
AppFolders& appFolders() { return Session::current().folders(); }

} // namespace tavrel::app

namespace graphs {

GraphPoints& graphPoints() { return tavrel::app::Session::current().points(); }
GroupCodingState& groupCoding() { return tavrel::app::Session::current().coding(); }

} // namespace graphs
