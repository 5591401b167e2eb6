/*
 * Builds the window that plans a save of all six slots and checks the plan on OK; it copies no
 * file itself. A change of folder, base name or check box ends in UpdateStringGrid, which hands
 * the options to the shared table, has it make the save names, then repaints the grid, the count,
 * the project colour and the hints from it. The table, the folder history and the project folder
 * option are references to the caller's objects, so they must outlive the window and they change
 * even when it is cancelled. The check box states are a copy that done() writes back after its
 * checks have passed.
 */
#include "main/project/TSaveAllForm.h"
#include "base/StdText.h"

#include "base/DialogButtons.h"
#include "base/DialogControls.h"
#include "base/FileChecks.h"
#include "matrix/SlotGuards.h"
#include "platform/Ui.h"
#include "help/core/HelpTopics.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace app = tavrel::app;

namespace {

using stdtext::q;

using stdtext::withSlash;

// Handed to the table as its test for a name already taken. A folder of that name does not count,
// since isFile() is false for it.
bool saveFileExists(const std::string& path) {
    return QFileInfo(q(path)).isFile();
}

// The style follows the box's state only at the moment of the call, so it has to be called again
// after each toggle.
void colourText(QCheckBox* box) {
    box->setStyleSheet(box->isChecked() ? QStringLiteral("color: green") : QStringLiteral("color: red"));
}

// New folders go in at the front, so cutting the history to this length drops the ones chosen
// longest ago.
constexpr int kHistoryLength = 10;

} // namespace

// One set of states for the whole run of the program. The constructor copies it and done()
// replaces it on a successful OK, so Cancel leaves it as it was.
TSaveAllForm::Choices& TSaveAllForm::KeptChoices() {
    static Choices choices;
    return choices;
}

