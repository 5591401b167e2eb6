#include "main/runner/AnalysisRun.h"

#include "base/FileChecks.h"
#include "base/Locale.h"
#include "base/Messages.h"
#include "main/runner/GaugeLoader.h"
#include "main/runner/WorkFolderCall.h"
#include "main/core/LaunchState.h"
#include "main/core/ModuleLibrary.h"
#include "main/core/ModuleTable.h"
#include "main/core/RunnerFiles.h"
#include "main/core/TransferFileTypes.h"
#include "main/core/TransferOptionsLoan.h"
#include "matrix/core/TChildParams.h"
#include "options/core/OptionValues.h"
#include "options/core/OptionsFileWriter.h"
#include "options/core/PrerequisiteMessages.h"
#include "platform/Ui.h"
#include "tavrel/Cp1252.h"
#include "tavrel/WorkFiles.h"
#include "base/StdText.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

namespace app = tavrel::app;
namespace wf = tavrel::workfiles;
using platform::MsgKind;

namespace {

constexpr const char* TempNames[3] = {wf::TempMatrix, wf::TempMatrix2, wf::TempMatrix3};
constexpr const char* WorkNames[3] = {wf::WorkMatrix, wf::WorkMatrix2, wf::WorkMatrix3};

// At least the main thread's usual 8 MiB, more where the process allows its
// main thread more: only the pages a library touches are ever committed.
uint libraryStackBytes() {
    constexpr rlim_t Least = rlim_t{64} << 20;
    rlimit limit{};
    rlim_t bytes = Least;
    if (::getrlimit(RLIMIT_STACK, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
        bytes = std::max(bytes, std::min<rlim_t>(limit.rlim_cur, rlim_t{1} << 30));
    return static_cast<uint>(bytes);
}

// Runs `call` to its end. Called on the thread of the program's event loop,
// `call` runs on a thread of its own while this one goes on handling events
// until it has returned: the windows repaint and the progress window takes
// its Cancel button whatever the library is doing, however long it goes
// without showing progress. Anywhere else (no application object, another
// thread) `call` runs here.
void runAwayFromEventLoop(const std::function<void()>& call) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || app->thread() != QThread::currentThread()) {
        call();
        return;
    }
    // Whatever leaves the call goes on from here once the thread has ended.
    std::exception_ptr thrown;
    std::unique_ptr<QThread> thread(QThread::create([&] {
        try {
            call();
        } catch (...) {
            thrown = std::current_exception();
        }
    }));
    thread->setStackSize(libraryStackBytes());
    QEventLoop loop;
    QObject::connect(thread.get(), &QThread::finished, &loop, &QEventLoop::quit, Qt::QueuedConnection);
    thread->start();
    // The thread may be over before the loop runs: the queued quit still
    // reaches it.
    loop.exec();
    // The loop may also end early (the application asked to quit): the
    // library still gets its answers from this thread until it ends.
    while (!thread->wait(QDeadlineTimer(20)))
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    if (thrown)
        std::rethrow_exception(thrown);
}
constexpr const char* AddInCsv[3] = {"TEMP.CSV", "TEMP2.CSV", "TEMP3.CSV"};
constexpr const char* ControlTmpFile = "ControlTmp.qel";

using stdtext::q;

void analysisErrorBox(const QString& text) {
    platform::ui().messageBox(MsgKind::Error, text);
}

bool isExcelFile(const std::string& name) {
    const QString lower = q(name).toLower();
    return lower.endsWith(QStringLiteral(".xls")) || lower.endsWith(QStringLiteral(".xlsx"));
}

} // namespace

