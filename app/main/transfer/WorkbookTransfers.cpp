/*
 * Moves matrices between a slot and Excel, CSV and Lotus WK1 files, whose names the matrix
 * transfers take from the options' ImportName and ExportName. An export reads the cells through
 * the slot's matrix window; an import writes the slot's temporary matrix file through
 * writeTempMatrix and leaves the slot's own path alone. The Excel and CSV imports then go through
 * reviewImport, and a refusal there deletes the temporary file. The record writer is one object
 * shared by the program, so WriterScope brackets its use. While a batch plays, confirmNumberNames
 * and reviewImport ask nothing.
 */
#include "options/core/OptionValues.h"
#include "base/StdText.h"
#include "options/core/OptionsFileWriter.h"

#include "main/transfer/WorkbookTransfers.h"
#include "main/runner/TAnalysisRunner.h"
#include "main/runner/GaugeLoader.h"

#include "main/runner/GaugeProgressSink.h"
#include "main/transfer/ResultLogWriter.h"
#include "main/transfer/TCSVSimpleFormatForm.h"
#include "main/transfer/TExcelSheetForm.h"
#include "main/transfer/TExcelSimpleContentsForm.h"
#include "main/transfer/TExcelSimpleFormatForm.h"
#include "base/Locale.h"
#include "base/Messages.h"
#include "base/FileChecks.h"
#include "main/core/BatchSheetRequest.h"
#include "main/core/LaunchState.h"
#include "base/core/ProgressScope.h"
#include "main/core/RunnerFiles.h"
#include "matrix/TDupNamesForm.h"
#include "matrix/TMatrixForm.h"
#include "matrix/core/CellReference.h"
#include "matrix/core/ImportedMatrixNames.h"
#include "matrix/core/NameCheckReport.h"
#include "matrix/core/NameSearch.h"
#include "matrix/core/QelSaveFile.h"
#include "matrix/core/QelWriter.h"
#include "tavrel/Cp1252.h"
#include "matrix/core/SlotColumnTypes.h"
#include "matrix/core/TChildParams.h"
#include "platform/TextCodec.h"
#include "platform/Ui.h"
#include "tavrel/WorkFiles.h"
#include "workbook/core/CsvImportText.h"
#include "workbook/core/CsvStructure.h"
#include "workbook/core/CsvWorkbookConversion.h"
#include "workbook/core/ImportNotes.h"
#include "workbook/core/ImportedNames.h"
#include "workbook/core/MatrixSheetTransfer.h"
#include "workbook/core/SimpleCsvImport.h"
#include "workbook/core/SimpleImport.h"
#include "workbook/core/Wk1Transfer.h"
#include "main/core/TransferFileTypes.h"
#include "main/hosts/SlotGuard.h"
#include "workbook/core/WorkbookFileTypes.h"
#include "workbook/core/WorkbookReader.h"
#include "workbook/core/WorkbookWriter.h"
#include "tavrel/CsvFields.h"
#include "session/core/Session.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstring>
#include <functional>
#include <unordered_map>

namespace app = tavrel::app;
namespace wf = tavrel::workfiles;
using platform::MsgKind;

namespace {

using stdtext::q;
using stdtext::s;
QString fileNameOf(const std::string& path) {
    return QFileInfo(q(path)).fileName();
}

// Both tables are indexed by slot number: the first names the file an import or conversion
// produces for the slot, the second the copy given to an analysis module as its input.
constexpr const char* TempNames[3] = {wf::TempMatrix, wf::TempMatrix2, wf::TempMatrix3};
constexpr const char* WorkNames[3] = {wf::WorkMatrix, wf::WorkMatrix2, wf::WorkMatrix3};

void showError(const QString& text) {
    platform::ui().messageBox(MsgKind::Error, text);
}

// A file the user chose cannot be read as what it claims to be: say so
// and say why, never drop it silently.
void reportUnreadable(const QString& name, const std::string& problem) {
    showError(name + QStringLiteral(" could not be read: ") + platform::fromFileText(problem));
}

// Begins the program's record writer on a sink and ends it however the
// caller leaves.
class WriterScope {
  public:
    // The writer outlives each transfer, so category lists and the decimal separator left by an
    // earlier one are replaced before begin() is called.
    WriterScope(app::QelWriter& writer, app::QelByteSink& sink) : writer_(writer) {
        writer_.FreeCategoryLists();
        writer_.setDecimalSeparator(app::LocaleDecimalSeparator());
        began_ = writer_.begin(sink);
    }
    ~WriterScope() {
        // A writer whose begin() failed is not ended, since it was never attached to the sink.
        if (began_)
            writer_.end();
    }
    bool began() const { return began_; }

