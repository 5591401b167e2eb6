// What an analysis run left in the work folder, as data: the result file,
// the error text, the files that windows take up (graph, dendrogram,
// stress, species-area, dominance and distributions files), the temporary
// matrices to offer and the hints that are due. The runner fills it; the
// main window's presenter applies it, and the batch player applies it
// without the questions.
#pragma once

#include "main/runner/core/AnalysisRequest.h"

#include <array>
#include <string>
#include <vector>

namespace tavrel::app {

// The one-time hints that may follow a run.
enum class RunHint { Ordination, Dendrogram, SpeciesArea, Stress };

struct RunOutcome {
    // The library was called and returned (the advisor and the batch player
    // read it). False: the run stopped before the call, with its message
    // already given; nothing is taken up.
    bool called = false;
    // The library reported a failure: its error file exists.
    bool failed = false;
    // The failure was the user's Cancel: the report holds what the run
    // wrote before it stopped.
    bool interrupted = false;
    // The error file's message ("Operation failed" when it is empty).
    std::string errorText;
    // Full paths of the files the run left; "" for a file that is not there.
    std::string resultFile;
    std::string dendrogramFile;       // one-way cluster analysis
    std::string twoWayDendrogramFile; // two-way cluster analysis
    std::string speciesAreaFile;
    std::string tempStressFile; // copied to STRESS.STR when taken up
    std::string dominanceFile;
    std::string distributionsFile;
    std::string graphRowFile; // only when the request expected a graph
    std::string graphColumnFile;
    std::string addInGraphFile; // the graph file of the WK1TOGPH add-in
    // TEMP.QEL, TEMP2.QEL and TEMP3.QEL: offered as the new main, second
    // and traits matrix.
    std::array<std::string, 3> tempMatrices;
    // The hints due after this run, in the order they are shown, before the
    // user's switches and the window state are asked.
    std::vector<RunHint> hints;
};

// Looks at the work folder after the module of `request` returned and
// describes what it left. `options` are the values the run was made with.
RunOutcome CollectRunOutcome(const AnalysisRequest& request, const OptionValues& options);

} // namespace tavrel::app