app::RunOutcome AnalysisRun::perform(const app::AnalysisRequest& request) {
    app::RunOutcome stopped;
    app::OptionValues& ov = *request.options;
    const std::string& work = request.workFolder;

    std::string reason;
    if (!request.batchPlaying && request.choices && !app::WriteChoicesFile(work, *request.choices, &reason)) {
        analysisErrorBox(app::CouldNotWriteText(q(request.workFile(wf::ChoicesFile)), reason));
        return stopped;
    }

    // Outputs of earlier runs: a stale error file or temporary matrix left
    // behind would be taken for this run's result.
    app::OutputCleanup cleanup;
    cleanup.secondSlotOpen = request.slotOpen(app::SecondSlot);
    cleanup.graphExpected = request.graphExpected;
    cleanup.addInMode = request.addIn;
    std::string failed;
    if (!app::DeleteFiles(work, app::StaleOutputNames(request.module, cleanup), &failed)) {
        analysisErrorBox(QStringLiteral("Could not delete ") + q(work + failed));
        return stopped;
    }

    // A slot whose file was moved or deleted since it was opened is not
    // given to the module, and no earlier copy of it is left in its place:
    // an analysis that does not use the slot runs as usual, one that does
    // fails and is told which file is gone.
    std::vector<std::string> gone;
    if (request.copySlots) {
        for (int slot = app::MainSlot; slot <= app::TraitsSlot; ++slot) {
            if (!request.slotOpen(slot))
                continue;
            const QString file = q(request.slotFiles[static_cast<std::size_t>(slot)]);
            const QString workMatrix = q(request.workFile(WorkNames[slot]));
            if (!QFileInfo::exists(file)) {
                if (QFileInfo::exists(workMatrix) && !QFile::remove(workMatrix)) {
                    analysisErrorBox(QStringLiteral("Could not delete ") + workMatrix);
                    return stopped;
                }
                gone.push_back(file.toStdString());
                continue;
            }
            if (!services_.copyFile(file, workMatrix))
                return stopped;
        }
    }

    if (app::CheckFileWritable(q(request.workFile(wf::ResultFile))))
        return stopped;

    prepareWorkbookInputs(request);

    ov.ExecutablePath = request.programFolder;
    // The modules print these names in their reports, which are
    // Windows-1252 like every data file: the paths are given in that code.
    ov.Project = tavrel::cp1252::fromUtf8(request.projectPath);
    ov.MainMatrix = tavrel::cp1252::fromUtf8(request.slotFiles[app::MainSlot]);
    ov.SecondMatrix = tavrel::cp1252::fromUtf8(request.slotFiles[app::SecondSlot]);
    ov.TraitsMatrix = tavrel::cp1252::fromUtf8(request.slotFiles[app::TraitsSlot]);
    if (!writeOptions(request))
        return stopped;

    if (!callModule(q(request.module), request.addIn, request.programFolder, work, request.batchPlaying))
        return stopped;

    convertWorkbookOutputs(request);
    if (request.addIn) {
        const bool failed = QFileInfo::exists(q(request.workFile(wf::ErrorFile)));
        // The add-in's results, now that it is known which it left, take
        // what its command kept of the bar for them.
        if (services_.gauge && !request.batchPlaying) {
            std::vector<double> results;
            for (const char* csv : AddInCsv)
                if (!failed && QFileInfo::exists(q(request.workFile(csv))))
                    results.push_back(1.0);
            services_.gauge->replanChain(std::move(results));
        }
        if (!failed && !convertAddInResults(request))
            return stopped;
    }

    if (request.endBeep && !request.batchPlaying)
        platform::ui().beep();
    app::RunOutcome outcome = app::CollectRunOutcome(request, ov);
    // The libraries end an interrupted report as they end a finished one
    // (with the date); it is marked here, so that no one takes it, or the
    // results file it is appended to, for the whole report.
    outcome.interrupted = outcome.failed && app::RunWasInterrupted(request.workFile(wf::ErrorFile));
    if (outcome.interrupted && !app::MarkReportInterrupted(request.workFile(wf::ResultFile)))
        analysisErrorBox(QStringLiteral("Could not mark the report of the interrupted run as incomplete: ") +
                         q(request.workFile(wf::ResultFile)));
    if (outcome.failed && !gone.empty()) {
        // The error file ends each of its lines with a line break.
        while (!outcome.errorText.empty() && outcome.errorText.back() == '\r')
            outcome.errorText.pop_back();
        for (const std::string& file : gone)
            outcome.errorText += "\r\r" + app::MatrixFileGoneMessage(file);
    }
    return outcome;
}

bool AnalysisRun::writeOptions(const app::AnalysisRequest& request) {
    const app::OptionsFileResult written = app::WriteOptionsFile(
        *request.options, request.workFile(wf::OptionsFile), app::LocaleDecimalSeparator());
    if (!written)
        analysisErrorBox(q(written.message));
    return static_cast<bool>(written);
}

