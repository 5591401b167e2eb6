/*
 * Opens, closes, saves, appends and exchanges the files held in the main window's slots. The click
 * handlers ask the slot guard about unsaved work, let PickSlotFile put a path into the slot's
 * record, and call OpenAMatrix or OpenAText. Those make the record the session's current slot,
 * which OpenMatrix and OpenText then read instead of taking a parameter, so it must be set first.
 * Edited matrices are saved by way of a temporary file in the work folder, after which the window
 * reads the saved file again. SwitchAMatrix exchanges whole records and then rebinds their
 * windows.
 */
#include "main/commands/SlotFileCommands.h"
#include "base/StdText.h"
#include "base/ModalDialogs.h"

#include "main/batch/BatchCommands.h"
#include "main/transfer/DataTransferCommands.h"
#include "main/commands/EditCommands.h"
#include "main/runner/GaugeLoader.h"
#include "main/commands/MatrixEditCommands.h"
#include "main/runner/TAnalysisRunner.h"
#include "main/project/TTextForm.h"
#include "main/transfer/WorkbookTransfers.h"
#include "main/core/MainWindowLayout.h"
#include "main/core/MatchingNamesPause.h"
#include "main/core/ImportedSourceFiles.h"
#include "main/core/SlotExchange.h"
#include "modify/TSwitchMatrixForm.h"
#include "platform/TextCodec.h"
#include "main/core/ProposedOpenFile.h"
#include "main/hosts/SlotGuard.h"
#include "base/FileChecks.h"
#include "base/RecentMenus.h"
#include "base/core/BatchPlaying.h"
#include "base/core/ChildFonts.h"
#include "base/core/FileUtils.h"
#include "graphs/data/core/TScatterMatrixRecord.h"
#include "help/HelpService.h"
#include "matrix/SlotGuards.h"
#include "matrix/TMatrixErrorForm.h"
#include "matrix/TMatrixForm.h"
#include "matrix/core/CellReference.h"
#include "matrix/core/TChildParams.h"
#include "options/core/DendrogramSpacingRule.h"
#include "options/core/SettingsRecords.h"
#include "session/core/Session.h"
#include "platform/Ui.h"
#include "tavrel/WorkFiles.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextDocument>

#include <algorithm>
#include <array>

namespace app = tavrel::app;
namespace wf = tavrel::workfiles;
using platform::MsgButton;
using platform::MsgKind;

namespace {

// The slots' temporary matrix files in the work folder.
constexpr const char* TempMatrixNames[3] = {wf::TempMatrix, wf::TempMatrix2, wf::TempMatrix3};

using stdtext::q;
using stdtext::s;

// A folder counts as no file, so a slot path that CloseAClick has cut back to its folder is not
// taken for something to open.
bool fileExists(const QString& path) {
    return !path.isEmpty() && QFileInfo(path).isFile();
}

// An edited matrix saved over its own file: when the file holds other bytes
// than the window read (another program, or the same file's window in
// another slot, wrote it meanwhile), the save would throw those away, so
// the user says first. True to write.
bool overwriteChangedFile(const app::TChildParams& r, app::TMatrixForm& window, const QString& file) {
    if (!window.FileChangedOnDisk())
        return true;
    // No is the default button, and an answer other than Yes keeps the file on disk as it is.
    return platform::ui().messageBox(
               MsgKind::Warning,
               file +
                   QStringLiteral("\r\rhas been changed on disk since it was opened or saved here. Saving "
                                  "writes the ") +
                   platform::fromFileText(r.name) +
                   QStringLiteral(" matrix as its window shows it, and what was written into the file "
                                  "since is lost.\r\rOverwrite it?"),
               QString(), platform::Yes | platform::No, platform::No) == platform::Yes;
}

} // namespace

SlotFileCommands::SlotFileCommands(SlotFileHost& host, const Parts& parts)
    : host_(host), runner_(parts.runner), slotGuard_(parts.slotGuard), settings_(parts.settings),
      gauge_(parts.gauge), mdi_(parts.mdi), transfers_(parts.transfers),
      transferCommands_(parts.transferCommands), editCommands_(parts.editCommands),
      matrixEdit_(parts.matrixEdit), batch_(parts.batch) {
    // A command that opens the main and second matrices in turn holds the
    // check back; it is made when the command is over.
    app::MatchingNamesPause::SetHeldBackCheck([this] { matchingNamesCheck(); });
}

SlotFileCommands::~SlotFileCommands() {
    // The registered check captures this object, so it is taken off before the object goes; a
    // pause that ends later would otherwise call into freed memory.
    app::MatchingNamesPause::SetHeldBackCheck({});
}

QWidget* SlotFileCommands::subWindowOf(QWidget* child) {
    // Climbs the parent chain, starting with the child itself. The result is null for a null child
    // and for a widget that has not yet been put into the MDI area, which is how showChild knows
    // that it must add it.
    for (QWidget* w = child; w; w = w->parentWidget())
        if (auto* sub = qobject_cast<QMdiSubWindow*>(w))
            return sub;
    return nullptr;
}

void SlotFileCommands::showChild(QWidget* child) {
    QWidget* sub = subWindowOf(child);
    if (!sub) {
        // The place is read before addSubWindow, because wrapping the child gives it a new parent
        // and the sub-window then governs its geometry.
        const QRect place = child->geometry();
        QMdiSubWindow* added = mdi_->addSubWindow(child);
        // Closing the sub-window deletes it together with the child inside, so pointers to the
        // form must not be used after a close.
        added->setAttribute(Qt::WA_DeleteOnClose);
        // A child without a real size leaves the placing to the MDI area.
        if (place.width() > 0 && place.height() > 0)
            added->setGeometry(place);
        sub = added;
    }
    // showNormal also brings back a sub-window that was minimized, and raise puts it above its
    // neighbours.
    sub->showNormal();
    sub->raise();
    child->show();
}

// Asks for a file until one is accepted or the user gives up. On true the record's path, the
// recent list and the last folder name the new file; on false none of them has been set here.
// Opening the file is left to the caller.
bool SlotFileCommands::PickSlotFile(int slot, const QString& title, const QString& initial,
                                    const QString& filter, SlotQuestionRound& round) {
    app::TChildParams& r = runner_.session().slotTable().record(slot);
    for (;;) {
        const QString file = platform::ui().openFileName(title, initial, filter);
        if (file.isEmpty())
            return false;
        if (app::ReservedFileNameMsg(runner_.session().slotTable(), file, slot) != 0)
            return false;
        const int check = app::CheckReservedFileName(file);
        // Code 6 asks for another name, code 2 gives up; with other codes the file goes on to the
        // writable check.
        if (check == 6)
            continue;
        if (check == 2)
            return false;
        if (app::CheckFileWritable(file))
            return false;
        // The answers given to the slot guard take effect here, after the last refusal and before
        // the record is changed. Earlier, a Discard would be carried out for a file that is then
        // turned down.
        round.GoThrough();
        app::AddToRecentList(runner_.session().folders(), slot, r.history, file);
        app::SetLastFolder(runner_.session().folders(), s(file));
        // Without a project the user data folder follows the folder last used; with a project open
        // it is left alone.
        if (settings_.project.empty())
            runner_.session().folders().userDataFolder = runner_.session().folders().lastFolder;
        r.path = s(QFileInfo(file).absoluteFilePath());
        return true;
    }
}

