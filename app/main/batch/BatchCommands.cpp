/*
 * Records analysis, gleaning and file-transfer commands as batch command files, and plays sets of
 * them back. In recording, a launch reaches GetRecording, which turns the session's options and
 * the properties dialog's values into a command file with its companion files. In playing,
 * PlayABatch loads and checks the whole set, asks about files it would overwrite, then walks the
 * rows through RunBatchCommand, playModule and takeResults. The session's options are shared
 * working state that each module command overwrites, so both sides keep a copy first and put it
 * back at the end. While rows run, playing_ points to the current play, and errors are gathered
 * there for one closing message.
 */
#include "options/core/OptionValues.h"
#include "options/core/OptionsFileReader.h"
#include "options/core/OptionsFileWriter.h"

#include "main/batch/BatchCommands.h"
#include "main/runner/TAnalysisRunner.h"
#include "main/hosts/RunQuestions.h"
#include "main/runner/GaugeLoader.h"

#include "main/transfer/DataConvertTransfer.h"
#include "main/runner/GaugeProgressSink.h"
#include "main/core/TransferFileTypes.h"
#include "main/transfer/ResultLogWriter.h"
#include "main/batch/TAbortForm.h"
#include "main/batch/TBatchForm.h"
#include "main/batch/TBatchPropertiesForm.h"
#include "main/batch/TGleanForm.h"
#include "main/project/TTextForm.h"
#include "base/Locale.h"
#include "base/FileChecks.h"
#include "base/RecentMenus.h"
#include "main/transfer/WorkbookTransfers.h"
#include "main/core/BatchCommandWriter.h"
#include "main/core/BatchLoopWalker.h"
#include "main/core/BatchReplacedSlots.h"
#include "main/core/SlotFileKind.h"
#include "main/core/BatchSheetRequest.h"
#include "main/core/OptionsFileStore.h"
#include "main/hosts/SlotGuard.h"
#include "base/core/FileUtils.h"
#include "matrix/TMatrixForm.h"
#include "matrix/core/TChildParams.h"
#include "base/core/IniFile.h"
#include "platform/TextCodec.h"
#include "platform/Ui.h"
#include "tavrel/Cp1252.h"
#include "tavrel/ResultRuns.h"
#include "tavrel/WorkFiles.h"
#include "session/core/Session.h"
#include "base/StdText.h"

#include <QButtonGroup>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <filesystem>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>

namespace app = tavrel::app;
namespace wf = tavrel::workfiles;
namespace fs = std::filesystem;
using platform::MsgKind;

namespace {

// The error file of a module the user stopped from its progress window.
constexpr const char* UserStopText = "Program interrupted by user.";

// The line breaks of a text file (none when it is missing): the line a
// text window shows first after them.
int countLineBreaks(const std::string& file) {
    // Opened in binary so that the bytes are counted as they stand. A file that cannot be opened
    // fails the first read with a count of zero, so the result is 0.
    std::ifstream in(file, std::ios::binary);
    int breaks = 0;
    char buffer[1 << 16];
    // The last, shorter block makes read() fail but still leaves a count above zero, so it is
    // counted too; the read after it gives zero and ends the loop. Without the gcount test the
    // tail of the file would be missed.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0)
        breaks += static_cast<int>(std::count(buffer, buffer + in.gcount(), '\n'));
    return breaks;
}

using stdtext::q;

// The trailing separator lets callers append a bare file name to the result.
std::string work(tavrel::app::Session& session) {
    return app::IncludeTrailingSeparator(session.folders().workFolder);
}

// The newest entry of a history list stands first. An empty list gives an empty string, which
// callers take as "no file known" and use to fall back to another list.
std::string firstOf(const std::vector<std::string>& list) {
    return list.empty() ? std::string() : list.front();
}

// An empty path counts as missing. The error_code form keeps an unreadable drive or a denied
// folder from throwing; such a path also counts as missing.
bool exists(const std::string& path) {
    std::error_code ec;
    return !path.empty() && fs::exists(path, ec);
}

// Shows its message at once. Code that runs inside a play uses accessFailure instead, which holds
// the text back for the closing message.
void accessError(const std::string& path) {
    platform::ui().messageBox(MsgKind::Error, QStringLiteral("File access error ") + q(path));
}

// Modules that read a groups file from the work folder when MRPPExclude is 1. GetRecording uses
// this test to store that file with the command and playModule to bring it back, so both must
// agree on the list.
bool groupModule(const std::string& module) {
    return module == "GROUPPERM7" || module == "BLOCKPERM7" || module == "FIDELVAL7";
}

// A grouping matrix of 1 picks the second groups file; any other value picks the first. Recording
// and playing both name the file through here, so the companion is found under the name it was
// stored with.
const char* groupFileName(std::uint16_t groupingMatrix) {
    return groupingMatrix == 1 ? wf::Groups2File : wf::GroupsFile;
}

// No value means the file could not be opened, while an empty file gives an empty string.
// PlayABatch and takeResults depend on that difference.
std::optional<std::string> readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The stream is closed before its state is tested, because buffered bytes may reach the disk only
// at the close and a full disk would otherwise go unseen.
bool writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    return static_cast<bool>(out);
}

// True when `from` holds a run of `analysis` to glean: what the gleaning
// module needs first, seen without running it.
bool gleanable(const std::string& from, const std::string& analysis) {
    // An unreadable or empty file, an analysis text that is not recognised, and a file without a
    // run of that analysis all give false.
    const std::optional<std::string> text = readBytes(from);
    const std::optional<tavrel::resultruns::Analysis> a = tavrel::resultruns::analysisFromText(analysis);
    return text && !text->empty() && a && tavrel::resultruns::holdsRunOf(*a, *text);
}

// Types that replace a file of the user's with their output.
bool writesExcelFile(int type) {
    // confirmOverwrites lists the target files of these types. Imports are left out because their
    // excelFile is read, not written.
    return type == app::BatchSaveAsQel || type == app::BatchExportExcel || type == app::BatchExportSimple ||
           type == app::BatchExportCsv;
}

// These types need a module key in the command file and a launch through playModule. The other
// transfer types do their work directly in RunBatchCommand.
bool runsModule(int type) {
    return type == app::BatchAnalysis || type == app::BatchGlean || type == app::BatchImportCsv ||
           type == app::BatchExportCsv;
}

} // namespace

// playbackServices() runs while the members are still being initialised and uses work_, so work_
// must be initialised before playback_. The callbacks it makes capture this and look at the other
// members only when they are called.
BatchCommands::BatchCommands(HostSet<WorkHost, MenuRefresh, ProgramSettingsHost, WindowHost, CommandGroups,
                                     MainWindowCommands, SlotOpening, SlotEditing, tavrel::app::Session>
                                 hosts)
    : CommandHostRefs(hosts), work_(hosts.get<WorkHost>()), slots_(hosts.get<SlotOpening>()),
      editing_(hosts.get<SlotEditing>()), recorder_(work_.runner().state(), *this),
      playback_(session_.slotTable(), playbackServices()) {
    // From here on the runner offers launches to recorder_, which takes them while a recording is
    // armed.
    work_.runner().SetRequestRecorder(&recorder_);
    // One tick a second, matching the second that TimerTimer takes off the remaining time.
    timer_.setInterval(1000);
    QObject::connect(&timer_, &QTimer::timeout, [this] { TimerTimer(); });
}

// The runner holds a plain pointer to recorder_, a member of this object, so it is cleared before
// the member goes. Otherwise the next launch would call a destroyed recorder.
BatchCommands::~BatchCommands() {
    work_.runner().SetRequestRecorder(nullptr);
    FreeAbortForm();
}

