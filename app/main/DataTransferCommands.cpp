/*
 * Takes a matrix slot through an import or export: the user picks a file type, then a file, and
 * the transfer goes either to the workbook and WK1 routines or to the conversion module. The steps
 * pass their choices on through the shared option values and the current-slot pointer more than
 * through arguments, so DoImport and ExportFile rely on a caller that has set these. While a batch
 * is being recorded, an ExcelType transfer is handed to the recorder instead of being run.
 */
#include "options/core/OptionValues.h"

#include "main/DataTransferCommands.h"
#include "main/TAnalysisRunner.h"

#include "main/DataConvertTransfer.h"
#include "main/TFileTypeForm.h"
#include "main/TransferDialogParts.h"
#include "main/WorkbookTransfers.h"
#include "base/core/FileUtils.h"
#include "main/core/ImportedSourceFiles.h"
#include "main/core/LaunchState.h"
#include "main/core/TransferFileTypes.h"
#include "matrix/core/TChildParams.h"
#include "platform/Ui.h"
#include "tavrel/WorkFiles.h"
#include "workbook/core/WorkbookFileTypes.h"

#include <QFile>
#include <QFileInfo>

namespace app = tavrel::app;
namespace wf = tavrel::workfiles;
using platform::MsgKind;

namespace {

// Both helpers convert through UTF-8, so a name with non-Latin letters survives the trip into the
// option values and back.
QString q(const std::string& s) {
    return QString::fromStdString(s);
}
std::string s(const QString& t) {
    return t.toStdString();
}

// The importable and exportable array of the file types: the workbook and
// WK1 transfers run here, the rest through the conversion module.
bool convertedByModule(int type, bool import) {
    switch (type) {
    case app::Wk1Type:
    case app::ExcelType:
    case app::SimpleExcelType:
        return false;
    // Simple CSV goes two ways: an import gives false and is read by DoCSVSimpleImport, an export
    // gives true and goes to the module.
    case app::SimpleCsvType:
        return !import;
    default:
        return true;
    }
}

// Makes `slot` the current matrix of an import (option 1) or export (2) and
// gives the file type to offer first, from the last type and file name.
int beginTransfer(int slot, int option, const std::string& fileName) {
    // These settings are made before the type dialog opens and are not taken back on cancel: the
    // slot stays current. FileType is only read here; the caller stores the new type once the
    // dialog is accepted.
    app::OptionValues& ov = app::optionValues();
    ov.MatrixOption = static_cast<decltype(ov.MatrixOption)>(slot);
    app::CurrentSlot() = &app::SlotRecord(slot);
    ov.ImportExportOption = static_cast<decltype(ov.ImportExportOption)>(option);
    return app::FileTypePreselection(ov.FileType, fileName);
}

} // namespace

// `type` goes in as the preselected entry and comes back as the user's choice; on cancel it keeps
// its old value.
bool DataTransferCommands::chooseFileType(const QString& caption, const QString& hint, help::Topic helpTopic,
                                          int& type) {
    TFileTypeForm dialog(windows_.MainWindow());
    dialog.setWindowTitle(caption);
    dialog.setHint(hint);
    dialog.setHelpTopic(helpTopic);
    dialog.setFileType(type);
    const int result = windows_.ExecModal(dialog);
    if (result != QDialog::Accepted)
        return false;
    type = dialog.fileType();
    return true;
}

void DataTransferCommands::ImportMatrixClick(int slot) {
    app::OptionValues& ov = app::optionValues();
    const app::TChildParams& record = app::SlotRecord(slot);
    int type = beginTransfer(slot, 1, ov.ImportName);
    if (!chooseFileType(QStringLiteral("Import File Type"), QString::fromLatin1(app::ImportTypeHint),
                        help::ImportFileType, type))
        return;
    // Has to be stored before the next steps, since ImportFile and DoImport read the type from the
    // options, not from an argument.
    ov.FileType = static_cast<std::uint16_t>(type);
    if (work_.runner().state().BatchRecording && type != app::CsvType && type != app::ExcelType) {
        platform::ui().messageBox(MsgKind::Information,
                                  QStringLiteral("Recording Import of CSV and Excel Spreadsheet type only."));
        return;
    }
    // The module's formats ask for their file and settings themselves.
    if (convertedByModule(type, true) ||
        (type == app::SimpleCsvType && work_.runner().state().BatchRecording)) {
        DataConvertTransfer::Run(convertHosts(), type, true);
        menus_.UpdateMenus();
        return;
    }
    const QString title = q(record.name) + QStringLiteral(" Matrix Import ") +
                          QString::fromLatin1(app::FileTypeKindText(type)) + QStringLiteral(" Format File");
    ov.SummaryType = 1;
    // The file is noted as the slot's source only when both steps succeed: a cancelled file dialog
    // skips DoImport, and a failed import leaves the former entry alone.
    if (ImportFile(title, app::FileTypeImportHelp(type)) && DoImport())
        app::ImportedSourceFiles()[static_cast<std::size_t>(slot)] = ov.ImportName;
}

