/*
 * Carries out the user's matrix import and export commands: it settles the file type, then the
 * file, then hands the work to the code that converts it. Formats of the conversion module branch
 * off early to DataConvertTransfer, which asks for its own file and settings; the workbook formats
 * and the simple comma-separated import go on to the workbook transfers. The session's option
 * values carry the choices from step to step, so the slot, type and file name must be set there
 * before a conversion starts. While a batch is being recorded, a workbook transfer is given to the
 * recorder in place of being run. A direct transfer deletes the result file first and opens it at
 * the end, and a successful import adds its error cells to that report in between.
 */
#include "options/core/OptionValues.h"
#include "base/StdText.h"

#include "main/transfer/DataTransferCommands.h"
#include "main/runner/TAnalysisRunner.h"

#include "main/transfer/DataConvertTransfer.h"
#include "main/transfer/TFileTypeForm.h"
#include "main/transfer/TransferDialogParts.h"
#include "main/transfer/WorkbookTransfers.h"
#include "base/core/ProgressSink.h"
#include "matrix/MatrixWindowOfSlot.h"
#include "matrix/TMatrixForm.h"
#include "matrix/core/MatrixCellInput.h"
#include "matrix/core/MatrixErrorListing.h"
#include "base/core/ResultLogBlocks.h"
#include "tavrel/Cp1252.h"
#include "base/core/FileUtils.h"
#include "main/core/ImportedSourceFiles.h"
#include "matrix/core/ImportedMatrixNames.h"
#include "main/core/LaunchState.h"
#include "main/core/BatchCommandFile.h"
#include "main/core/TransferFileTypes.h"
#include "main/hosts/SlotGuard.h"
#include "matrix/core/TChildParams.h"
#include "platform/Ui.h"
#include "tavrel/WorkFiles.h"
#include "workbook/core/WorkbookFileTypes.h"
#include "session/core/Session.h"

#include <QFile>
#include <QFileInfo>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace app = tavrel::app;
namespace wf = tavrel::workfiles;
using platform::MsgKind;

namespace {

using stdtext::q;
using stdtext::s;

// Makes `slot` the current matrix, sets the options items of an import
// (option 1) or export (2) that the conversion module reads, and gives the
// file type to offer first, from the last type and file name.
app::TransferFileType beginTransfer(app::Session& session, int slot, int option,
                                    const std::string& fileName) {
    // These items are set before any dialog is shown, so a transfer given up later still leaves
    // the slot current. `FileType` is only read here; chooseFileType stores it once the user
    // accepts.
    app::OptionValues& ov = session.options();
    ov.MatrixOption = static_cast<decltype(ov.MatrixOption)>(slot);
    session.currentSlot() = &session.slotTable().record(slot);
    ov.ImportExportOption = static_cast<decltype(ov.ImportExportOption)>(option);
    return app::FileTypePreselection(app::FileTypeOfStored(ov.FileType), fileName);
}

// `transfer` brings its own spaces at both ends, as in " Matrix Import ", because the parts are
// joined without separators.
QString titleOf(app::Session& session, int slot, const char* transfer, app::TransferFileType type) {
    return q(session.slotTable().record(slot).name) + QLatin1String(transfer) +
           QString::fromLatin1(app::FileTypeKindText(type)) + QStringLiteral(" Format File");
}

// The slot's error list as its errors window shows it (heading first), the
// cells named as the matrix window names them; empty when the slot has no
// matrix window or no error.
std::vector<std::string> errorLines(app::Session& session, int slot) {
    auto* window = app::MatrixWindowOfSlot(session.slotTable(), slot);
    const std::vector<app::TMatrixError>& errors = session.matrixErrors()[slot];
    if (!window || errors.empty())
        return {};
    // The listing reads the cell names through this object, so it has to live until build has
    // returned.
    const std::unique_ptr<app::MatrixCellInput> input = window->CellInput(window->Editing());
    app::SilentProgress progress;
    app::MatrixErrorListing listing;
    const app::TChildParams& record = session.slotTable().record(slot);
    // A listing that build does not complete counts as no lines at all, so the report never gets a
    // partial one.
    if (!listing.build(record, errors, *input, progress, record.fileName,
                       session.unlistedMatrixErrors()[slot]))
        return {};
    return listing.lines();
}

} // namespace