// Builds the callbacks through which playback_ reaches this object and the runner. They hold this
// and a reference to the runner, so neither may go away while playback_ can still call them.
PlaybackServices BatchCommands::playbackServices() {
    TAnalysisRunner& runner = work_.runner();
    PlaybackServices services;
    services.openResultFile = [this] { work_.slotGuard().OpenResultFile(); };
    // A failed command's error is told with the news that the play stopped,
    // in one message.
    services.showRunError = [this](const QString& text) {
        // playing_ is set only while the walker runs. Outside that time there is no closing
        // message to carry the text, so the error is shown directly.
        if (playing_) {
            playing_->reason = text;
            playing_->moduleFailed = true;
        } else {
            work_.slotGuard().ShowRunError(text);
        }
    };
    services.copyFile = [&runner](const QString& from, const QString& to) {
        return runner.CopyFile(from, to);
    };
    services.openText = [this](int slot) { slots_.OpenAText(slot); };
    // While a batch plays, a temporary matrix is taken without a question.
    services.takeTempMatrix = [this](int slot) { work_.slotGuard().CkTemp(slot, true); };
    // The timer is stopped before the strip is freed, so no tick is left to write the remaining
    // time.
    services.stopBatch = [this] {
        StopBatchTimer();
        FreeAbortForm();
        work_.gauge().UnloadGauge();
    };
    services.refresh = [this] {
        menus_.UpdateMenus();
        menus_.UpdatePanels();
    };
    return services;
}

// Null while no strip is up. The pointer must not be kept across a call to FreeAbortForm or
// showAbortWindow, both of which drop the current strip.
TAbortForm* BatchCommands::abortWindow() const {
    return abort_;
}

QString BatchCommands::batchSetFile() const {
    return q(program_.sharedSettings().batchSetFile);
}

// Puts up the strip for recording or playing. An older strip is freed first, so abort_ never loses
// track of a window that is still open.
void BatchCommands::showAbortWindow(const QString& text, const QColor& colour) {
    FreeAbortForm();
    // A window of its own, not a child of the main window: the main window
    // takes no input while a module runs, and the strip must.
    abort_ = new TAbortForm(nullptr);
    abort_->setMessage(text);
    abort_->setFlashColour(colour);
    abort_->placeOn(*windows_.MainWindow());
    abort_->setOnAbort([this] {
        // Two flags carry the stop: the gauge's state can be seen while a module runs, and
        // abortRequest_ stops the walk before its next row. RunBatchCommand tests both.
        work_.gauge().GaugeAbortState = 1;
        if (app::BatchPlaying())
            abortRequest_ = true;
        if (work_.runner().state().BatchRecording)
            // As a posted message: the strip is still closing.
            QTimer::singleShot(0, windows_.MainWindow(), [this] { AbortRecording(); });
    });
    abort_->show();
    // Showing the strip may take the focus, so it is handed back to the main window.
    windows_.MainWindow()->activateWindow();
}

// May be called with no strip up, and so from any exit path. The abort handler is taken off before
// close(), so that closing the strip from here cannot count as the user's abort.
void BatchCommands::FreeAbortForm() {
    if (!abort_)
        return;
    abort_->setOnAbort(nullptr);
    abort_->close();
    // Deletion waits for the event loop, because this can run from code that the strip itself
    // called.
    abort_->deleteLater();
    abort_ = nullptr;
}

// Taken when a recording is armed. The dialogs the user then goes through change the session's
// options for the command, and this copy is what undoes those changes.
void BatchCommands::keepInteractiveOptions() {
    interactiveOptions_ = session_.options();
}

// The copy is dropped once used, so a second call does nothing. That lets several exit paths call
// this without putting an old state over newer options.
void BatchCommands::restoreInteractiveOptions() {
    if (!interactiveOptions_)
        return;
    session_.options() = *interactiveOptions_;
    interactiveOptions_.reset();
}

// Gives up an armed recording: the user's options come back, and launches run normally again once
// BatchRecording is false.
void BatchCommands::AbortRecording() {
    FreeAbortForm();
    restoreInteractiveOptions();
    app::LaunchState& state = work_.runner().state();
    state.BatchRecording = false;
    menus_.UpdateMenus();
    // A recording started from the batch window returns there. The flag is cleared before the
    // window opens, because the user may start another recording from it.
    if (state.BatchWindowRecording) {
        state.BatchWindowRecording = false;
        Batch();
    }
}

// ---- Recording ---------------------------------------------------------------

bool BatchCommands::slotsSettled() {
    // Matrices are asked about cell edits, and the result, row and column slots about unsaved
    // content. The first slot the user does not settle ends the round with false, and GoThrough is
    // then not reached.
    SlotQuestionRound round(work_.slotGuard());
    for (int slot : {app::MainSlot, app::SecondSlot, app::TraitsSlot})
        if (!work_.slotGuard().EditedOK(slot))
            return false;
    for (int slot : {app::ResultSlot, app::RowSlot, app::ColumnSlot})
        if (!work_.slotGuard().ModifiedOK(slot))
            return false;
    round.GoThrough();
    return true;
}

// Arms a recording after the questions about open files and the project are settled. Each early
// return before the strip is shown leaves recording off, which Batch() relies on to notice that
// nothing was armed.
void BatchCommands::RecordBatchClick() {
    const std::string folder = program_.batchFolder().toStdString();
    std::error_code ec;
    // create_directories also makes missing parent folders.
    if (!fs::is_directory(folder, ec) && !fs::create_directories(folder, ec))
        return;
    TAnalysisRunner& runner = work_.runner();
    // The matrices leave edit mode, so that the command records the files
    // as saved. Recording writes no result or graph file: their unsaved
    // work stays as it is, without a question that could discard it.
    {
        // The braces end this round of questions before the next step puts its own.
        SlotQuestionRound round(work_.slotGuard());
        for (int slot : {app::MainSlot, app::SecondSlot, app::TraitsSlot})
            if (!work_.slotGuard().EditedOK(slot))
                return;
        round.GoThrough();
    }
    if (!workingCopiesSaved())
        return;
    // Recording keeps the project open: a No records without saving it,
    // and its changes stay.
    const platform::MsgButton projectAnswer = mainCommands_.AskProjectModified();
    if (projectAnswer == platform::Cancel)
        return;
    mainCommands_.KeepProjectChanges(projectAnswer);
    abortRequest_ = false;
    showAbortWindow(QStringLiteral("Recording"), Qt::red);
    // The copy must be taken before BatchRecording is set: once recording is armed, a dialog may
    // change the options, and the copy would then hold the command's values instead of the user's.
    keepInteractiveOptions();
    runner.state().BatchRecording = true;
    menus_.UpdateMenus();
}

