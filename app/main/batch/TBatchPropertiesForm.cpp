/*
 * Edits the settings of one batch command on whichever of three pages fits its recording type.
 * values_ is the working record: the pages' load functions fill the controls from it, the file
 * rows and the sheet list write to it as soon as a choice is taken, and collect stores the
 * remaining controls of the shown page. The pages are built first; then recordCommand, showValues
 * or editCommand supplies a record. When a list of commands is being edited, OK and the Previous
 * and Next steps check the page and write it to the command's file; otherwise OK leaves the result
 * in values_.
 */
#include "main/batch/TBatchPropertiesForm.h"
#include "base/FileChecks.h"
#include "base/StdText.h"

#include "base/DialogControls.h"
#include "help/HelpService.h"
#include "base/RecentMenus.h"
#include "matrix/SlotGuards.h"
#include "base/core/FileUtils.h"
#include "base/core/RecentFileList.h"
#include "base/core/IniFile.h"
#include "options/core/SettingsRecords.h"
#include "platform/TextCodec.h"
#include "platform/Ui.h"
#include "workbook/core/WorkbookFileTypes.h"
#include "workbook/core/WorkbookReader.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDir>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace app = tavrel::app;
using Record = app::BatchCommandRecord;
using platform::MsgKind;

namespace {

// Shown as the tooltip of an empty results entry, and on the results file box of the default page.
const QString EmptyResultsHint = QStringLiteral("Click Browse for a new or existing file.");

// Ticks the button whose id is index. An index with no button, such as one read from a damaged
// command file, leaves the group as it is.
void check(QButtonGroup* group, int index) {
    if (QAbstractButton* b = group->button(index))
        b->setChecked(true);
}

void error(const QString& text) {
    platform::ui().messageBox(MsgKind::Error, text);
}

} // namespace

// Builds the pages with no record loaded. histories_ is used again whenever a file is taken, so
// files chosen here are added to the caller's histories.
TBatchPropertiesForm::TBatchPropertiesForm(app::SharedSettings& histories, app::AppFolders& folders,
                                           const QString& batchFolder, QWidget* parent)
    : QDialog(parent), histories_(histories), folders_(folders), batchFolder_(batchFolder) {
    setObjectName(QStringLiteral("BatchPropertiesForm"));
    setWindowTitle(QStringLiteral("Properties"));
    auto* layout = new QVBoxLayout(this);
    pages_ = NewControl<QStackedWidget>(this, "Pages");
    // The order matters: the stack index of a page is also its index in pageFields_ and the page
    // number that UpdateProperties, CkProperties and SaveProperties test.
    pages_->addWidget(makeDefaultPage());
    pages_->addWidget(makeGleanPage());
    pages_->addWidget(makeImportExportPage());
    layout->addWidget(pages_);
    auto* buttons =
        new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
    previous_ = buttons->addButton(QStringLiteral("^ Prev"), QDialogButtonBox::ActionRole);
    previous_->setObjectName(QStringLiteral("PreviousButton"));
    next_ = buttons->addButton(QStringLiteral("Next v"), QDialogButtonBox::ActionRole);
    next_->setObjectName(QStringLiteral("NextButton"));
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    help::connectHelp(*this, buttons->button(QDialogButtonBox::Help), help::BatchProperties);
    connect(previous_, &QPushButton::clicked, this, [this] { PreviousNextButtonClick(-1); });
    connect(next_, &QPushButton::clicked, this, [this] { PreviousNextButtonClick(1); });
    // editing_ is not set yet, so both step buttons start disabled; editCommand calls this again
    // once it has a list.
    UpdatePrevNext();
}

// Lays out one radio button per item in box. Button ids are the item positions, 0 upwards, and
// these are the numbers the record stores, so reordering the items would change the meaning of
// saved commands.
QButtonGroup* TBatchPropertiesForm::optionGroup(QGroupBox* box, const char* name, const QStringList& items) {
    auto* layout = new QVBoxLayout(box);
    auto* group = new QButtonGroup(box);
    group->setObjectName(QString::fromLatin1(name));
    for (int i = 0; i < items.size(); ++i) {
        auto* b = new QRadioButton(items[i], box);
        group->addButton(b, i);
        layout->addWidget(b);
    }
    return group;
}

