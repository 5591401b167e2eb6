// The main window's side of an analysis run: applies what the run left
// (RunOutcome) in one place. It shows the result file or the error text,
// hands the dendrogram, species-area, stress, dominance and distributions
// files to their windows, opens the graph files into the graph slots, shows
// the one-time hints, offers the temporary matrices and, when a launch
// ends, brings the menus and panels up to date. It serves the launches from
// the menus; a playing batch applies its outcomes with its own consumer.
//
// The presenter registers itself with the runner it serves for as long as
// it lives.
#pragma once

#include "main/hosts/GraphFilesChoice.h"
#include "main/hosts/HostSet.h"
#include "main/hosts/MenuRefresh.h"
#include "main/hosts/ResultFront.h"
#include "main/hosts/SlotClosing.h"
#include "main/hosts/SlotOpening.h"
#include "main/runner/RunOutcomeConsumer.h"

#include <QString>

#include <functional>

class SlotGuard;
class TAnalysisRunner;

namespace tavrel::app {
class Session;
}

// The windows that take up a run's outputs, as the main window wires them.
// Each one receives a file name and reads the file the next time it is
// shown. An empty entry: that window is not there, its hint is not shown.
struct OutcomeWindows {
    std::function<void(const QString& path)> dendrogram;
    std::function<void(const QString& path)> twoWayDendrogram;
    std::function<void(const QString& path)> speciesArea;
    std::function<void(const QString& path)> stress;
    // The dominance curves and the distributions are shown at once.
    std::function<void()> dominanceCurves;
    std::function<void(const QString& path)> distributions;
    // The user's switch that turns a one-time hint off, and the hint.
    std::function<bool(tavrel::app::RunHint)> hintSuppressed;
    std::function<void(tavrel::app::RunHint)> showHint;
};

class RunOutcomePresenter final : public RunOutcomeConsumer {
  public:
    // The slot windows it opens, closes and brings to the front, the menus
    // it brings up to date and the graph-file choice it sets meanwhile.
    using Hosts = HostSet<SlotOpening, SlotClosing, ResultFront, MenuRefresh, GraphFilesChoice>;

    // `slotGuard`: the result and error files shown, the temporary matrices
    // offered.
    RunOutcomePresenter(Hosts hosts, tavrel::app::Session& session, TAnalysisRunner& runner,
                        SlotGuard& slotGuard, OutcomeWindows windows = {});
    ~RunOutcomePresenter() override;
    RunOutcomePresenter(const RunOutcomePresenter&) = delete;
    RunOutcomePresenter& operator=(const RunOutcomePresenter&) = delete;

    void Apply(const tavrel::app::AnalysisRequest& request, const tavrel::app::RunOutcome& outcome) override;
    void Finish(bool graphExpected) override;

  private:
    // The windows that read an output file the next time they are shown,
    // with their hints; false when the launch ends here.
    bool takeUpFiles(const tavrel::app::AnalysisRequest& request, const tavrel::app::RunOutcome& outcome);
    // The graph files into the graph slots and the ordination hint; false
    // when the graph row window could not be opened after the hint was due.
    bool takeUpGraph(const tavrel::app::RunOutcome& outcome);
    bool hintDue(const tavrel::app::RunOutcome& outcome, tavrel::app::RunHint hint) const;
    // Shows a hint with the window of `slot` maximized meanwhile.
    void showHint(tavrel::app::RunHint hint, int slot);
    // After the conversion module imported a file: one message listing the
    // names it cut to 12 characters (from its report).
    void showModuleImportNotes(const tavrel::app::AnalysisRequest& request);
    // The file an import run made its matrix of (full path); empty when the
    // run was no import.
    static std::string importedFile(const tavrel::app::AnalysisRequest& request);

    Hosts hosts_;
    tavrel::app::Session& session_;
    TAnalysisRunner& runner_;
    SlotGuard& slotGuard_;
    OutcomeWindows windows_;
};