// True when the three matrix slots hold no unsaved working copy, or when the user has saved them
// all. False means the recording must not start.
bool BatchCommands::workingCopiesSaved() {
    // A working copy (a run's matrix taken as the slot's new matrix) lives
    // in a work file that no batch can open: the command would name the
    // last file saved in the slot instead, and play on another matrix.
    std::vector<int> unsaved;
    // A record without a window has nothing open to lose, so its modified flag is not looked at.
    for (int slot : {app::MainSlot, app::SecondSlot, app::TraitsSlot}) {
        const app::TChildParams& record = session_.slotTable().record(slot);
        if (record.window && record.modified)
            unsaved.push_back(slot);
    }
    if (unsaved.empty())
        return true;
    QString text =
        QStringLiteral("A recorded command names the matrix files it uses. These open matrices are "
                       "unsaved working copies:");
    for (int slot : unsaved) {
        const app::TChildParams& record = session_.slotTable().record(slot);
        text += QStringLiteral("\n") + q(app::SlotFileKind(slot, record.name)) + QStringLiteral(": ") +
                q(record.fileName);
    }
    text +=
        QStringLiteral("\n\nSave them before recording?\nYes saves them, Cancel does not start recording.");
    // Closing the question counts as Cancel, since anything but Yes gives up.
    if (platform::ui().messageBox(MsgKind::Confirmation, text, QString(), platform::Yes | platform::Cancel) !=
        platform::Yes)
        return false;
    std::vector<std::string>& mainHistory = program_.sharedSettings().histories["Batch Main Matrix History"];
    std::vector<std::string>& secondHistory =
        program_.sharedSettings().histories["Batch Second Matrix History"];
    for (int slot : unsaved) {
        // A save that is cancelled or fails stops the recording. Slots handled earlier in the loop
        // stay saved.
        if (!editing_.SaveAs(slot))
            return false;
        // The recording dialog offers the newest file of its own history
        // first: the file just saved is the one the command is to name.
        const std::string& saved = session_.slotTable().record(slot).path;
        // GetRecording reads the first entry of these two histories as its default matrices. The
        // traits slot has no such history, so its save adds nothing here.
        if (slot == app::MainSlot)
            app::AddToHistoryList(mainHistory, saved, 10);
        else if (slot == app::SecondSlot)
            app::AddToHistoryList(secondHistory, saved, 10);
    }
    menus_.UpdatePanels();
    menus_.UpdateMenus();
    return true;
}

// Asks until the name is usable or the user gives up. On true, fileName is a full path inside the
// batch folder; on false it is left untouched.
bool BatchCommands::AskBatchCommandFile(QString& fileName) {
    const QString folder = program_.batchFolder();
    for (;;) {
        QString chosen = platform::ui().saveFileName(QStringLiteral("Save Batch Command As"), folder,
                                                     QStringLiteral("Tavrel batch (*.7bch)"), nullptr);
        if (chosen.isEmpty())
            return false;
        // A name typed without the extension gets it, so "run1" is saved as a command file. The
        // test ignores case, so a name that ends in it in capitals is not given it twice.
        if (!chosen.endsWith(QLatin1String(app::BatchCommandExtension), Qt::CaseInsensitive))
            chosen += QLatin1String(app::BatchCommandExtension);
        // Paths compare exactly after canonicalisation: a name that leads
        // out of the folder through ".." or a link is outside it.
        const QString chosenFolder = QFileInfo(QFileInfo(chosen).absolutePath()).canonicalFilePath();
        // canonicalFilePath is empty for a folder that does not exist. Two missing folders would
        // compare equal, so an empty batch path is refused as well.
        const QString batch = QFileInfo(folder).canonicalFilePath();
        // completeBaseName cuts at the last dot only: "plot.a" plus the extension gives "plot.a",
        // the name a set will hold.
        const QString base = QFileInfo(chosen).completeBaseName();
        // The set that will name the command keeps the name as it was typed,
        // or the name is refused now, with the reason.
        const std::string fault = app::BatchCommandNameFault(base.toStdString());
        if (!batch.isEmpty() && chosenFolder == batch && fault.empty()) {
            // The path is rebuilt on the canonical folder, so a name reached through a link is
            // stored by its real location.
            fileName = batch + QLatin1Char('/') + QFileInfo(chosen).fileName();
            return true;
        }
        // A good folder means the name itself was at fault, and the reason is shown. Otherwise the
        // folder was wrong, and the message says where commands belong.
        const QString refusal = !batch.isEmpty() && chosenFolder == batch
                                    ? QStringLiteral("The batch command cannot be named ") + base +
                                          QStringLiteral(".\r\r") + q(fault)
                                    : QStringLiteral("Batch commands must be saved in ") + folder;
        // OK opens the file dialog again; Cancel ends without a name.
        if (platform::ui().messageBox(MsgKind::Information, refusal, QString(),
                                      platform::Ok | platform::Cancel) != platform::Ok)
            return false;
    }
}

// Turns a recorded launch, or a recorded transfer with an empty module name, into a command file:
// defaults, properties dialog, clean-up by type, file name, then the write. Nothing is written to
// the batch folder before the last of these.
void BatchCommands::GetRecording(const QString& module, int type) {
    app::LaunchState& state = work_.runner().state();
    app::OptionValues& ov = session_.options();
    app::SharedSettings& shared = program_.sharedSettings();
    // Whether the command is written or given up, the options the user set
    // for interactive work come back: the command keeps its own in its file.
    struct RestoreOptions {
        // The destructor runs at each return, so the cancelled dialog, the refused name and the
        // failed write need no restoring code of their own.
        BatchCommands& commands;
        ~RestoreOptions() { commands.restoreInteractiveOptions(); }
    } restoreOptions{*this};
    // Recording is switched off before any dialog opens, so a launch made later is not taken for
    // this command.
    state.BatchRecording = false;
    mainCommands_.SetRecordingType(type);
    menus_.UpdateMenus();

    app::BatchCommandRecord r;
    r.recordingType = type;
    // Defaults for the dialog come from the batch histories first. The slots' own histories fill
    // in below where a batch history is still empty, as before the first recording.
    r.mainMatrix = firstOf(shared.histories["Batch Main Matrix History"]);
    r.secondMatrix = firstOf(shared.histories["Batch Second Matrix History"]);
    r.resultsFile = firstOf(shared.histories["Batch Result History"]);
    r.gleanFrom = firstOf(shared.histories["Batch Glean History"]);
    if (r.mainMatrix.empty())
        r.mainMatrix = firstOf(session_.slotTable().record(app::MainSlot).history);
    if (r.secondMatrix.empty())
        r.secondMatrix = firstOf(session_.slotTable().record(app::SecondSlot).history);
    if (r.resultsFile.empty())
        r.resultsFile = firstOf(session_.slotTable().record(app::ResultSlot).history);
    // The imports are tested first, so that they take ImportName whatever their place in the order
    // of types. The comparison after it depends on that order, so a new type must be placed with
    // care.
    if (type == app::BatchImportExcel || type == app::BatchImportCsv)
        r.excelFile = ov.ImportName;
    else if (type >= app::BatchSaveAsQel)
        r.excelFile = ov.ExportName;
    r.gleanAnalysis = ov.GleanAnalysis;
    if (type >= app::BatchSaveAsQel) {
        // Only the low byte names the slot: a value of 0x0201 gives 1, the second matrix.
        // RunBatchCommand takes 1 as the second slot and anything else as the main one.
        r.mainOrSecond = ov.MatrixOption & 0xff;
        r.sheet = 1;
    }

    TBatchPropertiesForm dialog(shared, session_.folders(), program_.batchFolder(), windows_.MainWindow());
    dialog.setWindowTitle(QStringLiteral("Batch ") + dialog.windowTitle());
    dialog.recordCommand(r);
    // The dialog was cancelled, so the strip goes and no file is written. The options come back
    // through the guard above.
    if (windows_.ExecModal(dialog) != QDialog::Accepted) {
        FreeAbortForm();
        return;
    }
    // The whole record is replaced by the dialog's, so fields set from here on win over what the
    // dialog returned.
    r = dialog.values();
    // Each type keeps what its playback reads. Matrix names matter to an analysis alone, since
    // RunBatchCommand reopens matrices for no other type.
    if (type == app::BatchAnalysis) {
        r.mainOrSecond = ov.MatrixOption & 0xff;
    } else if (type == app::BatchGlean) {
        r.mainOption = r.secondOption = 0;
        r.mainMatrix.clear();
        r.secondMatrix.clear();
        r.mainOrSecond = 0;
        // The dialog's choice is also put into the options, because the same options are written
        // into the command file below.
        ov.GleanAnalysis = r.gleanAnalysis;
        ov.GleanStatisticsFrom = r.gleanFrom;
    } else {
        r.mainOption = r.secondOption = 0;
        r.mainMatrix.clear();
        r.secondMatrix.clear();
    }
    if (type < app::BatchSaveAsQel)
        r.sheet = 0;
    // For gleaning, the options were just filled from the dialog, so both sources agree. For other
    // types, a source the options already name wins over the dialog's.
    r.gleanFrom = ov.GleanStatisticsFrom.empty() ? r.gleanFrom : ov.GleanStatisticsFrom;
    r.gleanAnalysis = ov.GleanAnalysis.empty() ? r.gleanAnalysis : ov.GleanAnalysis;
    // The same types as in runsModule. loadPlayback looks up the key for these alone and refuses
    // the set if it does not name a known module.
    if (type == app::BatchAnalysis || type == app::BatchGlean || type == app::BatchImportCsv ||
        type == app::BatchExportCsv)
        r.moduleKey = app::BatchModuleKey(module.toStdString());
    // playModule hands this back to the runner as GraphExpected, so the played run expects a graph
    // exactly when the recorded launch did.
    r.graphCreated = state.GraphExpected;
    r.haveChoices = state.ChoiceList != nullptr;

    QString fileName;
    if (!AskBatchCommandFile(fileName)) {
        FreeAbortForm();
        return;
    }
    // Companions are copies of work-folder files that the module reads besides its options. They
    // are stored with the command because later launches overwrite the originals; playModule
    // copies them back.
    std::vector<app::BatchCompanion> companions;
    if (r.haveChoices)
        companions.push_back({work(session_) + wf::ChoicesFile, wf::ChoicesFile});
    // This condition must match the one in playModule. If playing asked for a groups file that
    // recording had not stored, the copy would fail and stop the set.
    if (ov.MrppOptions.MRPPExclude == 1 && groupModule(module.toStdString())) {
        const char* groups = groupFileName(ov.MRPPGroupingMatrix);
        companions.push_back({work(session_) + groups, groups});
    }
    // The options text and the batch section go into one file, which RunBatchCommand and
    // loadPlayback both read. The locale's decimal separator is used here and again when the
    // options are read.
    const app::BatchCommandWriteResult written = app::WriteBatchCommandFile(
        fileName.toStdString(), app::formatOptionsFile(ov, app::LocaleDecimalSeparator()), r, companions);
    FreeAbortForm();
    if (!written.ok) {
        platform::ui().messageBox(MsgKind::Error, app::WithReason(q(written.message), written.reason));
        return;
    }
    platform::ui().messageBox(MsgKind::Information,
                              QFileInfo(fileName).fileName() + QStringLiteral(" recording completed"));
}

