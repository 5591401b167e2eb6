/*
 * Describes a finished run by testing which known file names exist in the work folder. An error
 * file ends the collection early; otherwise the module's name, and for some modules its options,
 * decide which files are looked for and which hints are added. The temporary matrices are checked
 * last, whatever the module. Files are told by name alone, so one left by an earlier run would
 * count as this run's.
 */
#include "main/runner/core/RunOutcome.h"

#include "main/core/RunnerFiles.h"
#include "options/core/OptionValues.h"
#include "tavrel/WorkFiles.h"

#include <filesystem>
#include <system_error>

namespace tavrel::app {

namespace {

namespace wf = tavrel::workfiles;

// The full path of `name` in the work folder when the file exists there.
std::string present(const AnalysisRequest& request, const char* name) {
    const std::string path = request.workFile(name);
    // With an error code given, a failed lookup does not throw; a path that cannot be examined
    // counts as absent.
    std::error_code error;
    return std::filesystem::exists(path, error) ? path : std::string();
}

} // namespace

RunOutcome CollectRunOutcome(const AnalysisRequest& request, const OptionValues& options) {
    RunOutcome outcome;
    outcome.called = true;
    outcome.resultFile = present(request, wf::ResultFile);
    // A failed run keeps only its result file and error text. The other file fields and the hints
    // stay empty, so nothing it half wrote is taken up.
    if (!present(request, wf::ErrorFile).empty()) {
        outcome.failed = true;
        outcome.errorText = ErrorFileMessage(request.workFile(wf::ErrorFile));
        return outcome;
    }
    const std::string& module = request.module;
    if (module == "HIERJOIN7" && options.ClusterTwoWay == 0)
        outcome.dendrogramFile = present(request, wf::DendrogramFile);
    if (module == "HIERJOIN7" && options.ClusterTwoWay == 1)
        outcome.twoWayDendrogramFile = present(request, wf::TwoWayDendrogramFile);
    if (!outcome.dendrogramFile.empty() || !outcome.twoWayDendrogramFile.empty())
        outcome.hints.push_back(RunHint::Dendrogram);
    if (module == "ACCUMCURVES7") {
        outcome.speciesAreaFile = present(request, wf::SpeciesAreaFile);
        if (!outcome.speciesAreaFile.empty())
            outcome.hints.push_back(RunHint::SpeciesArea);
    }
    if (module == "RANKSCALING7") {
        outcome.tempStressFile = present(request, wf::TempStressFile);
        // The scree plot is worth a look only after several runs.
        const bool several = options.NmsOptions.NMSAutopilot > 0 || options.NmsOptions.NMSStepDown > 0;
        // The file is recorded even after a single run; only the hint needs NMSAutopilot or
        // NMSStepDown above zero.
        if (!outcome.tempStressFile.empty() && several)
            outcome.hints.push_back(RunHint::Stress);
    }
    if (module == "RANKCURVES7")
        outcome.dominanceFile = present(request, wf::DominanceMatrix);
    if (module == "FREQCURVES7")
        outcome.distributionsFile = present(request, wf::DistributionsFile);
    if (request.addIn && module.find("WK1TOGPH") != std::string::npos)
        outcome.addInGraphFile = present(request, "WK1TOGPH.GPH");
    // The add-in's graph file stands in for the graph the launch expected.
    if (request.graphExpected && outcome.addInGraphFile.empty()) {
        outcome.graphRowFile = present(request, wf::GraphRowFile);
        // The column graph is looked for only beside a row graph; a column file on its own is not
        // reported.
        if (!outcome.graphRowFile.empty()) {
            outcome.graphColumnFile = present(request, wf::GraphColFile);
            outcome.hints.push_back(RunHint::Ordination);
        }
    }
    // The order is that of the slots, main, second and traits, because the index is used for both
    // arrays.
    const char* temps[3] = {wf::TempMatrix, wf::TempMatrix2, wf::TempMatrix3};
    for (std::size_t slot = 0; slot < 3; ++slot)
        outcome.tempMatrices[slot] = present(request, temps[slot]);
    return outcome;
}

} // namespace tavrel::app