void SlotFileCommands::OpenAMatrixClick(int slot) {
    // The matrix open in the slot goes only when the new one can be opened:
    // a Discard above takes effect with the pick, a refused file leaves the
    // slot, its window and the project as they were.
    SlotQuestionRound round(slotGuard_);
    // Both guards come before the file dialog, so a user who wants to keep unsaved work is not
    // asked for a file name first. The round object spans the questions and the pick.
    if (!slotGuard_.EditedOK(slot) || !slotGuard_.ModifiedOK(slot))
        return;
    app::TChildParams& r = runner_.session().slotTable().record(slot);
    if (!PickSlotFile(slot, QStringLiteral("Open ") + q(r.name) + QStringLiteral(" Matrix"),
                      q(app::ProposedOpenFile(r.history, app::GetDefaultFolder(runner_.session().folders()),
                                              [](const std::string& f) { return fileExists(q(f)); })),
                      QStringLiteral("Qel (*.qel)"), round))
        return;
    OpenAMatrix(slot);
    if (r.window)
        host_.UpdateProjectModified();
    host_.UpdateMenus();
}

// Opens the file already named by the record's path. Callers settle unsaved work beforehand, since
// the slot's present contents are replaced without a question here.
void SlotFileCommands::OpenAMatrix(int slot) {
    app::TChildParams& r = runner_.session().slotTable().record(slot);
    runner_.session().currentSlot() = &r;
    // A scatterplot matrix choice never outlives the matrix it was made on.
    graphs::FreeScatterMatrixVariables(runner_.session().graph().scatterMatrixRecord);
    if (!OpenMatrix()) {
        // CloseAClick comes first because it works on the window still in the record; afterwards
        // the record is reduced to a folder, if a path is left, and no file name.
        CloseAClick(slot);
        r.path = app::ExtractFilePath(r.path);
        r.fileName.clear();
        host_.UpdatePanels();
        host_.UpdateMenus();
        return;
    }
    r.fileName = app::ExtractFileName(r.path);
    if (auto* m = dynamic_cast<app::TMatrixForm*>(r.window))
        m->SetCaption();
    // The spacing rule depends on the number of rows, so it can be applied only after the matrix
    // has been read, and it follows the main matrix alone.
    if (slot == app::MainSlot)
        app::ApplyDendrogramSpacingRule(runner_.session().options().ClusterOptions, r.dataRows);
    host_.UpdatePanels();
    if (auto* w = dynamic_cast<QWidget*>(r.window))
        showChild(w);
    // The arranging comes after showChild, since a newly made form has no sub-window in the MDI
    // area before that.
    host_.ArrangeMatrices();
    host_.UpdateProjectModified();
    host_.UpdateMenus();
}

bool SlotFileCommands::openWk1AsMatrix(app::TChildParams& r) {
    // The worksheet's path is kept in a local copy, because r.path is cleared or replaced further
    // down while the name is still needed for the message.
    const QString path = q(r.path);
    WorkbookTransfers::SetImportName(runner_.session().options(), r.path);
    if (!transfers_->DoWk1Import(r.slotNumber, false, false)) {
        r.path.clear();
        return false;
    }
    static const char* const workNames[3] = {tavrel::workfiles::WorkMatrix, tavrel::workfiles::WorkMatrix2,
                                             tavrel::workfiles::WorkMatrix3};
    static const char* const tempNames[3] = {tavrel::workfiles::TempMatrix, tavrel::workfiles::TempMatrix2,
                                             tavrel::workfiles::TempMatrix3};
    // Index into the three-entry name tables; a slot number above 2 falls back to the first entry.
    const int slot = r.slotNumber <= 2 ? r.slotNumber : 0;
    const QString beside = QFileInfo(path).path() + QLatin1Char('/') + QFileInfo(path).completeBaseName() +
                           QStringLiteral(".qel");
    QString target = beside;
    // An existing file of that name is never replaced by the conversion. The matrix goes to the
    // slot's work file instead, and the modified mark records that it has no file of the user's
    // own yet.
    if (fileExists(target)) {
        target = runner_.workFile(workNames[slot]);
        r.modified = true;
    }
    if (!runner_.CopyFile(runner_.workFile(tempNames[slot]), target)) {
        // The copy failed, so the mark that may have been set above is taken back along with the
        // path.
        r.modified = false;
        r.path.clear();
        return false;
    }
    r.path = s(target);
    // A new file in the user's folder, or the matrix in a work file that
    // the next run replaces: either way the user is told where it is.
    if (!app::BatchPlaying()) {
        const QString shownName = QFileInfo(path).fileName();
        platform::ui().messageBox(
            MsgKind::Information,
            target == beside
                ? shownName + QStringLiteral(" was converted to the matrix file ") +
                      QDir::toNativeSeparators(target) + QStringLiteral(", which is now open.")
                : shownName + QStringLiteral(" was converted to the work file ") +
                      QDir::toNativeSeparators(target) + QStringLiteral(", because ") +
                      QDir::toNativeSeparators(beside) +
                      QStringLiteral(
                          " exists already. Save the matrix under a name of your own to keep it."));
    }
    QFile::remove(runner_.workFile(tavrel::workfiles::ResultFile));
    host_.UpdateProjectModified();
    return true;
}