// On success ImportName holds the absolute path and its folder becomes the last folder; a
// cancelled dialog or a GiveUp check returns false with ImportName unchanged. The file type must
// already be in the options, as it picks the filter.
bool DataTransferCommands::ImportFile(const QString& title, help::Topic helpTopic) {
    app::OptionValues& ov = app::optionValues();
    QString filter;
    switch (ov.FileType) {
    case app::Wk1Type:
        filter = QStringLiteral("Lotus 1-2-3 (*.wk1);;All files (*)");
        break;
    case app::CsvType:
    case app::SimpleCsvType:
        filter = QStringLiteral("Comma-delimited (*.csv);;Text file (*.txt);;All files (*)");
        break;
    case app::ExcelType:
    case app::SimpleExcelType:
        // Both workbook formats are read; .xlsx comes first unless the
        // last import was an .xls file.
        filter = app::IsXlsFile(ov.ImportName)
                     ? QStringLiteral("Microsoft Excel (*.xls);;Microsoft Excel 2007-10 (*.xlsx)")
                     : QStringLiteral("Microsoft Excel 2007-10 (*.xlsx);;Microsoft Excel (*.xls)");
        break;
    default:
        filter = QStringLiteral("Text file (*.txt);;All files (*)");
        break;
    }
    (void)helpTopic;
    // Goes round again only on AskAgain; the dialog then starts from the old ImportName, because a
    // rejected file is not stored.
    for (;;) {
        const QString initial = q(app::FolderOfFile(ov.ImportName)) + q(app::ExtractFileName(ov.ImportName));
        const QString file = platform::ui().openFileName(title, initial, filter);
        if (file.isEmpty())
            return false;
        const transfer_dialogs::ChosenFile check = transfer_dialogs::CheckChosenFile(file, false);
        if (check == transfer_dialogs::ChosenFile::AskAgain)
            continue;
        if (check == transfer_dialogs::ChosenFile::GiveUp)
            return false;
        ov.ImportName = s(QFileInfo(file).absoluteFilePath());
        app::SetLastFolder(ov.ImportName);
        return true;
    }
}

// Needs FileType, ImportName and the current slot set beforehand. Refusal, failure and an import
// that was merely recorded all give false, so callers can tie the slot's source name to the
// result.
bool DataTransferCommands::DoImport() {
    app::OptionValues& ov = app::optionValues();
    const int type = ov.FileType;
    app::TChildParams* slot = app::CurrentSlot();
    if (!slot)
        return false;
    const int slotNumber = slot->slotNumber;
    app::LaunchState& state = work_.runner().state();
    // A simple CSV import is recorded as the module's import.
    // A dropped or opened file: its name is chosen already.
    if (convertedByModule(type, true) || (type == app::SimpleCsvType && state.BatchRecording))
        return DataConvertTransfer::Import(convertHosts(), type);
    // A program or picture renamed .csv is refused before any dialog.
    if (type == app::SimpleCsvType && WorkbookTransfers::RefuseNonText(q(ov.ImportName)))
        return false;
    // Recording notes the import and does not run it, hence the false. The window flag is cleared
    // before Batch() is called, so one setting of the flag starts Batch() once from here.
    if (type == app::ExcelType && state.BatchRecording) {
        host_.GetRecording(QString(), 3);
        if (state.BatchWindowRecording) {
            state.BatchWindowRecording = false;
            host_.Batch();
        }
        return false;
    }
    // The result slot must be given up before its work file is deleted below; on refusal the
    // earlier results are still on disk.
    if (!work_.runner().ModifiedOK(app::ResultSlot)) {
        menus_.UpdateMenus();
        return false;
    }
    // Removed first so that results left by an earlier run cannot pass for those of this import.
    QFile::remove(work_.runner().workFile(wf::ResultFile));
    bool imported = false;
    // The four types that convertedByModule rejects for an import have a case here; for another
    // type `imported` would stay false.
    switch (type) {
    case app::Wk1Type:
        imported = transfers_.DoWk1Import(true, true);
        break;
    case app::SimpleCsvType:
        imported = transfers_.DoCSVSimpleImport();
        break;
    case app::ExcelType:
        imported = transfers_.DoExcelImport(true, true, true);
        break;
    case app::SimpleExcelType:
        imported = transfers_.DoExcelSimpleImport(true, true);
        break;
    default:
        break;
    }
    if (imported)
        work_.runner().CkTemp(slotNumber);
    // Reached after a failed import as well as a good one; CkTemp above runs for a good one only.
    work_.runner().OpenResultFile();
    menus_.UpdateMenus();
    return imported;
}