// The last step for a file that was browsed for or typed: checks the name, creates a missing
// results file, then puts the path into the record, the history and the controls. Again means the
// user should be asked for another name; No means the record was left unchanged.
TBatchPropertiesForm::Taken TBatchPropertiesForm::takeFile(const char* history, std::string Record::*field,
                                                           bool save, const QString& chosen) {
    // An answer of 6 sends the caller back for another name and 2 gives up; with any other answer
    // the file is taken.
    const int answer = app::CheckReservedFileName(chosen);
    if (answer == 6)
        return Taken::Again;
    if (answer == 2)
        return Taken::No;
    // A results file that does not exist yet is made at once, so that it
    // can be chosen again from the history.
    if (save && !QFileInfo::exists(chosen)) {
        // WriteOnly empties a file that exists, which is why this is reached only for a missing
        // one. The empty file is closed when made goes out of scope.
        QFile made(chosen);
        if (!made.open(QIODevice::WriteOnly)) {
            error(app::WithReason(QStringLiteral("File access error ") + chosen, made.errorString()));
            return Taken::No;
        }
    }
    values_.*field = chosen.toStdString();
    // The old sheet number belonged to the previous workbook, so a new file starts at its first
    // sheet.
    if (field == &Record::excelFile)
        values_.sheet = 1;
    app::AddToHistoryList(histories_.histories[history], values_.*field, 10);
    // Shows the new file name and, for an import or export command, rebuilds the sheet list from
    // the new file.
    UpdateProperties();
    return Taken::Yes;
}

// Takes what was typed into a file entry and returns whether the entry is settled. It runs when
// editing finishes and again from CkProperties, so an unchanged entry has to pass without side
// effects.
bool TBatchPropertiesForm::takeTyped(QLineEdit* edit, const char* history, std::string Record::*field,
                                     bool save) {
    const std::string& current = values_.*field;
    const QString typed = edit->text().trimmed();
    // The entry shows the file name without its folder, so the comparison uses the name alone.
    // With /data/a/run.txt in the record, an entry still reading run.txt counts as unchanged and
    // keeps its folder.
    if (typed == stdtext::q(app::ExtractFileName(current)))
        return true;
    // The question about a reserved name takes the focus from the entry,
    // which reports the same name again: it is asked once.
    if (takingTyped_)
        return false;
    takingTyped_ = true;
    const Taken taken = takeTypedPath(typed, history, field, save);
    takingTyped_ = false;
    switch (taken) {
    case Taken::Yes:
        return true;
    case Taken::Again:
        // The rejected name stays in the entry, selected, so that typing replaces it.
        edit->setFocus();
        edit->selectAll();
        return false;
    case Taken::No:
        break;
    }
    // The name was refused, so the entry goes back to showing the file the record still holds.
    UpdateProperties();
    return false;
}

// Turns typed text into a full path and checks it before takeFile stores it. Emptying the entry
// clears the field and counts as taken; CkProperties decides later whether the command can do
// without that file.
TBatchPropertiesForm::Taken TBatchPropertiesForm::takeTypedPath(const QString& typed, const char* history,
                                                                std::string Record::*field, bool save) {
    const std::string& current = values_.*field;
    if (typed.isEmpty()) {
        (values_.*field).clear();
        UpdateProperties();
        return Taken::Yes;
    }
    // A name without a folder goes where the file shown was, or where
    // Browse would have started.
    QString path = typed;
    if (QFileInfo(typed).isRelative()) {
        const std::string folder =
            current.empty() ? app::GetDefaultFolder(folders_) : app::ExtractFilePath(current);
        path = QDir(QString::fromStdString(folder)).filePath(typed);
    }
    path = QDir::cleanPath(path);
    const QFileInfo info(path);
    // A folder would pass the exists() tests here and in takeFile, so it is turned away first.
    if (info.isDir()) {
        error(path + QStringLiteral(" is a folder, not a file."));
        return Taken::No;
    }
    // No test for the file or its folder is needed here: takeFile creates a missing file and
    // reports the error if that fails.
    if (save)
        return takeFile(history, field, true, path);
    // A matrix to reopen and a file to import are read when the command
    // plays: the file must be there. A file an export or save writes must
    // have its folder.
    if (readsFile(field)) {
        if (!info.exists()) {
            error(path + QStringLiteral(" not found"));
            return Taken::No;
        }
    } else {
        if (!QFileInfo(info.absolutePath()).isDir()) {
            error(info.absolutePath() + QStringLiteral(" not found"));
            return Taken::No;
        }
        // The name is adjusted before takeFile, so the record and the history hold the name that
        // will be written.
        path = writtenExportName(path);
    }
    return takeFile(history, field, false, path);
}