  private:
    app::QelWriter& writer_;
    bool began_ = false;
};

// The matrix window's cell texts for the export layouts.
// The window's cells as an export writes them: numbers in full, so that
// the workbook holds each value as the matrix does.
app::MatrixCellGetter windowCells(app::TMatrixForm& window) {
    // The getter keeps a reference to the window, so it must not be used after that window closes.
    // When a cell cannot be fetched it returns false and leaves `text` as it was.
    return [&window](std::int64_t column, std::int64_t row, std::string& text) {
        if (!window.GetCellInFull(column, row))
            return false;
        text = window.CellBuffer();
        return true;
    };
}

// Slot `number` and its matrix window for an export to the options'
// ExportName; null when there is nothing to export, the matrix is still being
// edited, the target cannot be written or the slot has no matrix window.
app::TChildParams* exportSource(WorkHost& form, int number, app::TMatrixForm*& window) {
    // Pending events are handled first, before the slot's state and window are looked at.
    QCoreApplication::processEvents();
    if (number < 0 || number >= app::SlotCount)
        return nullptr;
    app::TChildParams* slot = &form.runner().session().slotTable().record(number);
    // CheckFileWritable returns true when the target cannot be written, hence the test without a
    // negation. Both checks come before the window is fetched, so `window` keeps the caller's null
    // when either of them refuses.
    if (!form.slotGuard().EditedOK(slot->slotNumber) ||
        app::CheckFileWritable(q(form.runner().session().options().ExportName)))
        return nullptr;
    // The slot's window may be absent or of another kind; the cast gives null for both, and the
    // user is told with the slot's path.
    window = dynamic_cast<app::TMatrixForm*>(slot->window);
    if (!window) {
        app::FileAccessError(q(slot->path));
        return nullptr;
    }
    return slot;
}

// Slot `number` for an import from the options' ImportName; null when
// there is no such slot, its matrix is still being edited (checked with
// `checkEditing`) or the file is not there.
app::TChildParams* importSlot(WorkHost& form, int number, bool checkEditing) {
    // A missing source file gives null without a message from here. DoWk1Import makes its own
    // checks instead, because it reports that case.
    QCoreApplication::processEvents();
    if (number < 0 || number >= app::SlotCount)
        return nullptr;
    app::TChildParams* slot = &form.runner().session().slotTable().record(number);
    if ((checkEditing && !form.slotGuard().EditedOK(slot->slotNumber)) ||
        !QFileInfo::exists(q(form.runner().session().options().ImportName)))
        return nullptr;
    return slot;
}

// Writes an import into the slot's temporary matrix file `temp` with the
// program's record writer and the main window's gauge. `write` returns
// Cancelled also when it has already told the user what went wrong; only a
// Failed outcome or a failed commit is reported here, as a file access error.
bool writeTempMatrix(
    WorkHost& form, const QString& temp, const QString& name,
    const std::function<app::TransferOutcome(app::QelWriter&, const app::TransferStep&)>& write) {
    // An older result is removed first, so after a failure the caller cannot mistake it for this
    // import's matrix.
    QFile::remove(temp);
    app::QelSaveFile file{std::filesystem::path(s(temp))};
    if (!file.open()) {
        app::FileAccessError(temp);
        return false;
    }
    app::QelWriter& writer = app::programQelWriter();
    // The scope is declared after the file, so it is destroyed first and the writer is ended while
    // its sink still exists.
    WriterScope writing(writer, file);
    GaugeProgressSink progress(form.gauge());
    app::ProgressScope scope(progress);
    if (!writing.began() || !scope.start("Importing " + s(name)))
        return false;
    // `write` gets the progress step as a callback whose result is passed on unchanged from the
    // gauge, which is how a cancel reaches the loop that writes the records.
    const app::TransferOutcome outcome = write(writer, [&](int p) { return progress.step(p); });
    // commit() is tried only when the outcome is Done. If it then fails, the outcome is still Done
    // and not Cancelled, so the error below is shown; a Cancelled outcome stays silent.
    if (outcome != app::TransferOutcome::Done || !file.commit()) {
        if (outcome != app::TransferOutcome::Cancelled)
            app::FileAccessError(temp);
        return false;
    }
    return true;
}

// The settings' part of a simple import: row names and the two axis names.
app::SimpleImportPlan simplePlan(const tavrel::app::ProgramSettings& settings,
                                 std::vector<app::SimpleVariable> chosen, std::int64_t headerLine,
                                 std::int64_t firstDataLine, std::int64_t lastDataLine,
                                 std::int32_t rowNamesPiece) {
    // The line numbers are indexes into the caller's lines, counted from 0. The plan's rowNames
    // and columnNames are not set here; the callers have to settle them before the matrix is
    // written.
    app::SimpleImportPlan plan;
    plan.chosen = std::move(chosen);
    plan.headerLine = headerLine;
    plan.firstDataLine = firstDataLine;
    plan.lastDataLine = lastDataLine;
    // When names are generated the prefix is used and rowNamesPiece has no name to point at;
    // otherwise rowNamesPiece is the field of a line that holds the row's name.
    plan.generateNames = settings.rowNamesSource == 1;
    plan.prefix = settings.rowNamesPrefix;
    plan.rowNamesPiece = rowNamesPiece;
    plan.rowsName = settings.rowsName;
    plan.colsName = settings.colsName;
    return plan;
}

} // namespace

void WorkbookTransfers::SetImportName(app::OptionValues& options, const std::string& path) {
    options.ImportName = path;
}

bool WorkbookTransfers::NeedsSeparatorConversion() {
    // Both separators have to match. A locale with '.' for decimals but ';' between list items
    // still needs conversion.
    return !(app::LocaleDecimalSeparator() == '.' && app::LocaleListSeparator() == ',');
}

bool WorkbookTransfers::CheckMatrixSize(std::int64_t rows, std::int64_t columns) {
    // All the messages are shown, not just the first, so a matrix too large both ways can be
    // reported for both. An empty list is the only pass.
    const std::vector<std::string> messages = app::MatrixSizeMessages(rows, columns);
    for (const std::string& m : messages)
        showError(q(m));
    return messages.empty();
}

QString WorkbookTransfers::tempMatrixPath(int slot) const {
    // A number outside 0 to 2 falls back to the first slot's file, which keeps the index inside
    // the table.
    return work_.runner().workFile(TempNames[slot < 0 || slot > 2 ? 0 : slot]);
}

int WorkbookTransfers::runModal(QDialog& dialog) {
    return windows_.ExecModal(dialog);
}

void WorkbookTransfers::endBeep(bool beep) {
    // The caller's wish and the user's setting must both be on.
    if (beep && program_.settings().options.AnalysisEndBeep)
        platform::ui().beep();
}

// Returns an index counted from 0, or -1 when no sheet is to be read; callers must test for the
// negative value before casting it to an unsigned index.
int WorkbookTransfers::chooseSheet(const QString& workbookName, const std::vector<std::string>& sheets,
                                   bool allowBatch) {
    if (allowBatch && app::BatchPlaying()) {
        // A played command reads the sheet it recorded; a workbook that has
        // lost that sheet stops the play rather than give another sheet.
        const app::BatchSheetRequest& asked = app::BatchSheet();
        // The recorded number counts from 1, and anything below 1 means the first sheet. With 3
        // recorded, a workbook of four sheets gives index 2, and one of two sheets stops with the
        // message and -1.
        const int sheet = asked.sheet < 1 ? 1 : asked.sheet;
        if (static_cast<std::size_t>(sheet) > sheets.size()) {
            showError(QStringLiteral("Batch command ") + platform::fromFileText(asked.command) +
                      QStringLiteral(" stopped:\r") + q(session_.options().ImportName) +
                      QStringLiteral("\rhas no sheet ") + QString::number(sheet) + QStringLiteral("."));
            return -1;
        }
        return sheet - 1;
    }
    // With one sheet there is nothing to choose. An empty list also gives 0, which leaves it to
    // readSheet to report the failure.
    if (sheets.size() <= 1)
        return 0;
    QStringList names;
    for (const std::string& n : sheets)
        names << platform::fromFileText(n);
    TExcelSheetForm dialog(workbookName, names, windows_.MainWindow());
    if (runModal(dialog) != QDialog::Accepted)
        return -1;
    return dialog.sheetIndex();
}