// Decides from the first six bytes of the current slot's file how to read it: a worksheet is
// converted first, a Qel file is read into the slot's matrix window, and for other files an import
// is offered. True means that the slot now holds a matrix or that the import reported success.
bool SlotFileCommands::OpenMatrix() {
    app::TChildParams& r = *runner_.session().currentSlot();
    const QString path = q(r.path);
    // CheckFileWritable returns true for a file that must be refused, so a file that cannot be
    // written is not opened either.
    if (!fileExists(path) || app::CheckFileWritable(path)) {
        r.path.clear();
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        platform::ui().messageBox(MsgKind::Error, QStringLiteral("Could not open ") + path);
        return false;
    }
    const QByteArray head = file.read(6);
    file.close();
    // Joins two bytes, low byte first, into word i. Bytes 4 and 4 at positions 4 and 5 make
    // word(2) = 4 + 4 * 256 = 1028.
    auto word = [&head](int i) {
        return static_cast<int>(static_cast<unsigned char>(head[2 * i])) |
               (static_cast<int>(static_cast<unsigned char>(head[2 * i + 1])) << 8);
    };
    // The size test stands first, so that word() is not evaluated for a file shorter than six
    // bytes.
    if (head.size() >= 6 && word(0) == 0 && (word(2) == 1028 || word(2) == 1030) &&
        path.endsWith(QStringLiteral(".wk1"), Qt::CaseInsensitive)) {
        // A WK1 worksheet opened as a matrix: imported, then opened from a
        // matrix file beside it (or a work file when that name is taken).
        if (!openWk1AsMatrix(r))
            return false;
        // The record's path now names the converted file, so a second pass puts that file through
        // the same header test and reads it in the usual way.
        return OpenMatrix();
    }
    if (head.size() < 6 || word(0) != 0 || word(2) != 1) {
        const MsgButton b = platform::ui().messageBox(
            MsgKind::Warning,
            QFileInfo(path).fileName() +
                QStringLiteral(" not recognized as a Qel file.\r\rDo you want to import this file?"),
            QString(), platform::Yes | platform::No, platform::NoButton,
            help::helpFor(help::ImportUnrecognizedFile));
        // The slot number and the local path are what the import works from, as the record's own
        // path is emptied before it starts.
        const int slot = r.slotNumber;
        r.path.clear();
        if (b == platform::Yes)
            return transferCommands_->ImportForeignFile(slot, path);
        return false;
    }

    auto* form = dynamic_cast<app::TMatrixForm*>(r.window);
    // Remembers who made the form: on a failed read only a form made here is deleted, since an
    // existing one may sit in a sub-window that owns it.
    const bool created = form == nullptr;
    if (created)
        form = new app::TMatrixForm(runner_.session().slotTable(), runner_.session().cellNumberFormat());
    QApplication::setOverrideCursor(Qt::WaitCursor);
    runner_.session().slotTable().freeErrors(r.slotNumber);
    // Counts and entity names of the former file are emptied before reading. Left in place, they
    // could hide a missing header field from checkMatrixHeader, which looks for zero counts and
    // empty names.
    r.dataRows = r.dataColumns = 0;
    r.rowEntity.clear();
    r.columnEntity.clear();
    form->PositionWindow();
    form->SetFont();
    form->SetFilePath(QFileInfo(path).absoluteFilePath());
    const bool ok = form->SetupWindow();
    // Filling the window is not an edit by the user, so the modified mark is taken off once the
    // read is over.
    form->SetModified(false);
    QApplication::restoreOverrideCursor();
    if (!ok) {
        if (created)
            delete form;
        r.window = nullptr;
        r.path.clear();
        return false;
    }
    // The checks below and the repair they offer name the file just read,
    // not the one the slot held before.
    r.fileName = app::ExtractFileName(r.path);
    // While an Excel conversion is pending the header is not checked here. Otherwise the result of
    // the check is ignored: a matrix with header faults still opens, and the user has been told
    // about them.
    if (!runner_.state().ExcelConversionPending)
        checkMatrixHeader();
    return true;
}

// Checks the header of the current slot after a read and reports what is wrong. Returns true when
// no header fault was found; a false result does not undo the opening. Differing row names between
// two matrices are reported as well but do not affect the result.
bool SlotFileCommands::checkMatrixHeader() {
    app::TChildParams& r = *runner_.session().currentSlot();
    const QString ending = QStringLiteral("\r\rThis error must be resolved before running any analysis.");
    int badColumn = -1, badRow = -1, kind = -1;
    // The chain stops at the first missing header field and records its cell and the kind of entry
    // expected there. With counts and entity names present but no column types, that is column 1,
    // row 2, kind 2, which gives the text about "Q" or "C".
    if (r.dataRows <= 0) {
        badColumn = 0, badRow = 0, kind = 1;
    } else if (r.dataColumns <= 0) {
        badColumn = 0, badRow = 1, kind = 1;
    } else if (r.rowEntity.empty()) {
        badColumn = 1, badRow = 0, kind = 0;
    } else if (r.columnEntity.empty()) {
        badColumn = 1, badRow = 1, kind = 0;
    } else if (r.columnTypes.empty()) {
        badColumn = 1, badRow = 2, kind = 2;
    } else if (r.columnNames.empty()) {
        badColumn = 1, badRow = 3, kind = 0;
    }
    if (kind >= 0)
        runner_.session().slotTable().freeErrors(r.slotNumber);
    bool fine = kind < 0;
    // The count and type checks run whatever the first fault was, so one
    // opening reports every header problem.
    // A declared count that differs from the names read: said, and the
    // count taken from the names.
    const auto checkCount = [&](std::int32_t& declared, std::size_t actual, const std::string& entity,
                                const QString& what) {
        if (static_cast<long>(actual) == declared)
            return;
        platform::ui().messageBox(
            MsgKind::Error,
            QStringLiteral("\"") + QString::number(declared) + QStringLiteral("\" ") + what +
                QStringLiteral(" of \"") + q(entity) + QStringLiteral("\" doesn't match\ractual number of ") +
                what + QStringLiteral(" = ") + QString::number(actual) + QStringLiteral(".") + ending);
        declared = static_cast<std::int32_t>(actual);
        runner_.session().slotTable().freeErrors(r.slotNumber);
        fine = false;
    };
    checkCount(r.dataRows, r.rowNames.size(), r.rowEntity, QStringLiteral("rows"));
    checkCount(r.dataColumns, r.columnNames.size(), r.columnEntity, QStringLiteral("columns"));
    // Unlike the counts, a wrong number of types is only reported; the type list stays as it was
    // read.
    if (r.columnTypes.size() != r.columnNames.size()) {
        platform::ui().messageBox(
            MsgKind::Error,
            QStringLiteral("There isn't a variable type in row 3 for each column attribute.") + ending);
        fine = false;
    }
    // The cell message appears only when no detailed errors are recorded for the slot; with such
    // errors the repair offered at the end takes its place.
    if (kind >= 0 && runner_.session().matrixErrors()[r.slotNumber].empty()) {
        static const char* const kinds[3] = {"Expecting label", "Expecting number",
                                             "Expecting \"Q\" or \"C\""};
        platform::ui().messageBox(MsgKind::Error,
                                  QStringLiteral("Bad entry in cell ") +
                                      QString::fromStdString(app::CellReference(badColumn, badRow)) +
                                      QStringLiteral(".\r\r") + QString::fromLatin1(kinds[kind]) + ending);
    }
    // The names are compared after the count checks, so the warning about differing matrices comes
    // last among the header messages.
    matchingNamesCheck();
    // A file with format errors: the repair is offered at once.
    if (!runner_.session().matrixErrors()[r.slotNumber].empty())
        host_.RepairEmptyDataCells(r.slotNumber);
    return fine;
}