// Tells whether the file has to exist already. The Excel field is the one that goes both ways: it
// is read by the two import types and written by the others. Asked only for rows built with save
// off, because takeTypedPath handles the others earlier.
bool TBatchPropertiesForm::readsFile(std::string Record::*field) const {
    return field != &Record::excelFile || values_.recordingType == app::BatchImportExcel ||
           values_.recordingType == app::BatchImportCsv;
}

// Returns the name an export will use, telling the user when it differs from the chosen one. Names
// for other recording types, and names that IsXlsFile does not accept, come back unchanged without
// a message, so callers may pass any choice through it.
QString TBatchPropertiesForm::writtenExportName(const QString& chosen) const {
    // The exports write .xlsx only (see the export dialogs).
    if ((values_.recordingType != app::BatchExportExcel && values_.recordingType != app::BatchExportSimple) ||
        !app::IsXlsFile(chosen.toStdString()))
        return chosen;
    const QString written = QString::fromStdString(app::XlsxExportName(chosen.toStdString()));
    platform::ui().messageBox(
        platform::MsgKind::Information,
        QString::fromStdString(app::XlsxRenameMessage(chosen.toStdString(), written.toStdString())));
    return written;
}

// Builds the entry, Browse button and history list for one file field of the record. page must be
// an element of pageFields_, since its position there is worked out below. The handlers keep the
// history pointer, so it has to outlive the dialog, as a string literal does.
QWidget* TBatchPropertiesForm::fileRow(Page& page, const char* name, const char* history,
                                       std::string Record::*field, const QString& title, bool save,
                                       bool results) {
    auto* row = new QWidget;
    auto* grid = new QGridLayout(row);
    grid->setContentsMargins(0, 0, 0, 0);
    // A file may be named by typing as well as by Browse or the history.
    auto* edit = NewControl<QLineEdit>(row, name);
    auto* combo = new QComboBox(row);
    auto* browse = new QPushButton(QStringLiteral("Browse"), row);
    grid->addWidget(edit, 0, 0);
    grid->addWidget(browse, 0, 1);
    grid->addWidget(combo, 1, 0, 1, 2);
    // The store half is empty because a file goes into values_ at the moment it is taken. The
    // entry shows only the name, so the tooltip carries the full path.
    page.add(
        [edit, field, results](const Record& r) {
            const std::string& path = r.*field;
            edit->setText(stdtext::q(app::ExtractFileName(path)));
            edit->setToolTip(path.empty() && results ? EmptyResultsHint : QString::fromStdString(path));
        },
        [](Record&) {});
    // Sent on Enter or when the entry loses focus. The result can be ignored here, as takeTyped
    // has already restored the entry or returned the focus to it.
    connect(edit, &QLineEdit::editingFinished, this,
            [this, edit, history, field, save] { takeTyped(edit, history, field, save); });
    // Lets CkProperties take a name that is still being typed. The pointer difference gives the
    // page number. A disabled entry counts as settled, because its option does not use the file.
    typedFiles_.push_back({static_cast<int>(&page - pageFields_), [this, edit, history, field, save] {
                               return !edit->isEnabled() || takeTyped(edit, history, field, save);
                           }});
    // The list shows bare file names and keeps the full path as item data, so two files of the
    // same name in different folders remain distinct choices.
    std::vector<std::string>& list = histories_.histories[history];
    for (const std::string& entry : list)
        combo->addItem(stdtext::q(app::ExtractFileName(entry)), QString::fromStdString(entry));
    // Adding the first item selects it; clearing the selection keeps the list from showing a file
    // that the record may not hold.
    combo->setCurrentIndex(-1);
    // Sent only for a choice made by the user. The path goes straight into the record, without the
    // name check and history update of takeFile.
    connect(combo, &QComboBox::activated, this, [this, combo, field](int index) {
        values_.*field = combo->itemData(index).toString().toStdString();
        if (field == &Record::excelFile)
            values_.sheet = 1;
        UpdateProperties();
    });
    connect(browse, &QPushButton::clicked, this, [this, history, field, title, save] {
        // Repeats the file dialog for as long as takeFile answers Again; cancelling the dialog
        // leaves the record as it was.
        for (;;) {
            const QString start = QString::fromStdString(values_.*field).isEmpty()
                                      ? QString::fromStdString(app::GetDefaultFolder(folders_))
                                      : QString::fromStdString(values_.*field);
            // The default filter serves the results files. The order of the tests below matters:
            // the matrix save is picked out before the comparison with BatchImportCsv, which
            // covers a whole range of recording types.
            QString filter = QStringLiteral("Result file (*.txt);;All files (*)");
            QString caption = title;
            if (field == &Record::mainMatrix || field == &Record::secondMatrix ||
                (field == &Record::excelFile && values_.recordingType == app::BatchSaveAsQel))
                filter = QStringLiteral("Tavrel matrix (*.qel);;All files (*)");
            else if (field == &Record::excelFile && values_.recordingType >= app::BatchImportCsv)
                filter = QStringLiteral("Comma-delimited (*.csv);;Text file (*.txt)");
            else if (field == &Record::excelFile && values_.recordingType == app::BatchImportExcel)
                filter = QStringLiteral("Microsoft Excel (*.xls);;Microsoft Excel 2007-10 (*.xlsx)");
            else if (field == &Record::excelFile)
                filter = QStringLiteral("Microsoft Excel 2007-10 (*.xlsx)");
            // The caption follows the radio button as it stands now, which may not have been
            // stored in the record yet.
            if (field == &Record::excelFile)
                caption = ControlOf<QButtonGroup>(*this, "MainSecondRadioGroup")->checkedId() == 1
                              ? QStringLiteral("Second File")
                              : QStringLiteral("Main File");
            QString chosen = save ? platform::ui().saveFileName(caption, start, filter, nullptr)
                                  : platform::ui().openFileName(caption, start, filter, nullptr);
            if (chosen.isEmpty())
                return;
            if (field == &Record::excelFile)
                chosen = writtenExportName(chosen);
            if (takeFile(history, field, save, chosen) != Taken::Again)
                return;
        }
    });
    return row;
}