// Records a save of the matrix in the given slot. No module runs for it, so it goes straight to
// GetRecording with an empty name instead of through the runner.
void BatchCommands::RecordSaveAs(int slot) {
    session_.options().MatrixOption = static_cast<std::uint16_t>(slot);
    // The dialog takes its file name from ExportName, so an earlier export's target would
    // otherwise be offered for this save.
    session_.options().ExportName.clear();
    GetRecording(QString(), app::BatchSaveAsQel);
    app::LaunchState& state = work_.runner().state();
    // Recordings that pass through the runner get this return to the batch window in the request
    // recorder. This one does not go that way and must do it itself.
    if (state.BatchWindowRecording) {
        state.BatchWindowRecording = false;
        Batch();
    }
}

// ---- Sets ---------------------------------------------------------------------

void BatchCommands::NewBatchClick() {
    // A new set would have no commands to choose from, so the user is sent to record one first.
    if (app::ListBatchCommands(program_.batchFolder().toStdString()).empty()) {
        platform::ui().messageBox(
            MsgKind::Information,
            QStringLiteral("No commands available.  Select File | Record Batch Command"));
        return;
    }
    // An empty name makes the window open without a set.
    program_.sharedSettings().batchSetFile.clear();
    Batch();
}

void BatchCommands::OpenBatchClick() {
    const QString current = batchSetFile();
    // Starts at the set in use when its file is still there, otherwise in the batch folder.
    const QString chosen = platform::ui().openFileName(
        QStringLiteral("Open A Batch Set"), QFileInfo::exists(current) ? current : program_.batchFolder(),
        QStringLiteral("Tavrel batch set (*.7set)"), nullptr);
    if (chosen.isEmpty())
        return;
    program_.sharedSettings().batchSetFile = chosen.toStdString();
    if (!slotsSettled())
        return;
    Batch();
}

void BatchCommands::DeleteBatchClick() {
    const QString chosen =
        platform::ui().openFileName(QStringLiteral("Delete A Batch Set"), program_.batchFolder(),
                                    QStringLiteral("Tavrel batch set (*.7set)"), nullptr);
    if (chosen.isEmpty())
        return;
    // Removal is final, so anything but Yes leaves the file alone.
    if (platform::ui().messageBox(MsgKind::Confirmation,
                                  QStringLiteral("Delete ") + QFileInfo(chosen).fileName() + QLatin1Char('?'),
                                  QString(), platform::Yes | platform::Cancel) != platform::Yes)
        return;
    if (!QFile::remove(chosen))
        accessError(chosen.toStdString());
}

// Called by the batch window for one of its rows. False means that the command could not be loaded
// or that the dialog was not accepted.
bool BatchCommands::openProperties(const QStringList& names, int row) {
    TBatchPropertiesForm dialog(program_.sharedSettings(), session_.folders(), program_.batchFolder(),
                                windows_.MainWindow());
    if (!dialog.editCommand(names, row)) {
        accessError((program_.batchFolder() + names.value(row) + QLatin1String(app::BatchCommandExtension))
                        .toStdString());
        return false;
    }
    return windows_.ExecModal(dialog) == QDialog::Accepted;
}

// Shows the batch window and acts on the way it was closed: record a new command, play the set, or
// do nothing more.
void BatchCommands::Batch() {
    int result = 0;
    bool deleteOld = true;
    {
        // The inner braces destroy the window before a recording or a play begins, so what is
        // needed from it is copied out first.
        TBatchForm window(program_.batchFolder(), batchSetFile(), windows_.MainWindow());
        window.setPropertiesOpener(
            [this](const QStringList& names, int row) { return openProperties(names, row); });
        window.setOnSaved([this] { menus_.UpdateProjectModified(); });
        result = windows_.ExecModal(window);
        deleteOld = window.deleteOldResults();
        program_.sharedSettings().batchSetFile = window.setFile().toStdString();
    }
    if (result == TBatchForm::RecordResult) {
        // The flag is set before arming, so that the end of the recording leads back here. If
        // RecordBatchClick gave up, no recording will end, and the flag is cleared again so that a
        // later recording from the menu does not open this window.
        work_.runner().state().BatchWindowRecording = true;
        RecordBatchClick();
        if (!work_.runner().state().BatchRecording)
            work_.runner().state().BatchWindowRecording = false;
    } else if (result == TBatchForm::RunResult && !PlayABatch(deleteOld)) {
        // The user chose not to play the set: back to the window, where
        // the set is as the Run button left it.
        Batch();
    }
}