bool WorkbookTransfers::readImportSheet(const QString& name, bool allowBatch, app::SheetGrid& sheet) {
    app::WorkbookReader reader;
    // The working message is taken down before an error or the sheet dialog appears and put up
    // again for the second slow step, so it never stands beside a question to the user.
    work_.runner().WorkingMsg(true);
    const bool opened = reader.open(session_.options().ImportName);
    work_.runner().WorkingMsg(false);
    if (!opened) {
        reportUnreadable(name, reader.error());
        return false;
    }
    // The reader stays open across the question, so the sheet chosen comes from the same reading
    // of the workbook that supplied the names.
    const int sheetIndex = chooseSheet(name, reader.sheetNames(), allowBatch);
    if (sheetIndex < 0)
        return false;
    work_.runner().WorkingMsg(true);
    const bool read = reader.readSheet(static_cast<std::size_t>(sheetIndex), sheet);
    work_.runner().WorkingMsg(false);
    if (!read) {
        reportUnreadable(name, reader.error());
        return false;
    }
    return true;
}

// ---- Exports ------------------------------------------------------------------

bool WorkbookTransfers::exportSheet(int slotNumber, bool simple, bool beep) {
    // Shared by the full and the simple Excel export; `simple` picks the layout, the size that is
    // checked and the name in the log. False means that no finished workbook was written, and a
    // cancelled export gives it without a message.
    app::TMatrixForm* window = nullptr;
    app::TChildParams* slot = exportSource(work_, slotNumber, window);
    if (!slot)
        return false;
    app::OptionValues& ov = session_.options();
    // Only .xlsx is written: a name of the older kind (a command recorded
    // with one) gets the extension of what the file holds.
    ov.ExportName = app::XlsxExportName(ov.ExportName);
    // Taken after the name has been given its .xlsx extension, so messages name the file that is
    // really written.
    const QString target = q(ov.ExportName);
    const std::int64_t rows = slot->dataRows;
    const std::int64_t columns = slot->dataColumns;
    // The sheet needs one more column for the row names, and one header row in the simple layout
    // or four in the full one. A matrix of 100 rows and 20 columns is checked as 101 by 21 when
    // simple and as 104 by 21 when full. Checking before the writer is opened keeps a refused
    // export from touching the target.
    if (!app::FitsExcelLimits(simple ? rows + 1 : rows + 4, columns + 1)) {
        showError(q(app::ExcelSizeMessage(slot->fileName, simple ? rows + 1 : rows + 4, columns + 1)));
        return false;
    }
    app::WorkbookWriter sheet;
    if (!sheet.open(ov.ExportName, app::ShortNameWithoutExt(ov.ExportName))) {
        showError(QStringLiteral("File access error ") + target + QStringLiteral("\r") + q(sheet.error()));
        return false;
    }
    GaugeProgressSink progress(work_.gauge());
    app::ProgressScope scope(progress);
    if (!scope.start("Exporting " + s(fileNameOf(ov.ExportName))))
        return false;
    // The flag marks the slot as busy only while its cells are read. It is cleared before the
    // outcome is examined, so none of the returns below leaves it set.
    slot->editing = true;
    const char decimal = NeedsSeparatorConversion() ? app::LocaleDecimalSeparator() : '.';
    const app::TransferOutcome outcome = app::WriteMatrixSheet(
        windowCells(*window), rows, columns, simple, decimal, sheet, [&](int p) { return progress.step(p); });
    slot->editing = false;
    // Both a cancel and a failure throw away the partly written workbook; only a failure has
    // something to report.
    if (outcome != app::TransferOutcome::Done) {
        sheet.discard();
        if (outcome == app::TransferOutcome::Failed)
            showError(QStringLiteral("File access error ") + target + QStringLiteral("\r") +
                      q(sheet.error()));
        return false;
    }
    // The workbook counts as written only once commit() succeeds, so the beep and the log entry
    // wait for it.
    if (!sheet.commit()) {
        showError(QStringLiteral("File access error ") + target + QStringLiteral("\r") + q(sheet.error()));
        return false;
    }
    endBeep(beep);
    ResultLogWriter(work_.runner(), work_.slotGuard(), menus_)
        .WriteExportResults(simple ? QStringLiteral("Excel Simple Spreadsheet")
                                   : QStringLiteral("Excel Spreadsheet"));
    return true;
}

bool WorkbookTransfers::DoExcelExport(int slot, bool beep) {
    return exportSheet(slot, false, beep);
}

bool WorkbookTransfers::DoExcelSimpleExport(int slot, bool beep) {
    return exportSheet(slot, true, beep);
}

