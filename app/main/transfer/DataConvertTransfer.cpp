#include "options/core/OptionValues.h"

#include "main/transfer/DataConvertTransfer.h"
#include "main/runner/GaugeLoader.h"

#include "main/runner/GaugeProgressSink.h"
#include "main/runner/TAnalysisRunner.h"
#include "main/hosts/RunQuestions.h"
#include "session/core/Session.h"
#include "main/transfer/TExportDatabaseForm.h"
#include "main/transfer/TImportDataTypeForm.h"
#include "main/transfer/TImportDatabaseForm.h"
#include "main/runner/TPrerequisiteChecks.h"
#include "main/transfer/TTreeDataForm.h"
#include "main/transfer/TTreeMainForm.h"
#include "main/transfer/TransferDialogParts.h"
#include "base/Locale.h"
#include "base/FileChecks.h"
#include "base/Messages.h"
#include "base/RecentMenus.h"
#include "main/transfer/WorkbookTransfers.h"
#include "base/core/FileUtils.h"
#include "matrix/core/ImportedMatrixNames.h"
#include "main/core/BatchCommandFile.h"
#include "main/core/ImportedSourceFiles.h"
#include "main/hosts/SlotGuard.h"
#include "base/core/RecentFileList.h"
#include "matrix/core/TChildParams.h"
#include "platform/TextCodec.h"
#include "platform/Ui.h"
#include "tavrel/WorkFiles.h"
#include "workbook/core/ModuleCsvText.h"

#include "main/core/RunnerFiles.h"
#include "main/runner/RunOutcomeConsumer.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fstream>
#include <functional>
#include <iterator>
#include <vector>

using namespace tavrel::app;
namespace wf = tavrel::workfiles;

namespace {

bool isCsv(TransferFileType type) {
    return type == TransferFileType::Csv || type == TransferFileType::SimpleCsv;
}

// The open (import) or save (export) dialog until the user names a file the
// program may use; empty when given up.
QString AskTransferFileName(tavrel::app::SlotTable& table, bool save, const QString& title,
                            const QString& proposal, const QString& filter) {
    for (;;) {
        const QString chosen = save ? platform::ui().saveFileName(title, proposal, filter, nullptr)
                                    : platform::ui().openFileName(title, proposal, filter, nullptr);
        if (chosen.isEmpty())
            return {};
        const transfer_dialogs::ChosenFile check = transfer_dialogs::CheckChosenFile(table, chosen, save);
        if (check == transfer_dialogs::ChosenFile::AskAgain)
            continue;
        return check == transfer_dialogs::ChosenFile::Use ? chosen : QString();
    }
}

bool NeedsSeparatorConversion() {
    return LocaleDecimalSeparator() != '.' || LocaleListSeparator() != ',';
}

// While a batch command is recorded the runner records instead of running.
bool Recording(const DataConvertTransfer::Hosts& hosts) {
    return hosts.get<WorkHost>().runner().state().BatchRecording;
}

// The files a transfer through the conversion module reads and writes.
// The module opens each file by the bytes the options file spells its path
// in (Windows-1252), while the file system spells names in UTF-8: a path
// that is not plain ASCII, let alone one with characters Windows-1252 has
// no code for, would name another file or none. Such a path is handed over
// as a plainly named stand-in in the work folder: a copy of the user's file
// to read, or a file the module writes and the program then puts in the
// user's place (replaced whole, or not at all). The report's lines that
// name a stand-in name the user's file instead (Windows-1252, '?' for a
// character it has no code for). Every stand-in goes when the handover
// ends, however the run ended.
class ModuleFileHandover {
  public:
    explicit ModuleFileHandover(TAnalysisRunner& runner) : runner_(runner) {}
    ~ModuleFileHandover();
    ModuleFileHandover(const ModuleFileHandover&) = delete;
    ModuleFileHandover& operator=(const ModuleFileHandover&) = delete;

    // True when the module opens `path` by its options-file spelling.
    static bool OpensAsSpelled(const QString& path);

    // The options-file spelling under which the module reads `path`: the
    // path's own, or that of a copy in the work folder named `standIn`.
    // Empty when the copy could not be made (said, naming `path`).
    std::string reading(const QString& path, const char* standIn);
    // The options-file spelling under which the module writes `path`: the
    // path's own, or that of the work file `standIn`, which deliver() puts
    // in the path's place.
    std::string writing(const QString& path, const char* standIn);
    // The file the module writes for `path` (given to writing()).
    QString written(const QString& path) const;