// Serves two cases. While recording, the source file and analysis are left to the properties
// dialog; otherwise they are asked for here, checked, and the gleaning module is run.
void BatchCommands::GleanBatchResultsClick() {
    TAnalysisRunner& runner = work_.runner();
    app::OptionValues& ov = session_.options();
    if (!runner.state().BatchRecording) {
        TGleanForm dialog(program_.sharedSettings().histories["Batch Glean History"], session_.folders(),
                          windows_.MainWindow());
        dialog.Preset(ov.GleanStatisticsFrom, ov.GleanAnalysis);
        if (windows_.ExecModal(dialog) != QDialog::Accepted)
            return;
        ov.GleanStatisticsFrom = dialog.statisticsFrom();
        ov.GleanAnalysis = dialog.analysis();
        // A file with nothing to glean is refused before the unsaved
        // results are asked about: the run could only fail.
        if (!gleanable(ov.GleanStatisticsFrom, ov.GleanAnalysis)) {
            platform::ui().messageBox(MsgKind::Error,
                                      QStringLiteral("File empty or not gleanable with selected options,"));
            return;
        }
    }
    // While recording nothing runs and no result is replaced: nothing to ask.
    if (work_.GetDescription(QStringLiteral("Glean Batch Results")) &&
        (runner.state().BatchRecording || AskRunQuestions(work_.slotGuard(), runner, {app::ResultSlot})))
        runner.DoFunction(QStringLiteral("BATCHHARVEST7"));
    // Reached after a run, a recording or a refused question alike. Each step does nothing when
    // there is nothing to undo, so the order of outcomes does not matter.
    FreeAbortForm();
    restoreInteractiveOptions();
    runner.state().BatchRecording = false;
    runner.state().BatchWindowRecording = false;
    menus_.UpdateMenus();
}

// ---- Playback -----------------------------------------------------------------

bool BatchCommands::loadPlayback(const std::string& setFile, Playback& play) {
    // Reads the set and all its command files before anything runs, so a missing file or unknown
    // module in the last row stops the play at the start and not half way. On false, a message has
    // been shown and play may hold some rows.
    app::BatchSet set;
    const app::BatchSetReadResult read = app::ReadBatchSetFile(setFile, set);
    if (read.status == app::BatchSetReadStatus::Unreadable) {
        accessError(setFile);
        return false;
    }
    if (read.status == app::BatchSetReadStatus::OtherVersion) {
        // The part before the first dot is shown: "6.2" is told as version 6. Without a dot the
        // whole text is shown.
        platform::ui().messageBox(MsgKind::Information,
                                  q(app::ExtractFileName(setFile)) + QStringLiteral(" is a version ") +
                                      q(read.detail.substr(0, read.detail.find('.'))) +
                                      QStringLiteral(" batch set and can not be opened in version 7"));
        return false;
    }
    if (read.status == app::BatchSetReadStatus::BadRow) {
        platform::ui().messageBox(MsgKind::Error, QStringLiteral("'") + q(read.detail) +
                                                      QStringLiteral("' is not a valid entry in ") +
                                                      q(app::ExtractFileName(setFile)));
        return false;
    }
    const std::string folder = app::IncludeTrailingSeparator(program_.batchFolder().toStdString());
    for (app::BatchSetRow& row : set.rows) {
        // The path is built from row.command before the row is moved into p; after the move the
        // name can be read only through p.row.
        PlayRow p;
        // The set keeps the name in the data files' code page; the file
        // system spells the command file's name in UTF-8.
        p.path = folder + platform::fromFileText(row.command).toStdString() + app::BatchCommandExtension;
        p.row = std::move(row);
        app::IniFile ini;
        // The existence test comes first, so a missing file is reported as such and never loaded
        // as an empty command.
        if (!exists(p.path) || !ini.load(p.path)) {
            accessError(p.path);
            return false;
        }
        p.command = app::ReadBatchSection(ini);
        if (runsModule(p.command.recordingType)) {
            // Module keys come from a file, so one is run only if it names a module this program
            // can play.
            const std::optional<std::string> module = app::BatchPlayableModule(p.command.moduleKey);
            if (!module) {
                platform::ui().messageBox(MsgKind::Error,
                                          QStringLiteral("The batch command ") +
                                              platform::fromFileText(p.row.command) +
                                              QStringLiteral(" names a module that is not part of "
                                                             "this program: ") +
                                              q(p.command.moduleKey));
                return false;
            }
            p.module = *module;
        }
        play.rows.push_back(std::move(p));
    }
    return true;
}

// Finds the open slots whose unsaved content the play would replace. Rows not marked to run are
// left out, as they replace nothing.
std::vector<int> BatchCommands::unsavedReplacedSlots(const Playback& play) {
    std::vector<app::BatchCommandRecord> commands;
    for (const PlayRow& r : play.rows)
        if (r.row.run == app::BatchRunMark)
            commands.push_back(r.command);
    app::SlotTable& table = session_.slotTable();
    // The current paths are passed because an analysis reopens a matrix only when its file differs
    // from the one in the slot.
    const std::array<bool, app::SlotCount> replaced = app::BatchReplacedSlots(
        commands, {table.record(app::MainSlot).path, table.record(app::SecondSlot).path,
                   table.record(app::TraitsSlot).path});
    std::vector<int> unsaved;
    for (int slot = 0; slot < app::SlotCount; ++slot) {
        app::TChildParams& record = table.record(slot);
        if (!replaced[static_cast<std::size_t>(slot)] || !record.window)
            continue;
        // Typing in the result text is not yet noted in the record, so it is noted here.
        // settleUnsaved clears the mark again.
        if (slot == app::ResultSlot && editing_.ResultTextChanged())
            record.editing = true;
        // Edit mode alone is not a change: a matrix counts when cells differ. Slots beyond the
        // matrices and the result count through their modified flag.
        const bool edited =
            record.editing &&
            (slot == app::ResultSlot || (slot <= app::TraitsSlot && editing_.SlotHasChangedCells(slot)));
        if (record.modified || edited)
            unsaved.push_back(slot);
    }
    return unsaved;
}

// Saves or discards the changes in the listed slots. False means that a save was given up and the
// play must not start; slots saved before it stay saved.
bool BatchCommands::settleUnsaved(const std::vector<int>& unsaved, bool save) {
    for (int slot : unsaved) {
        app::TChildParams& record = session_.slotTable().record(slot);
        if (save && !editing_.SaveAs(slot))
            return false;
        // Cleared whether the change was saved or let go, so that no later step of the play finds
        // the slot unsaved and asks about it.
        record.modified = false;
        if (slot == app::ResultSlot)
            record.editing = false;
        else if (record.editing)
            editing_.EndEditing(slot);
    }
    menus_.UpdatePanels();
    menus_.UpdateMenus();
    return true;
}

// Asks once, before the play, about everything it would overwrite. True means go on, with unsaved
// slots already saved or discarded.
bool BatchCommands::confirmOverwrites(const Playback& play) {
    QStringList files;
    // Files that do not exist yet are not listed, and one named by several commands is listed
    // once.
    auto note = [&files](const std::string& path) {
        const QString p = q(path);
        if (exists(path) && !files.contains(p))
            files << p;
    };
    for (const PlayRow& r : play.rows) {
        if (r.row.run != app::BatchRunMark)
            continue;
        // An old results file is lost only when old results are to be deleted and the command
        // keeps its results, which is what resultsOption 0 means. Otherwise the report is appended
        // or not kept.
        if (play.deleteOld && r.command.resultsOption == 0)
            note(r.command.resultsFile);
        if (writesExcelFile(r.command.recordingType))
            note(r.command.excelFile);
    }
    const std::vector<int> unsaved = unsavedReplacedSlots(play);
    // Nothing would be lost, so the play starts without a question.
    if (files.isEmpty() && unsaved.empty())
        return true;
    QString text;
    if (!files.isEmpty())
        text = QStringLiteral("Playing this batch set deletes or replaces these files:\n") +
               files.join(QLatin1Char('\n')) + QStringLiteral("\n\n");
    // With files alone at stake there is nothing to save, so a plain Yes or No is enough.
    if (unsaved.empty())
        return platform::ui().messageBox(MsgKind::Confirmation, text + QStringLiteral("Play the batch set?"),
                                         QString(), platform::Yes | platform::No) == platform::Yes;
    text += QStringLiteral("Playing this batch set replaces these open files with unsaved changes:");
    for (int slot : unsaved) {
        const app::TChildParams& record = session_.slotTable().record(slot);
        text += QStringLiteral("\n") + q(app::SlotFileKind(slot, record.name)) + QStringLiteral(": ") +
                q(app::SlotQuestionFileName(slot, record.fileName, record.modified));
    }
    text += QStringLiteral("\n\nSave them before playing?\nYes saves them, No discards the changes, "
                           "Cancel does not play the batch set.");
    const platform::MsgButton answer = platform::ui().messageBox(
        MsgKind::Confirmation, text, QString(), platform::Yes | platform::No | platform::Cancel);
    if (answer == platform::Cancel)
        return false;
    return settleUnsaved(unsaved, answer == platform::Yes);
}