// Makes a copy of the slot's matrix with the categorical columns turned into numbers, and points
// the slot at that copy. `keptPath` is filled only when the switch is about to happen, so an empty
// string tells the caller that the slot still has its own file.
bool WorkbookTransfers::convertCategoricalForWk1(app::TChildParams& slot, std::string& keptPath) {
    TAnalysisRunner& runner = work_.runner();
    const int n = slot.slotNumber;
    // The categorical columns, by name, for the module to convert.
    std::vector<app::ChoiceItem> columns;
    // The loop stops at the shorter of the two lists, so a column without a type or without a name
    // is passed over.
    for (std::size_t c = 0; c < slot.columnTypes.size() && c < slot.columnNames.size(); ++c)
        if (slot.columnTypes[c] == "C")
            columns.push_back({slot.columnNames[c], true});
    const std::string work = work_.runner().workFile("").toStdString();
    if (!app::WriteChoicesFile(work, columns)) {
        app::FileAccessError(runner.workFile(wf::ChoicesFile));
        return false;
    }
    // The module works on a copy under its fixed work name, so the slot's own file is not its
    // input.
    if (!runner.CopyFile(q(slot.path), runner.workFile(WorkNames[n])))
        return false;
    app::OptionValues& ov = session_.options();
    // The module takes its orders from the options file, which is written from the live option
    // values. The user's own transformation and matrix choices are saved here and put back right
    // after the run, ahead of all the returns that follow it.
    const auto transOption = ov.TransOption;
    const auto matrixOption = ov.MatrixOption;
    ov.TransOption = 26; // categorical to quantitative
    ov.MatrixOption = static_cast<std::uint16_t>(n);
    ov.Suppress = 1;
    // With the old output gone, finding this file after the run proves that the module made it.
    QFile::remove(runner.workFile(TempNames[n]));
    const app::OptionsFileResult written =
        app::WriteOptionsFile(ov, work + wf::OptionsFile, app::LocaleDecimalSeparator());
    // A playing batch keeps its gauge loaded across the call.
    const bool ran = written && runner.RunDll(QStringLiteral("DATAMODIFY7"), app::BatchPlaying());
    ov.Suppress = 0;
    ov.TransOption = transOption;
    ov.MatrixOption = matrixOption;
    if (!written) {
        showError(q(written.message));
        return false;
    }
    if (!ran)
        return false;
    // The module reports trouble by leaving an error file, so a run that returned true can still
    // have failed. That file is looked at before the output, since it explains why the output may
    // be missing.
    if (QFileInfo::exists(runner.workFile(wf::ErrorFile))) {
        work_.slotGuard().OpenTavrelErr();
        return false;
    }
    if (!QFileInfo::exists(runner.workFile(TempNames[n]))) {
        app::FileAccessError(runner.workFile(TempNames[n]));
        return false;
    }
    // The slot shows the converted copy while the export reads it.
    keptPath = slot.path;
    slot.path = runner.workFile(TempNames[n]).toStdString();
    slots_.OpenAMatrix(n);
    return true;
}

// Categories are converted first, then the cells are read from the slot's window and written with
// the shared record writer. From the conversion on, each way out has to give the slot its own file
// back.
bool WorkbookTransfers::DoWk1Export(int slotNumber) {
    app::TMatrixForm* window = nullptr;
    app::TChildParams* slot = exportSource(work_, slotNumber, window);
    if (!slot)
        return false;
    const app::OptionValues& ov = session_.options();
    const QString target = q(ov.ExportName);
    // Rows and columns of a WK1 file are 16-bit: a larger matrix is refused
    // rather than written as a file no program can read.
    const std::string tooLarge = app::Wk1SizeMessage(slot->fileName, slot->dataRows, slot->dataColumns);
    if (!tooLarge.empty()) {
        showError(q(tooLarge));
        return false;
    }
    // The older format holds no categories: categorical columns are turned
    // into numbers by the data-modification module first, and the slot gets
    // its own file back however the export ends.
    std::string keptPath;
    if (app::HasCategoricalColumns(session_.slotTable(), slot->slotNumber)) {
        if (!convertCategoricalForWk1(*slot, keptPath)) {
            if (!keptPath.empty()) {
                slot->path = keptPath;
                slots_.OpenAMatrix(slot->slotNumber);
            }
            return false;
        }
        // The conversion reopened the slot, so the window pointer fetched earlier may no longer be
        // the slot's window.
        window = dynamic_cast<app::TMatrixForm*>(slot->window);
    }
    struct GiveBack {
        SlotOpening& form;
        app::TChildParams& slot;
        std::string& kept;
        const QString temp;
        // Emptying `kept` makes a second call do nothing, so the destructor is harmless after an
        // explicit call. The slot is moved back to its own file before the temporary one is
        // deleted, since until then it shows the temporary one. When nothing was converted `kept`
        // is empty and no file is removed.
        void now() {
            if (kept.empty())
                return;
            slot.path = kept;
            kept.clear();
            form.OpenAMatrix(slot.slotNumber);
            QFile::remove(temp);
        }
        ~GiveBack() { now(); }
    } giveBack{slots_, *slot, keptPath, tempMatrixPath(slot->slotNumber)};
    // Tested only after giveBack exists, so a slot whose converted copy has no matrix window is
    // still restored.
    if (!window)
        return false;
    app::QelSaveFile file{std::filesystem::path(ov.ExportName)};
    // Why the file could not be written, in the system's words.
    const auto reason = [&file] {
        return file.error() != 0 ? std::string(std::strerror(file.error())) : std::string();
    };
    if (!file.open()) {
        app::FileAccessError(target, reason());
        return false;
    }
    app::QelWriter& writer = app::programQelWriter();
    WriterScope writing(writer, file);
    if (!writing.began()) {
        app::FileAccessError(target);
        return false;
    }
    GaugeProgressSink progress(work_.gauge());
    app::ProgressScope scope(progress);
    if (!scope.start("Exporting " + s(fileNameOf(ov.ExportName))))
        return false;
    slot->editing = true;
    const app::TransferOutcome outcome =
        app::WriteWk1Matrix(windowCells(*window), slot->dataRows, slot->dataColumns,
                            app::LocaleDecimalSeparator(), writer, [&](int p) { return progress.step(p); });
    slot->editing = false;
    // commit() runs only for a finished write. A cancel and a failure both discard the file, and
    // only the cancel does so without a message.
    if (outcome != app::TransferOutcome::Done || !file.commit()) {
        file.discard();
        if (outcome != app::TransferOutcome::Cancelled)
            app::FileAccessError(target, reason());
        return false;
    }
    endBeep(true);
    // Called by hand rather than left to the destructor, so the slot is back on its own file when
    // the log entry is written.
    giveBack.now();
    ResultLogWriter(work_.runner(), work_.slotGuard(), menus_).WriteExportResults(QStringLiteral("Wk1"));
    return true;
}