QWidget* TBatchPropertiesForm::makeDefaultPage() {
    Page& fields = pageFields_[0];
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    const QStringList matrixChoices = {QStringLiteral("Reopen matrix before each loop iteration"),
                                       QStringLiteral("Use temporary matrix generated in previous step"),
                                       QStringLiteral("Not applicable")};
    // Member pointers let one loop build both matrix boxes; each row names the record fields its
    // controls load and store.
    struct Part {
        const char* title;
        const char* group;
        const char* edit;
        const char* history;
        std::string Record::*field;
        int Record::*option;
    };
    const Part parts[2] = {{"Main", "MainMatrixOptionsRadioGroup", "MainMatrixEdit",
                            "Batch Main Matrix History", &Record::mainMatrix, &Record::mainOption},
                           {"Second", "SecondMatrixOptionsRadioGroup", "SecondMatrixEdit",
                            "Batch Second Matrix History", &Record::secondMatrix, &Record::secondOption}};
    for (const Part& p : parts) {
        auto* box = new QGroupBox(QString::fromLatin1(p.title) + QStringLiteral(" Matrix"), page);
        auto* boxLayout = new QHBoxLayout(box);
        auto* options = new QGroupBox(QStringLiteral("Options"), box);
        QButtonGroup* group = optionGroup(options, p.group, matrixChoices);
        auto* fileBox = new QGroupBox(QString::fromLatin1(p.title) + QStringLiteral(" File"), box);
        auto* fileLayout = new QVBoxLayout(fileBox);
        fileLayout->addWidget(fileRow(fields, p.edit, p.history, p.field,
                                      QString::fromLatin1(p.title) + QStringLiteral(" Matrix"), false,
                                      false));
        // The file matters only for the first choice, reopening the matrix (id 0); the other two
        // grey out the file box.
        enablings_.push_back([group, fileBox] { fileBox->setEnabled(group->checkedId() == 0); });
        // idClicked is sent for the user's clicks but not for setChecked, so UpdateProperties
        // calls updateEnabling itself after loading the buttons.
        connect(group, &QButtonGroup::idClicked, this, [this] { updateEnabling(); });
        // p.option is copied into the handlers because parts is gone once this method returns.
        // checkedId is -1 when nothing is ticked, and max turns that into 0.
        fields.add([group, option = p.option](const Record& r) { check(group, r.*option); },
                   [group, option = p.option](Record& r) { r.*option = std::max(0, group->checkedId()); });
        boxLayout->addWidget(options);
        boxLayout->addWidget(fileBox);
        layout->addWidget(box);
    }
    layout->addWidget(resultsBox(
        fields, page, "ResultsOptionsRadioGroup", "ResultsFileEdit",
        {QStringLiteral("Append generated files in each subsequent iteration"), QStringLiteral("Discard")},
        true));
    return page;
}

