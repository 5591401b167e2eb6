// The main window's side of an analysis run: applies what the run left
// (RunOutcome) in one place. It shows the result file or the error text,
// hands the dendrogram, species-area, stress, dominance and distributions
// files to their windows, opens the graph files into the graph slots, shows
// the one-time hints, offers the temporary matrices and, when a launch
// ends, brings the menus and panels up to date.
//
// The presenter registers itself with the runner it serves for as long as
// it lives.
#pragma once

#include "main/runner/RunOutcomeConsumer.h"

class RunnerHost;
class TAnalysisRunner;

namespace tavrel::app {
class Session;
}

class RunOutcomePresenter final : public RunOutcomeConsumer {
  public:
    RunOutcomePresenter(RunnerHost& host, tavrel::app::Session& session, TAnalysisRunner& runner);
    ~RunOutcomePresenter() override;
    RunOutcomePresenter(const RunOutcomePresenter&) = delete;
    RunOutcomePresenter& operator=(const RunOutcomePresenter&) = delete;

    void Apply(const tavrel::app::AnalysisRequest& request, const tavrel::app::RunOutcome& outcome) override;
    void Finish(bool graphExpected, bool batchPlaying) override;

  private:
    // The windows that read an output file the next time they are shown,
    // with their hints; false when the launch ends here.
    bool takeUpFiles(const tavrel::app::AnalysisRequest& request, const tavrel::app::RunOutcome& outcome);
    // The graph files into the graph slots and the ordination hint; false
    // when the graph row window could not be opened after the hint was due.
    bool takeUpGraph(const tavrel::app::AnalysisRequest& request, const tavrel::app::RunOutcome& outcome);
    bool hintDue(const tavrel::app::RunOutcome& outcome, tavrel::app::RunHint hint, bool playing) const;
    // Shows a hint with the window of `slot` maximized meanwhile.
    void showHint(tavrel::app::RunHint hint, int slot);
    // After the conversion module imported a file: one message listing the
    // names it cut to 12 characters (from its report).
    void showModuleImportNotes(const tavrel::app::AnalysisRequest& request);

    RunnerHost& host_;
    tavrel::app::Session& session_;
    TAnalysisRunner& runner_;
};