// ---- Imports ------------------------------------------------------------------

bool WorkbookTransfers::DoExcelImport(int slotNumber, bool checkEditing, bool writeLog, bool beep) {
    app::TChildParams* slot = importSlot(work_, slotNumber, checkEditing);
    if (!slot)
        return false;
    const app::OptionValues& ov = session_.options();
    const QString name = fileNameOf(ov.ImportName);
    app::SheetGrid sheet;
    if (!readImportSheet(name, true, sheet))
        return false;
    // An ordinary sheet has no header rows: say so once, and offer the
    // simple layout instead of counting its cells as a matrix header.
    if (!app::HasFullLayoutHeader(sheet)) {
        const QString sentence =
            name + QStringLiteral(" has no Tavrel header rows (the number of rows in cell A1 and of "
                                  "columns in cell A2).");
        // Without the editing check, or while a batch plays, the simple layout is not offered: its
        // dialogs would need someone to answer them.
        if (!checkEditing || app::BatchPlaying()) {
            showError(sentence);
            return false;
        }
        if (platform::ui().messageBox(MsgKind::Confirmation,
                                      sentence +
                                          QStringLiteral("\r\rImport it as a simple spreadsheet (first row "
                                                         "column names)?"),
                                      QString(), platform::Yes | platform::No) != platform::Yes)
            return false;
        // The stored file type follows the layout that was really used, so that it no longer says
        // full layout once the user has agreed to the simple one.
        session_.options().FileType = app::StoredFileType(app::TransferFileType::SimpleExcel);
        return simpleSheetImport(*slot, sheet, name, writeLog, beep);
    }
    // The full layout has four rows above the data and one column of names before it. A matrix of
    // 10 rows and 5 columns ends at row index 13 and column index 5, counted from 0, so 13 - 3
    // gives 10 rows and the column index is already the count.
    if (!CheckMatrixSize(sheet.lastRow() - 3, sheet.lastColumn()))
        return false;
    // `names` is given the address of texts inside `sheet`, so the sheet has to stay alive and
    // filled while they are used.
    app::ImportedNames names(&sheet.lossyTexts());
    std::vector<std::string> rowNames, columnNames;
    const bool written =
        writeTempMatrix(work_, tempMatrixPath(slot->slotNumber), name,
                        [&](app::QelWriter& writer, const app::TransferStep& step) {
                            // The write also fills `names` and the two name lists, which is why
                            // the review can only come after it.
                            return app::WriteFullLayoutMatrix(sheet, writer, app::LocaleDecimalSeparator(),
                                                              step, &names, &rowNames, &columnNames);
                        });
    if (!written)
        return false;
    app::ImportNotes notes;
    notes.names = &names;
    notes.takeDates(sheet);
    // The entity names stand in the second column beside the two counts: B1 names the rows and B2
    // the columns.
    const std::string rowEntity(app::TrimmedPiece(sheet.text(0, 1)));
    const std::string columnEntity(app::TrimmedPiece(sheet.text(1, 1)));
    if (!reviewImport(*slot, name, notes, ImportedLists{rowNames, columnNames, rowEntity, columnEntity})) {
        // The matrix was already committed by then, so a refused review has to remove it for the
        // slot not to find a result.
        QFile::remove(tempMatrixPath(slot->slotNumber));
        return false;
    }
    endBeep(beep);
    if (writeLog)
        ResultLogWriter(work_.runner(), work_.slotGuard(), menus_)
            .WriteImportResults(QStringLiteral("Excel Spreadsheet"));
    return true;
}

bool WorkbookTransfers::DoWk1Import(int slotNumber, bool writeLog, bool beep) {
    QCoreApplication::processEvents();
    if (slotNumber < 0 || slotNumber >= app::SlotCount)
        return false;
    app::TChildParams* slot = &session_.slotTable().record(slotNumber);
    const app::OptionValues& ov = session_.options();
    const QString source = q(ov.ImportName);
    // The same checks as importSlot makes, but here a missing file is reported to the user.
    if (!work_.slotGuard().EditedOK(slot->slotNumber))
        return false;
    if (!QFileInfo::exists(source)) {
        app::FileAccessError(source);
        return false;
    }
    const QString name = fileNameOf(ov.ImportName);
    const bool written =
        writeTempMatrix(work_, tempMatrixPath(slot->slotNumber), name,
                        [&](app::QelWriter& writer, const app::TransferStep& step) {
                            std::string problem;
                            // The reader's outcomes are turned into what writeTempMatrix
                            // understands. A file that is not WK1 or is damaged has just been
                            // explained, so it counts as Cancelled and brings no second message.
                            // Only WriteFailed leaves the switch and becomes Failed, which is
                            // reported as an access error on the temporary file.
                            switch (app::ReadWk1Matrix(ov.ImportName, writer, step, problem)) {
                            case app::Wk1ReadOutcome::Done:
                                return app::TransferOutcome::Done;
                            case app::Wk1ReadOutcome::NotWk1:
                                showError(name + QStringLiteral(" is not a Lotus WK1 file."));
                                return app::TransferOutcome::Cancelled;
                            case app::Wk1ReadOutcome::Damaged:
                                reportUnreadable(name, problem);
                                return app::TransferOutcome::Cancelled;
                            case app::Wk1ReadOutcome::Cancelled:
                                return app::TransferOutcome::Cancelled;
                            case app::Wk1ReadOutcome::WriteFailed:
                                break;
                            }
                            return app::TransferOutcome::Failed;
                        });
    if (!written)
        return false;
    endBeep(beep);
    if (writeLog)
        ResultLogWriter(work_.runner(), work_.slotGuard(), menus_).WriteImportResults(QStringLiteral("Wk1"));
    return true;
}

