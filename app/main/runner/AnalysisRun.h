// Performs one analysis request: deletes the outputs of earlier runs,
// copies the slot files to the work matrices, writes the choices and the
// options file, calls the module's entry routine with the work folder as
// the current folder for that call only, converts a workbook named in the
// options and the add-in's comma-separated results, and answers with what
// the run left (RunOutcome). It shows no window; the few services of other
// parts it needs (the gauge, the workbook conversions, keeping the user's
// input off while a module runs) come in as RunServices.
#pragma once

#include "main/runner/core/AnalysisRequest.h"
#include "main/runner/core/RunOutcome.h"

#include <QString>

#include <functional>

class GaugeLoader;

namespace tavrel::app {
struct LaunchState;
}

struct RunServices {
    // The progress gauge, loaded around a call unless a batch plays (it then
    // stays loaded); none: modules run without it.
    GaugeLoader* gauge = nullptr;
    // Turns the user's input off while a module runs and on again after.
    std::function<void(bool enabled)> setInputEnabled;
    // The copy of a file with the program's messages; false when not copied.
    std::function<bool(const QString& from, const QString& to)> copyFile;
    // Imports the workbook named by the options item of the import name into
    // the main slot's temporary matrix (TEMP.QEL); false when it failed.
    std::function<bool()> importWorkbook;
    // Writes the comma-separated file as the workbook; true when written.
    std::function<bool(const QString& csv, const QString& workbook)> csvToWorkbook;
    // The user's decimal separator is not '.': comma-separated outputs are
    // converted to it.
    std::function<bool()> needsSeparatorConversion;
    std::function<bool(const QString& file)> convertToLocalSeparators;
};

class AnalysisRun {
  public:
    AnalysisRun(RunServices services, tavrel::app::LaunchState& state)
        : services_(std::move(services)), state_(state) {}

    // Performs `request`. A run that stops before the module returned
    // (a failed copy, a missing library) has given its message and answers
    // with `called` false.
    tavrel::app::RunOutcome perform(const tavrel::app::AnalysisRequest& request);

    // Loads one module (a name of the module table, or an add-in's full
    // path) from `programFolder` and calls it once with `workFolder` as the
    // current folder, which is restored after the call. True when called.
    bool callModule(const QString& name, bool addIn, const std::string& programFolder,
                    const std::string& workFolder, bool batchPlaying);

  private:
    bool prepareWorkbookInputs(const tavrel::app::AnalysisRequest& request);
    void convertWorkbookOutputs(const tavrel::app::AnalysisRequest& request);
    bool importWorkbookAsControl(const tavrel::app::AnalysisRequest& request, std::string& optionFile);
    // Runs the conversion module over the add-in's TEMP*.CSV files; false
    // when a conversion could not be called.
    bool convertAddInResults(const tavrel::app::AnalysisRequest& request);
    bool writeOptions(const tavrel::app::AnalysisRequest& request);
    bool runProgram(const QString& path);

    RunServices services_;
    tavrel::app::LaunchState& state_;
};