// False sends Batch() back to its window: the user declined, or the options could not be backed
// up. True means there is nothing more to do there, even if the set failed to load or stopped part
// way.
bool BatchCommands::PlayABatch(bool deleteOldResults) {
    const platform::MsgButton projectAnswer = mainCommands_.AskProjectModified();
    if (projectAnswer == platform::Cancel)
        return false;
    abortRequest_ = false;
    // A No at the project's question lets its changes go only when the set
    // is played: a play given up here keeps the project modified.
    const std::string setFile = program_.sharedSettings().batchSetFile;
    Playback play;
    play.deleteOld = deleteOldResults;
    // Load errors have been told by loadPlayback, so an unusable or empty set ends quietly here
    // with the project still marked as it was.
    if (setFile.empty() || !loadPlayback(setFile, play) || play.rows.empty()) {
        mainCommands_.KeepProjectChanges(projectAnswer);
        return true;
    }
    if (!confirmOverwrites(play)) {
        mainCommands_.KeepProjectChanges(projectAnswer);
        return false;
    }

    // The options in force are kept in memory, not in a file the commands
    // could overwrite; the options file's own bytes are kept beside them.
    const app::OptionValues savedOptions = session_.options();
    const std::string optionsFile = work(session_) + wf::OptionsFile;
    const std::optional<std::string> savedOptionsFile = readBytes(optionsFile);
    // And on disk for as long as the play lasts: a program killed in the
    // middle of it gives the user's options back at its next start.
    const std::string playOptionsFile = work(session_) + wf::BatchPlayOptionsFile;
    const std::string backupFailure =
        app::WriteProgramOptionsFile(savedOptions, playOptionsFile, app::LocaleDecimalSeparator());
    // Checked before any command touches the options, so a play without a backup on disk never
    // begins.
    if (!backupFailure.empty()) {
        mainCommands_.KeepProjectChanges(projectAnswer);
        platform::ui().messageBox(MsgKind::Error, q(backupFailure));
        return false;
    }
    showAbortWindow(QStringLiteral("Batching"), Qt::green);

    app::BatchPlaying() = true;
    const bool gaugeLoaded = work_.LoadGauge();
    if (gaugeLoaded) {
        // A 1 left from an earlier stop would make RunBatchCommand abort before the first row.
        work_.gauge().GaugeAbortState = 0;
        std::vector<app::BatchSetRow> rows;
        rows.reserve(play.rows.size());
        for (const PlayRow& r : play.rows)
            rows.push_back(r.row);
        qint64 started = 0;
        // From here until it is cleared after the walk, error texts are stored in play instead of
        // being shown.
        playing_ = &play;
        app::BatchLoopWalker walker(
            rows,
            [this, &play](std::size_t i) {
                // A false return ends the walk, and what is noted here decides the closing
                // message. A stop between rows has already set abortedAt inside RunBatchCommand;
                // any other false is a failure of this row.
                if (RunBatchCommand(play, i))
                    return true;
                if (play.stoppedInModule)
                    play.abortedAt = i;
                else if (!play.abortedAt)
                    play.failedRow = i;
                return false;
            },
            [this, &started](int k, int n) {
                const qint64 now = QDateTime::currentMSecsSinceEpoch();
                // The estimate is in days: average time per step times the steps left. With k = 2,
                // n = 5 and 60,000 ms gone, it is 30,000 ms times 3, or 90 seconds, stored as
                // 90/86400.
                remainingTime_ = double(now - started) / k * (n - k) / 86400000.0;
                if (!timer_.isActive())
                    timer_.start();
            },
            [&started] { started = QDateTime::currentMSecsSinceEpoch(); });
        walker.run();
        playing_ = nullptr;
    }

    app::BatchPlaying() = false;
    session_.options() = savedOptions;
    session_.options().DCARA = 0;
    // Written back from the backups: a file that held other text than
    // the options in memory keeps it, so nothing of the batch stays.
    bool restored = savedOptionsFile ? writeBytes(optionsFile, *savedOptionsFile)
                                     : static_cast<bool>(app::WriteOptionsFile(
                                           session_.options(), optionsFile, app::LocaleDecimalSeparator()));
    // Reading the file back catches a write that reported success but left other bytes. A file
    // that can no longer be read compares unequal too.
    if (restored && savedOptionsFile)
        restored = readBytes(optionsFile) == savedOptionsFile;
    std::error_code ec;
    // The backup is removed only once the options file is back in order. If it is not, the backup
    // stays as the one good copy.
    if (restored)
        std::filesystem::remove(playOptionsFile, ec);
    else
        platform::ui().messageBox(MsgKind::Error, QStringLiteral("Could not restore ") + q(optionsFile));
    StopBatchTimer();
    FreeAbortForm();
    work_.UnloadGauge();
    // keptResults tells of the last command that got as far as takeResults, so the text window
    // changes only when that command kept its report in a file.
    if (play.keptResults && !play.lastResultsFile.empty()) {
        session_.slotTable().record(app::ResultSlot).path = play.lastResultsFile;
        slots_.OpenAText(app::ResultSlot);
        // The newest block at the top, not the oldest results of the file.
        auto* shown = dynamic_cast<TTextForm*>(session_.slotTable().record(app::ResultSlot).window);
        if (shown && play.startLine > 0)
            shown->half(0)->verticalScrollBar()->setValue(play.startLine);
    }
    if (!exists(work(session_) + wf::ErrorFile) && program_.settings().options.BatchEndBeep)
        platform::ui().beep();
    // Told after the strip and gauge are gone and the options are back, so the message stands
    // alone and a new play could start after it.
    tellStopped(play);
    // A No at the project's question lets its changes go only with a set
    // played to its end: a play that stopped part way (a command failed,
    // the user stopped it) keeps the project modified, as a play given up
    // before it began does.
    if (!gaugeLoaded || play.failedRow || play.abortedAt)
        mainCommands_.KeepProjectChanges(projectAnswer);
    menus_.UpdateMenus();
    return true;
}

// During a play the text is kept for tellStopped, so the user gets one message and not two.
// Outside a play it is shown at once.
void BatchCommands::accessFailure(const std::string& path, const std::string& reason) {
    const QString text = app::WithReason(QStringLiteral("File access error ") + q(path), reason);
    if (playing_)
        playing_->reason = text;
    else
        platform::ui().messageBox(MsgKind::Error, text);
}

