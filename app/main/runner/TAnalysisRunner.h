// The single road from a menu command to a finished analysis: DoFunction
// turns the command into an AnalysisRequest, has AnalysisRun perform it and
// hands the RunOutcome to the one consumer that applies it (the main
// window's presenter, or the batch player's consumer for a command it
// plays); FinishFunction ends every launch. A request the recorder takes
// (a batch command being recorded) does not run. Also the date-keeping
// copy of the work files that runs and commands share.
#pragma once

#include "main/core/LaunchState.h"
#include "main/runner/core/AnalysisRequest.h"

#include <QString>

#include <functional>

class RunOutcomeConsumer;
class RunRequestRecorder;
class GaugeLoader;
class QWidget;
struct RunServices;

namespace tavrel::app {
class Session;
struct ProgramSettings;
} // namespace tavrel::app

class TAnalysisRunner {
  public:
    explicit TAnalysisRunner(tavrel::app::Session& session);

    // The session the runner works on (slots, options, folders).
    tavrel::app::Session& session() { return session_; }

    tavrel::app::LaunchState& state() { return state_; }

    // The folder holding the module shared objects, with a trailing '/'.
    // Defaults to the folder of the executable.
    void setProgramFolder(const QString& folder);
    const QString& programFolder() const { return programFolder_; }

    // The consumer of the outcomes of the launches from the menus (the main
    // window's presenter); none: outcomes are dropped and launches only end.
    void SetOutcomeConsumer(RunOutcomeConsumer* consumer) { consumer_ = consumer; }
    RunOutcomeConsumer* outcomeConsumer() const { return consumer_; }
    // Asked before each run whether it takes the request instead (the batch
    // recorder); none: every request runs.
    void SetRequestRecorder(RunRequestRecorder* recorder) { recorder_ = recorder; }
    // The window that takes no input while a module runs and the progress
    // gauge around the call; none: no window is disabled, no gauge shown.
    void SetRunWindow(QWidget* window, GaugeLoader* gauge) {
        runWindow_ = window;
        runGauge_ = gauge;
    }
    // That gauge, for a command that runs several libraries to keep it
    // loaded over them (GaugeChain); none: no gauge is shown.
    GaugeLoader* gauge() const { return runGauge_; }
    // Ends the edit mode of each matrix slot before a launch, asking about
    // changed cells, and about a file changed on disk since its window read
    // it; false (the user cancelled) stops the launch. None: nothing is
    // asked.
    void SetEditCheck(std::function<bool(int slot)> editedOK) { editedOK_ = std::move(editedOK); }
    // Asked before each run that is neither recorded nor played from a
    // batch: every run shows its report in the result window, so a report
    // there that was not saved is offered first (save, append, discard);
    // false (the user cancelled) stops the launch. A command that asked
    // already is not asked again, as the answer left nothing unsaved.
    // None: nothing is asked.
    void SetResultCheck(std::function<bool()> resultOK) { resultOK_ = std::move(resultOK); }
    // The next launch carries on the command whose launch has just run (a
    // second library over the first one's output): the report on show is
    // that command's own, and nothing is asked about it.
    void ContinueCommand() { continuing_ = true; }
    // That check for each matrix slot, as a launch makes it first; false
    // when one refused. A command that asks its own questions before the
    // launch asks these with them, so that an answer it took is let go
    // only when the run is not refused.
    bool MatricesReady();
    // The program's settings a request takes its project and its end beep
    // from; none: no project, no beep.
    void SetProgramSettings(const tavrel::app::ProgramSettings* settings) { settings_ = settings; }
    // The workbook and separator conversions around a run, as the main
    // window provides them; without them a run converts nothing.
    void SetConversions(std::function<bool()> importWorkbook,
                        std::function<bool(const QString& csv, const QString& workbook)> csvToWorkbook,
                        std::function<bool()> needsSeparatorConversion,
                        std::function<bool(const QString& file)> convertToLocalSeparators);

    // Runs `module` (a name of the module table, or an add-in's full path
    // in AddInMode) and hands the outcome to the presenter.
    void DoFunction(const QString& module);
    // The same for a command a batch plays: the request says so, and the
    // outcome goes to `consumer`.
    void DoFunction(const QString& module, RunOutcomeConsumer& consumer, bool batchPlaying);
    // The request a launch of `module` makes from the slots, the options and
    // the launch state.
    tavrel::app::AnalysisRequest Request(const QString& module);
    // Loads and calls one module with the work folder current for the call;
    // true when it was called. While a batch plays, the gauge it holds stays
    // loaded.
    bool RunDll(const QString& name, bool batchPlaying = false);
    // Ends a launch (also one that stopped early).
    void FinishFunction();

    // Copies a file through CopyFileKeepingDate after checking that the
    // destination may be written; false (with a message) when not copied.
    bool CopyFile(const QString& source, const QString& destination);
    // The same, written into `writeTo` (a file that later takes the name
    // `destination`); checks and messages are about `destination`.
    bool CopyFile(const QString& source, const QString& destination, const QString& writeTo);
    // The copy of a Save As: the same, but a failure names the file the user
    // chose and the reason ("Permission denied"), not the work file it is
    // copied from.
    bool SaveCopyAs(const QString& source, const QString& target);
    void WorkingMsg(bool on);

    // Work folder path of a bare work-file name.
    QString workFile(const char* name) const;

  private:
    void launch(const QString& module, RunOutcomeConsumer* consumer, bool batchPlaying);
    RunServices services();
    void resetLaunchValues();

    RunOutcomeConsumer* consumer_ = nullptr;
    RunRequestRecorder* recorder_ = nullptr;
    // The consumer of the launch under way.
    RunOutcomeConsumer* launchConsumer_ = nullptr;
    const tavrel::app::ProgramSettings* settings_ = nullptr;
    QWidget* runWindow_ = nullptr;
    GaugeLoader* runGauge_ = nullptr;
    std::function<bool(int)> editedOK_;
    std::function<bool()> resultOK_;
    bool continuing_ = false;
    std::function<bool()> importWorkbook_;
    std::function<bool(const QString&, const QString&)> csvToWorkbook_;
    std::function<bool()> needsSeparatorConversion_;
    std::function<bool(const QString&)> convertToLocalSeparators_;
    tavrel::app::Session& session_;
    tavrel::app::LaunchState state_;
    QString programFolder_;
    bool finished_ = true;
    int workingDepth_ = 0;
};