// The controls are built and given their states first and connected last, so setting them up runs
// no handler on a half-built window. The closing UpdateStringGrid then fills everything in once.
TSaveAllForm::TSaveAllForm(app::SaveAllTable& table, std::vector<std::string>& history,
                           const std::string& userDataFolder, const std::string& projectsFolder,
                           int& projectFolderOption, QWidget* parent)
    : QDialog(parent), table_(table), history_(history), projectsFolder_(projectsFolder),
      projectFolderOption_(projectFolderOption) {
    setWindowTitle(QStringLiteral("Save All As"));
    auto* layout = new QVBoxLayout(this);

    auto* folderGroup = new QGroupBox(QStringLiteral("Select Save Folder"), this);
    auto* folderRow = new QHBoxLayout(folderGroup);
    folders_ = NewControl<QComboBox>(folderGroup, "SaveFolderComboBox");
    folders_->setEditable(false);
    auto* browse = NewControl<QPushButton>(folderGroup, "FolderBrowseButton", QStringLiteral("Browse"));
    browse->setAutoDefault(false);
    folderRow->addWidget(folders_, 1);
    folderRow->addWidget(browse);
    layout->addWidget(folderGroup);

    auto* baseGroup = new QGroupBox(QStringLiteral("Enter Base Name"), this);
    auto* baseRow = new QHBoxLayout(baseGroup);
    baseName_ = NewControl<QLineEdit>(baseGroup, "BaseNameEdit");
    baseRow->addWidget(baseName_);
    layout->addWidget(baseGroup);

    grid_ = NewControl<QTableWidget>(this, "SaveAllStringGrid", app::SaveAllTable::RowCount, 2);
    grid_->setHorizontalHeaderLabels({QStringLiteral("Current Name"), QStringLiteral("Save Name")});
    QStringList heads;
    for (int row = 0; row < app::SaveAllTable::RowCount; ++row)
        heads << QString::fromLatin1(app::SaveAllTable::rowHead(row));
    grid_->setVerticalHeaderLabels(heads);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionMode(QAbstractItemView::NoSelection);
    grid_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    grid_->setFont(QFont(QStringLiteral("Arial"), 10));
    // Every cell gets its item here because paintGrid and SaveAllStringGridMouseUp use the items
    // without testing for null.
    for (int row = 0; row < app::SaveAllTable::RowCount; ++row)
        for (int col = 0; col < 2; ++col)
            grid_->setItem(row, col, new QTableWidgetItem);
    // All six files at once, without scrolling: the user checks every name
    // before saving.
    grid_->resizeRowsToContents();
    // The header, all rows and the frame at top and bottom. It has to follow resizeRowsToContents,
    // as length() is the sum of the row heights.
    grid_->setMinimumHeight(grid_->horizontalHeader()->sizeHint().height() +
                            grid_->verticalHeader()->length() + 2 * grid_->frameWidth());
    grid_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    layout->addWidget(grid_, 1);

    auto* modified = NewControl<QLabel>(this, "ModifiedLabel");
    layout->addWidget(modified);

    // The window works on this copy; the kept states change only in done().
    choices_ = KeptChoices();
    auto* onlyUnsaved = NewControl<QCheckBox>(this, "SaveModifiedOnlyCheckBox",
                                              QStringLiteral("Save only files not previously saved"));
    onlyUnsaved->setChecked(choices_.onlyUnsaved);
    auto* overwrite =
        NewControl<QCheckBox>(this, "OverWriteExistingCheckBox", QStringLiteral("Overwrite existing files"));
    overwrite->setChecked(choices_.overwrite);
    auto* asProject =
        NewControl<QCheckBox>(this, "SaveAsProjectCheckBox", QStringLiteral("Save as new project"));
    asProject->setChecked(choices_.saveAsProject);
    for (QCheckBox* box : {onlyUnsaved, overwrite, asProject})
        layout->addWidget(box);

    auto* projectGroup = NewControl<QGroupBox>(this, "ProjectGroupBox", QStringLiteral("Project Name"));
    auto* projectLayout = new QVBoxLayout(projectGroup);
    projectName_ = NewControl<QLineEdit>(projectGroup, "ProjectNameEdit");
    projectLayout->addWidget(projectName_);
    auto* folderChoice = new QGroupBox(QStringLiteral("Project Folder"), projectGroup);
    auto* choiceLayout = new QVBoxLayout(folderChoice);
    inSaveFolder_ = NewControl<QRadioButton>(folderChoice, "SaveFolderRadio", QStringLiteral("Save Folder"));
    auto* inProjectsFolder = NewControl<QRadioButton>(folderChoice, "ProjectsFolderRadio",
                                                      QStringLiteral("My Documents\\Tavrel\\Project folder"));
    choiceLayout->addWidget(inSaveFolder_);
    choiceLayout->addWidget(inProjectsFolder);
    (projectFolderOption_ == 1 ? inProjectsFolder : inSaveFolder_)->setChecked(true);
    projectLayout->addWidget(folderChoice);
    layout->addWidget(projectGroup);

    auto* saveCount = NewControl<QLabel>(this, "SaveLabel");
    layout->addWidget(saveCount);

    // The row reads its help topic when Help is clicked, so it must outlive the window.
    static constexpr help::Topic helpTopic = help::SaveAll;
    const graphs::OkCancelHelpRow buttons = graphs::makeOkCancelHelpRow(*this, helpTopic);
    QPushButton* save = buttons.ok;
    save->setObjectName(QStringLiteral("SaveButton"));
    save->setText(QStringLiteral("Save All"));
    layout->addLayout(buttons.layout);
    // The label and the button are locals of the constructor, so this closure is how
    // UpdateSaveCount reaches them later. With nothing to save, n = 0 and Save All is disabled.
    showSaveCount_ = [saveCount, save](int n) {
        saveCount->setText(q(app::CountText(n, "file", " to save")));
        save->setEnabled(n > 0);
    };

    // The user data folder heads the folder history and is chosen first.
    const std::string top = withSlash(q(userDataFolder)).toStdString();
    // Sets saveFolder_ too, which the first UpdateStringGrid below needs for its names.
    UpdatePath(q(top));

    // The boxes got their states before any toggled handler was connected, so the colours and the
    // enabled state of the project group are applied by hand once.
    colourText(overwrite);
    colourText(asProject);
    projectGroup->setEnabled(asProject->isChecked());
    modified->setText(q(app::CountText(table_.markedCount(), "file", " not saved")));

    connect(browse, &QPushButton::clicked, this, &TSaveAllForm::FolderBrowseButtonClick);
    // Picking a folder from the list changes the save folder but leaves the order of the history
    // alone. Signals sent while UpdatePath refills the list are dropped through updating_.
    connect(folders_, &QComboBox::currentTextChanged, this, [this](const QString& folder) {
        if (updating_)
            return;
        saveFolder_ = withSlash(folder);
        UpdateStringGrid();
    });
    // textEdited reports typing, not setText, so the correction made in BaseNameEditKeyUp does not
    // call it again.
    connect(baseName_, &QLineEdit::textEdited, this, &TSaveAllForm::BaseNameEditKeyUp);
    connect(onlyUnsaved, &QCheckBox::toggled, this, [this](bool on) { choices_.onlyUnsaved = on; });
    connect(overwrite, &QCheckBox::toggled, this, [this, overwrite](bool on) {
        choices_.overwrite = on;
        colourText(overwrite);
    });
    connect(asProject, &QCheckBox::toggled, this, [this, asProject, projectGroup](bool on) {
        choices_.saveAsProject = on;
        colourText(asProject);
        projectGroup->setEnabled(on);
    });
    // Connected after the handlers that store the states: Qt calls slots in the order of
    // connection, so UpdateStringGrid already finds the new value in choices_.
    for (QCheckBox* box : {onlyUnsaved, overwrite, asProject})
        connect(box, &QCheckBox::toggled, this, &TSaveAllForm::UpdateStringGrid);
    // One button is enough to watch, as the two exclude each other and toggled comes both when
    // this one goes on and when it goes off.
    connect(inSaveFolder_, &QRadioButton::toggled, this, [this] {
        projectFolderOption_ = inSaveFolder_->isChecked() ? 0 : 1;
        UpdateProjectColor();
        UpdateHints();
    });
    connect(projectName_, &QLineEdit::textEdited, this, [this] {
        UpdateProjectColor();
        UpdateHints();
    });
    connect(grid_, &QTableWidget::cellClicked, this, &TSaveAllForm::SaveAllStringGridMouseUp);
    UpdateStringGrid();
}

