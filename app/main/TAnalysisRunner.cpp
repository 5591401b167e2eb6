/*
 * Carries a calculation from command to displayed result. DoFunction settles open edits, marks the
 * runner busy and hands over to launch, which either records the command for a batch or clears old
 * outputs, copies the open matrices to fixed work names, writes the options file and calls the
 * module through RunDll. Modules answer through files in the work folder: an error file means
 * failure, other files are opened as results, graphs or offered matrices. The session's slots and
 * options and the launch state are shared by these steps, so their order matters. FinishFunction
 * ends the launch and releases the busy flag.
 */
#include "options/core/OptionValues.h"
#include "options/core/OptionsFileWriter.h"

#include "main/TAnalysisRunner.h"

#include "main/DataConvertTransfer.h"
#include "main/GaugeLoader.h"
#include "main/RunnerHost.h"
#include "base/Locale.h"
#include "base/Messages.h"
#include "base/FileChecks.h"
#include "base/core/FileUtils.h"
#include "main/core/ModifiedDialogText.h"
#include "main/core/ModuleLibrary.h"
#include "main/core/ModuleTable.h"
#include "main/core/RunnerFiles.h"
#include "main/core/TransferFileTypes.h"
#include "matrix/core/TChildParams.h"
#include "platform/TextCodec.h"
#include "platform/Ui.h"
#include "tavrel/WorkFiles.h"
#include "workbook/core/ImportNotes.h"
#include "session/core/Session.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QWidget>

#include <cerrno>
#include <cstdio>
#include <unistd.h>

namespace app = tavrel::app;
namespace wf = tavrel::workfiles;
using platform::MsgKind;

namespace {

// This table and WorkNames are indexed by slot number, so their order must follow MainSlot to
// TraitsSlot.
constexpr const char* TempNames[3] = {wf::TempMatrix, wf::TempMatrix2, wf::TempMatrix3};
constexpr const char* WorkNames[3] = {wf::WorkMatrix, wf::WorkMatrix2, wf::WorkMatrix3};
constexpr const char* ControlTmpFile = "ControlTmp.qel";
constexpr const char* AddInGraphFile = "WK1TOGPH.GPH";

bool slotOpen(tavrel::app::Session& session, int slot) {
    return session.slotTable().record(slot).window != nullptr;
}

// Gives null both for a closed slot and for a window that is no QWidget, so callers test the
// result before using it.
QWidget* slotWidget(tavrel::app::Session& session, int slot) {
    return dynamic_cast<QWidget*>(session.slotTable().record(slot).window);
}

bool fileExists(const QString& path) {
    return QFileInfo::exists(path);
}

std::string workFolderText(tavrel::app::Session& session) {
    return app::IncludeTrailingSeparator(session.folders().workFolder);
}

void errorBox(const QString& text) {
    platform::ui().messageBox(MsgKind::Error, text);
}

// Decides by the name's ending alone, ignoring case: "Data.XLSX" counts, whatever the file holds.
bool isExcelFile(const std::string& name) {
    const QString lower = QString::fromStdString(name).toLower();
    return lower.endsWith(QStringLiteral(".xls")) || lower.endsWith(QStringLiteral(".xlsx"));
}

QString q(const std::string& text) {
    return QString::fromStdString(text);
}

} // namespace

TAnalysisRunner::TAnalysisRunner(RunnerHost& host, tavrel::app::Session& session)
    : host_(host), session_(session) {
    // applicationDirPath needs an application object. Without one the folder stays empty until
    // setProgramFolder is called.
    if (QCoreApplication::instance())
        programFolder_ = QCoreApplication::applicationDirPath() + QLatin1Char('/');
}