// Returns true when the file is refused, with the message already shown, and false when the import
// may go on.
bool WorkbookTransfers::RefuseNonText(const QString& path, bool readsUtf16) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false; // the import reports what it cannot read
    // Only the first 64 KB are judged, so a large file is not read whole just to be refused.
    const QByteArray bytes = f.read(65536);
    const std::string_view head(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    const QString name = QFileInfo(path).fileName();
    switch (app::DetectUtf16(head)) {
    case app::Utf16Text::WithMark:
        // The two bytes of the mark are skipped before decoding, and a first byte of FE means the
        // high byte comes first. A caller that reads UTF-16 gets the file only if the decoded head
        // looks like text; without `readsUtf16` the user is asked to save it as UTF-8.
        if (readsUtf16 && app::LooksLikeText(app::Utf16ToUtf8(head.substr(2), head[0] == '\xFE')))
            return false;
        showError(name + QStringLiteral(" is UTF-16 text. Save it as UTF-8 text (\"CSV UTF-8\") and "
                                        "import it again."));
        return true;
    case app::Utf16Text::WithoutMark:
        showError(name + QStringLiteral(" is UTF-16 text without a byte-order mark. Save it as UTF-8 text "
                                        "(\"CSV UTF-8\") and import it again."));
        return true;
    case app::Utf16Text::None:
        break;
    }
    if (app::LooksLikeText(head))
        return false;
    showError(name + QStringLiteral(" is not a text file."));
    return true;
}

// Runs after the matrix is written and tells the user what changed on the way. True lets the
// import stand; false means the user stopped it, and the caller then deletes the temporary matrix.
bool WorkbookTransfers::reviewImport(const app::TChildParams& slot, const QString& name,
                                     const app::ImportNotes& notes, const ImportedLists& lists) {
    // A batch that plays asks nothing and shows no window.
    if (app::BatchPlaying())
        return true;
    // The categories the writer had to shorten, as the file now names them.
    app::ImportNotes withCategories = notes;
    // The cuts are still held by the shared writer after its scope has ended, so this has to run
    // before another matrix is written with it. They are in the file's encoding and are turned
    // into UTF-8 to match the message text.
    for (const app::QelWriter::CategoryCut& cut : app::programQelWriter().categoryCuts())
        withCategories.categories.listed.push_back(
            {tavrel::cp1252::toUtf8(cut.original), tavrel::cp1252::toUtf8(cut.became), cut.madeUnique});
    const std::string text = app::ImportNotesText(name.toStdString(), withCategories);
    if (!text.empty())
        platform::ui().messageBox(MsgKind::Information, QString::fromUtf8(text.c_str()));
    // Names that are still equal (in the file already) are listed as the
    // duplicate-name check lists them; Cancel there stops the import.
    const std::string& slotName = slot.name;
    // Points at the caller's lists instead of copying them, so it is valid only during this call.
    struct Search {
        const std::vector<std::string>* names;
        const std::string* entity;
        bool rows;
    };
    std::vector<Search> found;
    std::vector<std::vector<app::NamePair>> pairs;
    std::vector<std::uint64_t> counts;
    for (const Search& search : {Search{&lists.rowNames, &lists.rowEntity, true},
                                 Search{&lists.columnNames, &lists.columnEntity, false}}) {
        std::vector<app::NamePair> p;
        std::uint64_t count = 0;
        // Empty names are missing names, not duplicates of each other.
        std::vector<std::string> named = *search.names;
        for (std::size_t i = 0; i < named.size(); ++i)
            if (named[i].empty()) {
                // Each empty name is replaced by a null character and its own index, so the one at
                // index 3 becomes a null followed by "3". No two of these are equal, and the null
                // keeps them apart from a name that is simply "3". Only the copy is changed; the
                // report below gets the real names, and their positions still match the pairs.
                named[i].assign(1, '\0');
                named[i] += std::to_string(i);
            }
        if (!app::NameSearch::FindDuplicates(named, p, count) || count == 0)
            continue;
        found.push_back(search);
        pairs.push_back(std::move(p));
        counts.push_back(count);
    }
    // The searches are finished before the first window opens, because each window is told whether
    // it is the last one. With duplicates among both rows and columns, the rows come first with
    // false and the columns follow with true.
    for (std::size_t k = 0; k < found.size(); ++k) {
        TDupNamesForm dialog(app::NameCheckReport::Duplicates(slotName, *found[k].entity, found[k].rows,
                                                              *found[k].names, pairs[k], counts[k]),
                             k + 1 == found.size(),
                             TDupNamesForm::ResultServices{{}, {}, session_.folders().workFolder},
                             windows_.MainWindow());
        if (runModal(dialog) == TDupNamesForm::AbortResult)
            return false;
    }
    return true;
}

void WorkbookTransfers::refuseStructure(const QString& name, const std::string& problem) {
    showError(name + QStringLiteral(" was not imported.\n") + platform::fromFileText(problem));
}

bool WorkbookTransfers::confirmNumberNames(const std::vector<app::SimpleVariable>& variables,
                                           const std::string& where) {
    // Names that are all numbers suggest that the header row is really data, so the user is asked.
    // A playing batch goes on as if the answer were yes.
    if (app::BatchPlaying() || !app::AllNamesAreNumbers(variables))
        return true;
    // "No" is the default, so pressing Enter at once does not accept data as column names.
    return platform::ui().messageBox(MsgKind::Warning,
                                     QString::fromUtf8(app::NumberNamesQuestion(variables, where).c_str()),
                                     QString(), platform::Yes | platform::No, platform::No) == platform::Yes;
}