void DataTransferCommands::DoExportClick(int slot) {
    app::OptionValues& ov = app::optionValues();
    const app::TChildParams& record = app::SlotRecord(slot);
    int type = beginTransfer(slot, 2, ov.ExportName);
    if (!chooseFileType(QStringLiteral("Export ") + q(record.name) + QStringLiteral(" File Type"),
                        QString::fromLatin1(app::ExportTypeHint), help::ExportFileType, type))
        return;
    ov.FileType = static_cast<std::uint16_t>(type);
    app::LaunchState& state = work_.runner().state();
    // One type more than for an import: SimpleExcelType can be recorded as an export.
    if (state.BatchRecording && type != app::CsvType && type != app::ExcelType &&
        type != app::SimpleExcelType) {
        platform::ui().messageBox(MsgKind::Information,
                                  QStringLiteral("Recording Export of CSV or Excel Spreadsheet type only."));
        return;
    }
    // The module's formats ask for their file and settings themselves.
    if (convertedByModule(type, false)) {
        // Both comma-separated types leave here, so below this point the type is WK1 or one of the
        // two workbook types.
        DataConvertTransfer::Run(convertHosts(), type, false);
        menus_.UpdateMenus();
        return;
    }
    const std::int64_t rows = record.dataRows;
    const std::int64_t columns = record.dataColumns;
    if (type == app::ExcelType || type == app::SimpleExcelType) {
        // The sheet is larger than the matrix: 100 data rows and 20 columns are checked as 104 by
        // 21 for ExcelType and as 101 by 21 for SimpleExcelType. The test comes before the file
        // dialog, so an oversized matrix is refused without asking for a name.
        const std::int64_t sheetRows = type == app::ExcelType ? rows + 4 : rows + 1;
        if (!app::FitsExcelLimits(sheetRows, columns + 1)) {
            platform::ui().messageBox(MsgKind::Error,
                                      q(app::ExcelSizeMessage(record.fileName, sheetRows, columns + 1)));
            return;
        }
    } else if (type == app::Wk1Type) {
        // An empty message means that the matrix fits.
        const std::string tooLarge = app::Wk1SizeMessage(record.fileName, rows, columns);
        if (!tooLarge.empty()) {
            platform::ui().messageBox(MsgKind::Error, q(tooLarge));
            return;
        }
    }
    if (!ExportFile(QString::fromLatin1(app::FileTypeKindText(type)), app::FileTypeExportHelp(type)))
        return;
    // Set before the recording branch, so a recorded export and one run at once both have the
    // matrix file's path in the options.
    ov.ImportExportWorkFile = record.path;
    if (state.BatchRecording) {
        // WK1 was refused above while recording, so 4 goes with ExcelType and 5 with
        // SimpleExcelType.
        host_.GetRecording(QString(), type == app::ExcelType ? 4 : 5);
        if (state.BatchWindowRecording) {
            state.BatchWindowRecording = false;
            host_.Batch();
        }
        return;
    }
    // Same order as in DoImport: consent for the result slot, removal of the old result file,
    // transfer, opening of the results.
    if (!work_.runner().ModifiedOK(app::ResultSlot))
        return;
    QFile::remove(work_.runner().workFile(wf::ResultFile));
    if (type == app::Wk1Type)
        transfers_.DoWk1Export();
    else if (type == app::ExcelType)
        transfers_.DoExcelExport(true);
    else
        transfers_.DoExcelSimpleExport(true);
    work_.runner().OpenResultFile();
}