// Builds the results options and file row that all three pages have. Each copy works on the same
// resultsOption and resultsFile of the record, and in each the first choice (id 0) is the one that
// needs a file.
QGroupBox* TBatchPropertiesForm::resultsBox(Page& fields, QWidget* page, const char* group, const char* edit,
                                            const QStringList& choices, bool hint) {
    auto* results = new QGroupBox(QStringLiteral("Results"), page);
    auto* resultsLayout = new QHBoxLayout(results);
    auto* options = new QGroupBox(results);
    QButtonGroup* chosen = optionGroup(options, group, choices);
    auto* fileBox = new QGroupBox(QStringLiteral("Results File"), results);
    if (hint)
        fileBox->setToolTip(EmptyResultsHint);
    (new QVBoxLayout(fileBox))
        ->addWidget(fileRow(fields, edit, "Batch Result History", &Record::resultsFile,
                            QStringLiteral("Result File"), true, true));
    enablings_.push_back([chosen, fileBox] { fileBox->setEnabled(chosen->checkedId() == 0); });
    connect(chosen, &QButtonGroup::idClicked, this, [this] { updateEnabling(); });
    fields.add([chosen](const Record& r) { check(chosen, r.resultsOption); },
               [chosen](Record& r) { r.resultsOption = std::max(0, chosen->checkedId()); });
    resultsLayout->addWidget(options);
    resultsLayout->addWidget(fileBox);
    return results;
}

QWidget* TBatchPropertiesForm::makeGleanPage() {
    Page& fields = pageFields_[1];
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* from = new QGroupBox(QStringLiteral("Glean Statistics From"), page);
    (new QVBoxLayout(from))
        ->addWidget(fileRow(fields, "StatisticsFromEdit", "Batch Glean History", &Record::gleanFrom,
                            QStringLiteral("Result File"), true, false));
    layout->addWidget(from);
    layout->addWidget(resultsBox(fields, page, "GleanOptionsRadioGroup", "GleanResultsFileEdit",
                                 {QStringLiteral("New or Append"), QStringLiteral("Temporary (RESULTS.TXT)")},
                                 false));
    auto* analysis = new QGroupBox(QStringLiteral("Analysis"), page);
    QStringList names;
    for (const char* n : app::BatchGleanAnalyses)
        names << QString::fromLatin1(n);
    // The ids follow the order of BatchGleanAnalyses, so the store function can use the ticked id
    // as an index into that array.
    QButtonGroup* analyses = optionGroup(analysis, "AnalysisRadioGroup", names);
    fields.add(
        [analyses](const Record& r) {
            // An exclusive group does not let its ticked button be unticked. Exclusivity is lifted
            // so that an empty or unknown analysis name shows no choice instead of the previous
            // command's.
            analyses->setExclusive(false);
            for (QAbstractButton* b : analyses->buttons())
                b->setChecked(b->text().toStdString() == r.gleanAnalysis);
            analyses->setExclusive(true);
        },
        [analyses](Record& r) {
            // With nothing ticked the name becomes empty, which CkProperties reports as a missing
            // analysis.
            const int chosen = analyses->checkedId();
            r.gleanAnalysis = chosen < 0 ? std::string() : app::BatchGleanAnalyses[chosen];
        });
    layout->addWidget(analysis);
    return page;
}

