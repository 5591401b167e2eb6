// One analysis run as data: which module runs, which slot files become its
// work matrices, the option values it reads, the folder it works in and
// whether a batch plays it. A command builds the request; the runner
// performs it and answers with a RunOutcome; nothing in between asks a
// window for anything.
#pragma once

#include "base/core/ChoiceItem.h"

#include <array>
#include <string>
#include <vector>

namespace tavrel::app {

class OptionValues;

struct AnalysisRequest {
    // A name of the module table, or an add-in's full path when `addIn`.
    std::string module;
    bool addIn = false;
    // The work folder, with its trailing separator: every file of the run
    // is addressed by its full path in it.
    std::string workFolder;
    // The folder that holds the module libraries, with a trailing '/'.
    std::string programFolder;
    // The files of the main, second and traits slots, "" for a closed slot.
    // Open slots are copied to WORK.QEL, WORK2.QEL and WORK3.QEL unless
    // `copySlots` is false (the modules that write their own inputs).
    std::array<std::string, 3> slotFiles;
    bool copySlots = true;
    // The option values written to the options file. The run adjusts the
    // items of a workbook replaced by a work file and puts them back.
    OptionValues* options = nullptr;
    // The project named in the options file ("" without a project).
    std::string projectPath;
    // The chosen names for CHOICES.TMP; none: no choices file is written.
    const std::vector<ChoiceItem>* choices = nullptr;
    // The module writes GRAPHROW.GPH and GRAPHCOL.GPH.
    bool graphExpected = false;
    // A batch plays the run: the gauge stays loaded, nothing is offered or
    // shown that waits for the user.
    bool batchPlaying = false;
    // The preference that sounds a beep when an analysis ends.
    bool endBeep = false;

    bool slotOpen(int slot) const { return !slotFiles[static_cast<std::size_t>(slot)].empty(); }
    std::string workFile(const char* name) const { return workFolder + name; }
};

} // namespace tavrel::app
