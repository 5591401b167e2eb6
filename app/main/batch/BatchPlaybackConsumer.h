// The outcome of a run as a playing batch applies it: without a question
// and without a hint. A failed run stops the batch (its timer, its abort
// window and the gauge it holds go) after the result and the error text are
// shown; otherwise the result file is shown, the output files go to their
// windows and slots, and each temporary matrix becomes its slot's matrix.
// The batch player hands this consumer to the runner for every command it
// plays.
#pragma once

#include "main/runner/RunOutcomeConsumer.h"

#include <QString>

#include <functional>

namespace tavrel::app {
struct SlotTable;
}

// What applying an outcome needs of the rest of the program. An empty
// entry: that part is not there (a window that takes no file, ...).
struct PlaybackServices {
    // The run's RESULT.TXT into the result window.
    std::function<void()> openResultFile;
    // The error text of a failed run, in an error box.
    std::function<void(const QString& text)> showRunError;
    // A copy with the program's messages; false when not copied.
    std::function<bool(const QString& from, const QString& to)> copyFile;
    // The slot's file (its path set) shown in its text window.
    std::function<void(int slot)> openText;
    // The slot's temporary matrix copied to its work matrix and opened.
    std::function<void(int slot)> takeTempMatrix;
    // The batch's timer and abort window go, the gauge is unloaded.
    std::function<void()> stopBatch;
    // Menus and panels follow a launch's end.
    std::function<void()> refresh;
};

// The windows that read an output file the next time they are shown.
struct PlaybackWindows {
    std::function<void(const QString& path)> dendrogram;
    std::function<void(const QString& path)> twoWayDendrogram;
    std::function<void(const QString& path)> speciesArea;
    std::function<void(const QString& path)> stress;
    // The result window to the front (when it is there).
    std::function<void()> resultToFront;
};

class BatchPlaybackConsumer final : public RunOutcomeConsumer {
  public:
    BatchPlaybackConsumer(tavrel::app::SlotTable& table, PlaybackServices services)
        : slots_(table), services_(std::move(services)) {}

    void SetWindows(PlaybackWindows windows) { windows_ = std::move(windows); }

    void Apply(const tavrel::app::AnalysisRequest& request, const tavrel::app::RunOutcome& outcome) override;
    // The graph slots stay as they are: a batch closes no window.
    void Finish(bool graphExpected) override;

  private:
    // The graph (or the add-in's graph file) into the graph slots.
    void openGraphFile(int slot, const std::string& path);

    tavrel::app::SlotTable& slots_;
    PlaybackServices services_;
    PlaybackWindows windows_;
};
