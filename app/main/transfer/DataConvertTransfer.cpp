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
#include "main/core/BatchCommandFile.h"
#include "main/core/ImportedSourceFiles.h"
#include "main/hosts/SlotGuard.h"
#include "base/core/RecentFileList.h"
#include "matrix/core/TChildParams.h"
#include "platform/TextCodec.h"
#include "platform/Ui.h"
#include "tavrel/WorkFiles.h"
#include "workbook/core/ModuleCsvText.h"

#include <QDialog>
#include <QFile>
#include <QFileInfo>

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
    if (!ImportFile(session, fileType, title))
        return false;
    if (!Import(hosts, slot, fileType))
        return false;
    ImportedSourceFiles()[static_cast<std::size_t>(slot)] = ov.ImportName;
    return true;
}

bool DataConvertTransfer::ImportFile(tavrel::app::Session& session, TransferFileType fileType,
                                     const QString& title) {
    OptionValues& ov = session.options();
    const std::string folder = FolderOfFile(session.folders(), ov.ImportName);
    const std::string proposal = ov.ImportName.empty() ? folder : folder + "/" + FileTitle(ov.ImportName);
    const QString chosen =
        AskTransferFileName(session.slotTable(), false, title, platform::fromFileText(proposal),
                            platform::fromFileText(FileTypeImportFilter(fileType, ov.ImportName)));
    if (chosen.isEmpty())
        return false;
    ov.ImportName = platform::toFileText(chosen);
    return true;
}

bool DataConvertTransfer::SpeciesFileName(const Hosts& hosts) {
    tavrel::app::Session& session = hosts.get<WorkHost>().runner().session();
    OptionValues& ov = session.options();
    // The list kept in the settings file with the other histories, which the
    // species-list and compact dialogs show too.
    RecentList& history = hosts.get<ProgramSettingsHost>().sharedSettings().histories["Species History"];
    const std::string folder = FolderOfFirstEntry(session.folders(), history);
    const std::string name = FileNameOfFirstEntry(history);
    const QString chosen =
        platform::ui().openFileName(QStringLiteral("Compact Species File"),
                                    platform::fromFileText(name.empty() ? folder : folder + "/" + name),
                                    QStringLiteral("Text file (*.txt);;All files (*)"), nullptr);
    if (chosen.isEmpty())
        return false;
    AddToHistoryList(history, chosen);
    ov.SpeciesFile = platform::toFileText(chosen);
    SetLastFolder(session.folders(), ov.SpeciesFile);
    return true;
}

bool DataConvertTransfer::Import(const Hosts& hosts, int slot, TransferFileType fileType) {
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
    // Every format read here is text: a program or a picture renamed .csv
    // is refused before any dialog.
    if (!Recording(hosts) && WorkbookTransfers::RefuseNonText(platform::fromFileText(ov.ImportName)))
        return false;
    switch (fileType) {
    case TransferFileType::Compact: {
        if (!SpeciesFileName(hosts))
            return false;
        if (QFileInfo(platform::fromFileText(ov.SpeciesFile)).absoluteFilePath() ==
            QFileInfo(platform::fromFileText(ov.ImportName)).absoluteFilePath()) {
            platform::ui().messageBox(platform::MsgKind::Error,
                                      QStringLiteral("Import file and species file can not be the same\n\n") +
                                          platform::fromFileText(ov.SpeciesFile));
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
    // left exactly as it is.
    const std::string userFile = ov.ImportName;
    const std::string reportedName = ov.Filename;
    const QString copy = runner.workFile(ConversionCopy);
    const bool convert = !recording && isCsv(fileType);
    if (convert) {
        runner.WorkingMsg(true);
        const bool written =
            WriteModuleCsv(platform::fromFileText(userFile), copy, fileType == TransferFileType::Csv);
        runner.WorkingMsg(false);
        if (!written) {
            QFile::remove(copy);
            return false;
        }
        ov.ImportName = platform::toFileText(copy);
        ov.Filename = userFile; // the module's report names the user's file
    }
    if (AskRunQuestions(hosts.get<WorkHost>().slotGuard(), runner, {ResultSlot})) {
        runner.DoFunction(fileType == TransferFileType::Compact ? QStringLiteral("LISTDIGEST7")
                                                                : QStringLiteral("DATACONVERT7"));
        // A failed or interrupted import is never offered: the part of a
        // matrix it wrote (hundreds of megabytes for a large file) goes.
        static constexpr const char* Temps[3] = {wf::TempMatrix, wf::TempMatrix2, wf::TempMatrix3};
        if (QFileInfo::exists(runner.workFile(wf::ErrorFile)))
            QFile::remove(runner.workFile(Temps[slot]));
    }
    if (convert) {
        ov.ImportName = userFile;
        ov.Filename = reportedName;
        QFile::remove(copy);
    }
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

bool DataConvertTransfer::ExportFile(tavrel::app::Session& session, TransferFileType fileType,
                                     const QString& kind, int slot) {
    OptionValues& ov = session.options();
    const TChildParams& record = session.slotTable().record(slot);
    const QString title = platform::fromFileText(record.name) + QStringLiteral(" Matrix Export ") + kind +
                          QStringLiteral(" Format File");
    std::string name = FileTitle(record.path);
    if (name.empty())
        name = FileTitle(ov.ExportName);
    // The matrix file's own extension is replaced by the format's.
    QString proposal = platform::fromFileText(FolderOfFile(session.folders(), ov.ExportName) + "/" + name);
    const QFileInfo info(proposal);
    proposal = info.path() + QLatin1Char('/') + info.completeBaseName() + QLatin1Char('.') +
               QLatin1String(FileTypeExportExtension(fileType));
    const QString chosen = AskTransferFileName(session.slotTable(), true, title, proposal,
                                               platform::fromFileText(FileTypeExportFilter(fileType)));
    if (chosen.isEmpty())
        return false;
    ov.ExportName = platform::toFileText(chosen);
    return true;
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
    if (!ExportFile(session, fileType, QLatin1String(FileTypeKindText(fileType)), slot))
        return false;
    ov.ImportExportWorkFile = session.slotTable().record(slot).path;
    bool convertAfter = false;
    switch (fileType) {
    case TransferFileType::Compact: {
        if (!SpeciesFileName(hosts))
            return false;
        if (QFileInfo(platform::fromFileText(ov.SpeciesFile)).absoluteFilePath() ==
            QFileInfo(platform::fromFileText(ov.ExportName)).absoluteFilePath()) {
            platform::ui().messageBox(platform::MsgKind::Error,
                                      QStringLiteral("Export file and species file can not be the same\n\n") +
                                          platform::fromFileText(ov.SpeciesFile));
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
    if (AskRunQuestions(hosts.get<WorkHost>().slotGuard(), runner, {ResultSlot}))
        runner.DoFunction(QStringLiteral("DATACONVERT7"));
    hosts.get<MainWindowCommands>().SetRecordingType(0);
    if (convertAfter && !QFileInfo::exists(runner.workFile(wf::ErrorFile))) {
        GaugeProgressSink progress(hosts.get<WorkHost>().gauge());
        ConvertFileToLocalSeparators(platform::fromFileText(ov.ExportName), progress);
    }
    return true;
}