// Compares the row names of the main and second matrices and warns about the first difference. It
// stays silent in batch play, when the user has switched the message off, and while a pause holds
// it back; the function registered in the constructor makes up for a held-back check.
void SlotFileCommands::matchingNamesCheck() {
    if (app::BatchPlaying() || settings_.options.SuppressMatchingNamesMsg ||
        app::MatchingNamesPause::Active())
        return;
    const app::TChildParams& m = runner_.session().slotTable().record(app::MainSlot);
    const app::TChildParams& sec = runner_.session().slotTable().record(app::SecondSlot);
    // With one of the two matrices closed there is nothing to compare.
    if (!m.window || !sec.window)
        return;
    // Equal lengths are settled first, because the loop below uses one index for both lists.
    if (m.rowNames.size() != sec.rowNames.size()) {
        rowCountsDifferMsg(m.rowNames.size(), sec.rowNames.size());
        return;
    }
    for (std::size_t i = 0; i < m.rowNames.size(); ++i) {
        if (m.rowNames[i] == sec.rowNames[i])
            continue;
        // Row numbers are shown as in the file, counted from 1 with four header rows ahead of the
        // data, so the first data row, i = 0, is called Row 5.
        host_.MatchingNamesMsg(
            {QStringLiteral("Warning: row names do not match in order or spelling."),
             QStringLiteral("Row ") + QString::number(i + 5) + QLatin1Char(':'),
             QStringLiteral("   ") + q(m.rowNames[i]) + QStringLiteral(" in Main matrix"),
             QStringLiteral("   ") + q(sec.rowNames[i]) + QStringLiteral(" in Second matrix"), QString(),
             QStringLiteral("This error should be resolved before running analyses that "
                            "require two matrices.")});
        // One message is enough: a single missing or moved row makes many later rows differ too.
        return;
    }
}

void SlotFileCommands::rowCountsDifferMsg(std::size_t mainRows, std::size_t secondRows) {
    // Rows missing from one of the two matrices pair every later row with
    // the wrong sample unit, as surely as rows in another order.
    host_.MatchingNamesMsg(
        {QStringLiteral("Warning: the Main and Second matrices have different numbers of rows."),
         QStringLiteral("   ") + QString::number(mainRows) + QStringLiteral(" rows in Main matrix"),
         QStringLiteral("   ") + QString::number(secondRows) + QStringLiteral(" rows in Second matrix"),
         QString(),
         QStringLiteral("This error should be resolved before running analyses that "
                        "require two matrices.")});
}

// Lets the user choose a result or graph file for a text slot and opens it. The round spans the
// question about unsaved text and the pick, so that a cancelled dialog leaves the text in the
// window.
void SlotFileCommands::OpenATextClick(int slot) {
    SlotQuestionRound round(slotGuard_);
    if (!slotGuard_.ModifiedOK(slot))
        return;
    app::TChildParams& r = runner_.session().slotTable().record(slot);
    QString initial = q(app::GetDefaultFolder(runner_.session().folders()));
    // Row and column graph files belong together, so the dialog for the column file starts in the
    // folder of the open row file.
    if (slot == app::ColumnSlot && runner_.session().slotTable().record(app::RowSlot).window)
        initial = q(app::ExtractFilePath(runner_.session().slotTable().record(app::RowSlot).path));
    const QString filter = slot == app::ResultSlot ? QStringLiteral("Result file (*.txt);;All files (*)")
                                                   : QStringLiteral("Graph file (*.gph);;All files (*)");
    // The folder chosen above is the starting point; the slot's history may lead to an existing
    // earlier file being proposed instead.
    initial = q(
        app::ProposedOpenFile(r.history, s(initial), [](const std::string& f) { return fileExists(q(f)); }));
    if (!PickSlotFile(slot, QStringLiteral("Open ") + q(r.name) + QStringLiteral(" File"), initial, filter,
                      round))
        return;
    OpenAText(slot);
    if (r.window)
        host_.UpdateProjectModified();
    host_.UpdateMenus();
}

// The row and column graph slots share one text window, so either record may lead to it. Null
// means that neither graph file is open and a window has to be made.
TTextForm* SlotFileCommands::graphTextForm(app::SlotTable& table) {
    for (int slot : {app::RowSlot, app::ColumnSlot})
        if (auto* t = dynamic_cast<TTextForm*>(table.record(slot).window))
            return t;
    return nullptr;
}

// Opens the text file already named by the record's path. As with OpenAMatrix, unsaved text must
// have been dealt with by the caller, apart from what CloseAClick asks when the opening fails.
void SlotFileCommands::OpenAText(int slot) {
    app::TChildParams& r = runner_.session().slotTable().record(slot);
    runner_.session().currentSlot() = &r;
    if (!OpenText()) {
        CloseAClick(slot);
        host_.UpdatePanels();
        host_.UpdateMenus();
        return;
    }
    // A fresh RESULT.TXT shown in the result window leaves the named result
    // file as the slot's file.
    const std::string name = app::ExtractFileName(r.path);
    if (!(slot == app::ResultSlot &&
          QString::fromStdString(name).compare(QLatin1String(wf::ResultFile), Qt::CaseInsensitive) == 0))
        r.fileName = name;
    if (auto* text = dynamic_cast<TTextForm*>(r.window))
        text->SetCaption();
    host_.UpdatePanels();
    // showChild finds an existing sub-window again, so a second graph file put into the shared
    // window does not add another one.
    if (auto* w = dynamic_cast<QWidget*>(r.window))
        showChild(w);
    host_.UpdateProjectModified();
    host_.UpdateMenus();
}

