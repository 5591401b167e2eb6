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

SlotTable& SessionSlots() { return Session::current().slotTable(); }
OptionValues& optionValues() { return Session::current().options(); }

MatrixSingles& TheMatrixSingles() { return Session::current().theMatrixSingles(); }
CellNumberFormatting& CellNumberFormat() { return Session::current().cellNumberFormat(); }

void SetLastFolder(std::string_view path) { SetLastFolder(Session::current().folders(), path); }
std::string GetDefaultFolder() { return GetDefaultFolder(Session::current().folders()); }
std::string FolderOfFile(std::string_view path) { return FolderOfFile(Session::current().folders(), path); }
std::string FolderOfFirstEntry(const std::vector<std::string>& list) {
    return FolderOfFirstEntry(Session::current().folders(), list);
}

TChildParams& SlotRecord(int slot) { return Session::current().slotTable().record(slot); }

void AddMatrixError(int slot, std::int32_t row, std::int32_t column, std::uint8_t kind) {
    Session::current().slotTable().addError(slot, row, column, kind);
}

void FreeMatrixErrors(int slot) { Session::current().slotTable().freeErrors(slot); }

void SetMatrixErrors(int slot, const std::vector<QelFormatError>& errors, std::uint64_t unlisted) {
    Session::current().slotTable().setErrors(slot, errors, unlisted);
}

void ResetFirstMatrixError() { Session::current().slotTable().resetFirstError(); }

bool LoadMatrixSingles(int slot) {
    Session& session = Session::current();
    return LoadMatrixSingles(session.theMatrixSingles(), session.slotTable(), slot);
}

void FreeMatrixSingles() { Session::current().theMatrixSingles().free(); }

void ColumnMinMax(int column) {
    Session& session = Session::current();
    ColumnMinMax(session.theMatrixSingles(), session.columnMinMaxPoints(), session.columnMinMaxResult(), column);
}

} // namespace tavrel::app