    // Puts each stand-in the module wrote in its user's place; false when
    // one could not be written there (said, naming the user's file, which
    // is left as it was).
    bool deliver();

    // Runs `module` (as TAnalysisRunner::DoFunction does), naming the
    // user's files in its report before the report is shown.
    void run(const QString& module);

  private:
    struct StandIn {
        QString user;
        QString work;
        bool written = false;
    };
    // The report's spellings of the stand-ins replaced by the user's files.
    void mendReport() const;
    QString workFile(const char* name) const;

    TAnalysisRunner& runner_;
    std::vector<StandIn> standIns_;
};

// The runner's own consumer, after the report names the user's files.
class MendingConsumer : public RunOutcomeConsumer {
  public:
    MendingConsumer(RunOutcomeConsumer* next, std::function<void()> mend)
        : next_(next), mend_(std::move(mend)) {}
    void Apply(const tavrel::app::AnalysisRequest& request, const tavrel::app::RunOutcome& outcome) override {
        mend_();
        if (next_)
            next_->Apply(request, outcome);
    }
    void Finish(bool graphExpected) override {
        if (next_)
            next_->Finish(graphExpected);
    }

  private:
    RunOutcomeConsumer* next_;
    std::function<void()> mend_;
};

ModuleFileHandover::~ModuleFileHandover() {
    for (const StandIn& s : standIns_)
        QFile::remove(s.work);
}

bool ModuleFileHandover::OpensAsSpelled(const QString& path) {
    return platform::toFileText(path) == QFile::encodeName(path).toStdString();
}

QString ModuleFileHandover::workFile(const char* name) const {
    return runner_.workFile(name);
}

std::string ModuleFileHandover::reading(const QString& path, const char* standIn) {
    if (OpensAsSpelled(path))
        return platform::toFileText(path);
    const QString work = workFile(standIn);
    standIns_.push_back({path, work, false});
    std::string reason;
    runner_.WorkingMsg(true);
    const bool copied = tavrel::app::CopyFileKeepingDate(path.toStdString(), work.toStdString(), reason);
    runner_.WorkingMsg(false);
    if (!copied) {
        tavrel::app::FileAccessError(path, reason);
        return std::string();
    }
    return platform::toFileText(work);
}

std::string ModuleFileHandover::writing(const QString& path, const char* standIn) {
    if (OpensAsSpelled(path))
        return platform::toFileText(path);
    const QString work = workFile(standIn);
    // A file an earlier run left there is not taken for this run's.
    QFile::remove(work);
    standIns_.push_back({path, work, true});
    return platform::toFileText(work);
}

QString ModuleFileHandover::written(const QString& path) const {
    for (const StandIn& s : standIns_)
        if (s.written && s.user == path)
            return s.work;
    return path;
}

bool ModuleFileHandover::deliver() {
    for (const StandIn& s : standIns_) {
        if (!s.written || !QFileInfo::exists(s.work))
            continue;
        // Written beside the user's file and renamed into place: a failure
        // leaves that file as it was, and says so naming it.
        if (!runner_.SaveCopyAs(s.work, s.user))
            return false;
    }
    return true;
}

void ModuleFileHandover::mendReport() const {
    if (standIns_.empty())
        return;
    const std::string report = workFile(wf::ResultFile).toStdString();
    std::ifstream in(report, std::ios::binary);
    if (!in)
        return;
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    bool changed = false;
    for (const StandIn& s : standIns_) {
        const std::string from = platform::toFileText(s.work);
        const std::string to = platform::toFileText(s.user);
        for (std::size_t at = text.find(from); at != std::string::npos;
             at = text.find(from, at + to.size())) {
            text.replace(at, from.size(), to);
            changed = true;
        }
    }
    if (changed)
        tavrel::app::WriteFileReplacing(report, text);
}

void ModuleFileHandover::run(const QString& module) {
    RunOutcomeConsumer* next = runner_.outcomeConsumer();
    if (standIns_.empty()) {
        runner_.DoFunction(module);
        return;
    }
    MendingConsumer consumer(next, [this] { mendReport(); });
    runner_.DoFunction(module, consumer, false);
}

} // namespace