// Reads the current slot's file into its text window, making the window with its callbacks when
// there is none. On failure the record's path is empty and OpenAText closes the slot.
bool SlotFileCommands::OpenText() {
    app::TChildParams& r = *runner_.session().currentSlot();
    const QString path = q(r.path);
    if (!fileExists(path) || app::CheckFileWritable(path)) {
        r.path.clear();
        return false;
    }
    auto* form = dynamic_cast<TTextForm*>(r.window);
    // The first graph file opened makes the window; the other slot then joins it here and fills
    // its own half.
    if (!form && (r.slotNumber == app::RowSlot || r.slotNumber == app::ColumnSlot))
        form = graphTextForm(runner_.session().slotTable());
    if (!form) {
        // A text window with no stored place (a first start) takes its
        // place in the default layout of the client area as it is now.
        if (unplacedText_[r.slotNumber]) {
            const QSize client = mdi_->viewport()->size();
            const app::LayoutRect place =
                app::TextLayout(client.width(), client.height())[r.slotNumber == app::ResultSlot ? 1 : 0];
            // Slots that share a window get the same place. Opening a row file places the row and
            // column slots and passes over the result slot; opening a result file places the
            // result slot alone.
            for (int k : {int(app::RowSlot), int(app::ColumnSlot), int(app::ResultSlot)}) {
                if ((k == app::ResultSlot) != (r.slotNumber == app::ResultSlot) || !unplacedText_[k])
                    continue;
                app::TChildParams& t = runner_.session().slotTable().record(k);
                t.left = place.left;
                t.top = place.top;
                t.width = place.width;
                t.height = place.height;
                // From now on the place counts as stored, so a later opening keeps what the record
                // holds instead of going back to the default layout.
                unplacedText_[k] = false;
            }
        }
        form = new TTextForm(runner_.session().slotTable());
        form->setGauge(&gauge_);
        TTextForm::Services services;
        services.graphFilesChoice = [this] { return host_.GetGraphFilesChoice(); };
        // Once closing the program has been approved the answer is yes at once, and the slot guard
        // is not consulted a second time.
        services.modifiedOk = [this](int s2) { return host_.ClosingApproved() || slotGuard_.ModifiedOK(s2); };
        // As the program closes nothing is asked: no round either.
        services.beginQuestions = [this] {
            if (!host_.ClosingApproved())
                slotGuard_.BeginQuestions();
        };
        // With goThrough false the answers are dropped without effect; the round is ended in both
        // cases, so that a later question starts afresh.
        services.endQuestions = [this](bool goThrough) {
            if (host_.ClosingApproved())
                return;
            if (goThrough)
                slotGuard_.ApplyAnswers();
            slotGuard_.EndQuestions();
        };
        // A text window can report a change while the main window is already closed; the panels
        // and menus are then left alone.
        services.slotsChanged = [this] {
            if (!host_.WindowClosed()) {
                host_.UpdatePanels();
                host_.UpdateMenus();
            }
        };
        services.saveAs = [this](int tag) { SaveAsClick(tag); };
        services.appendResults = [this] { AppendResult(app::ResultSlot); };
        services.fontDialog = [this] { editCommands_->ScreenPrinterFonts(); };
        form->setServices(std::move(services));
    }
    // The column file uses half 1; the row file and the result file use half 0.
    const int half = r.slotNumber == app::ColumnSlot ? 1 : 0;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    form->PositionWindow();
    const app::TChildFont& f = runner_.session().childFonts().screenText;
    form->SetFont(QFont(q(f.name), f.size));
    // Just this slot's half is filled, so a file in the other half of a shared graph window stays
    // as it is.
    const bool ok = form->SetupWindow(half);
    QApplication::restoreOverrideCursor();
    if (!ok) {
        r.path.clear();
        return false;
    }
    return true;
}

// Opens a single file dropped on a slot, after bringing the main window forward so that the
// questions that follow appear with it. A matrix slot takes a .qel file directly and sends other
// files to the import; a text slot opens whatever was dropped.
void SlotFileCommands::HandleDroppedFiles(int slot, const QStringList& files) {
    host_.MainWindow()->activateWindow();
    host_.MainWindow()->raise();
    if (files.size() > 1) {
        platform::ui().messageBox(MsgKind::Information, QStringLiteral("Drop only one file at a time"));
        return;
    }
    if (files.isEmpty())
        return;
    const QString file = QFileInfo(files.front()).absoluteFilePath();
    app::TChildParams& r = runner_.session().slotTable().record(slot);
    runner_.session().currentSlot() = &r;
    if (app::ReservedFileNameMsg(runner_.session().slotTable(), file, slot) != 0) {
        r.path = s(file);
        return;
    }
    // A file that cannot be opened is refused before the slot's file is
    // asked about: the slot stays as it was.
    if (app::CheckFileWritable(file))
        return;
    if (slot <= app::TraitsSlot) {
        // A matrix slot can hold typed edits as well as an unsaved working copy, so both questions
        // are asked; for a text slot the second one is enough.
        if (!slotGuard_.EditedOK(slot) || !slotGuard_.ModifiedOK(slot))
            return;
        // The choice rests on the file name's ending alone. OpenMatrix still looks at the
        // contents, so a file merely named .qel ends at its import question.
        if (!file.endsWith(QStringLiteral(".qel"), Qt::CaseInsensitive)) {
            transferCommands_->ImportForeignFile(slot, file);
            host_.UpdateMenus();
            return;
        }
        // The file enters the recent list before it is opened, and stays there even if the opening
        // then fails.
        app::AddToRecentList(runner_.session().folders(), slot, r.history, file);
        r.path = s(file);
        OpenAMatrix(slot);
    } else {
        if (!slotGuard_.ModifiedOK(slot))
            return;
        app::AddToRecentList(runner_.session().folders(), slot, r.history, file);
        r.path = s(file);
        OpenAText(slot);
    }
    host_.UpdateMenus();
}

// Closes the file in a slot, and its window when no other slot uses it. It does nothing for a slot
// without a window, which lets the failure paths of OpenAMatrix and OpenAText call it freely. A
// refusal by the user leaves the slot open.
void SlotFileCommands::CloseAClick(int slot) {
    app::TChildParams& r = runner_.session().slotTable().record(slot);
    if (!r.window)
        return;
    QWidget* w = dynamic_cast<QWidget*>(r.window);
    if (slot == app::RowSlot || slot == app::ColumnSlot) {
        if (!slotGuard_.ModifiedOK(slot))
            return;
        auto* text = dynamic_cast<TTextForm*>(r.window);
        const int other = slot == app::RowSlot ? app::ColumnSlot : app::RowSlot;
        // The other half counts as shown when the form has a slot for it and that slot's record
        // points to this same window. Either test alone could keep a window open for a file that
        // is no longer in it.
        const bool otherShown = text && text->slotOf(other == app::ColumnSlot ? 1 : 0) &&
                                runner_.session().slotTable().record(other).window == r.window;
        if (text)
            text->half(slot == app::ColumnSlot ? 1 : 0)->clear();
        r.path = app::ExtractFilePath(r.path);
        r.fileName.clear();
        // The record lets go of the window before the close below, so the slot is already empty
        // when the closing window reports back.
        r.window = nullptr;
        if (otherShown) {
            // The other file stays in the shared window, alone.
            text->FormResize();
        } else if (QWidget* sub = subWindowOf(w)) {
            sub->close();
        } else if (w) {
            w->close();
        }
    } else {
        if (QWidget* sub = subWindowOf(w)) {
            // For matrices and results the window itself may refuse to close; the slot and the
            // panels are then left as they are.
            if (!sub->close())
                return;
        } else if (w && !w->close()) {
            return;
        }
        if (slot == app::TraitsSlot)
            host_.ArrangeMatrices();
    }
    // Events queued by the close are handled first, so that the panels and menus below are brought
    // up to date with their effects included.
    QCoreApplication::processEvents();
    host_.UpdateProjectModified();
    host_.UpdatePanels();
    host_.UpdateMenus();
}