// The steps depend on each other: the file is read, the user confirms the separators, the lines
// are split by them, the columns are chosen from the result, and only then are the names settled
// and the matrix written. Until the write, a refusal or a cancel leaves the slot's temporary file
// alone.
bool WorkbookTransfers::DoCSVSimpleImport(int slotNumber) {
    app::TChildParams* slot = importSlot(work_, slotNumber, true);
    if (!slot)
        return false;
    const app::OptionValues& ov = session_.options();
    const QString source = q(ov.ImportName);
    if (RefuseNonText(source, true))
        return false;
    const QString name = fileNameOf(ov.ImportName);
    app::SimpleCsvImport csv;
    work_.runner().WorkingMsg(true);
    const app::SimpleCsvImport::Read read = csv.read(ov.ImportName);
    work_.runner().WorkingMsg(false);
    if (read == app::SimpleCsvImport::Read::CannotRead) {
        app::FileAccessError(source);
        return false;
    }
    if (read == app::SimpleCsvImport::Read::Empty) {
        showError(QStringLiteral("Empty file"));
        return false;
    }
    // Values held apart by blanks alone cannot be told into columns: say
    // so rather than offer a file of one column.
    const std::string unknownSeparator = csv.unknownSeparatorProblem();
    if (!unknownSeparator.empty()) {
        refuseStructure(name, unknownSeparator);
        return false;
    }
    tavrel::app::ProgramSettings& settings = program_.settings();
    // The locale's separators are handed over as a starting point, and what comes back is what the
    // format dialog opens with.
    const app::CsvSeparators found =
        csv.separatorsFound(app::CsvSeparators{app::LocaleListSeparator(), app::LocaleDecimalSeparator()});
    TCSVSimpleFormatForm format(q(slot->name), settings, csv.dataLines(), found, windows_.MainWindow());
    if (runModal(format) != QDialog::Accepted)
        return false;
    const app::CsvSeparators chosen = format.separators();
    // Read only after the dialog has been accepted, since the dialog works on these same settings
    // and may have changed them.
    const bool generate = settings.rowNamesSource == 1;
    std::string problem;
    // Whether names are generated matters for the shape too, because otherwise one field of a line
    // is a row name and not a variable.
    switch (csv.shape(chosen.field, generate, problem)) {
    case app::SimpleCsvImport::Shape::Ready:
        break;
    case app::SimpleCsvImport::Shape::Empty:
        showError(QStringLiteral("Empty file"));
        return false;
    case app::SimpleCsvImport::Shape::Refused:
        refuseStructure(name, problem);
        return false;
    }
    const std::vector<app::SimpleVariable>& variables = csv.variables();
    if (!confirmNumberNames(variables, "line " + std::to_string(csv.headerFileLine())))
        return false;
    TExcelSimpleContentsForm contents(q(slot->name), variables, windows_.MainWindow());
    if (runModal(contents) != QDialog::Accepted)
        return false;

    app::SimpleImportPlan plan = simplePlan(settings, contents.chosen(), 0, 1, csv.dataLines(), 0);
    // The columns counted are those the user chose, so a file that is too wide can still be
    // imported in part.
    if (!CheckMatrixSize(csv.dataLines(), static_cast<std::int64_t>(plan.chosen.size())))
        return false;
    // Has to come before the write, because simplePlan leaves the row and column names unset and
    // both the matrix and the review need them.
    csv.settle(plan);
    const bool written = writeTempMatrix(work_, tempMatrixPath(slot->slotNumber), name,
                                         [&](app::QelWriter& writer, const app::TransferStep& step) {
                                             // The decimal separator is the one chosen in the
                                             // dialog, not the locale's as in the Excel imports.
                                             return csv.write(plan, chosen.decimal, writer, step);
                                         });
    if (!written)
        return false;
    ImportedLists lists{plan.rowNames, plan.columnNames, plan.rowsName, plan.colsName};
    if (!reviewImport(*slot, name, csv.notes(), lists)) {
        QFile::remove(tempMatrixPath(slot->slotNumber));
        return false;
    }
    endBeep(true);
    ResultLogWriter(work_.runner(), work_.slotGuard(), menus_)
        .WriteImportResults(QStringLiteral("CSV Simple"));
    return true;
}

bool WorkbookTransfers::DoExcelSimpleImport(int slotNumber, bool writeLog, bool beep) {
    app::TChildParams* slot = importSlot(work_, slotNumber, true);
    if (!slot)
        return false;
    const app::OptionValues& ov = session_.options();
    const QString name = fileNameOf(ov.ImportName);
    app::SheetGrid sheet;
    // The recorded batch sheet is not used here, so a workbook with several sheets always asks.
    if (!readImportSheet(name, false, sheet))
        return false;
    return simpleSheetImport(*slot, sheet, name, writeLog, beep);
}