// `type` goes in as the preselected type and comes out as the user's choice. On cancel both `type`
// and the stored option keep their values, and callers must stop on false.
bool DataTransferCommands::chooseFileType(const QString& caption, const QString& hint, help::Topic helpTopic,
                                          app::TransferFileType& type) {
    TFileTypeForm dialog(windows_.MainWindow());
    dialog.setWindowTitle(caption);
    dialog.setHint(hint);
    dialog.setHelpTopic(helpTopic);
    dialog.setFileType(type);
    const int result = windows_.ExecModal(dialog);
    if (result != QDialog::Accepted)
        return false;
    type = dialog.fileType();
    session_.options().FileType = app::StoredFileType(type);
    return true;
}

// Only the type is asked for here. Module formats leave through DataConvertTransfer::Run, and the
// others go through ImportFile and DoImport, which pass the file name between them in
// `ImportName`.
void DataTransferCommands::ImportMatrixClick(int slot) {
    app::OptionValues& ov = session_.options();
    app::TransferFileType type = beginTransfer(session_, slot, 1, ov.ImportName);
    if (!chooseFileType(QStringLiteral("Import File Type"), QString::fromLatin1(app::ImportTypeHint),
                        help::ImportFileType, type))
        return;
    // The check comes after the type dialog because it needs the chosen type, so a refused type
    // has already been stored as the last one used.
    if (work_.runner().state().BatchRecording && type != app::TransferFileType::Csv &&
        type != app::TransferFileType::Excel) {
        platform::ui().messageBox(MsgKind::Information,
                                  QStringLiteral("Recording Import of CSV and Excel Spreadsheet type only."));
        return;
    }
    // The module's formats ask for their file and settings themselves.
    if (app::ConvertedByModule(type, true) ||
        (type == app::TransferFileType::SimpleCsv && work_.runner().state().BatchRecording)) {
        // The result can be ignored, since Run itself notes the source file of the slot when the
        // import ran.
        DataConvertTransfer::Run(convertHosts(), slot, type, true);
        menus_.UpdateMenus();
        return;
    }
    ov.SummaryType = 1;
    // The order matters: ImportFile puts the chosen path in `ImportName`, which DoImport then
    // reads. The source file is noted only when DoImport returns true, so a cancelled, failed or
    // merely recorded import leaves the slot's former entry.
    if (ImportFile(slot, type) && DoImport(slot, type))
        app::ImportedSourceFiles()[static_cast<std::size_t>(slot)] = ov.ImportName;
}

// Asks until a file passes the check or the user gives up. `ImportName` and the last folder change
// only on success, so each new round proposes the same file as the one before.
bool DataTransferCommands::ImportFile(int slot, app::TransferFileType type) {
    app::OptionValues& ov = session_.options();
    const QString title = titleOf(session_, slot, " Matrix Import ", type);
    const QString filter = q(app::FileTypeImportFilter(type, ov.ImportName));
    for (;;) {
        const QString initial =
            q(app::FolderOfFile(session_.folders(), ov.ImportName)) + q(app::ExtractFileName(ov.ImportName));
        const QString file = platform::ui().openFileName(title, initial, filter);
        if (file.isEmpty())
            return false;
        const transfer_dialogs::ChosenFile check =
            transfer_dialogs::CheckChosenFile(session_.slotTable(), file, false);
        if (check == transfer_dialogs::ChosenFile::AskAgain)
            continue;
        if (check == transfer_dialogs::ChosenFile::GiveUp)
            return false;
        ov.ImportName = s(QFileInfo(file).absoluteFilePath());
        app::SetLastFolder(session_.folders(), ov.ImportName);
        return true;
    }
}

