#include "options/core/OptionValues.h"

#include "main/runner/TAnalysisRunner.h"

#include "main/runner/AnalysisRun.h"
#include "main/runner/RunOutcomeConsumer.h"
#include "main/runner/RunRequestRecorder.h"

#include "main/runner/GaugeLoader.h"
#include "base/Messages.h"
#include "base/FileChecks.h"
#include "base/core/FileUtils.h"
#include "main/core/RunnerFiles.h"
#include "matrix/core/TChildParams.h"
#include "platform/TextCodec.h"
#include "platform/Ui.h"
#include "tavrel/WorkFiles.h"
#include "options/core/SettingsRecords.h"
#include "session/core/Session.h"
#include "base/StdText.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>
#include <QWidget>

#include <utility>

namespace app = tavrel::app;
namespace wf = tavrel::workfiles;
using platform::MsgKind;

namespace {

bool slotOpen(tavrel::app::Session& session, int slot) {
    return session.slotTable().record(slot).window != nullptr;
}

std::string workFolderText(tavrel::app::Session& session) {
    return app::IncludeTrailingSeparator(session.folders().workFolder);
}

void runnerErrorBox(const QString& text) {
    platform::ui().messageBox(MsgKind::Error, text);
}

using stdtext::q;

} // namespace

TAnalysisRunner::TAnalysisRunner(tavrel::app::Session& session) : session_(session) {
    if (QCoreApplication::instance())
        programFolder_ = QCoreApplication::applicationDirPath() + QLatin1Char('/');
}

void TAnalysisRunner::setProgramFolder(const QString& folder) {
    programFolder_ = folder;
    if (!programFolder_.isEmpty() && !programFolder_.endsWith(QLatin1Char('/')))
        programFolder_ += QLatin1Char('/');
}

QString TAnalysisRunner::workFile(const char* name) const {
    return q(workFolderText(session_)) + QLatin1String(name);
}

void TAnalysisRunner::resetLaunchValues() {
    // Values that belong to one launch only: whatever way the launch ended,
    // the next command must not inherit them.
    state_.GraphExpected = false;
    state_.AddInMode = false;
    state_.ExcelConversionPending = false;
    state_.ChoiceList = nullptr;
    app::OptionValues& ov = session_.options();
    ov.DCARA = 0;
    ov.Suppress = 0;
    ov.AppendToResults = 0;
}

void TAnalysisRunner::DoFunction(const QString& module) {
    launch(module, consumer_, false);
}

void TAnalysisRunner::DoFunction(const QString& module, RunOutcomeConsumer& consumer, bool batchPlaying) {
    launch(module, &consumer, batchPlaying);
}

void TAnalysisRunner::launch(const QString& module, RunOutcomeConsumer* consumer, bool batchPlaying) {
    if (state_.BusyFlag)
        return;
    struct LaunchGuard {
        TAnalysisRunner& runner;
        ~LaunchGuard() {
            if (!runner.finished_)
                runner.FinishFunction();
            runner.resetLaunchValues();
        }
    } guard{*this};

    const bool continuing = std::exchange(continuing_, false);
    if (!continuing && !batchPlaying && !state_.BatchRecording && resultOK_ && !resultOK_())
        return;
    if (!MatricesReady())
        return;

    state_.BusyFlag = true;
    finished_ = false;
    launchConsumer_ = consumer;
    QCoreApplication::processEvents();

    app::AnalysisRequest request = Request(module);
    request.batchPlaying = batchPlaying;
    if (recorder_ && recorder_->Record(request, [this] { FinishFunction(); }))
        return;
    AnalysisRun run(services(), state_);
    const app::RunOutcome outcome = run.perform(request);
    if (!outcome.called)
        return;
    state_.RunCompleted = true;
    // The add-in's own graph file replaces the graph the launch expected.
    if (!outcome.addInGraphFile.empty())
        state_.GraphExpected = false;
    if (!outcome.graphRowFile.empty())
        state_.GraphColumnPresent = !outcome.graphColumnFile.empty();
    if (consumer)
        consumer->Apply(request, outcome);
}

bool TAnalysisRunner::MatricesReady() {
    for (int slot = app::MainSlot; slot <= app::TraitsSlot; ++slot)
        if (editedOK_ && !editedOK_(slot))
            return false;
    return true;
}