// Moves the folder to the front of the history without doubling it: with A, B, C in the history,
// choosing B gives B, A, C. An empty path leaves the history alone and selects nothing. The grid
// is not refreshed here; the caller does that afterwards.
void TSaveAllForm::UpdatePath(const QString& folder) {
    const std::string path = withSlash(folder).toStdString();
    if (!path.empty()) {
        history_.erase(std::remove(history_.begin(), history_.end(), path), history_.end());
        history_.insert(history_.begin(), path);
        if (history_.size() > kHistoryLength)
            history_.resize(kHistoryLength);
    }
    // Clearing and refilling the list changes its current text, and the handler would take each
    // passing entry for the user's choice and make names for it.
    updating_ = true;
    folders_->clear();
    for (const std::string& entry : history_)
        folders_->addItem(q(entry));
    folders_->setCurrentIndex(path.empty() ? -1 : 0);
    updating_ = false;
    saveFolder_ = q(path);
}

// A cancelled folder dialog returns an empty name and changes nothing.
void TSaveAllForm::FolderBrowseButtonClick() {
    const QString chosen = platform::ui().folderName(QStringLiteral("Select Folder"), saveFolder_);
    if (chosen.isEmpty())
        return;
    UpdatePath(chosen);
    UpdateStringGrid();
}

// Drops leading white space while the user types: "  Run1" has lead = 2 and becomes "Run1".
// Trailing space is kept, because more words may follow. The text is set only when something was
// cut, since setText moves the cursor to the end.
void TSaveAllForm::BaseNameEditKeyUp() {
    QString text = baseName_->text();
    qsizetype lead = 0;
    while (lead < text.size() && text.at(lead).isSpace())
        ++lead;
    if (lead > 0)
        baseName_->setText(text.mid(lead));
    UpdateStringGrid();
}

// The order matters: the options go into the table before names are made, and the project name is
// set before its colour and hint are worked out. The project name is derived from the base name on
// each call, so "Run1 " gives "Run1.7prj" and a blank base name gives an empty one.
void TSaveAllForm::UpdateStringGrid() {
    const std::string base = baseName_->text().toStdString();
    table_.onlyUnsaved = choices_.onlyUnsaved;
    table_.overwrite = choices_.overwrite;
    table_.makeSaveNames(saveFolder_.toStdString(), base, saveFileExists);
    const QString trimmed = baseName_->text().trimmed();
    projectName_->setText(trimmed.isEmpty() ? QString() : trimmed + QStringLiteral(".7prj"));
    paintGrid();
    UpdateSaveCount();
    UpdateProjectColor();
    UpdateHints();
}

// Shows the table as it stands and changes nothing in it. The empty text given to a row coloured
// None also tells SaveAllStringGridMouseUp that there is no name to edit.
void TSaveAllForm::paintGrid() {
    for (int row = 0; row < app::SaveAllTable::RowCount; ++row) {
        const app::SaveAllRow& r = table_.rows[row];
        QTableWidgetItem* current = grid_->item(row, 0);
        current->setText(QFileInfo(q(r.current)).fileName());
        current->setToolTip(q(r.current));
        current->setForeground(r.marked ? Qt::blue : Qt::black);
        QTableWidgetItem* save = grid_->item(row, 1);
        const app::SaveAllColor colour = table_.color(row);
        // A name that will not be saved at all is not shown.
        save->setText(colour == app::SaveAllColor::None ? QString() : QFileInfo(q(r.saveName)).fileName());
        save->setToolTip(colour == app::SaveAllColor::None ? QString() : q(r.saveName));
        save->setForeground(colour == app::SaveAllColor::Red ? Qt::red : Qt::darkGreen);
    }
}