bool DataConvertTransfer::Run(const Hosts& hosts, int slot, TransferFileType fileType, bool import) {
    tavrel::app::Session& session = hosts.get<WorkHost>().runner().session();
    OptionValues& ov = session.options();
    if (slot < MainSlot || slot > TraitsSlot)
        slot = MainSlot;
    ov.FileType = StoredFileType(fileType);
    ov.ImportExportOption = import ? 1 : 2;
    // A work-file conversion before may have left the report switched off;
    // a transfer the user asked for reports.
    ov.Suppress = 0;
    const std::string slotName = session.slotTable().record(slot).name;
    if (!import)
        return Export(hosts, fileType, slot);
    ov.SummaryType = 1;
    const QString title = platform::fromFileText(slotName) + QStringLiteral(" Matrix Import ") +
                          QLatin1String(FileTypeKindText(fileType)) + QStringLiteral(" Format File");
    const QString chosen = ImportFile(session, fileType, title);
    if (chosen.isEmpty())
        return false;
    if (!Import(hosts, slot, fileType, chosen))
        return false;
    // Save As proposes the chosen file's name, spelled as the user's file.
    ImportedSourceFiles()[static_cast<std::size_t>(slot)] = chosen.toStdString();
    return true;
}

QString DataConvertTransfer::ImportFile(tavrel::app::Session& session, TransferFileType fileType,
                                        const QString& title) {
    OptionValues& ov = session.options();
    const std::string folder = FolderOfFile(session.folders(), ov.ImportName);
    const std::string proposal = ov.ImportName.empty() ? folder : folder + "/" + FileTitle(ov.ImportName);
    const QString chosen =
        AskTransferFileName(session.slotTable(), false, title, platform::fromFileText(proposal),
                            platform::fromFileText(FileTypeImportFilter(fileType, ov.ImportName)));
    if (!chosen.isEmpty())
        ov.ImportName = platform::toFileText(chosen);
    return chosen;
}

QString DataConvertTransfer::SpeciesFileName(const Hosts& hosts, const QString& dataFile, bool exporting) {
    tavrel::app::Session& session = hosts.get<WorkHost>().runner().session();
    OptionValues& ov = session.options();
    // The list kept in the settings file with the other histories, which the
    // species-list and compact dialogs show too.
    RecentList& history = hosts.get<ProgramSettingsHost>().sharedSettings().histories["Species History"];
    const QString caption = QStringLiteral("Compact Species File");
    const QString filter = QStringLiteral("Text file (*.txt);;All files (*)");
    QString chosen;
    const QFileInfo data(dataFile);
    if (!exporting) {
        // The species list of the data is looked for beside the data file:
        // the last one used is proposed only when it lies there too.
        std::string folder = FolderOfFirstEntry(session.folders(), history);
        std::string name = FileNameOfFirstEntry(history);
        if (!dataFile.isEmpty() &&
            QDir(platform::fromFileText(folder)).absolutePath() != data.absolutePath()) {
            folder = platform::toFileText(data.absolutePath());
            name.clear();
        }
        chosen = platform::ui().openFileName(
            caption, platform::fromFileText(name.empty() ? folder : folder + "/" + name), filter, nullptr);
    } else {
        // An export writes the species file: the proposal is a new name
        // beside the data file, never the user's own species list, and the
        // save dialog asks before a file is replaced.
        chosen = platform::ui().saveFileName(caption,
                                             data.path() + QLatin1Char('/') + data.completeBaseName() +
                                                 QStringLiteral("_species.txt"),
                                             filter, nullptr);
    }
    if (chosen.isEmpty())
        return {};
    AddToHistoryList(history, chosen);
    ov.SpeciesFile = platform::toFileText(chosen);
    SetLastFolder(session.folders(), ov.SpeciesFile);
    return chosen;
}