app::AnalysisRequest TAnalysisRunner::Request(const QString& module) {
    app::AnalysisRequest request;
    request.module = module.toStdString();
    request.addIn = state_.AddInMode;
    request.workFolder = workFolderText(session_);
    request.programFolder = programFolder_.toStdString();
    for (int slot = app::MainSlot; slot <= app::TraitsSlot; ++slot)
        if (slotOpen(session_, slot))
            request.slotFiles[static_cast<std::size_t>(slot)] = session_.slotTable().record(slot).path;
    // Their commands write their own inputs.
    request.copySlots = module != QLatin1String("TRAITENVLINK") && module != QLatin1String("SETGRADIENT");
    request.options = &session_.options();
    request.projectPath = settings_ ? settings_->project : std::string();
    request.choices = state_.ChoiceList;
    request.graphExpected = state_.GraphExpected;
    request.endBeep = settings_ && settings_->options.AnalysisEndBeep;
    return request;
}

RunServices TAnalysisRunner::services() {
    RunServices services;
    services.gauge = runGauge_;
    QWidget* window = runWindow_;
    services.setInputEnabled = [window](bool enabled) {
        if (window)
            window->setEnabled(enabled);
    };
    services.copyFile = [this](const QString& from, const QString& to) { return CopyFile(from, to); };
    if (importWorkbook_)
        services.importWorkbook = [this] {
            // The workbook is imported as the main matrix's temporary file.
            session_.currentSlot() = &session_.slotTable().record(app::MainSlot);
            return importWorkbook_();
        };
    services.csvToWorkbook = csvToWorkbook_;
    services.needsSeparatorConversion = needsSeparatorConversion_;
    services.convertToLocalSeparators = convertToLocalSeparators_;
    return services;
}

void TAnalysisRunner::SetConversions(std::function<bool()> importWorkbook,
                                     std::function<bool(const QString&, const QString&)> csvToWorkbook,
                                     std::function<bool()> needsSeparatorConversion,
                                     std::function<bool(const QString&)> convertToLocalSeparators) {
    importWorkbook_ = std::move(importWorkbook);
    csvToWorkbook_ = std::move(csvToWorkbook);
    needsSeparatorConversion_ = std::move(needsSeparatorConversion);
    convertToLocalSeparators_ = std::move(convertToLocalSeparators);
}

void TAnalysisRunner::FinishFunction() {
    finished_ = true;
    app::OptionValues& ov = session_.options();
    ov.DCARA = 0;
    state_.ExcelConversionPending = false;
    const bool graphExpected = state_.GraphExpected;
    state_.GraphExpected = false;
    state_.AddInMode = false;
    ov.Suppress = 0;
    ov.AppendToResults = 0;
    RunOutcomeConsumer* consumer = launchConsumer_ ? launchConsumer_ : consumer_;
    launchConsumer_ = nullptr;
    if (consumer)
        consumer->Finish(graphExpected);
    state_.BusyFlag = false;
}

bool TAnalysisRunner::RunDll(const QString& name, bool batchPlaying) {
    AnalysisRun run(services(), state_);
    return run.callModule(name, state_.AddInMode, programFolder_.toStdString(), workFolderText(session_),
                          batchPlaying);
}

bool TAnalysisRunner::CopyFile(const QString& source, const QString& destination) {
    return CopyFile(source, destination, destination);
}

bool TAnalysisRunner::CopyFile(const QString& source, const QString& destination, const QString& writeTo) {
    if (app::SameFilePath(source.toStdString(), destination.toStdString()))
        return true;
    if (app::CheckFileWritable(destination))
        return false;
    WorkingMsg(true);
    std::string reason;
    const bool ok = app::CopyFileKeepingDate(source.toStdString(), writeTo.toStdString(), reason);
    WorkingMsg(false);
    if (!ok) {
        // The copy went to a temporary file; the destination is untouched.
        runnerErrorBox(app::CouldNotSaveText(source + QStringLiteral(" to ") + destination, reason));
        return false;
    }
    return true;
}

bool TAnalysisRunner::SaveCopyAs(const QString& source, const QString& target) {
    if (app::SameFilePath(source.toStdString(), target.toStdString()))
        return true;
    if (app::CheckFileWritable(target))
        return false;
    WorkingMsg(true);
    std::string reason;
    const bool ok = app::CopyFileKeepingDate(source.toStdString(), target.toStdString(), reason);
    WorkingMsg(false);
    if (!ok) {
        // The copy went to a temporary file beside the target, which is
        // untouched.
        runnerErrorBox(app::CouldNotSaveText(target, reason));
        return false;
    }
    return true;
}

void TAnalysisRunner::WorkingMsg(bool on) {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    if (on) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        ++workingDepth_;
    } else if (workingDepth_ > 0) {
        QApplication::restoreOverrideCursor();
        --workingDepth_;
    }
}