QWidget* TBatchPropertiesForm::makeImportExportPage() {
    Page& fields = pageFields_[2];
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(resultsBox(
        fields, page, "ImportExportOptionsRadioGroup", "ImportExportResultsFileEdit",
        {QStringLiteral("Append generated files in each subsequent iteration"), QStringLiteral("Discard")},
        false));
    auto* importExport = NewControl<QGroupBox>(page, "ImportExportGroupBox");
    auto* ieLayout = new QHBoxLayout(importExport);
    auto* mainSecond = new QGroupBox(importExport);
    QButtonGroup* mainOrSecond =
        optionGroup(mainSecond, "MainSecondRadioGroup", {QStringLiteral("Main"), QStringLiteral("Second")});
    auto* sourceDestination = NewControl<QGroupBox>(importExport, "SourceDestinationGroupBox");
    (new QVBoxLayout(sourceDestination))
        ->addWidget(fileRow(fields, "ExcelToFromFileEdit", "Batch Excel History", &Record::excelFile,
                            QStringLiteral("Main File"), false, false));
    ieLayout->addWidget(mainSecond);
    ieLayout->addWidget(sourceDestination);
    layout->addWidget(importExport);
    // The store function reads sheetBox_ and sheets_, which are created further down; that works
    // because it first runs after the dialog is built.
    fields.add(
        [mainOrSecond, importExport, mainSecond, sourceDestination](const Record& r) {
            check(mainOrSecond, r.mainOrSecond);
            // Types 0 and 1 use the other pages, yet UpdateProperties loads all pages, so the
            // titles are left alone for them.
            const int type = r.recordingType;
            if (type < 2)
                return;
            const bool importing = type == app::BatchImportExcel || type == app::BatchImportCsv;
            importExport->setTitle(QString::fromLatin1(app::BatchRecordingTypeName(type)));
            mainSecond->setTitle(importing ? QStringLiteral("To") : QStringLiteral("From"));
            sourceDestination->setTitle(importing ? QStringLiteral("From File") : QStringLiteral("To File"));
        },
        [this, mainOrSecond](Record& r) {
            r.mainOrSecond = std::max(0, mainOrSecond->checkedId());
            // Sheets count from 1 and list rows from 0: row 2 is stored as sheet 3. A hidden or
            // disabled list, or one with no current row, gives sheet 1.
            r.sheet = sheetBox_->isVisibleTo(this) && sheetBox_->isEnabled() && sheets_->currentRow() >= 0
                          ? sheets_->currentRow() + 1
                          : 1;
        });
    sheetBox_ = NewControl<QGroupBox>(page, "SheetGroupBox", QStringLiteral("Workbook Sheets"));
    sheets_ = NewControl<QListWidget>(sheetBox_, "SheetListBox");
    (new QVBoxLayout(sheetBox_))->addWidget(sheets_);
    // Row -1 means that no row is current, and it must not overwrite the stored sheet.
    connect(sheets_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            values_.sheet = row + 1;
    });
    layout->addWidget(sheetBox_);
    return page;
}

// Shows a record that has no command file yet. The flag makes done ask before the record is thrown
// away; since editing_ stays off, OK checks the record but writes no file.
void TBatchPropertiesForm::recordCommand(const app::BatchCommandRecord& record) {
    recordingCommand_ = true;
    showValues(record);
}

// Starts editing command row (0-based) of names, the list that Previous and Next walk through.
// Returns false if its file cannot be loaded, and the dialog should then not be shown.
bool TBatchPropertiesForm::editCommand(const QStringList& names, int row) {
    editing_ = true;
    commandNames_ = names;
    commandIndex_ = row;
    if (!LoadProperties())
        return false;
    UpdatePrevNext();
    return true;
}

void TBatchPropertiesForm::showValues(const app::BatchCommandRecord& record) {
    values_ = record;
    UpdateProperties();
}

// Brings the controls in line with values_. Call it after any change to the record made outside
// the controls.
void TBatchPropertiesForm::UpdateProperties() {
    const int type = values_.recordingType;
    // Types 0 and 1 have pages of their own; the import, export and save types, 2 and up, share
    // page 2.
    pages_->setCurrentIndex(type == 0 ? 0 : type == 1 ? 1 : 2);
    for (const Page& fields : pageFields_)
        fields.load(values_);
    if (type >= 2)
        UpdateSheet();
    updateEnabling();
}