// Turns the sheet into tab-separated lines and lets the user mark the block to import. From
// RemoveBlankLines on, positions are indexes of the kept lines, while the user goes on seeing the
// sheet's own row numbers; `sheetRows` translates between the two. The sheet passed in is emptied
// on the way.
bool WorkbookTransfers::simpleSheetImport(app::TChildParams& slotRecord, app::SheetGrid& sheet,
                                          const QString& name, bool writeLog, bool beep) {
    app::TChildParams* slot = &slotRecord;
    std::vector<std::string> lines = app::SheetLines(sheet);
    // The names as written where the conversion lost characters of them.
    std::vector<std::string> asWritten = app::SheetWrittenLines(sheet);
    const std::int64_t lastColumn = sheet.lastColumn();
    // The cells shown as dates, for the message at the end.
    app::ImportNotes notes;
    notes.takeDates(sheet);
    // Everything needed from the grid has been taken by now, so its cells are not held in memory
    // beside the lines made from them.
    sheet.clear();
    // The dialog speaks of the sheet's own rows; the import reads the
    // lines kept.
    const std::vector<std::int64_t> sheetRows = app::NonBlankLineNumbers(lines);
    // The second list is passed along so that both stay in step: the plan's line numbers are
    // applied to each of them further down.
    app::RemoveBlankLines(lines, &asWritten);
    if (lines.empty()) {
        showError(QStringLiteral("Empty sheet"));
        return false;
    }
    const auto lastRow = static_cast<std::int64_t>(lines.size()) - 1;
    tavrel::app::ProgramSettings& settings = program_.settings();
    TExcelSimpleFormatForm format(q(slot->name), settings, lines, sheetRows, sheetRows.back() - 1, lastColumn,
                                  windows_.MainWindow());
    // The dialog opens where it was last left.
    app::WindowPlace& place = session_.places().excelSimpleImport;
    if (place.state == 2)
        format.setWindowState(Qt::WindowMaximized);
    else if (place.state == 0 && place.width > 0)
        format.setGeometry(place.left, place.top, place.width, place.height);
    if (runModal(format) != QDialog::Accepted)
        return false;
    // A minimized window says nothing useful about its place, so the old one is kept. When it is
    // maximized only the state changes, and the last normal position and size stay for later.
    if (!format.isMinimized()) {
        place.state = format.isMaximized() ? 2 : 0;
        if (place.state == 0) {
            const QRect g = format.geometry();
            place.left = g.left();
            place.top = g.top();
            place.width = g.width();
            place.height = g.height();
        }
    }

    // The cells name sheet rows: the block starts on the first kept line
    // at or below its row and ends on the last one at or above.
    std::int32_t cnCol = 0, cnRow = 0, rnCol = 0, rnRow = 0, endCol = 0, endRow = 0;
    app::ParseCellReference(settings.columnNamesCell, cnCol, cnRow);
    cnRow = app::LineAtOrBelowSheetRow(sheetRows, cnRow);
    if (settings.rowNamesSource == 1) {
        // Generated names need no cell of their own, so the data start on the line right after the
        // column names and rnCol stays 0.
        rnRow = cnRow + 1;
    } else {
        app::ParseCellReference(settings.rowNamesCell, rnCol, rnRow);
        rnRow = app::LineAtOrBelowSheetRow(sheetRows, rnRow);
    }
    app::ParseCellReference(format.endCell(), endCol, endRow);
    endRow = app::LineAtOrAboveSheetRow(sheetRows, endRow);
    // A gap that would lose a column or a row's name is refused before any
    // matrix is written.
    if (const std::string problem = app::SheetBlockProblem(lines, sheetRows, cnRow, rnRow, endRow, cnCol,
                                                           endCol, settings.rowNamesSource == 1, rnCol);
        !problem.empty()) {
        refuseStructure(name, problem);
        return false;
    }

    // The header line is fetched only if its index lies within the kept lines; otherwise the
    // header is empty rather than read out of range.
    const std::vector<std::string> header =
        cnRow >= 0 && cnRow <= lastRow
            ? tavrel::SplitCsvFields(lines[static_cast<std::size_t>(cnRow)], '\t', false)
            : std::vector<std::string>();
    TExcelSimpleContentsForm contents(q(slot->name), app::SheetHeaderVariables(header, cnCol, endCol),
                                      windows_.MainWindow());
    if (runModal(contents) != QDialog::Accepted)
        return false;

    app::SimpleImportPlan plan = simplePlan(settings, contents.chosen(), cnRow, rnRow, endRow, rnCol);
    if (!CheckMatrixSize(static_cast<std::int64_t>(endRow) - rnRow + 1,
                         static_cast<std::int64_t>(plan.chosen.size())))
        return false;
    app::ImportedNames names;
    std::vector<std::string> columnPieces, rowPieces, writtenColumns, writtenRows;
    // The same plan is run over the converted lines and over the lines as written, so that each
    // name can be paired with its original spelling when `names` settles them.
    app::SimpleImportNamePieces(plan, lines, '\t', false, columnPieces, rowPieces);
    app::SimpleImportNamePieces(plan, asWritten, '\t', false, writtenColumns, writtenRows);
    asWritten.clear();
    plan.columnNames = names.settle(columnPieces, &writtenColumns);
    // Generated names are made from the prefix and the row number, so there are no names in the
    // sheet to settle.
    if (!plan.generateNames)
        plan.rowNames = names.settle(rowPieces, &writtenRows);
    const bool written =
        writeTempMatrix(work_, tempMatrixPath(slot->slotNumber), name,
                        [&](app::QelWriter& writer, const app::TransferStep& step) {
                            return app::WriteSimpleImport(plan, lines, '\t', false,
                                                          app::LocaleDecimalSeparator(), writer, step);
                        });
    if (!written)
        return false;
    notes.names = &names;
    // The review gets the settled names from the plan, the ones the matrix was written with, and
    // not the raw text of the sheet.
    if (!reviewImport(*slot, name, notes,
                      ImportedLists{plan.rowNames, plan.columnNames, plan.rowsName, plan.colsName})) {
        QFile::remove(tempMatrixPath(slot->slotNumber));
        return false;
    }
    endBeep(beep);
    if (writeLog)
        ResultLogWriter(work_.runner(), work_.slotGuard(), menus_)
            .WriteImportResults(QStringLiteral("Excel Simple Spreadsheet"));
    return true;
}

// ---- Conversions -------------------------------------------------------------

bool WorkbookTransfers::DoExcelCsvToXls(const QString& csv, const QString& workbook) {
    QCoreApplication::processEvents();
    if (!QFileInfo::exists(csv))
        return false;
    work_.runner().WorkingMsg(true);
    std::string error;
    // The locale's separators say how the CSV text is to be read. The message is shown only after
    // the working message has been taken down.
    const bool ok = app::CsvToWorkbook(s(csv), s(workbook), app::LocaleListSeparator(),
                                       app::LocaleDecimalSeparator(), error);
    work_.runner().WorkingMsg(false);
    if (!ok)
        showError(QStringLiteral("File access error ") + workbook + QStringLiteral("\r") + q(error));
    return ok;
}

bool WorkbookTransfers::DoExcelXlsToCsv(const QString& workbook, const QString& csv) {
    QCoreApplication::processEvents();
    if (!QFileInfo::exists(workbook))
        return false;
    const QString name = QFileInfo(workbook).fileName();
    app::WorkbookReader reader;
    if (!reader.open(s(workbook))) {
        reportUnreadable(name, reader.error());
        return false;
    }
    // Always asks when there are several sheets, even while a batch plays, because the recorded
    // sheet belongs to the matrix import.
    const int index = chooseSheet(name, reader.sheetNames(), false);
    if (index < 0)
        return false;
    app::SheetGrid sheet;
    work_.runner().WorkingMsg(true);
    std::string error;
    bool ok = reader.readSheet(static_cast<std::size_t>(index), sheet);
    // The reader and the CSV writer report their errors in different ways; both end up in `error`,
    // so one message after the working message is gone serves for either.
    if (!ok)
        error = reader.error();
    else
        ok = app::SheetToCsv(sheet, s(csv), error);
    work_.runner().WorkingMsg(false);
    if (!ok)
        reportUnreadable(name, error);
    return ok;
}