void TSaveAllForm::UpdateSaveCount() {
    showSaveCount_(table_.saveCount());
}

// Ends in a slash in both cases, as saveFolder_ is stored with one, so a file name can be appended
// directly.
QString TSaveAllForm::projectFolder() const {
    return inSaveFolder_->isChecked() ? saveFolder_ : withSlash(q(projectsFolder_));
}

QString TSaveAllForm::projectFileName() const {
    // A name typed without an extension gets the project's, as every other
    // project save gives it: the open dialog lists only such files.
    const QString name = projectName_->text().trimmed();
    // "Run1" becomes "Run1.7prj" and "Run1.7prj" stays as it is. An empty name stays empty, which
    // is how ProjectPath knows that there is none.
    if (name.isEmpty() || !QFileInfo(name).suffix().isEmpty())
        return name;
    return name + QStringLiteral(".7prj");
}

// The colour and ProjectPath share this test, so a name shown in red is not written. An empty name
// leaves just the folder, which is no file, so it is not refused here and ProjectPath tests for it
// separately.
bool TSaveAllForm::projectNameRefused() const {
    return QFileInfo(projectFolder() + projectFileName()).isFile() && !choices_.overwrite;
}

void TSaveAllForm::UpdateProjectColor() {
    projectName_->setStyleSheet(projectNameRefused() ? QStringLiteral("color: red")
                                                     : QStringLiteral("color: green"));
}

void TSaveAllForm::UpdateHints() {
    baseName_->setToolTip(saveFolder_ + baseName_->text());
    projectName_->setToolTip(projectFolder() + projectFileName());
}

// Column 1 holds the save names; clicks elsewhere or on an empty name do nothing.
void TSaveAllForm::SaveAllStringGridMouseUp(int row, int column) {
    if (column != 1 || row < 0 || row >= app::SaveAllTable::RowCount || grid_->item(row, 1)->text().isEmpty())
        return;
    QString name = grid_->item(row, 1)->text();
    if (!platform::ui().inputBox(QString::fromLatin1(app::SaveAllTable::rowHead(row)),
                                 QStringLiteral("Edit Filename"), name))
        return;
    // Only a file name: the folder stays the save folder.
    name = QFileInfo(name.trimmed()).fileName();
    if (name.isEmpty())
        return;
    // The grid is repainted directly instead of through UpdateStringGrid, which would have the
    // names made anew from the base name and lose the edit.
    table_.renameRow(row, name.toStdString(), saveFileExists);
    paintGrid();
    UpdateSaveCount();
}

QString TSaveAllForm::ProjectPath() const {
    if (!choices_.saveAsProject || projectFileName().isEmpty() || projectNameRefused())
        return QString();
    return projectFolder() + projectFileName();
}

// Returning without calling QDialog::done keeps the window open, so the user can correct a name
// after a failed check. Any result but Accepted skips the checks and keeps nothing.
void TSaveAllForm::done(int result) {
    if (result == QDialog::Accepted) {
        for (int row = 0; row < app::SaveAllTable::RowCount; ++row) {
            // Rows of any other colour are passed over without a check.
            if (table_.color(row) != app::SaveAllColor::Green)
                continue;
            const app::SaveAllRow& r = table_.rows[row];
            const QString target = q(r.saveName);
            // A result of 6 leaves the window open, 2 closes it as if cancelled, and any other
            // value lets the checks go on.
            const int reserved = app::CheckReservedFileName(target);
            if (reserved == 6)
                return;
            if (reserved == 2) {
                QDialog::done(QDialog::Rejected);
                return;
            }
            // Compared in upper case because Windows file names ignore case: "Run.qel" and
            // "RUN.QEL" in one folder are the same file.
            if (target.toUpper() == q(r.current).toUpper()) {
                platform::ui().messageBox(platform::MsgKind::Error,
                                          QStringLiteral("Can not save file to itself: ") +
                                              QFileInfo(target).fileName());
                return;
            }
            // Asked only for a target the table has marked as existing; a true result keeps the
            // window open.
            if (r.exists && app::CheckFileWritable(target))
                return;
        }
        // Reached only when no green row has failed a check.
        KeptChoices() = choices_;
        projectFolderOption_ = inSaveFolder_->isChecked() ? 0 : 1;
    }
    QDialog::done(result);
}
