/*
 * Applies one run's outcome by passing its file paths to callbacks and by writing graph paths into
 * the shared slot table. Apply works in a fixed order, and a failed run or a failed stress copy
 * ends it early. Finish then refreshes the program and reads the same table to decide whether the
 * result window comes forward.
 */
#include "main/batch/BatchPlaybackConsumer.h"

#include "matrix/core/TChildParams.h"
#include "matrix/core/SlotTable.h"
#include "tavrel/WorkFiles.h"
#include "base/StdText.h"

namespace app = tavrel::app;
namespace wf = tavrel::workfiles;

namespace {

using stdtext::q;

// Calling an empty std::function throws, so an unset entry is skipped here.
void call(const std::function<void()>& entry) {
    if (entry)
        entry();
}

void hand(const std::function<void(const QString&)>& window, const std::string& file) {
    if (window && !file.empty())
        window(q(file));
}

} // namespace

// The path must be in the record before openText runs, since that callback receives only the slot
// number.
void BatchPlaybackConsumer::openGraphFile(int slot, const std::string& path) {
    app::TChildParams& record = slots_.record(slot);
    record.path = path;
    record.modified = true;
    if (services_.openText)
        services_.openText(slot);
}

void BatchPlaybackConsumer::Apply(const app::AnalysisRequest& request, const app::RunOutcome& outcome) {
    // Done before the failure check, so an add-in's graph file is opened even when the run failed.
    if (!outcome.addInGraphFile.empty())
        openGraphFile(app::RowSlot, outcome.addInGraphFile);
    if (outcome.failed) {
        // The batch stops at its first failed command.
        call(services_.stopBatch);
        call(services_.openResultFile);
        if (services_.showRunError)
            services_.showRunError(q(outcome.errorText));
        return;
    }
    call(services_.openResultFile);
    hand(windows_.dendrogram, outcome.dendrogramFile);
    hand(windows_.twoWayDendrogram, outcome.twoWayDendrogramFile);
    hand(windows_.speciesArea, outcome.speciesAreaFile);
    if (!outcome.tempStressFile.empty()) {
        const std::string stress = request.workFile(wf::StressFile);
        // Without the copy, the graph files and temporary matrices below are not applied either.
        if (!services_.copyFile || !services_.copyFile(q(outcome.tempStressFile), q(stress)))
            return;
        hand(windows_.stress, stress);
    }
    // A column graph is opened only along with a row graph.
    if (!outcome.graphRowFile.empty()) {
        openGraphFile(app::RowSlot, outcome.graphRowFile);
        if (!outcome.graphColumnFile.empty())
            openGraphFile(app::ColumnSlot, outcome.graphColumnFile);
    }
    // Both end slots are included; one with an empty entry keeps its matrix.
    for (int slot = app::MainSlot; slot <= app::TraitsSlot; ++slot)
        if (!outcome.tempMatrices[static_cast<std::size_t>(slot)].empty() && services_.takeTempMatrix)
            services_.takeTempMatrix(slot);
}

void BatchPlaybackConsumer::Finish(bool /*graphExpected*/) {
    call(services_.refresh);
    if (slots_.record(app::ResultSlot).window)
        call(windows_.resultToFront);
}