bool DataConvertTransfer::Import(const Hosts& hosts, int slot, TransferFileType fileType,
                                 const QString& file) {
    tavrel::app::Session& session = hosts.get<WorkHost>().runner().session();
    OptionValues& ov = session.options();
    TAnalysisRunner& runner = hosts.get<WorkHost>().runner();
    if (slot < MainSlot || slot > TraitsSlot)
        slot = MainSlot;
    session.currentSlot() = &session.slotTable().record(slot);
    // The options items the module reads: the slot, the format, an import.
    ov.MatrixOption = static_cast<std::uint16_t>(slot);
    ov.FileType = StoredFileType(fileType);
    ov.ImportExportOption = 1;
    ov.SummaryType = 1;
    ov.Suppress = 0;
    ov.ImportName = platform::toFileText(file);
    // Every format read here is text: a program or a picture renamed .csv
    // is refused before any dialog.
    if (!Recording(hosts) && WorkbookTransfers::RefuseNonText(file))
        return false;
    QString species;
    switch (fileType) {
    case TransferFileType::Compact: {
        species = SpeciesFileName(hosts, file, false);
        if (species.isEmpty())
            return false;
        if (QFileInfo(species).absoluteFilePath() == QFileInfo(file).absoluteFilePath()) {
            platform::ui().messageBox(platform::MsgKind::Error,
                                      QStringLiteral("Import file and species file can not be the same\n\n") +
                                          species);
            return false;
        }
        TImportDataTypeForm setup(ov, hosts.get<WindowHost>().MainWindow());
        if (hosts.get<WindowHost>().ExecModal(setup) != QDialog::Accepted)
            return false;
        if (ov.ImportOptions.ImportDataType == 0) {
            TTreeDataForm trees(ov, hosts.get<WindowHost>().MainWindow());
            if (hosts.get<WindowHost>().ExecModal(trees) != QDialog::Accepted)
                return false;
            TTreeMainForm treeMain(ov, hosts.get<WindowHost>().MainWindow());
            if (hosts.get<WindowHost>().ExecModal(treeMain) != QDialog::Accepted)
                return false;
        }
        break;
    }
    case TransferFileType::Condensed:
        break;
    case TransferFileType::List: {
        TImportDatabaseForm list(ov, hosts.get<WindowHost>().MainWindow());
        if (hosts.get<WindowHost>().ExecModal(list) != QDialog::Accepted)
            return false;
        break;
    }
    case TransferFileType::Csv:
    case TransferFileType::SimpleCsv:
        break;
    default:
        return false;
    }

    const bool recording = Recording(hosts);
    if (recording && isCsv(fileType))
        hosts.get<MainWindowCommands>().SetRecordingType(BatchImportCsv);

    // The module reads a copy in the work folder with the separators and
    // text it expects, whatever the desktop's language; the user's file is
    // left exactly as it is. A file of another format is copied there only
    // when the module could not open it by its options-file spelling.
    const std::string userFile = ov.ImportName;
    const std::string reportedName = ov.Filename;
    const std::string speciesName = ov.SpeciesFile;
    const QString copy = runner.workFile(ConversionCopy);
    const bool convert = !recording && isCsv(fileType);
    ModuleFileHandover files(runner);
    const auto restore = [&] {
        ov.ImportName = userFile;
        ov.Filename = reportedName;
        ov.SpeciesFile = speciesName;
    };
    if (convert) {
        runner.WorkingMsg(true);
        const bool written = WriteModuleCsv(file, copy, fileType == TransferFileType::Csv);
        runner.WorkingMsg(false);
        if (!written) {
            QFile::remove(copy);
            return false;
        }
        ov.ImportName = platform::toFileText(copy);
        ov.Filename = userFile; // the module's report names the user's file
    } else if (!recording) {
        ov.ImportName = files.reading(file, ConversionCopy);
        if (!species.isEmpty() && !ov.ImportName.empty())
            ov.SpeciesFile = files.reading(species, StandInSpecies);
        if (ov.ImportName.empty() || (!species.isEmpty() && ov.SpeciesFile.empty())) {
            restore();
            return false;
        }
        if (ov.ImportName != userFile)
            ov.Filename = userFile;
    }
    if (AskRunQuestions(hosts.get<WorkHost>().slotGuard(), runner, {ResultSlot})) {
        files.run(fileType == TransferFileType::Compact ? QStringLiteral("LISTDIGEST7")
                                                        : QStringLiteral("DATACONVERT7"));
        // A failed or interrupted import is never offered: the part of a
        // matrix it wrote (hundreds of megabytes for a large file) goes.
        static constexpr const char* Temps[3] = {wf::TempMatrix, wf::TempMatrix2, wf::TempMatrix3};
        if (QFileInfo::exists(runner.workFile(wf::ErrorFile)))
            QFile::remove(runner.workFile(Temps[slot]));
    }
    restore();
    if (convert)
        QFile::remove(copy);
    hosts.get<MainWindowCommands>().SetRecordingType(0);
    return true;
}

bool DataConvertTransfer::WriteModuleCsv(const QString& source, const QString& copy, bool headerRows) {
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        FileAccessError(source);
        return false;
    }
    const QByteArray bytes = in.readAll();
    if (in.error() != QFileDevice::NoError) {
        FileAccessError(source);
        return false;
    }
    const std::string text =
        ModuleCsvText(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), headerRows,
                      CsvSeparators{LocaleListSeparator(), LocaleDecimalSeparator()});
    std::string reason;
    if (!WriteFileReplacing(copy.toStdString(), text, &reason)) {
        FileAccessError(copy, reason);
        return false;
    }
    return true;
}