// Says which command ended the play, why, and which ones were left. A play that ran to its end has
// neither index set and gets no message.
void BatchCommands::tellStopped(const Playback& play) {
    if (!play.failedRow && !play.abortedAt)
        return;
    const std::size_t at = play.failedRow ? *play.failedRow : *play.abortedAt;
    QStringList notRun;
    // A command that failed or was stopped while running is not listed as left to run, but one
    // stopped before it began is. With rows 0 to 3 and row 1 at issue, the list starts at 2 in the
    // first case and at 1 in the second.
    const bool pastStoppedRow = play.failedRow || play.stoppedInModule;
    for (std::size_t i = pastStoppedRow ? at + 1 : at; i < play.rows.size(); ++i)
        if (play.rows[i].row.run == app::BatchRunMark)
            notRun << platform::fromFileText(play.rows[i].row.command);
    const QString set = QFileInfo(q(program_.sharedSettings().batchSetFile)).completeBaseName();
    // The wording follows the same three cases: a failed command, a stop inside a module, and a
    // stop between commands, which names no command.
    QString text = play.failedRow
                       ? QStringLiteral("Batch set ") + set + QStringLiteral(" stopped: command ") +
                             platform::fromFileText(play.rows[at].row.command) + QStringLiteral(" failed.")
                   : play.stoppedInModule
                       ? QStringLiteral("Batch set ") + set + QStringLiteral(" was stopped during command ") +
                             platform::fromFileText(play.rows[at].row.command) + QStringLiteral(".")
                       : QStringLiteral("Batch set ") + set + QStringLiteral(" was stopped.");
    text += notRun.isEmpty()
                ? QStringLiteral("\rNo command after it was left to run.")
                : QStringLiteral("\rThese commands did not run:\r") + notRun.join(QLatin1Char('\r'));
    // The error file ends each of its lines with a line break.
    QString reason = play.reason;
    // Without this, the line breaks added below would leave a wider gap after texts from the error
    // file.
    while (reason.endsWith(QLatin1Char('\r')))
        reason.chop(1);
    // A user's stop is told as information. A module's own error goes through the slot guard's
    // error display, and other reasons are shown as plain errors.
    if (play.stoppedInModule)
        platform::ui().messageBox(MsgKind::Information, reason + QStringLiteral("\r\r") + text);
    else if (play.moduleFailed)
        work_.slotGuard().ShowRunError(reason + QStringLiteral("\r\r") + text);
    else if (!reason.isEmpty())
        platform::ui().messageBox(MsgKind::Error, reason + QStringLiteral("\r\r") + text);
    else
        platform::ui().messageBox(play.failedRow ? MsgKind::Error : MsgKind::Information, text);
}

void BatchCommands::StopBatchTimer() {
    timer_.stop();
}

void BatchCommands::TimerTimer() {
    // Stored in days, counted in seconds: 90 seconds become 89. It stops at zero when a command
    // takes longer than estimated, and the next estimate replaces it.
    remainingTime_ = std::max(0.0, (remainingTime_ * 86400.0 - 1.0) / 86400.0);
    if (abort_)
        abort_->setMessage(q(app::RemainingTimeText(remainingTime_)));
}

// Plays one row: load its options, clear old reports, prepare its input or do its transfer, run
// its module if it has one, then file the results. False ends the play; a reason may have been
// stored by then.
bool BatchCommands::RunBatchCommand(Playback& play, std::size_t index) {
    // Lets a waiting click on the strip's Abort button be handled before the flags are tested.
    QCoreApplication::processEvents();
    if (abortRequest_ || work_.gauge().GaugeAbortState == 1) {
        play.abortedAt = index;
        return false;
    }
    if (windows_.MainWindow()->isVisible() && work_.gauge().isLoaded()) {
        work_.gauge().hideNms();
        work_.gauge().focusTherm();
    }
    TAnalysisRunner& runner = work_.runner();
    const PlayRow& r = play.rows[index];
    const app::BatchCommandRecord& c = r.command;
    app::OptionValues& ov = session_.options();

    const int type = c.recordingType;
    // Chosen before the options are set, because the CSV export below and the transfers in the
    // switch work on the current slot.
    if (type >= app::BatchSaveAsQel)
        session_.currentSlot() =
            &session_.slotTable().record(c.mainOrSecond == 1 ? app::SecondSlot : app::MainSlot);
    if (runsModule(type)) {
        // This replaces the session's options with the command's own. Values from the batch
        // section are laid over them afterwards, so the order must stay.
        app::ReadOptionsFile(ov, r.path, app::OptionsReadContext{app::LocaleDecimalSeparator(), true});
        ov.MatrixOption = static_cast<std::uint16_t>(c.mainOrSecond);
        if (type == app::BatchImportCsv)
            ov.ImportName = c.excelFile;
        if (type == app::BatchExportCsv) {
            ov.ExportName = c.excelFile;
            ov.ImportExportWorkFile = session_.currentSlot()->path;
        }
    }
    // Each command's report starts from an empty RESULT.TXT, so that one
    // report is never appended twice.
    std::error_code ec;
    // playModule takes an error file in the work folder as failure, so one left by an earlier
    // command would make this one look failed.
    fs::remove(work(session_) + wf::ErrorFile, ec);
    if (!writeBytes(work(session_) + wf::ResultFile, std::string())) {
        accessFailure(work(session_) + wf::ResultFile);
        return false;
    }

    // Brings each type's input in place, or does the whole transfer when no module is needed. Any
    // failure returns before the module runs or the results file is touched.
    switch (type) {
    case app::BatchAnalysis: {
        const struct {
            int option;
            const std::string& file;
            int slot;
        } reopen[2] = {{c.mainOption, c.mainMatrix, app::MainSlot},
                       {c.secondOption, c.secondMatrix, app::SecondSlot}};
        for (const auto& m : reopen) {
            // A matrix is reopened only when its option is 0, a file is named, and that file is
            // not already in the slot. Otherwise the command works on what is open, which may be
            // an earlier command's output.
            if (m.option != 0 || m.file.empty() || m.file == session_.slotTable().record(m.slot).path)
                continue;
            if (!exists(m.file)) {
                accessFailure(m.file);
                return false;
            }
            // OpenAMatrix is given just the slot, so the record must name the new file before the
            // call.
            session_.slotTable().record(m.slot).path = m.file;
            slots_.OpenAMatrix(m.slot);
        }
        break;
    }
    case app::BatchGlean:
        if (!exists(c.gleanFrom)) {
            accessFailure(c.gleanFrom);
            return false;
        }
        ov.GleanStatisticsFrom = c.gleanFrom;
        ov.GleanAnalysis = c.gleanAnalysis;
        break;
    case app::BatchSaveAsQel: {
        app::TChildParams& slot = *session_.currentSlot();
        // With no matrix open there is nothing to copy, and the row counts as failed.
        if (!slot.window)
            return false;
        if (!runner.CopyFile(q(slot.path), q(c.excelFile)))
            return false;
        // As an interactive Save As: the log block names the copy, and the
        // slot goes on with the copy.
        ResultLogWriter(runner, work_.slotGuard(), menus_).WriteQelResults(q(c.excelFile));
        app::AddToRecentList(session_.folders(), slot.slotNumber, slot.history, q(c.excelFile));
        // Path, name and window caption change together. If one were left behind, the slot would
        // show one file and later commands would use another.
        slot.path = c.excelFile;
        slot.fileName = app::ExtractFileName(slot.path);
        if (auto* matrix = dynamic_cast<app::TMatrixForm*>(slot.window)) {
            matrix->SetFilePath(q(slot.path));
            matrix->SetCaption();
        }
        // The content now lies in a saved file of its own, so a later command can replace the slot
        // without losing it.
        slot.modified = false;
        menus_.UpdatePanels();
        break;
    }
    case app::BatchImportExcel: {
        ov.ImportName = c.excelFile;
        // The request tells the import which sheet to take and for which command. It is shared
        // state, so it is emptied straight after the call, before the result is tested; a later
        // import would otherwise find it.
        app::BatchSheet() = {c.sheet, r.row.command};
        const bool imported =
            groups_.transfers().DoExcelImport(session_.currentSlot()->slotNumber, false, true, false);
        app::BatchSheet() = {};
        // An import that fails (a sheet the workbook no longer has, a file
        // that cannot be read) has said why; the commands after it would
        // work on the wrong matrix.
        if (!imported)
            return false;
        work_.slotGuard().CkTemp(c.mainOrSecond == 1 ? app::SecondSlot : app::MainSlot, true);
        break;
    }
    case app::BatchExportExcel:
    case app::BatchExportSimple:
        ov.ExportName = c.excelFile;
        if (session_.currentSlot()->window) {
            ov.ImportExportWorkFile = session_.currentSlot()->path;
            if (type == app::BatchExportExcel)
                groups_.transfers().DoExcelExport(session_.currentSlot()->slotNumber, false);
            else
                groups_.transfers().DoExcelSimpleExport(session_.currentSlot()->slotNumber, false);
        }
        break;
    case app::BatchExportCsv:
        // The module would have no matrix to export, so the row fails before it is launched.
        if (!session_.currentSlot()->window)
            return false;
        break;
    // The CSV import comes here too: its file is prepared in playModule, just before the launch.
    default:
        break;
    }
    // Results are taken only after the module has succeeded, so a failed run leaves the user's
    // results file as it was.
    if (runsModule(type) && !playModule(r))
        return false;
    return takeResults(play, r);
}