// Saves a slot's file under a chosen name and makes that name the slot's file. Matrices being
// edited are written from the window through a temporary file; other matrices and unchanged texts
// are copied from the file on disk. False means that the user gave up or a write failed, and the
// record then still names its former file.
bool SlotFileCommands::SaveAs(int slot) {
    app::TChildParams* remembered = runner_.session().currentSlot();
    // Puts the session's current slot back on every way out, including the early returns, since
    // the steps below make this slot current for a time.
    struct Restore {
        app::TChildParams*& current;
        app::TChildParams* saved;
        ~Restore() { current = saved; }
    } restore{runner_.session().currentSlot(), remembered};
    app::TChildParams& r = runner_.session().slotTable().record(slot);
    QString current;
    // The window knows which file it really shows. For the result slot this can be a fresh
    // RESULT.TXT while the record's file name still stands for the named results file, as
    // OpenAText leaves it.
    if (auto* m = dynamic_cast<app::TMatrixForm*>(r.window))
        current = m->FilePath();
    else if (auto* t = dynamic_cast<TTextForm*>(r.window))
        current = t->filePath(slot == app::ColumnSlot ? 1 : 0);
    else
        current = q(r.path);
    if (current.isEmpty())
        return false;
    const bool editing = slot <= app::TraitsSlot && r.editing;
    const QString filter = slot <= app::TraitsSlot   ? QStringLiteral("Qel (*.qel)")
                           : slot == app::ResultSlot ? QStringLiteral("Result file (*.txt);;All files (*)")
                                                     : QStringLiteral("Graph file (*.gph);;All files (*)");
    // A file of the user's that is being edited is offered under its own
    // name, so that saving the edits in place takes one click; a working
    // copy or a fresh report has no name of the user's yet.
    const std::string proposed =
        r.editing && !r.modified ? s(current) : app::GetDefaultFolder(runner_.session().folders());
    QString chosen;
    bool sameAsEdited = false;
    for (;;) {
        // The dialog is handed over as a function, so AskUnreservedFileName can call it again for
        // another name.
        chosen = app::AskUnreservedFileName([&] {
            return platform::ui().saveFileName(QStringLiteral("Save ") + QFileInfo(current).fileName() +
                                                   QStringLiteral(" As"),
                                               q(app::TakeProposedSaveName(slot, proposed)), filter);
        });
        if (chosen.isEmpty())
            return false;
        // The file being edited may be saved over itself: the edits are
        // written elsewhere first and copied over it.
        sameAsEdited = editing && QFileInfo(chosen).absoluteFilePath().compare(
                                      QFileInfo(current).absoluteFilePath(), Qt::CaseInsensitive) == 0;
        // The in-use question is left out for the result slot, for a matrix saved over itself,
        // whose file is of course open, and when the window shows RESULT.TXT. As in PickSlotFile,
        // 6 goes back to the dialog and 2 gives up.
        if (slot != app::ResultSlot && !sameAsEdited &&
            QFileInfo(current).fileName().compare(QLatin1String(wf::ResultFile), Qt::CaseInsensitive) != 0) {
            const int inUse = app::IsFileInUse(runner_.session().slotTable(), chosen);
            if (inUse == 6)
                continue;
            if (inUse == 2)
                return false;
        }
        break;
    }
    if (editing) {
        // The edits go to the slot's temporary file, which is then copied
        // to the chosen file; the window then reads that file afresh.
        runner_.session().currentSlot() = &r;
        // The question about a file changed on disk concerns only a save in place; a new name does
        // not touch the file that was opened.
        auto* window = dynamic_cast<app::TMatrixForm*>(r.window);
        if (sameAsEdited && window && !overwriteChangedFile(r, *window, chosen))
            return false;
        const QString temp = runner_.workFile(TempMatrixNames[slot]);
        // The chosen file is written only after SaveEdit has succeeded, so a failure while writing
        // out the edits leaves that file untouched.
        if (!matrixEdit_->SaveEdit(temp) || !runner_.SaveCopyAs(temp, chosen)) {
            // The window keeps its edits and its edited mark.
            QFile::remove(temp);
            return false;
        }
        QFile::remove(temp);
        // Saving in place changes a file that another matrix slot may be showing too, so those
        // windows are read again.
        if (sameAsEdited)
            rereadOtherWindows(slot);
        app::AddToRecentList(runner_.session().folders(), slot, r.history, chosen);
        r.path = s(QFileInfo(chosen).absoluteFilePath());
        r.fileName = app::ExtractFileName(r.path);
        if (auto* m = dynamic_cast<app::TMatrixForm*>(r.window)) {
            // reindexEdited takes the file's path from the record, so r.path has to hold the
            // chosen name before this call.
            reindexEdited(*m);
            m->SetCaption();
        }
        app::SetLastFolder(runner_.session().folders(), r.path);
        if (settings_.project.empty())
            runner_.session().folders().userDataFolder = runner_.session().folders().lastFolder;
        r.modified = false;
        // The project names the slot's file: it now names another one.
        host_.UpdateProjectModified();
        host_.UpdateMenus();
        host_.UpdatePanels();
        return true;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    bool ok = true;
    if (slot <= app::TraitsSlot) {
        // Without edits the file on disk is what the window shows, so a plain copy is enough.
        ok = runner_.SaveCopyAs(current, chosen);
    } else if (auto* t = dynamic_cast<TTextForm*>(r.window)) {
        const int half = slot == app::ColumnSlot ? 1 : 0;
        // An unchanged text is copied byte for byte (line ends included).
        if (t->Truncated(half) || !t->TextChanged(half)) {
            // A truncated text is copied as well, because the window holds less than the file and
            // saving from it would lose the rest.
            ok = runner_.SaveCopyAs(current, chosen);
        } else {
            // The window's text goes straight to the chosen file; the file it was read from keeps
            // its old contents when the names differ.
            ok = app::WriteTextReplacing(chosen, t->half(half)->toPlainText());
        }
    }
    QApplication::restoreOverrideCursor();
    // The record is changed only below this point, so after a failed write the slot keeps its old
    // name and marks.
    if (!ok)
        return false;
    app::AddToRecentList(runner_.session().folders(), slot, r.history, chosen);
    r.path = s(QFileInfo(chosen).absoluteFilePath());
    r.fileName = app::ExtractFileName(r.path);
    if (auto* m = dynamic_cast<app::TMatrixForm*>(r.window)) {
        // From here on the window works with the copy, so a later Save or Save As starts from the
        // new file and not from the one it was opened from.
        m->SetFilePath(q(r.path));
        m->SetCaption();
    } else if (auto* t = dynamic_cast<TTextForm*>(r.window)) {
        // PositionWindow follows the same order as in OpenText, with the slot made current first;
        // Restore puts the former slot back afterwards.
        runner_.session().currentSlot() = &r;
        t->PositionWindow();
        t->SetCaption();
    }
    app::SetLastFolder(runner_.session().folders(), r.path);
    if (settings_.project.empty())
        runner_.session().folders().userDataFolder = runner_.session().folders().lastFolder;
    r.modified = false;
    if (slot == app::ResultSlot)
        r.editing = false;
    // The project names the slot's file: it now names another one.
    host_.UpdateProjectModified();
    host_.UpdateMenus();
    host_.UpdatePanels();
    return true;
}

// Menu entry for Save As. While a batch is being recorded the save is noted for the batch and not
// carried out, and this is possible for the main and second matrices alone.
void SlotFileCommands::SaveAsClick(int tag) {
    if (runner_.state().BatchRecording && tag != app::MainSlot && tag != app::SecondSlot) {
        platform::ui().messageBox(MsgKind::Information,
                                  QStringLiteral("Recording saving Main or Second matrix only."));
        return;
    }
    if (runner_.state().BatchRecording) {
        batch_->RecordSaveAs(tag);
        return;
    }
    if (tag == 6) {
        // Save the fresh RESULT.TXT under a new name: the result slot's file
        // becomes what is chosen.
        SaveAs(app::ResultSlot);
        return;
    }
    SaveAs(tag);
}

// Saves a slot over its own file without asking for a name. For a matrix there must be edits under
// way and a path to write to; otherwise the call does nothing.
void SlotFileCommands::SaveClick(int slot) {
    app::TChildParams& r = runner_.session().slotTable().record(slot);
    if (slot <= app::TraitsSlot) {
        auto* m = dynamic_cast<app::TMatrixForm*>(r.window);
        if (!m || !r.editing || r.path.empty())
            return;
        // The edits go to the slot's temporary file, which then replaces
        // the slot's file (through a temporary copy beside it).
        runner_.session().currentSlot() = &r;
        if (!overwriteChangedFile(r, *m, m->FilePath()))
            return;
        const QString temp = runner_.workFile(TempMatrixNames[slot]);
        // The edits are complete in the temporary file before the user's file is touched, so a
        // failed SaveEdit cannot damage it.
        if (!matrixEdit_->SaveEdit(temp) || !runner_.CopyFile(temp, m->FilePath())) {
            // The window keeps its edits and its edited mark.
            QFile::remove(temp);
            return;
        }
        QFile::remove(temp);
        // The edited window is brought in line with the saved file first, then the windows of
        // other slots that show the same file.
        reindexEdited(*m);
        rereadOtherWindows(slot);
        r.modified = false;
        if (settings_.project.empty())
            runner_.session().folders().userDataFolder = app::ExtractFilePath(r.path);
        host_.UpdateMenus();
        host_.UpdatePanels();
        return;
    }
    auto* t = dynamic_cast<TTextForm*>(r.window);
    if (!t || r.path.empty())
        return;
    if (!app::WriteTextReplacing(q(r.path), t->half(0)->toPlainText()))
        return;
    t->half(0)->document()->setModified(false);
    r.editing = false;
    if (settings_.project.empty())
        runner_.session().folders().userDataFolder = app::ExtractFilePath(r.path);
    host_.UpdateMenus();
}

// Asks for the file that the results are to be added to and makes it the result slot's file.
// AppendResult then takes the target from the record's path. False means that the user gave up,
// and the record is unchanged.
bool SlotFileCommands::AppendName() {
    app::TChildParams& r = runner_.session().slotTable().record(app::ResultSlot);
    for (;;) {
        // The chosen file is added to, never replaced: no overwrite question.
        const QString file = app::AskUnreservedFileName([&] {
            return platform::ui().appendFileName(
                QStringLiteral("Append RESULT.TXT To"),
                q(app::FolderOfFirstEntry(runner_.session().folders(), r.history)),
                QStringLiteral("Result file (*.txt);;All files (*)"));
        });
        if (file.isEmpty())
            return false;
        // The results file the slot remembers while its window shows a
        // fresh RESULT.TXT is free to be appended to again; only a window
        // that shows the file holds it.
        const auto* shown = dynamic_cast<TTextForm*>(r.window);
        const bool shownHere =
            shown && QFileInfo(shown->filePath(0)).absoluteFilePath() == QFileInfo(file).absoluteFilePath();
        // The last argument is the slot left out of the check: the result slot as a rule, but none
        // (-1) when its window shows the very file chosen, which then counts as in use.
        const int inUse =
            app::IsFileInUse(runner_.session().slotTable(), file, shownHere ? -1 : int(app::ResultSlot));
        if (inUse == 6)
            continue;
        if (inUse == 2)
            return false;
        app::AddToRecentList(runner_.session().folders(), app::ResultSlot, r.history, file);
        r.path = s(QFileInfo(file).absoluteFilePath());
        r.fileName = app::ExtractFileName(r.path);
        return true;
    }
}

// Adds RESULT.TXT from the work folder to a results file and then shows that file. Yes uses the
// file the slot remembers, No or a slot without a remembered file asks for one through AppendName,
// and Cancel stops before anything is written.
bool SlotFileCommands::AppendResult(int slot) {
    (void)slot;
    app::TChildParams& r = runner_.session().slotTable().record(app::ResultSlot);
    // OpenAText below makes the result slot current; the slot that was current before is put back
    // at the end and after a failed write.
    app::TChildParams* remembered = runner_.session().currentSlot();
    auto* t = dynamic_cast<TTextForm*>(r.window);
    // The length of the text now shown is taken before the window is filled with the longer file;
    // the scrolling at the end needs it.
    const int linesBefore = t ? t->half(0)->blockCount() : 0;
    if (!r.fileName.empty()) {
        const QString results = q(app::ExtractFilePath(r.path)) + q(r.fileName);
        const MsgButton b = platform::ui().messageBox(
            MsgKind::Confirmation,
            QStringLiteral("Do you wish to append RESULT.TXT to\r") + results + QStringLiteral("?"),
            QString(), platform::Yes | platform::No | platform::Cancel);
        if (b == platform::Cancel)
            return false;
        if (b == platform::No && !AppendName())
            return false;
        if (b == platform::Yes)
            r.path = s(results);
    } else if (!AppendName()) {
        return false;
    }
    const QString resultTxt = q(app::IncludeTrailingSeparator(runner_.session().folders().workFolder)) +
                              QLatin1String(wf::ResultFile);
    // Changes typed into the result window are written to RESULT.TXT first, so the appended text
    // matches what the user sees. A truncated text is not written back, because that would shorten
    // the file.
    if (t && t->TextChanged(0) && !t->Truncated(0) &&
        !app::WriteTextReplacing(resultTxt, t->half(0)->toPlainText())) {
        runner_.session().currentSlot() = remembered;
        return false;
    }
    const QString target = q(r.path);
    if (!app::AppendFile(resultTxt, target)) {
        runner_.session().currentSlot() = remembered;
        return false;
    }
    // The report is now kept in the target file, so the marks for unsaved work come off before the
    // window is loaded again.
    r.modified = false;
    r.editing = false;
    OpenAText(app::ResultSlot);
    if (auto* shown = dynamic_cast<TTextForm*>(r.window)) {
        QScrollBar* bar = shown->half(0)->verticalScrollBar();
        // Scrolls back from the end by the length of the former text, so the view lands near the
        // start of what was just added. With a maximum of 900 and 120 lines before, the bar is set
        // to 780.
        bar->setValue(bar->maximum() - std::max(0, linesBefore));
    }
    runner_.session().currentSlot() = remembered;
    host_.UpdateMenus();
    return true;
}

// Brings an edited matrix window in line with the file just saved. The record's path must already
// name that file, and the slot is left as the session's current one; SaveAs restores the former
// slot itself.
void SlotFileCommands::reindexEdited(app::TMatrixForm& window) {
    // The saved file replaces what the window showed: the typed texts go,
    // the names, types and index are read again, editing goes on.
    app::TChildParams* slot = window.Slot();
    if (!slot)
        return;
    window.SetFilePath(q(slot->path));
    // The typed cells go before the index is built, so that names and types come from the saved
    // file and not from edits that are now part of it.
    window.ClearEdits();
    runner_.session().currentSlot() = slot;
    window.SetupIndex();
    // A slot still being edited gets its edit grid back; otherwise the ordinary rows and columns
    // are set up.
    if (slot->editing)
        window.StartEditGrid();
    else
        window.SetupRowCol();
    window.SetModified(false);
}

void SlotFileCommands::rereadOtherWindows(int slot) {
    // The same file open in another matrix slot: a window there that holds
    // no typed cells shows the file as now saved; one being edited keeps
    // its cells, and its own save asks before it overwrites this one.
    app::SlotTable& table = runner_.session().slotTable();
    // Absolute paths are compared, so the same file reached through differently written relative
    // paths is still recognized.
    const QString saved = QFileInfo(q(table.record(slot).path)).absoluteFilePath();
    app::TChildParams* current = runner_.session().currentSlot();
    for (int other = app::MainSlot; other <= app::TraitsSlot; ++other) {
        app::TChildParams& r = table.record(other);
        auto* window = dynamic_cast<app::TMatrixForm*>(r.window);
        // Passed over are the saved slot itself, slots without a matrix window, windows with edits
        // under way and windows that show another file.
        if (other == slot || !window || r.editing ||
            QFileInfo(window->FilePath()).absoluteFilePath() != saved)
            continue;
        runner_.session().currentSlot() = &r;
        window->SetupIndex();
        window->SetupRowCol();
    }
    // The loop makes each reread slot current, so the caller's slot is put back before the panels
    // are updated.
    runner_.session().currentSlot() = current;
    host_.UpdatePanels();
}

// Lets the user assign the open matrices to other slots and carries this out as a series of
// exchanges between two slots. Each exchange is finished, windows included, before the next
// begins.
void SlotFileCommands::SwitchAMatrix() {
    // Entries 0 to 2 are the file names now in the three slots; entries 3 to 5 are the names
    // wanted there, as left by the dialog.
    std::array<QString, 6> names;
    for (int s = app::MainSlot; s <= app::TraitsSlot; ++s)
        names[static_cast<std::size_t>(s)] =
            platform::fromFileText(runner_.session().slotTable().record(s).fileName);
    TSwitchMatrixForm form(names, host_.MainWindow());
    if (ModalDialogs::Exec(form) != QDialog::Accepted)
        return;
    // Each slot takes the file now named for it. The windows stay open
    // and change places with their records; a failed exchange leaves both
    // slots as they were and ends the command.
    app::SlotExchange exchange(
        runner_.session().slotTable(), app::IncludeTrailingSeparator(runner_.session().folders().workFolder),
        [this](const std::string& from, const std::string& to) {
            return runner_.CopyFile(platform::fromFileText(from), platform::fromFileText(to));
        });
    bool stopped = false;
    // Settles slot 0, then slot 1; the third is then right by itself. From A, B, C to C, A, B:
    // slot 0 wants C and exchanges with slot 2, giving C, B, A; slot 1 wants A and exchanges with
    // slot 2, giving C, A, B.
    for (int j = 0; j < 2 && !stopped; ++j) {
        for (int k = j + 1;
             k <= 2 && names[static_cast<std::size_t>(j)] != names[static_cast<std::size_t>(j + 3)]; ++k) {
            // Searches the slots after j for the wanted file; earlier slots are settled and must
            // not be moved again.
            if (names[static_cast<std::size_t>(k)] != names[static_cast<std::size_t>(j + 3)])
                continue;
            if (!exchange.Exchange(j, k)) {
                platform::ui().messageBox(
                    platform::MsgKind::Error,
                    QStringLiteral("Could not exchange the ") +
                        platform::fromFileText(runner_.session().slotTable().record(j).name) +
                        QStringLiteral(" and ") +
                        platform::fromFileText(runner_.session().slotTable().record(k).name) +
                        QStringLiteral(" matrices: ") + platform::fromFileText(exchange.Failure()) +
                        QStringLiteral("\rBoth stay as they were."));
                stopped = true;
                break;
            }
            for (int s : {j, k})
                rebindMatrixWindow(s);
            // The list follows the records. Slot j now has its wanted name, so the condition of
            // the inner loop ends the search.
            std::swap(names[static_cast<std::size_t>(j)], names[static_cast<std::size_t>(k)]);
        }
    }
    // These updates also run after a failed exchange, because an earlier one in the same command
    // may have succeeded.
    host_.UpdateProjectModified();
    host_.UpdatePanels();
    host_.UpdateMenus();
    host_.ArrangeMatrices();
}

// Fits a matrix window to the record it belongs to after an exchange. A slot without a matrix
// window is passed over; otherwise the slot stays the session's current one afterwards.
void SlotFileCommands::rebindMatrixWindow(int slot) {
    app::TChildParams& record = runner_.session().slotTable().record(slot);
    auto* window = dynamic_cast<app::TMatrixForm*>(record.window);
    if (!window)
        return;
    runner_.session().currentSlot() = &record;
    // The place on screen is part of the record, so the window moves to its new slot's position
    // even when its file path is unchanged.
    window->PositionWindow();
    // A work file that moved with its slot is read under its new name.
    if (window->FilePath() != stdtext::q(record.path)) {
        window->SetFilePath(stdtext::q(record.path));
        window->SetupIndex();
        // For a slot being edited the rows and columns are not set up again, so the editing state
        // stays as the exchange left it.
        if (!record.editing)
            window->SetupRowCol();
    }
}