QString DataConvertTransfer::ExportFile(tavrel::app::Session& session, TransferFileType fileType,
                                        const QString& kind, int slot) {
    OptionValues& ov = session.options();
    const TChildParams& record = session.slotTable().record(slot);
    const QString title = platform::fromFileText(record.name) + QStringLiteral(" Matrix Export ") + kind +
                          QStringLiteral(" Format File");
    const std::string name = ExportProposalTitle(record, ov.ExportName);
    // The matrix file's own extension is replaced by the format's.
    QString proposal = platform::fromFileText(FolderOfFile(session.folders(), ov.ExportName) + "/" + name);
    const QFileInfo info(proposal);
    proposal = info.path() + QLatin1Char('/') + info.completeBaseName() + QLatin1Char('.') +
               QLatin1String(FileTypeExportExtension(fileType));
    const QString chosen = AskTransferFileName(session.slotTable(), true, title, proposal,
                                               platform::fromFileText(FileTypeExportFilter(fileType)));
    if (!chosen.isEmpty())
        ov.ExportName = platform::toFileText(chosen);
    return chosen;
}

bool DataConvertTransfer::Export(const Hosts& hosts, TransferFileType fileType, int slot) {
    tavrel::app::Session& session = hosts.get<WorkHost>().runner().session();
    OptionValues& ov = session.options();
    TAnalysisRunner& runner = hosts.get<WorkHost>().runner();
    session.currentSlot() = &session.slotTable().record(slot);
    // The options item the module reads the slot from.
    ov.MatrixOption = static_cast<std::uint16_t>(slot);
    if (fileType == TransferFileType::Condensed &&
        !TPrerequisiteChecks(hosts.get<WorkHost>().runner(), hosts.get<CommandGroups>().commandsHost())
             .OldNameLengthIdentifiers(slot))
        return false;
    const QString chosen = ExportFile(session, fileType, QLatin1String(FileTypeKindText(fileType)), slot);
    if (chosen.isEmpty())
        return false;
    ov.ImportExportWorkFile = session.slotTable().record(slot).path;
    bool convertAfter = false;
    QString species;
    switch (fileType) {
    case TransferFileType::Compact: {
        species = SpeciesFileName(hosts, chosen, true);
        if (species.isEmpty())
            return false;
        if (QFileInfo(species).absoluteFilePath() == QFileInfo(chosen).absoluteFilePath()) {
            platform::ui().messageBox(platform::MsgKind::Error,
                                      QStringLiteral("Export file and species file can not be the same\n\n") +
                                          species);
            return false;
        }
        TExportDatabaseForm compact(ov, true, hosts.get<WindowHost>().MainWindow());
        if (hosts.get<WindowHost>().ExecModal(compact) != QDialog::Accepted)
            return false;
        break;
    }
    case TransferFileType::Condensed:
        if (!hosts.get<WorkHost>().GetDescription(QStringLiteral("Decorana Format")))
            return false;
        break;
    case TransferFileType::List: {
        TExportDatabaseForm list(ov, false, hosts.get<WindowHost>().MainWindow());
        if (hosts.get<WindowHost>().ExecModal(list) != QDialog::Accepted)
            return false;
        break;
    }
    case TransferFileType::Csv:
    case TransferFileType::SimpleCsv:
        if (Recording(hosts))
            hosts.get<MainWindowCommands>().SetRecordingType(BatchExportCsv);
        else
            convertAfter = NeedsSeparatorConversion();
        break;
    default:
        return false;
    }
    // The module writes a file in the work folder, put in the chosen
    // file's place after the run, when it could not open the chosen one
    // by its options-file spelling; a recorded command keeps the names.
    ModuleFileHandover files(runner);
    const std::string exportName = ov.ExportName;
    const std::string speciesName = ov.SpeciesFile;
    if (!Recording(hosts)) {
        ov.ExportName = files.writing(chosen, StandInExport);
        if (!species.isEmpty())
            ov.SpeciesFile = files.writing(species, StandInSpecies);
    }
    bool ran = false;
    if (AskRunQuestions(hosts.get<WorkHost>().slotGuard(), runner, {ResultSlot})) {
        runner.state().RunCompleted = false;
        files.run(QStringLiteral("DATACONVERT7"));
        ran = runner.state().RunCompleted;
    }
    ov.ExportName = exportName;
    ov.SpeciesFile = speciesName;
    hosts.get<MainWindowCommands>().SetRecordingType(0);
    if (!ran || QFileInfo::exists(runner.workFile(wf::ErrorFile)))
        return true;
    if (convertAfter) {
        GaugeProgressSink progress(hosts.get<WorkHost>().gauge());
        ConvertFileToLocalSeparators(files.written(chosen), progress);
    }
    files.deliver();
    return true;
}