// Lists the sheets of the workbook to import and keeps values_.sheet within them. The box is
// hidden when the command is not an Excel import or the file name is not a workbook's, and
// disabled when the file cannot be opened or offers no choice of sheet. In those cases the sheet
// is 1.
void TBatchPropertiesForm::UpdateSheet() {
    const int type = values_.recordingType;
    const QString lower = QString::fromStdString(values_.excelFile).toLower();
    const bool workbook = lower.endsWith(QStringLiteral(".xls")) || lower.endsWith(QStringLiteral(".xlsx"));
    // Signals are held back so that emptying the list cannot reach the handler that sets
    // values_.sheet.
    sheets_->blockSignals(true);
    sheets_->clear();
    sheets_->blockSignals(false);
    if (type != app::BatchImportExcel || !workbook) {
        sheetBox_->setVisible(false);
        values_.sheet = 1;
        return;
    }
    sheetBox_->setVisible(true);
    app::WorkbookReader reader;
    if (!reader.open(values_.excelFile)) {
        error(QStringLiteral("File access error ") + QString::fromStdString(values_.excelFile));
        sheetBox_->setEnabled(false);
        values_.sheet = 1;
        return;
    }
    const std::vector<std::string>& sheets = reader.sheetNames();
    if (sheets.size() <= 1) {
        values_.sheet = 1;
        sheetBox_->setEnabled(false);
        return;
    }
    for (const std::string& name : sheets)
        sheets_->addItem(platform::fromFileText(name));
    // A command may have been saved for a workbook with more sheets: sheet 5 of a file that now
    // has 3 falls back to 1.
    if (values_.sheet < 1 || values_.sheet > static_cast<int>(sheets.size()))
        values_.sheet = 1;
    sheets_->setCurrentRow(values_.sheet - 1);
    sheetBox_->setEnabled(true);
}

// The functions read the ticked buttons, not the record, so this has to run after the pages are
// loaded.
void TBatchPropertiesForm::updateEnabling() {
    for (const auto& enable : enablings_)
        enable();
}
// Stores the shown page alone. The pages share fields such as resultsOption, so storing a hidden
// page as well could overwrite the user's choice.
void TBatchPropertiesForm::collect() {
    pageFields_[pages_->currentIndex()].store(values_);
}

// Checks that the shown page is complete, reporting the first problem and returning false. Typed
// names are taken first, then the controls are collected, so the tests below see the final record.
bool TBatchPropertiesForm::CkProperties() {
    // A name typed and not yet taken (OK clicked with the focus still in
    // its entry) is taken now, checked as Browse checks its choice.
    for (const auto& [page, take] : typedFiles_)
        if (page == pages_->currentIndex() && !take())
            return false;
    collect();
    const int page = pages_->currentIndex();
    if (page == 0) {
        if (values_.mainOption == 0 && values_.mainMatrix.empty()) {
            error(QStringLiteral("Choose a Main Matrix"));
            return false;
        }
        if (values_.secondOption == 0 && values_.secondMatrix.empty()) {
            error(QStringLiteral("Choose a Second Matrix"));
            return false;
        }
    } else if (page == 1) {
        if (values_.gleanFrom.empty()) {
            error(QStringLiteral("Choose a Glean Results File"));
            return false;
        }
        if (values_.gleanAnalysis.empty()) {
            error(QStringLiteral("Choose an Analysis"));
            return false;
        }
    } else if (values_.excelFile.empty()) {
        error(QStringLiteral("Choose a ") +
              QString::fromLatin1(app::BatchRecordingTypeName(values_.recordingType)) +
              QStringLiteral(" File"));
        return false;
    }
    // Common to all three pages: option 0 writes to a results file, so it needs one.
    if (values_.resultsOption == 0 && values_.resultsFile.empty()) {
        error(QStringLiteral("Choose a Results File"));
        return false;
    }
    return true;
}

// The file of the current command, or an empty path when the index is outside the list. No
// separator is added, so batchFolder_ must end with one.
std::string TBatchPropertiesForm::commandPath() const {
    if (commandIndex_ < 0 || commandIndex_ >= commandNames_.size())
        return {};
    return (batchFolder_ + commandNames_[commandIndex_]).toStdString() + app::BatchCommandExtension;
}