bool AnalysisRun::convertAddInResults(const app::AnalysisRequest& request) {
    // An add-in leaves its result matrices as comma-separated files; the
    // conversion module turns each into the temporary matrix of its slot.
    app::OptionValues& ov = *request.options;
    const app::TransferOptionsLoan conversionsOnly(ov);
    for (int i = 0; i < 3; ++i) {
        if (!QFileInfo::exists(q(request.workFile(AddInCsv[i]))))
            continue;
        ov.Suppress = 1;
        ov.MatrixOption = static_cast<std::uint16_t>(i);
        ov.ImportExportOption = 1;
        ov.FileType = app::StoredFileType(app::TransferFileType::Csv);
        ov.ImportName = AddInCsv[i];
        ov.SummaryType = 1;
        ov.ImportExportWorkFile = TempNames[i];
        if (!writeOptions(request))
            return false;
        if (!callModule(QStringLiteral("DATACONVERT7"), false, request.programFolder, request.workFolder,
                        request.batchPlaying))
            return false;
        // A failed conversion ends the taking-up: its error file is the
        // run's, which the next module call would clear.
        if (QFileInfo::exists(q(request.workFile(wf::ErrorFile))))
            break;
    }
    return true;
}

bool AnalysisRun::prepareWorkbookInputs(const app::AnalysisRequest& request) {
    app::OptionValues& ov = *request.options;
    const std::string& module = request.module;
    const std::string tempCsv = request.workFile("TEMP.CSV");
    if (module == "DISTWRITER7" && ov.DistanceMatrixOptions.WriteTo > 0 &&
        ov.DistanceMatrixOptions.SpreadsheetFileType == 2) {
        state_.ExcelConversionPending = true;
        ov.WriteSpreadsheetFile = tempCsv;
    } else if (module == "PLACEROWS7" && ov.NmsScoresOptions.ScoresSpreadsheet == 1 &&
               isExcelFile(ov.NmsScoresOptions.ScoresSpreadsheetFileName)) {
        state_.ExcelConversionPending = true;
        ov.NmsScoresOptions.ScoresSpreadsheetFileName = tempCsv;
    } else if (module == "MATCORRTEST7" && ov.MantelFlag == 0 && ov.MantelTestOptions.PartialMantel == 1 &&
               isExcelFile(ov.MantelTestOptions.ControlMatrixFile)) {
        state_.ExcelConversionPending = true;
        return importWorkbookAsControl(request, ov.MantelTestOptions.ControlMatrixFile);
    } else if (module == "DATAMODIFY7" && (ov.TransOption == 24 || ov.TransOption == 25) &&
               isExcelFile(ov.AppendAugmentOptions.AppendMatrixFile)) {
        state_.ExcelConversionPending = true;
        return importWorkbookAsControl(request, ov.AppendAugmentOptions.AppendMatrixFile);
    }
    return true;
}

bool AnalysisRun::importWorkbookAsControl(const app::AnalysisRequest& request, std::string& optionFile) {
    app::OptionValues& ov = *request.options;
    const std::string keptImportName = ov.ImportName;
    ov.ImportName = optionFile;
    bool ok = services_.importWorkbook && services_.importWorkbook();
    if (ok) {
        const std::string from = request.workFile(wf::TempMatrix);
        const std::string to = request.workFile(ControlTmpFile);
        ok = std::rename(from.c_str(), to.c_str()) == 0;
        if (ok)
            optionFile = ControlTmpFile;
    }
    ov.ImportName = keptImportName;
    return ok;
}

void AnalysisRun::convertWorkbookOutputs(const app::AnalysisRequest& request) {
    app::OptionValues& ov = *request.options;
    const std::string& module = request.module;
    const bool failed = QFileInfo::exists(q(request.workFile(wf::ErrorFile)));
    const bool separators = services_.needsSeparatorConversion && services_.needsSeparatorConversion();
    const auto toLocal = [this](const std::string& file) {
        if (services_.convertToLocalSeparators)
            services_.convertToLocalSeparators(q(file));
    };
    const auto toWorkbook = [&](std::string& csvOption) {
        if (!failed) {
            if (separators)
                toLocal(csvOption);
            if (services_.csvToWorkbook && services_.csvToWorkbook(q(csvOption), q(ov.Filename)))
                std::remove(csvOption.c_str());
        }
        csvOption = ov.Filename;
    };
    if (module == "DISTWRITER7") {
        if (state_.ExcelConversionPending)
            toWorkbook(ov.WriteSpreadsheetFile);
        else if (!failed && ov.DistanceMatrixOptions.WriteTo > 0 &&
                 ov.DistanceMatrixOptions.SpreadsheetFileType == 1 && separators)
            toLocal(ov.WriteSpreadsheetFile);
    } else if (module == "PLACEROWS7" && state_.ExcelConversionPending) {
        toWorkbook(ov.NmsScoresOptions.ScoresSpreadsheetFileName);
    } else if (module == "MATCORRTEST7" && ov.MantelFlag == 0 && state_.ExcelConversionPending) {
        ov.MantelTestOptions.ControlMatrixFile = ov.Filename;
        std::remove(request.workFile(ControlTmpFile).c_str());
    } else if (module == "DATAMODIFY7" && (ov.TransOption == 24 || ov.TransOption == 25) &&
               state_.ExcelConversionPending) {
        ov.AppendAugmentOptions.AppendMatrixFile = ov.Filename;
        std::remove(request.workFile(ControlTmpFile).c_str());
    }
}