// Puts the command's companion files into the work folder, launches the module and judges the
// outcome. RunBatchCommand must have loaded the options and removed the old error file before this
// is called.
bool BatchCommands::playModule(const PlayRow& r) {
    TAnalysisRunner& runner = work_.runner();
    const app::BatchCommandRecord& c = r.command;
    app::OptionValues& ov = session_.options();
    const std::string w = work(session_);
    if (c.recordingType == app::BatchAnalysis) {
        // The module reads the choices from the work folder, where another command may have left
        // its own. A failed copy ends the row, so it never runs with the wrong choices.
        if (c.haveChoices &&
            !runner.CopyFile(q(app::BatchCompanionPath(r.path, wf::ChoicesFile)), q(w + wf::ChoicesFile)))
            return false;
        if (ov.MrppOptions.MRPPExclude == 1 && groupModule(r.module)) {
            const char* groups = groupFileName(ov.MRPPGroupingMatrix);
            if (!runner.CopyFile(q(app::BatchCompanionPath(r.path, groups)), q(w + groups)))
                return false;
        }
    }
    // The user's import file is never converted in place: the module reads
    // a copy in the work folder in its own separators, whatever the
    // desktop's language, as an import from the menu gives it.
    if (c.recordingType == app::BatchImportCsv) {
        // The copy keeps the source's extension: a source "plots.csv" becomes "Conversion.csv" in
        // the work folder, and a copy from an earlier row is written over.
        const std::string copy = w + "Conversion" + std::string(fs::path(c.excelFile).extension().string());
        if (!DataConvertTransfer::WriteModuleCsv(
                q(c.excelFile), q(copy), app::FileTypeOfStored(ov.FileType) == app::TransferFileType::Csv))
            return false;
        // The module opens the file in ImportName, so this must follow the successful conversion.
        ov.ImportName = copy;
        ov.Filename = c.excelFile; // the module's report names the user's file
    }
    const bool convertExport =
        WorkbookTransfers::NeedsSeparatorConversion() && c.recordingType == app::BatchExportCsv;
    // Both flags are set before the launch. RunCompleted in particular must start false, or a run
    // that never began would pass for the previous one's success.
    runner.state().GraphExpected = c.graphCreated;
    runner.state().RunCompleted = false;
    runner.DoFunction(q(r.module), playback_, true);
    // Completion alone is not enough: a module may end normally and still leave an error file.
    if (!runner.state().RunCompleted || exists(w + wf::ErrorFile)) {
        // A module the user stopped in its progress window says only that.
        if (playing_ && readBytes(w + wf::ErrorFile).value_or(std::string()).find(UserStopText) == 0)
            playing_->stoppedInModule = true;
        return false;
    }
    // The export is converted once the module has finished writing it. A failed conversion fails
    // the row even though the module itself succeeded.
    if (convertExport) {
        GaugeProgressSink progress(work_.gauge());
        if (!app::ConvertFileToLocalSeparators(q(c.excelFile), progress))
            return false;
    }
    return true;
}

// Puts the module's report into the command's results file and makes that file the result slot's.
// True without any writing means the command keeps no results or names no file.
bool BatchCommands::takeResults(Playback& play, const PlayRow& r) {
    const app::BatchCommandRecord& c = r.command;
    // Noted before the early return, so that PlayABatch knows whether the last command kept its
    // results.
    play.keptResults = c.resultsOption == 0;
    if (!play.keptResults || c.resultsFile.empty())
        return true;
    const std::string& file = c.resultsFile;
    const std::optional<std::string> report = readBytes(work(session_) + wf::ResultFile);
    if (!report) {
        accessFailure(work(session_) + wf::ResultFile);
        return false;
    }
    std::string block;
    // Commands in a row that write to one file share a heading. For files A, A, B, A, the first,
    // third and fourth blocks get one.
    if (file != play.lastResultsFile)
        // A results file is Windows-1252 throughout, the command's path too.
        block = "\r\nBatch Set:\r\n" + tavrel::cp1252::fromUtf8(r.path) + "\r\n";
    block += *report;
    // The earlier results go only now that this command has produced its
    // own: the file is replaced whole, or the block appended to it, and a
    // failure leaves the file as it was.
    const bool replacing = play.deleteOld && !play.cleared.count(file);
    // The window's line above "Batch Set:" (the block starts with a line
    // break that ends the file's last line).
    const int startLine = replacing ? 0 : countLineBreaks(file);
    bool written = false;
    std::string reason;
    if (replacing) {
        written = app::WriteFileReplacing(file, block, &reason);
        // A file is replaced once in a play. Later commands that name it find it in cleared and
        // append, so they do not wipe out the results of this same set.
        if (written)
            play.cleared.insert(file);
    } else {
        std::error_code ec;
        const bool existed = fs::exists(file, ec);
        // The length before the append is what a failed write is cut back to. If it cannot be
        // learned, nothing is written, since the append could not be undone.
        const std::uintmax_t size = existed && !ec ? fs::file_size(file, ec) : 0;
        if (!ec) {
            // Streams do not promise to set errno, and an old value would give a false reason. It
            // is cleared first, and a general input/output error is named if it is still zero.
            errno = 0;
            std::ofstream out(file, std::ios::binary | std::ios::app);
            out.write(block.data(), static_cast<std::streamsize>(block.size()));
            out.close();
            written = static_cast<bool>(out);
            if (!written)
                reason = std::strerror(errno != 0 ? errno : EIO);
            // A part-written block is cut off again, and a file made for
            // it removed.
            if (!written && existed)
                fs::resize_file(file, size, ec);
            else if (!written)
                fs::remove(file, ec);
        } else {
            reason = ec.message();
        }
    }
    // lastResultsFile and the result slot are changed only below this point, so a failed write
    // leaves both on the previous file.
    if (!written) {
        accessFailure(file, reason);
        return false;
    }
    // startLine stays at the heading of the latest run of blocks in this file. A second block for
    // the same file does not move it, so the window opens at the first of them.
    if (file != play.lastResultsFile) {
        play.lastResultsFile = file;
        play.startLine = startLine;
    }
    // The results file is now the result slot's named file, under its own
    // name: a later append or save goes there, not to the file shown before
    // the play. The run's report is kept in it, so nothing shown is unsaved.
    app::TChildParams& results = session_.slotTable().record(app::ResultSlot);
    results.path = file;
    results.fileName = app::ExtractFileName(file);
    results.modified = false;
    return true;
}