bool TBatchPropertiesForm::LoadProperties() {
    app::IniFile ini;
    if (!ini.load(commandPath()))
        return false;
    values_ = app::ReadBatchSection(ini);
    UpdateProperties();
    // The title counts from 1: index 2 with the name Sales reads "3 Sales Properties".
    setWindowTitle(QString::number(commandIndex_ + 1) + QLatin1Char(' ') +
                   commandNames_.value(commandIndex_) + QStringLiteral(" Properties"));
    return true;
}

// Writes the shown page into the current command's file. The file is loaded first and only this
// page's keys are replaced, so its other entries survive the save. A failed load returns false
// without a message; a failed save reports its reason.
bool TBatchPropertiesForm::SaveProperties() {
    collect();
    const std::string path = commandPath();
    app::IniFile ini;
    if (!ini.load(path))
        return false;
    const char* s = app::BatchSection;
    const int page = pages_->currentIndex();
    if (page == 0) {
        ini.writeInteger(s, "Main Option", values_.mainOption);
        ini.writeInteger(s, "Second Option", values_.secondOption);
        ini.writeInteger(s, "Results Option", values_.resultsOption);
        ini.writeString(s, "Main Matrix", values_.mainMatrix);
        ini.writeString(s, "Second Matrix", values_.secondMatrix);
    } else if (page == 1) {
        ini.writeString(s, "Glean From", values_.gleanFrom);
        ini.writeString(s, "Glean Analysis", values_.gleanAnalysis);
        ini.writeInteger(s, "Results Option", values_.resultsOption);
    } else {
        ini.writeInteger(s, "Main or Second", values_.mainOrSecond);
        ini.writeString(s, "Excel File", values_.excelFile);
        ini.writeInteger(s, "Sheet", values_.sheet);
        ini.writeInteger(s, "Results Option", values_.resultsOption);
    }
    ini.writeString(s, "Results File", values_.resultsFile);
    std::string reason;
    if (!ini.save(path, &reason)) {
        error(app::WithReason(QStringLiteral("File access error ") + QString::fromStdString(path), reason));
        return false;
    }
    return true;
}

// With three commands, index 0 allows only Next and index 2 only Previous. An empty list disables
// both.
void TBatchPropertiesForm::UpdatePrevNext() {
    previous_->setEnabled(editing_ && commandIndex_ > 0);
    next_->setEnabled(editing_ && commandIndex_ < commandNames_.size() - 1);
}

// Moves by step within the list, first checking and saving the command being left. A step past
// either end does nothing, and a failed check or save stays on the current command.
void TBatchPropertiesForm::PreviousNextButtonClick(int step) {
    const int target = commandIndex_ + step;
    if (!editing_ || target < 0 || target >= commandNames_.size() || !CkProperties())
        return;
    if (!SaveProperties())
        return;
    // The index may change only after the save, because commandPath uses it to choose the file
    // that is written.
    commandIndex_ = target;
    LoadProperties();
    UpdatePrevNext();
}

// Handles the paging keys that the focused control has not used itself; a text entry, for
// instance, keeps Home and End for its cursor.
void TBatchPropertiesForm::keyPressEvent(QKeyEvent* event) {
    if (editing_) {
        const int last = static_cast<int>(commandNames_.size()) - 1;
        switch (event->key()) {
        case Qt::Key_PageUp:
            PreviousNextButtonClick(-1);
            return;
        case Qt::Key_PageDown:
            PreviousNextButtonClick(1);
            return;
        case Qt::Key_Home:
            // Home and End are passed on as steps: at index 3 of 8 commands, Home gives -3 and End
            // gives 4.
            PreviousNextButtonClick(-commandIndex_);
            return;
        case Qt::Key_End:
            PreviousNextButtonClick(last - commandIndex_);
            return;
        default:
            break;
        }
    }
    QDialog::keyPressEvent(event);
}

// OK, Cancel and closing the window all end here, and returning without calling QDialog::done
// keeps the dialog open. Cancel while editing a list asks nothing and drops the changes to the
// current command; commands already left by Previous or Next stay saved.
void TBatchPropertiesForm::done(int result) {
    if (result == QDialog::Accepted) {
        if (!CkProperties())
            return;
        if (editing_ && !SaveProperties())
            return;
    } else if (recordingCommand_) {
        if (platform::ui().messageBox(MsgKind::Confirmation,
                                      QStringLiteral("Do you wish to discard the command?"), QString(),
                                      platform::Yes | platform::No) != platform::Yes)
            return;
    }
    QDialog::done(result);
}
