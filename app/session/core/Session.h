// The program's state with one owner: the slot records and the slot being
// acted on, the matrix error lists of the slots, the option values, the
// program settings and window places, the folders, and the points of the
// graph files with their group coding.
//
// main() creates one session for the run; a test creates its own. A session
// is the current one from its construction to its destruction, and the one
// it replaced is current again afterwards, so sessions nest like scopes. The
// accessors of the modules (optionValues(), ChildParams(), appFolders(), ...)
// answer with the current session's state; code that runs before any
// session exists (the window-free unit tests) gets the process's own one.
#pragma once

#include "base/core/FileUtils.h"
#include "graphs/common/core/GraphFileReader.h"
#include "graphs/common/core/GroupCoding.h"
#include "matrix/core/TChildParams.h"
#include "options/core/OptionValues.h"
#include "options/core/SettingsRecords.h"

#include <array>
#include <cstdint>
#include <vector>

namespace tavrel::app {

class Session {
  public:
    Session();
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // The session in force.
    static Session& current();

    std::array<TChildParams, SlotCount>& slotRecords() { return slotRecords_; }
    TChildParams*& currentSlot() { return currentSlot_; }
    std::array<std::vector<TMatrixError>, SlotCount>& matrixErrors() { return matrixErrors_; }
    TMatrixError& firstMatrixError() { return firstMatrixError_; }
    std::array<std::uint64_t, SlotCount>& unlistedMatrixErrors() { return unlistedMatrixErrors_; }
    OptionValues& options() { return options_; }
    ProgramOptions& settings() { return settings_; }
    WindowPlaces& places() { return places_; }
    AppFolders& folders() { return folders_; }
    graphs::GraphPoints& points() { return points_; }
    graphs::GroupCodingState& coding() { return coding_; }

  private:
    Session* replaced_;
    std::array<TChildParams, SlotCount> slotRecords_;
    TChildParams* currentSlot_;
    std::array<std::vector<TMatrixError>, SlotCount> matrixErrors_;
    TMatrixError firstMatrixError_{-1, 0, 0};
    std::array<std::uint64_t, SlotCount> unlistedMatrixErrors_{};
    OptionValues options_;
    ProgramOptions settings_;
    WindowPlaces places_;
    AppFolders folders_;
    graphs::GraphPoints points_;
    graphs::GroupCodingState coding_;
};

} // namespace tavrel::app