bool AnalysisRun::callModule(const QString& name, bool addIn, const std::string& programFolder,
                             const std::string& workFolder, bool batchPlaying) {
    // Whoever looks for the error file after this call finds this run's or
    // none, whether the library ran or was refused here.
    if (!app::ForgetEarlierError(workFolder)) {
        analysisErrorBox(QStringLiteral("Could not delete ") +
                         QDir(q(workFolder)).filePath(QLatin1String(wf::ErrorFile)));
        return false;
    }
    QString path;
    bool program = false;
    if (addIn) {
        path = name;
        program = !app::IsAddInLibrary(name.toStdString());
    } else {
        // Only the modules of the table are ever loaded from the program
        // folder, whatever file or command named them.
        if (!app::IsCalcModule(name.toStdString())) {
            analysisErrorBox(QStringLiteral("Unknown module ") + name);
            return false;
        }
        path = q(app::ModuleLibraryPath(programFolder, name.toStdString()));
    }
    // Libraries and programs come only from absolute paths: never from the
    // current (work) folder.
    if (!QDir::isAbsolutePath(path) || !QFileInfo::exists(path)) {
        analysisErrorBox(QStringLiteral("Could not find ") + path);
        return false;
    }
    if (program) {
        bool ran = false;
        return app::CallInWorkFolder(workFolder, [&] { ran = runProgram(path); }) && ran;
    }

    GaugeLoader* gauge = batchPlaying ? nullptr : services_.gauge;
    if (gauge && !gauge->LoadGauge(&state_.BusyFlag))
        return false;
    // One of several libraries of a command: it takes its share of the bar.
    if (gauge)
        gauge->chainStepStarts();
    const auto unloadGauge = [gauge] {
        if (gauge)
            gauge->UnloadGauge();
    };

    const QString entry = addIn ? q(app::AddInEntryName(path.toStdString())) : name;
    app::ModuleLibrary library;
    switch (library.load(path.toStdString(), entry.toStdString())) {
    case app::ModuleLibrary::Status::NotLoaded:
        unloadGauge();
        analysisErrorBox(QStringLiteral("Could not load ") + path + QLatin1Char('\r') + q(library.error()));
        return false;
    case app::ModuleLibrary::Status::EntryMissing:
        unloadGauge();
        analysisErrorBox(QStringLiteral("Could not find ") + entry + QStringLiteral(" procedure"));
        return false;
    case app::ModuleLibrary::Status::Ok:
        break;
    }

    const bool called = app::CallInWorkFolder(workFolder, [&] {
        if (services_.setInputEnabled)
            services_.setInputEnabled(false);
        if (addIn && services_.gauge)
            services_.gauge->update(QStringLiteral("Running ") + entry);
        runAwayFromEventLoop([&library] { library.call(); });
        library.unload();
    });
    if (!called) {
        unloadGauge();
        return false;
    }
    if (!batchPlaying)
        unloadGauge();
    if (services_.setInputEnabled)
        services_.setInputEnabled(true);
    return true;
}

bool AnalysisRun::runProgram(const QString& path) {
    if (services_.setInputEnabled)
        services_.setInputEnabled(false);
    QProcess process;
    process.setProgram(path);
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start();
    // A program that cannot be started ends the wait at once.
    if (process.waitForStarted()) {
        while (process.state() != QProcess::NotRunning) {
            // Only repaints while the add-in runs: no command may start.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            process.waitForFinished(50);
        }
    }
    if (services_.setInputEnabled)
        services_.setInputEnabled(true);
    return true;
}