// Shared by the menu import and by ImportForeignFile. It expects `ImportName` and the slot options
// to be set, and returns true only when a matrix was really imported.
bool DataTransferCommands::DoImport(int slotNumber, app::TransferFileType type) {
    app::OptionValues& ov = session_.options();
    // The slot number indexes per-slot tables further down, so anything outside 0 to `SlotCount` -
    // 1 is turned away first.
    if (slotNumber < 0 || slotNumber >= app::SlotCount)
        return false;
    app::LaunchState& state = work_.runner().state();
    // A simple CSV import is recorded as the module's import.
    // A dropped or opened file: its name is chosen already.
    if (app::ConvertedByModule(type, true) ||
        (type == app::TransferFileType::SimpleCsv && state.BatchRecording))
        return DataConvertTransfer::Import(convertHosts(), slotNumber, type, q(ov.ImportName));
    // A program or picture renamed .csv is refused before any dialog.
    if (type == app::TransferFileType::SimpleCsv && WorkbookTransfers::RefuseNonText(q(ov.ImportName), true))
        return false;
    // Recording passes the import to the recorder and converts nothing. The false result keeps the
    // callers from noting a source file for a matrix that was not loaded.
    if (type == app::TransferFileType::Excel && state.BatchRecording) {
        recorder_.GetRecording(QString(), app::BatchImportExcel);
        // The flag is cleared before Batch is called, so one request leads to one call.
        if (state.BatchWindowRecording) {
            state.BatchWindowRecording = false;
            recorder_.Batch();
        }
        return false;
    }
    // This has to come before the result file is removed: when the guard says no, the existing
    // report must still be there. The menus are refreshed even so, because the current slot has
    // already changed.
    if (!work_.slotGuard().ModifiedOK(app::ResultSlot)) {
        menus_.UpdateMenus();
        return false;
    }
    // With the old report gone, what listErrorCells reads and OpenResultFile opens below cannot be
    // left over from an earlier run.
    QFile::remove(work_.runner().workFile(wf::ResultFile));
    bool imported = false;
    switch (type) {
    case app::TransferFileType::Wk1:
        imported = transfers_.DoWk1Import(slotNumber, true, true);
        break;
    case app::TransferFileType::SimpleCsv:
        imported = transfers_.DoCSVSimpleImport(slotNumber);
        break;
    case app::TransferFileType::Excel:
        imported = transfers_.DoExcelImport(slotNumber, true, true, true);
        break;
    case app::TransferFileType::SimpleExcel:
        imported = transfers_.DoExcelSimpleImport(slotNumber, true, true);
        break;
    // A type without a case here leaves `imported` false and so counts as a failed import.
    default:
        break;
    }
    // listErrorCells rewrites the result file, so it must run before OpenResultFile. It also
    // compares the slot's record with the imported name, which is why it follows the CkTemp call
    // for the slot.
    if (imported) {
        app::ImportedMatrixNames()[static_cast<std::size_t>(slotNumber)].offered = ov.ImportName;
        work_.slotGuard().CkTemp(slotNumber);
        listErrorCells(slotNumber);
    }
    // Reached after a failed import too, so that whatever the attempt reported can be seen.
    work_.slotGuard().OpenResultFile();
    menus_.UpdateMenus();
    return imported;
}