// Works on the current slot and on FileType from the options, and returns false without a dialog
// when no slot is current. ExportName changes only when a name is accepted.
bool DataTransferCommands::ExportFile(const QString& kind, help::Topic helpTopic) {
    app::OptionValues& ov = app::optionValues();
    const app::TChildParams* record = app::CurrentSlot();
    if (!record)
        return false;
    (void)helpTopic;
    const QString title =
        q(record->name) + QStringLiteral(" Matrix Export ") + kind + QStringLiteral(" Format File");
    QString filter;
    QString extension;
    switch (ov.FileType) {
    case app::Wk1Type:
        filter = QStringLiteral("Lotus 1-2-3 (*.wk1);;All files (*)");
        extension = QStringLiteral("wk1");
        break;
    case app::CsvType:
    case app::SimpleCsvType:
        filter = QStringLiteral("Comma-delimited (*.csv);;Text file (*.txt);;All files (*)");
        extension = QStringLiteral("csv");
        break;
    case app::ExcelType:
    case app::SimpleExcelType:
        filter = QStringLiteral("Microsoft Excel 2007-10 (*.xlsx)");
        extension = QStringLiteral("xlsx");
        break;
    default:
        filter = QStringLiteral("Text file (*.txt);;All files (*)");
        extension = QStringLiteral("txt");
        break;
    }
    // The matrix's own file title is preferred, and the last export's title serves when the slot
    // has no path. With folder "/out/", title "plots" and ExcelType, the dialog starts at
    // "/out/plots.xlsx".
    const std::string title0 =
        app::FileTitle(record->path).empty() ? app::FileTitle(ov.ExportName) : app::FileTitle(record->path);
    for (;;) {
        const QString initial =
            q(app::FolderOfFile(ov.ExportName)) + q(title0) + QStringLiteral(".") + extension;
        QString file = platform::ui().saveFileName(title, initial, filter);
        if (file.isEmpty())
            return false;
        // A bare "plots" becomes "plots.xlsx" for a workbook; a name that already has a suffix is
        // left as typed. This precedes the .xls test, which needs the full name.
        if (QFileInfo(file).suffix().isEmpty())
            file += QStringLiteral(".") + extension;
        if ((ov.FileType == app::ExcelType || ov.FileType == app::SimpleExcelType) &&
            app::IsXlsFile(s(file))) {
            // Workbooks are written as .xlsx: a name of the older kind would
            // hold what its name denies, and could not be read back.
            const QString written = q(app::XlsxExportName(s(file)));
            platform::ui().messageBox(MsgKind::Information, q(app::XlsxRenameMessage(s(file), s(written))));
            file = written;
        }
        // Checked after both changes to the name, so the check sees the name that will be written.
        const transfer_dialogs::ChosenFile check = transfer_dialogs::CheckChosenFile(file, true);
        if (check == transfer_dialogs::ChosenFile::AskAgain)
            continue;
        if (check == transfer_dialogs::ChosenFile::GiveUp)
            return false;
        ov.ExportName = s(QFileInfo(file).absoluteFilePath());
        app::SetLastFolder(ov.ExportName);
        return true;
    }
}

// Imports a file whose name is already known, so the file dialog is skipped. False covers a
// cancelled type dialog as well as an import that did not take place.
bool DataTransferCommands::ImportForeignFile(int slot, const QString& file) {
    app::OptionValues& ov = app::optionValues();
    app::TChildParams& record = app::SlotRecord(slot);
    app::CurrentSlot() = &record;
    const std::string path = s(file);
    // The last type is kept when it suits the file: after SimpleExcelType a workbook is offered as
    // SimpleExcelType again, while after CsvType it is offered as ExcelType. A name that none of
    // the tests recognises keeps the last type.
    int type = ov.FileType;
    if (app::IsExcelFile(path) && type != app::ExcelType && type != app::SimpleExcelType)
        type = app::ExcelType;
    else if (app::IsCsvFile(path) && type != app::CsvType && type != app::SimpleCsvType)
        type = app::CsvType;
    else if (app::IsWk1File(path))
        type = app::Wk1Type;
    if (!chooseFileType(QStringLiteral("Import File Type"), QString::fromLatin1(app::ImportTypeHint),
                        help::ImportFileType, type))
        return false;
    ov.FileType = static_cast<std::uint16_t>(type);
    // Takes the place of beginTransfer and ImportFile, whose settings DoImport depends on.
    ov.ImportName = path;
    ov.ImportExportOption = 1;
    ov.SummaryType = 1;
    ov.MatrixOption = static_cast<decltype(ov.MatrixOption)>(slot);
    if (!DoImport())
        return false;
    app::ImportedSourceFiles()[static_cast<std::size_t>(slot)] = ov.ImportName;
    return true;
}