void TAnalysisRunner::setProgramFolder(const QString& folder) {
    programFolder_ = folder;
    // An empty folder stays empty; adding the slash would turn "unknown" into the root folder.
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

// The busy test stands before the guard on purpose: a command refused here must not finish or
// reset the launch that is still running.
void TAnalysisRunner::DoFunction(const QString& module) {
    if (state_.BusyFlag)
        return;
    // Covers all the early returns below and in launch. If EditedOK refuses, finished_ is still
    // true from before, so only the launch values are reset; once finished_ is false, leaving
    // without FinishFunction makes the guard call it.
    struct LaunchGuard {
        TAnalysisRunner& runner;
        ~LaunchGuard() {
            if (!runner.finished_)
                runner.FinishFunction();
            runner.resetLaunchValues();
        }
    } guard{*this};

    for (int slot = app::MainSlot; slot <= app::TraitsSlot; ++slot)
        if (!EditedOK(slot))
            return;

    // The flag goes up before events are processed, so a command arriving in processEvents meets
    // the busy test and returns.
    state_.BusyFlag = true;
    finished_ = false;
    QCoreApplication::processEvents();
    if (!ChDirToWorking())
        return;
    launch(module);
}

// Does the work of one launch in a fixed order. A plain return in the middle is enough to stop it,
// because the guard in DoFunction then calls FinishFunction.
void TAnalysisRunner::launch(const QString& module) {
    app::OptionValues& ov = session_.options();
    const std::string work = workFolderText(session_);
    const std::string moduleText = module.toStdString();

    // Written before the recording branch, so a recorded command gets its choices file too. During
    // batch play the file in the work folder is left as it is.
    if (!tavrel::app::BatchPlaying() && state_.ChoiceList) {
        if (!app::WriteChoicesFile(work, *state_.ChoiceList)) {
            errorBox(QStringLiteral("Could not write ") + workFile(wf::ChoicesFile));
            return;
        }
    }

    if (state_.BatchRecording && state_.AddInMode) {
        // A recorded add-in would store its full path, which names nothing
        // on another machine and is no module of the program's table.
        platform::ui().messageBox(MsgKind::Information,
                                  QStringLiteral("Add-ins cannot be recorded as batch commands."));
        return;
    }
    // Recording stores the command instead of running it, so the branch leaves before outputs are
    // deleted or matrices copied.
    if (state_.BatchRecording) {
        int type = 0;
        if (module == QLatin1String("BATCHHARVEST7"))
            type = 1;
        else if (module == QLatin1String("DATACONVERT7") && ov.DCARA == 0)
            type = host_.RecordingType();
        host_.GetRecording(module, type);
        // Comes after GetRecording, because it zeroes DCARA, Suppress and AppendToResults, and
        // before Batch(), which thus runs with the busy flag already down.
        FinishFunction();
        if (state_.BatchWindowRecording) {
            state_.BatchWindowRecording = false;
            host_.Batch();
        }
        return;
    }

    // Outputs of earlier runs: a stale error file or temporary matrix left
    // behind would be taken for this run's result.
    app::OutputCleanup cleanup;
    cleanup.secondSlotOpen = slotOpen(session_, app::SecondSlot);
    cleanup.graphExpected = state_.GraphExpected;
    cleanup.addInMode = state_.AddInMode;
    std::string failed;
    if (!app::DeleteFiles(work, app::StaleOutputNames(moduleText, cleanup), &failed)) {
        errorBox(QStringLiteral("Could not delete ") + q(work + failed));
        return;
    }

    // Gives the module its input under the fixed work names. A slot that already points at its
    // work file, as after CkTemp has taken up a matrix, passes at once because CopyFile accepts
    // equal paths.
    if (module != QLatin1String("TRAITENVLINK") && module != QLatin1String("SETGRADIENT")) {
        for (int slot = app::MainSlot; slot <= app::TraitsSlot; ++slot) {
            if (!slotOpen(session_, slot))
                continue;
            if (!CopyFile(q(session_.slotTable().record(slot).path), workFile(WorkNames[slot])))
                return;
        }
    }

    // CheckFileWritable answers true when the file cannot be written, so true stops the launch.
    if (app::CheckFileWritable(workFile(wf::ResultFile)))
        return;

    // Must come before the options file is written, since it replaces Excel names in the options
    // with files the module can work on, and after the cleanup, since it creates work files
    // itself.
    prepareExcelInputs(module);

    ov.ExecutablePath = programFolder_.toStdString();
    ov.Project = host_.ProjectPath().toStdString();
    // A closed slot writes an empty path, so the name of a matrix closed since the last run does
    // not reach the module.
    ov.MainMatrix =
        slotOpen(session_, app::MainSlot) ? session_.slotTable().record(app::MainSlot).path : std::string();
    ov.SecondMatrix = slotOpen(session_, app::SecondSlot) ? session_.slotTable().record(app::SecondSlot).path
                                                          : std::string();
    ov.TraitsMatrix = slotOpen(session_, app::TraitsSlot) ? session_.slotTable().record(app::TraitsSlot).path
                                                          : std::string();
    if (const app::OptionsFileResult written =
            app::WriteOptionsFile(ov, work + wf::OptionsFile, app::LocaleDecimalSeparator());
        !written) {
        errorBox(q(written.message));
        return;
    }

    if (!RunDll(module))
        return;

    // Called before the error file is looked at, because the options must get the user's file
    // names back after a failed run as well.
    convertExcelOutputs(module);

    if (state_.AddInMode && !fileExists(workFile(wf::ErrorFile))) {
        const QString addInPath = module;
        // Each CSV file left by an add-in gets an import run of its own. TEMP2.CSV, for example,
        // has i = 1: MatrixOption becomes 1 and the output goes to TempNames[1], which CkTemp
        // later offers for slot 1. AddInMode must be off by then, or RunDll would take
        // DATACONVERT7 for a file path.
        for (int i = 0; i < 3; ++i) {
            static constexpr const char* Csv[3] = {"TEMP.CSV", "TEMP2.CSV", "TEMP3.CSV"};
            if (!fileExists(workFile(Csv[i])))
                continue;
            state_.AddInMode = false;
            ov.Suppress = 1;
            ov.MatrixOption = static_cast<std::uint16_t>(i);
            ov.ImportExportOption = 1;
            ov.FileType = app::StoredFileType(app::TransferFileType::Csv);
            ov.ImportName = Csv[i];
            ov.SummaryType = 1;
            ov.ImportExportWorkFile = TempNames[i];
            if (const app::OptionsFileResult written =
                    app::WriteOptionsFile(ov, work + wf::OptionsFile, app::LocaleDecimalSeparator());
                !written) {
                errorBox(q(written.message));
                return;
            }
            if (!RunDll(QStringLiteral("DATACONVERT7")))
                return;
        }
        if (addInPath.contains(QLatin1String("WK1TOGPH")) && fileExists(workFile(AddInGraphFile))) {
            app::TChildParams& row = session_.slotTable().record(app::RowSlot);
            row.path = work + AddInGraphFile;
            row.modified = true;
            host_.OpenAText(app::RowSlot);
            // The graph shown here is not GraphRowFile. Were the flag still set, FinishFunction
            // would miss that file and close the row window just opened.
            state_.GraphExpected = false;
        }
    }

    if (host_.AnalysisEndBeep() && !tavrel::app::BatchPlaying())
        platform::ui().beep();

    state_.RunCompleted = true;

    // Old error files were deleted before the run, so one found now belongs to this module or to
    // an import that followed it. RunDll does not unload the gauge during a batch, so that is done
    // here.
    if (fileExists(workFile(wf::ErrorFile))) {
        if (tavrel::app::BatchPlaying()) {
            host_.StopBatchTimer();
            host_.FreeAbortForm();
            if (GaugeLoader* gauge = host_.Gauge())
                gauge->UnloadGauge();
        }
        // The report is opened first: OpenResultFile marks the result slot as modified, and
        // OpenTavrelErr then takes that mark away.
        OpenResultFile();
        OpenTavrelErr();
        FinishFunction();
        return;
    }

    OpenResultFile();
    // False means the launch is over: either takeUpOutputs has called FinishFunction itself or the
    // guard in DoFunction will.
    if (!takeUpOutputs(module))
        return;
    showModuleImportNotes(module);
    for (int slot = app::MainSlot; slot <= app::TraitsSlot; ++slot)
        CkTemp(slot);
    FinishFunction();
}

void TAnalysisRunner::showModuleImportNotes(const QString& module) {
    // The conversion module cuts names to 12 characters; the user hears of
    // each one when the import ends, before the matrix is offered.
    const app::OptionValues& ov = session_.options();
    if (module != QLatin1String("DATACONVERT7") || ov.ImportExportOption != 1 || tavrel::app::BatchPlaying())
        return;
    QFile report(workFile(wf::ResultFile));
    if (!report.open(QIODevice::ReadOnly))
        return;
    const QByteArray bytes = report.readAll();
    app::ImportNotes notes;
    notes.reportedCut =
        app::CutNamesOfReport(std::string(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    const QString read = QFileInfo(platform::fromFileText(ov.ImportName)).fileName();
    // The module may have read a converted copy of the user's file, which
    // the options item of the reported name then names.
    const QString user = QFileInfo(platform::fromFileText(ov.Filename)).fileName();
    const std::string name = read != QLatin1String(DataConvertTransfer::ConversionCopy) ? read.toStdString()
                             : user.isEmpty() ? std::string("The file")
                                              : user.toStdString();
    const std::string text = app::ImportNotesText(name, notes);
    if (!text.empty())
        platform::ui().messageBox(platform::MsgKind::Information, QString::fromUtf8(text.c_str()));
}

// Maximizes the slot's window while the hint is up and then restores its state. The hint travels
// as an int because the header only forward-declares RunnerHost and so cannot name its nested Hint
// type.
void TAnalysisRunner::showHint(int hint, int slot) {
    QWidget* window = slotWidget(session_, slot);
    const Qt::WindowStates saved = window ? window->windowState() : Qt::WindowNoState;
    if (window)
        window->setWindowState(saved | Qt::WindowMaximized);
    host_.ShowHint(static_cast<RunnerHost::Hint>(hint));
    if (window)
        window->setWindowState(saved);
}

// Passes the files a module left to the host, going by module name and by which files exist. Hints
// appear only outside batch play and when not suppressed. Returns false when the launch must not
// go on to the matrix offers.
bool TAnalysisRunner::takeUpOutputs(const QString& module) {
    app::OptionValues& ov = session_.options();
    const bool playing = tavrel::app::BatchPlaying();
    const bool resultWindow = slotOpen(session_, app::ResultSlot);

    if (module == QLatin1String("HIERJOIN7")) {
        // ClusterTwoWay 0 selects the plain dendrogram file and 1 the two-way file; with another
        // value neither is taken up.
        const bool twoWay = ov.ClusterTwoWay == 1;
        const QString file = workFile(twoWay ? wf::TwoWayDendrogramFile : wf::DendrogramFile);
        if ((ov.ClusterTwoWay == 0 || twoWay) && fileExists(file)) {
            if (twoWay)
                host_.SetTwoWayDendrogramFile(file);
            else
                host_.SetDendrogramFile(file);
            if (!playing && !host_.HintSuppressed(RunnerHost::Hint::Dendrogram) && resultWindow)
                showHint(static_cast<int>(RunnerHost::Hint::Dendrogram), app::ResultSlot);
        }
    }
    if (module == QLatin1String("ACCUMCURVES7") && fileExists(workFile(wf::SpeciesAreaFile))) {
        host_.SetSpeciesAreaFile(workFile(wf::SpeciesAreaFile));
        if (!playing && !host_.HintSuppressed(RunnerHost::Hint::SpeciesArea) && resultWindow)
            showHint(static_cast<int>(RunnerHost::Hint::SpeciesArea), app::ResultSlot);
    }
    if (module == QLatin1String("RANKSCALING7") && fileExists(workFile(wf::TempStressFile))) {
        // The host is given the copy, not the temporary file. If the copy fails, the host keeps
        // its earlier stress file and the launch ends.
        if (!CopyFile(workFile(wf::TempStressFile), workFile(wf::StressFile)))
            return false;
        host_.SetStressFile(workFile(wf::StressFile));
        const bool several = ov.NmsOptions.NMSAutopilot > 0 || ov.NmsOptions.NMSStepDown > 0;
        if (several && !playing && !host_.HintSuppressed(RunnerHost::Hint::Stress) && resultWindow)
            showHint(static_cast<int>(RunnerHost::Hint::Stress), app::ResultSlot);
    }
    if (!playing && module == QLatin1String("RANKCURVES7") && fileExists(workFile(wf::DominanceMatrix)))
        host_.ShowDominanceCurves();
    if (!playing && module == QLatin1String("FREQCURVES7") && fileExists(workFile(wf::DistributionsFile)))
        host_.ShowDistributions(workFile(wf::DistributionsFile));

    if (state_.GraphExpected && fileExists(workFile(wf::GraphRowFile))) {
        app::TChildParams& row = session_.slotTable().record(app::RowSlot);
        row.path = workFolderText(session_) + wf::GraphRowFile;
        // Marked as modified because the graph exists only as a work file until the user saves it.
        row.modified = true;
        host_.OpenAText(app::RowSlot);
        if (fileExists(workFile(wf::GraphColFile))) {
            state_.GraphColumnPresent = true;
            app::TChildParams& column = session_.slotTable().record(app::ColumnSlot);
            column.path = workFolderText(session_) + wf::GraphColFile;
            column.modified = true;
            host_.OpenAText(app::ColumnSlot);
        } else {
            state_.GraphColumnPresent = false;
        }
        if (!playing && !host_.HintSuppressed(RunnerHost::Hint::Ordination)) {
            // Without a row window there is nothing to show the hint over. The launch is finished
            // here, and false keeps launch from going on to CkTemp.
            if (!slotOpen(session_, app::RowSlot)) {
                FinishFunction();
                return false;
            }
            // The choice is borrowed for the hint and put back, so the setting in force before
            // survives.
            const int remembered = host_.GetGraphFilesChoice();
            host_.SetGraphFilesChoice(2);
            showHint(static_cast<int>(RunnerHost::Hint::Ordination), app::RowSlot);
            host_.SetGraphFilesChoice(remembered);
        }
    }
    return true;
}

// Swaps Excel names in the options for files the module can handle. For the two writing modules
// the output goes to TEMP.CSV and becomes a workbook afterwards; for the two reading ones the
// workbook is imported first. ExcelConversionPending tells convertExcelOutputs to undo the swap.
// It puts back ov.Filename, so that option must hold the user's file name by then.
void TAnalysisRunner::prepareExcelInputs(const QString& module) {
    app::OptionValues& ov = session_.options();
    const std::string tempCsv = workFolderText(session_) + "TEMP.CSV";
    if (module == QLatin1String("DISTWRITER7") && ov.DistanceMatrixOptions.WriteTo > 0 &&
        ov.DistanceMatrixOptions.SpreadsheetFileType == 2) {
        state_.ExcelConversionPending = true;
        ov.WriteSpreadsheetFile = tempCsv;
    } else if (module == QLatin1String("PLACEROWS7") && ov.NmsScoresOptions.ScoresSpreadsheet == 1 &&
               isExcelFile(ov.NmsScoresOptions.ScoresSpreadsheetFileName)) {
        state_.ExcelConversionPending = true;
        ov.NmsScoresOptions.ScoresSpreadsheetFileName = tempCsv;
    } else if (module == QLatin1String("MATCORRTEST7") && ov.MantelFlag == 0 &&
               ov.MantelTestOptions.PartialMantel == 1 &&
               isExcelFile(ov.MantelTestOptions.ControlMatrixFile)) {
        state_.ExcelConversionPending = true;
        excelImportAsControl(ov.MantelTestOptions.ControlMatrixFile);
    } else if (module == QLatin1String("DATAMODIFY7") && (ov.TransOption == 24 || ov.TransOption == 25) &&
               isExcelFile(ov.AppendAugmentOptions.AppendMatrixFile)) {
        state_.ExcelConversionPending = true;
        excelImportAsControl(ov.AppendAugmentOptions.AppendMatrixFile);
    }
}

// Imports the workbook named by optionFile as a matrix and points the option at the result.
// optionFile refers to the option itself and changes only after both the import and the rename
// have worked.
bool TAnalysisRunner::excelImportAsControl(std::string& optionFile) {
    app::OptionValues& ov = session_.options();
    session_.currentSlot() = &session_.slotTable().record(app::MainSlot);
    const std::string keptImportName = ov.ImportName;
    ov.ImportName = optionFile;
    bool ok = host_.DoExcelImport(app::MainSlot);
    if (ok) {
        // The import leaves its result under the main slot's temporary name. It has to be moved
        // away, or CkTemp would offer this control matrix as the new main matrix after the run.
        const std::string from = workFolderText(session_) + wf::TempMatrix;
        const std::string to = workFolderText(session_) + ControlTmpFile;
        ok = std::rename(from.c_str(), to.c_str()) == 0;
        if (ok)
            optionFile = ControlTmpFile;
    }
    // ImportName was only lent to the import, so it is restored after a failure too.
    ov.ImportName = keptImportName;
    return ok;
}

void TAnalysisRunner::convertExcelOutputs(const QString& module) {
    app::OptionValues& ov = session_.options();
    const bool failed = fileExists(workFile(wf::ErrorFile));
    // Separators are converted while the data is still text, before the workbook is made from it.
    // The CSV file is deleted only when DoExcelCsvToXls succeeds, so a failed conversion keeps the
    // numbers. The option is reset last because until then it holds the path of the CSV file.
    const auto toWorkbook = [&](std::string& csvOption) {
        if (!failed) {
            const QString csv = q(csvOption);
            if (host_.NeedsSeparatorConversion())
                host_.ConvertFileToLocalSeparators(csv);
            if (host_.DoExcelCsvToXls(csv, q(ov.Filename)))
                std::remove(csvOption.c_str());
        }
        csvOption = ov.Filename;
    };
    if (module == QLatin1String("DISTWRITER7")) {
        // SpreadsheetFileType 2 set the pending flag and gets a workbook. Type 1 stays a text file
        // and at most has its separators changed in place.
        if (state_.ExcelConversionPending)
            toWorkbook(ov.WriteSpreadsheetFile);
        else if (!failed && ov.DistanceMatrixOptions.WriteTo > 0 &&
                 ov.DistanceMatrixOptions.SpreadsheetFileType == 1 && host_.NeedsSeparatorConversion())
            host_.ConvertFileToLocalSeparators(q(ov.WriteSpreadsheetFile));
    } else if (module == QLatin1String("PLACEROWS7") && state_.ExcelConversionPending) {
        toWorkbook(ov.NmsScoresOptions.ScoresSpreadsheetFileName);
    } else if (module == QLatin1String("MATCORRTEST7") && ov.MantelFlag == 0 &&
               state_.ExcelConversionPending) {
        ov.MantelTestOptions.ControlMatrixFile = ov.Filename;
        std::remove((workFolderText(session_) + ControlTmpFile).c_str());
    } else if (module == QLatin1String("DATAMODIFY7") && (ov.TransOption == 24 || ov.TransOption == 25) &&
               state_.ExcelConversionPending) {
        ov.AppendAugmentOptions.AppendMatrixFile = ov.Filename;
        std::remove((workFolderText(session_) + ControlTmpFile).c_str());
    }
}

// Ends a launch, whether it ran, failed, was recorded or stopped early. Setting finished_ keeps
// the guard in DoFunction from running this a second time.
void TAnalysisRunner::FinishFunction() {
    finished_ = true;
    app::OptionValues& ov = session_.options();
    ov.DCARA = 0;
    state_.ExcelConversionPending = false;
    // Closes the graph windows whose files the run did not produce, so that graphs of an earlier
    // run do not pass for new ones. GraphExpected is therefore read before it is cleared.
    if (!tavrel::app::BatchPlaying() && state_.GraphExpected) {
        if (!fileExists(workFile(wf::GraphRowFile)))
            host_.CloseAClick(app::RowSlot);
        if (!fileExists(workFile(wf::GraphColFile)))
            host_.CloseAClick(app::ColumnSlot);
    }
    state_.GraphExpected = false;
    state_.AddInMode = false;
    ov.Suppress = 0;
    ov.AppendToResults = 0;
    host_.UpdateMenus();
    host_.UpdatePanels();
    if (slotOpen(session_, app::ResultSlot))
        host_.BringResultToFront();
    // Cleared last, so a command arriving while menus and panels are updated is still refused.
    state_.BusyFlag = false;
}

// Finds, loads and calls one module or add-in. In AddInMode the name is a full path, otherwise a
// module name from the table. True says nothing about the calculation itself; launch judges that
// by the error file.
bool TAnalysisRunner::RunDll(const QString& name) {
    QString path;
    bool program = false;
    if (state_.AddInMode) {
        path = name;
        program = !app::IsAddInLibrary(name.toStdString());
    } else {
        // Only the modules of the table are ever loaded from the program
        // folder, whatever file or command named them.
        if (!app::IsCalcModule(name.toStdString())) {
            errorBox(QStringLiteral("Unknown module ") + name);
            return false;
        }
        path = q(app::ModuleLibraryPath(programFolder_.toStdString(), name.toStdString()));
    }
    // Libraries and programs come only from absolute paths: never from the
    // current (work) folder.
    if (!QDir::isAbsolutePath(path) || !fileExists(path)) {
        errorBox(QStringLiteral("Could not find ") + path);
        return false;
    }
    if (program)
        return runProgram(path);

    // Null during batch play, which turns unloadGauge into a no-op: a gauge shown for the batch
    // stays up between its commands.
    GaugeLoader* gauge = tavrel::app::BatchPlaying() ? nullptr : host_.Gauge();
    if (gauge && !gauge->LoadGauge(&state_.BusyFlag))
        return false;
    const auto unloadGauge = [gauge] {
        if (gauge)
            gauge->UnloadGauge();
    };

    // A table module exports its procedure under its own name; for an add-in the entry name is
    // derived from the path.
    const QString entry = state_.AddInMode ? q(app::AddInEntryName(path.toStdString())) : name;
    app::ModuleLibrary library;
    // The path stays as given: a relative one (no program folder known) is
    // refused by the loader rather than resolved against the work folder.
    switch (library.load(path.toStdString(), entry.toStdString())) {
    case app::ModuleLibrary::Status::NotLoaded:
        unloadGauge();
        errorBox(QStringLiteral("Could not load ") + path + QLatin1Char('\r') + q(library.error()));
        return false;
    case app::ModuleLibrary::Status::EntryMissing:
        unloadGauge();
        errorBox(QStringLiteral("Could not find ") + entry + QStringLiteral(" procedure"));
        return false;
    case app::ModuleLibrary::Status::Ok:
        break;
    }

    QWidget* main = host_.MainWindow();
    // Keeps user input away from the main window while the library runs. The call blocks, so the
    // window is enabled again only after it has returned and the library is unloaded.
    if (main)
        main->setEnabled(false);
    if (state_.AddInMode && host_.Gauge())
        host_.Gauge()->update(QStringLiteral("Running ") + entry);
    library.call();
    library.unload();
    if (!tavrel::app::BatchPlaying())
        unloadGauge();
    if (main)
        main->setEnabled(true);
    return true;
}

// Runs an add-in that is a separate program and waits for it to end, with the main window disabled
// as in RunDll.
bool TAnalysisRunner::runProgram(const QString& path) {
    QWidget* main = host_.MainWindow();
    if (main)
        main->setEnabled(false);
    QProcess process;
    process.setProgram(path);
    // The program writes straight to this process's output channels, so no pipe has to be read
    // while waiting.
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start();
    // A program that cannot be started ends the wait at once.
    if (process.waitForStarted()) {
        while (process.state() != QProcess::NotRunning) {
            // Only repaints while the add-in runs: no command may start.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            // Waits at most 50 ms a turn, so windows repaint up to about 20 times a second without
            // a busy loop; the wait ends early when the program does.
            process.waitForFinished(50);
        }
    }
    if (main)
        main->setEnabled(true);
    return true;
}

// Equal paths count as copied before the write check, so a file is never copied onto itself.
bool TAnalysisRunner::CopyFile(const QString& source, const QString& destination) {
    if (app::SameFilePath(source.toStdString(), destination.toStdString()))
        return true;
    if (app::CheckFileWritable(destination))
        return false;
    WorkingMsg(true);
    const bool ok = app::CopyFileKeepingDate(source.toStdString(), destination.toStdString());
    // The wait cursor is taken down before a possible error box, which would otherwise appear
    // under it.
    WorkingMsg(false);
    if (!ok) {
        // The copy went to a temporary file; the destination is untouched.
        errorBox(QStringLiteral("Could not save ") + source + QStringLiteral(" to ") + destination);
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
        errorBox(QStringLiteral("Could not save ") + target + QStringLiteral(":\r") +
                 QString::fromLocal8Bit(reason.c_str()) + QLatin1Char('.'));
        return false;
    }
    return true;
}

// Qt stacks override cursors, so each "on" needs its own "off": after on, on, off the depth is 1
// and the wait cursor stays. The count keeps a surplus "off" from removing a cursor set elsewhere.
// Without a QApplication there is no cursor to change.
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

bool TAnalysisRunner::ChDirToWorking() {
    std::string folder = session_.folders().workFolder;
    // "/work//" becomes "/work", while the size test leaves the root "/" intact.
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    if (folder.empty() || ::chdir(folder.c_str()) != 0) {
        app::FileAccessError(q(folder));
        return false;
    }
    return true;
}

// Shows the report of the run in the result slot, or does nothing when there is none. The slot's
// path points at the work file only during the opening; then the former path returns, so a name
// the user saved under earlier is kept.
void TAnalysisRunner::OpenResultFile() {
    const QString result = workFile(wf::ResultFile);
    if (!fileExists(result))
        return;
    app::TChildParams& slot = session_.slotTable().record(app::ResultSlot);
    const std::string remembered = slot.path;
    slot.path = result.toStdString();
    // Kept because opening the report must not change which slot the user is working on.
    app::TChildParams* current = session_.currentSlot();
    host_.OpenAText(app::ResultSlot);
    session_.currentSlot() = current;
    // A path that is empty after OpenAText is taken as a failed opening, and the slot is then
    // neither marked as modified nor brought to the front.
    if (!slot.path.empty()) {
        slot.path = remembered;
        slot.modified = true;
        host_.BringResultToFront();
    }
}

void TAnalysisRunner::OpenTavrelErr() {
    const std::string message = app::ErrorFileMessage(workFile(wf::ErrorFile).toStdString());
    if (host_.AnalysisErrorBeep())
        platform::ui().beep();
    errorBox(platform::fromFileText(message));
    host_.BringResultToFront();
    // The failed run's report is not worth keeping; the other slots' unsaved
    // work is not affected by the failure.
    session_.slotTable().record(app::ResultSlot).modified = false;
}

// Takes up a temporary matrix the run left for this slot. In batch play it replaces the slot's
// matrix without asking; otherwise the user must accept it and then settle unsaved changes to the
// old one.
void TAnalysisRunner::CkTemp(int slot) {
    // The name tables have three entries, so other slots must leave before the lookup.
    if (slot < app::MainSlot || slot > app::TraitsSlot)
        return;
    const QString temp = workFile(TempNames[slot]);
    if (!fileExists(temp))
        return;
    app::TChildParams& record = session_.slotTable().record(slot);
    const QString work = workFile(WorkNames[slot]);
    if (tavrel::app::BatchPlaying()) {
        if (CopyFile(temp, work)) {
            record.path = work.toStdString();
            host_.OpenAMatrix(slot);
        }
        return;
    }
    const QString question = QStringLiteral("Do you wish to use ") + QLatin1String(TempNames[slot]) +
                             QStringLiteral(" as the new ") + q(record.name) + QStringLiteral(" Matrix?");
    if (!host_.AskUseTemp(session_.slotTable(), session_.cellNumberFormat(), slot, temp, question))
        return;
    // Must precede the copy, which overwrites the work file that the slot's current matrix may
    // live in. A cancel keeps the old matrix.
    if (!ModifiedOK(slot))
        return;
    if (CopyFile(temp, work)) {
        record.path = work.toStdString();
        host_.OpenAMatrix(slot);
        // The new matrix exists only in the work folder, so the user will be asked before it is
        // dropped.
        record.modified = true;
    }
}

// Asks about unsaved content and returns false only when the user cancels or saving fails. The
// codes come from CkModifiedOK: 1 saved or no window, 2 cancelled, 6 appended to a file, 7 changes
// given up.
bool TAnalysisRunner::ModifiedOK(int slot) {
    app::TChildParams& record = session_.slotTable().record(slot);
    // Typing in the result window does not set the flag by itself; without this step such edits
    // would be skipped by the test below.
    if (slot == app::ResultSlot && record.window && host_.ResultTextChanged())
        record.editing = true;
    bool ok = true;
    if (record.modified || (slot == app::ResultSlot && record.editing)) {
        switch (CkModifiedOK(slot)) {
        case 1:
        case 6:
            record.modified = false;
            if (slot == app::ResultSlot)
                record.editing = false;
            break;
        case 2:
            ok = false;
            host_.ClearGraphHeaderMark();
            break;
        case 7:
            record.modified = false;
            host_.ClearGraphHeaderMark();
            if (slot == app::ResultSlot) {
                record.editing = false;
            } else {
                // After the changes are given up, the record no longer names the old file, so a
                // later save cannot silently reuse that name.
                record.path = app::ExtractFilePath(record.path);
                record.fileName.clear();
            }
            break;
        default:
            break;
        }
    }
    host_.UpdatePanels();
    host_.UpdateMenus();
    return ok;
}

// Shows the unsaved-file dialog over the slot's window and carries out the chosen save. A slot
// without a window has nothing to lose and gives 1.
int TAnalysisRunner::CkModifiedOK(int slot) {
    host_.CloseNmsChart();
    app::TChildParams& record = session_.slotTable().record(slot);
    if (!record.window)
        return 1;
    // While the dialog and a save are running, the choice names the graph file concerned, 0 for
    // rows and 1 for columns; the old value returns below.
    const int remembered = host_.GetGraphFilesChoice();
    if (slot == app::RowSlot)
        host_.SetGraphFilesChoice(0);
    else if (slot == app::ColumnSlot)
        host_.SetGraphFilesChoice(1);
    QWidget* window = slotWidget(session_, slot);
    const Qt::WindowStates saved = window ? window->windowState() : Qt::WindowNoState;
    if (window)
        window->setWindowState(saved | Qt::WindowMaximized);
    // Lets the maximized window paint before the modal dialog covers it.
    QCoreApplication::processEvents();

    int result = host_.ShowModifiedForm(
        app::MakeModifiedDialogText(slot, record.name, record.fileName, record.modified, record.editing));
    // A save or append that does not go through counts as a cancel. If SaveAs returns false, 1
    // becomes 2, ModifiedOK returns false and CkTemp leaves the old matrix alone.
    if (result == 1 && !host_.SaveAs(slot))
        result = 2;
    if (result == 6 && !host_.AppendResult(slot))
        result = 2;

    if (slot == app::RowSlot || slot == app::ColumnSlot)
        host_.SetGraphFilesChoice(remembered);
    if (window) {
        window->setWindowState(saved);
        window->lower();
    }
    return result;
}

// Ends editing in a slot before a launch, so the module does not run on a matrix still open for
// editing. It asks only when cells were changed during that editing; a modified slot that is not
// being edited passes without a question. False, on a cancel, stops DoFunction.
bool TAnalysisRunner::EditedOK(int slot) {
    app::TChildParams& record = session_.slotTable().record(slot);
    if (record.window && record.editing && host_.SlotHasChangedCells(slot)) {
        switch (CkModifiedOK(slot)) {
        case 2:
            host_.ClearGraphHeaderMark();
            return false;
        case 6:
            record.modified = false;
            break;
        case 7:
            host_.ClearGraphHeaderMark();
            // EndEditing is called with this slot as the current one, here and below.
            session_.currentSlot() = &record;
            host_.EndEditing(slot);
            break;
        default:
            break;
        }
    }
    session_.currentSlot() = &record;
    // Reached after a save, or when nothing was changed: editing mode is still on then and has to
    // end as well.
    if (record.editing)
        host_.EndEditing(slot);
    host_.UpdatePanels();
    host_.UpdateMenus();
    return true;
}