// Merges the slot's error lines into the import report already on disk, by reading the whole file,
// building the new text and writing it back.
void DataTransferCommands::listErrorCells(int slot) {
    // Only while the slot holds the matrix as imported: a repair chosen in
    // the errors window has written its own report.
    const app::ImportedMatrixName& imported = app::ImportedMatrixNames()[static_cast<std::size_t>(slot)];
    const app::TChildParams& record = session_.slotTable().record(slot);
    if (imported.from.empty() || record.path != imported.as)
        return;
    // The lines come as UTF-8 and are turned into Windows-1252 before they are joined to the
    // report, so that the file does not end up with two encodings.
    std::vector<std::string> lines = errorLines(session_, slot);
    for (std::string& line : lines)
        line = tavrel::cp1252::fromUtf8(line);
    const std::string path = work_.runner().workFile(wf::ResultFile).toStdString();
    // Binary mode keeps the line ends as they are, which the comparison below relies on. A file
    // that cannot be opened reads as an empty report.
    std::ifstream in(path, std::ios::binary);
    const std::string report((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string listed = app::ImportBlockWithErrorCells(report, lines);
    // Without a change the file is left alone.
    if (listed != report)
        app::WriteResultBlock(path, listed, false);
}

// The size checks come before the file dialog, so the user is not asked to name a file for a
// matrix that cannot fit.
void DataTransferCommands::DoExportClick(int slot) {
    app::OptionValues& ov = session_.options();
    const app::TChildParams& record = session_.slotTable().record(slot);
    app::TransferFileType type = beginTransfer(session_, slot, 2, ov.ExportName);
    if (!chooseFileType(QStringLiteral("Export ") + q(record.name) + QStringLiteral(" File Type"),
                        QString::fromLatin1(app::ExportTypeHint), help::ExportFileType, type))
        return;
    app::LaunchState& state = work_.runner().state();
    // Simple Excel is accepted here although the import side refuses it while recording.
    if (state.BatchRecording && type != app::TransferFileType::Csv && type != app::TransferFileType::Excel &&
        type != app::TransferFileType::SimpleExcel) {
        platform::ui().messageBox(MsgKind::Information,
                                  QStringLiteral("Recording Export of CSV or Excel Spreadsheet type only."));
        return;
    }
    // The module's formats ask for their file and settings themselves.
    if (app::ConvertedByModule(type, false)) {
        DataConvertTransfer::Run(convertHosts(), slot, type, false);
        menus_.UpdateMenus();
        return;
    }
    const std::int64_t rows = record.dataRows;
    const std::int64_t columns = record.dataColumns;
    if (type == app::TransferFileType::Excel || type == app::TransferFileType::SimpleExcel) {
        // The full layout takes four rows beyond the data and the simple one takes one; both take
        // one extra column. A matrix of 100 rows and 10 columns is thus checked as 104 by 11, or
        // as 101 by 11.
        const std::int64_t sheetRows = type == app::TransferFileType::Excel ? rows + 4 : rows + 1;
        if (!app::FitsExcelLimits(sheetRows, columns + 1)) {
            platform::ui().messageBox(MsgKind::Error,
                                      q(app::ExcelSizeMessage(record.fileName, sheetRows, columns + 1)));
            return;
        }
    } else if (type == app::TransferFileType::Wk1) {
        // The message is itself the verdict: an empty text means the matrix fits. Unlike the Excel
        // check, it is given the plain data counts.
        const std::string tooLarge = app::Wk1SizeMessage(record.fileName, rows, columns);
        if (!tooLarge.empty()) {
            platform::ui().messageBox(MsgKind::Error, q(tooLarge));
            return;
        }
    }
    if (!ExportFile(slot, type))
        return;
    // Set ahead of the recording branch, so a recorded export and a direct one both find the path
    // of the slot's matrix here.
    ov.ImportExportWorkFile = record.path;
    if (state.BatchRecording) {
        // Wk1 was refused above while recording, so the choice left is between the full and the
        // simple workbook.
        recorder_.GetRecording(QString(), type == app::TransferFileType::Excel ? app::BatchExportExcel
                                                                               : app::BatchExportSimple);
        if (state.BatchWindowRecording) {
            state.BatchWindowRecording = false;
            recorder_.Batch();
        }
        return;
    }
    // As in DoImport, the guard is asked before the old report is deleted.
    if (!work_.slotGuard().ModifiedOK(app::ResultSlot))
        return;
    QFile::remove(work_.runner().workFile(wf::ResultFile));
    if (type == app::TransferFileType::Wk1)
        transfers_.DoWk1Export(slot);
    else if (type == app::TransferFileType::Excel)
        transfers_.DoExcelExport(slot, true);
    else
        transfers_.DoExcelSimpleExport(slot, true);
    work_.slotGuard().OpenResultFile();
}

// Asks for the export file and settles its final name. `ExportName` is written only on success, so
// giving up keeps the former name.
bool DataTransferCommands::ExportFile(int slot, app::TransferFileType type) {
    app::OptionValues& ov = session_.options();
    if (slot < 0 || slot >= app::SlotCount)
        return false;
    const app::TChildParams* record = &session_.slotTable().record(slot);
    const QString title = titleOf(session_, slot, " Matrix Export ", type);
    const QString filter = q(app::FileTypeExportFilter(type));
    const QString extension = QString::fromLatin1(app::FileTypeExportExtension(type));
    // Worked out once before the loop, so a repeated dialog proposes the same title again.
    const std::string title0 = app::ExportProposalTitle(*record, ov.ExportName);
    for (;;) {
        const QString initial = q(app::FolderOfFile(session_.folders(), ov.ExportName)) + q(title0) +
                                QStringLiteral(".") + extension;
        QString file = platform::ui().saveFileName(title, initial, filter);
        if (file.isEmpty())
            return false;
        // Only a name with no suffix gets the extension: "data" is completed, while "data.v2"
        // stays as typed because "v2" counts as its suffix.
        if (QFileInfo(file).suffix().isEmpty())
            file += QStringLiteral(".") + extension;
        if ((type == app::TransferFileType::Excel || type == app::TransferFileType::SimpleExcel) &&
            app::IsXlsFile(s(file))) {
            // Workbooks are written as .xlsx: a name of the older kind would
            // hold what its name denies, and could not be read back.
            const QString written = q(app::XlsxExportName(s(file)));
            platform::ui().messageBox(MsgKind::Information, q(app::XlsxRenameMessage(s(file), s(written))));
            file = written;
        }
        // The check must follow both name changes above, since the file that will be written may
        // differ from the one the save dialog saw.
        const transfer_dialogs::ChosenFile check =
            transfer_dialogs::CheckChosenFile(session_.slotTable(), file, true);
        if (check == transfer_dialogs::ChosenFile::AskAgain)
            continue;
        if (check == transfer_dialogs::ChosenFile::GiveUp)
            return false;
        ov.ExportName = s(QFileInfo(file).absoluteFilePath());
        app::SetLastFolder(session_.folders(), ov.ExportName);
        return true;
    }
}

// Imports a file that is already chosen, so only the type is asked for. If that dialog is
// cancelled, the slot has become current but the import options are untouched.
bool DataTransferCommands::ImportForeignFile(int slot, const QString& file) {
    app::OptionValues& ov = session_.options();
    app::TChildParams& record = session_.slotTable().record(slot);
    session_.currentSlot() = &record;
    const std::string path = s(file);
    app::TransferFileType type = app::ForeignFileType(app::FileTypeOfStored(ov.FileType), path);
    if (!chooseFileType(QStringLiteral("Import File Type"), QString::fromLatin1(app::ImportTypeHint),
                        help::ImportFileType, type))
        return false;
    // DoImport takes the file, slot and direction from these options, so they must all be set
    // before the call.
    ov.ImportName = path;
    ov.ImportExportOption = 1;
    ov.SummaryType = 1;
    ov.MatrixOption = static_cast<decltype(ov.MatrixOption)>(slot);
    if (!DoImport(slot, type))
        return false;
    // Uses `path` and not `ImportName`, because an import through the module replaces `ImportName`
    // with the options-file spelling.
    app::ImportedSourceFiles()[static_cast<std::size_t>(slot)] = path;
    return true;
}
