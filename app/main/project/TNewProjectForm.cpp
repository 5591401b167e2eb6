/*
 * Gathers a name, a folder, a set of options and up to six starting files for a new project. The
 * files of the user data folder are sorted by extension into five lists on three tabs; an entry
 * reaches a slot by a drop, handled in eventFilter, or by activation, handled in ListEntryChosen,
 * and both end in PutFile. PutFile and ClearButtonClick keep each slot's visible name, tooltip and
 * full path together and then refresh the save-imported box. The options go back to the shared
 * settings only when the dialog is accepted. The form itself neither writes the project nor opens
 * the files.
 */
#include "main/project/TNewProjectForm.h"
#include "base/StdText.h"

#include "base/DialogButtons.h"
#include "base/DialogControls.h"
#include "platform/Ui.h"
#include "help/core/HelpTopics.h"

#include <QCheckBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

using platform::MsgKind;

namespace {

// Indexed by slot: 0 to 2 are the matrix slots, 3 and 4 the graph slots, 5 the result slot. The
// tabs, pageOf and PutFile rely on this order.
constexpr const char* kSlotLabels[6] = {"Main:", "Second:", "Traits:", "Row:", "Column:", "Result:"};

using stdtext::withSlash;

// The extension is compared in lower case, so "Yield.XLSX" counts as a workbook.
bool isImportedKind(const QString& name) {
    const QString ext = QFileInfo(name).suffix().toLower();
    return ext == QLatin1String("xls") || ext == QLatin1String("xlsx") || ext == QLatin1String("wk1");
}

// The file lists, in the order of the form's list of them.
constexpr const char* kListNames[5] = {"QelListBox", "Wk1ListBox", "ExcelListBox", "GraphListBox",
                                       "ResultListBox"};

// The list a file of extension `ext` (lower case) goes into; -1 for none.
int listOf(const QString& ext) {
    // The numbers index lists_ and so must follow the order of kListNames; ListEntryChosen also
    // relies on 3 being the graph list and 4 the result list.
    if (ext == QLatin1String("qel"))
        return 0;
    if (ext == QLatin1String("wk1"))
        return 1;
    if (ext == QLatin1String("xls") || ext == QLatin1String("xlsx"))
        return 2;
    if (ext == QLatin1String("gph"))
        return 3;
    if (ext == QLatin1String("txt"))
        return 4;
    return -1;
}

// Entries can be dragged out, but nothing can be dropped into a list, so the lists keep showing
// just what the folder holds.
QListWidget* makeList(QWidget* parent, const char* name) {
    auto* list = NewControl<QListWidget>(parent, name);
    list->setDragEnabled(true);
    list->setDragDropMode(QAbstractItemView::DragOnly);
    return list;
}

// Adding the list to the box's layout makes the box its parent, whatever parent it was created
// with.
QWidget* titled(const QString& title, QListWidget* list, QWidget* parent) {
    auto* box = new QGroupBox(title, parent);
    auto* l = new QVBoxLayout(box);
    l->addWidget(list);
    return box;
}

} // namespace

// The settings are held by reference and must outlive the form, since done writes to them.
TNewProjectForm::TNewProjectForm(tavrel::app::SharedSettings& choices, const QString& userDataFolder,
                                 const QString& projectsFolder, QWidget* parent)
    : QDialog(parent), choices_(choices), projectsFolder_(withSlash(projectsFolder)) {
    setWindowTitle(QStringLiteral("New Project"));
    auto* layout = new QVBoxLayout(this);

    auto* folderGroup = new QGroupBox(QStringLiteral("User Data Folder (Excel or Qel files)"), this);
    auto* folderRow = new QHBoxLayout(folderGroup);
    userDataFolder_ = NewControl<QLineEdit>(folderGroup, "UserDataFolderEdit", withSlash(userDataFolder));
    userDataFolder_->setReadOnly(true);
    auto* browse = NewControl<QPushButton>(folderGroup, "FileFolderButton", QStringLiteral("Browse"));
    browse->setAutoDefault(false);
    folderRow->addWidget(userDataFolder_, 1);
    folderRow->addWidget(browse);
    layout->addWidget(folderGroup);

    auto* where = new QGroupBox(QStringLiteral("Project Folder"), this);
    auto* whereLayout = new QVBoxLayout(where);
    inUserDataFolder_ =
        NewControl<QRadioButton>(where, "UserDataFolderRadio", QStringLiteral("User Data Folder"));
    auto* inProjectsFolder = NewControl<QRadioButton>(
        where, "ProjectsFolderRadio", QStringLiteral("My Documents\\Tavrel\\Projects folder"));
    whereLayout->addWidget(inUserDataFolder_);
    whereLayout->addWidget(inProjectsFolder);
    (choices_.projectFolderOption == 1 ? inProjectsFolder : inUserDataFolder_)->setChecked(true);
    layout->addWidget(where);

    auto* nameGroup = new QGroupBox(QStringLiteral("Project Name"), this);
    auto* nameRow = new QHBoxLayout(nameGroup);
    projectName_ = NewControl<QLineEdit>(nameGroup, "ProjectFileNameEdit");
    nameRow->addWidget(projectName_);
    layout->addWidget(nameGroup);

    using tavrel::app::SharedSettings;
    // Makes one check box and ties it to a bool member of the settings, so that the load below and
    // the store in done can treat all the boxes alike. An option added here needs no further code
    // for loading or storing.
    auto choice = [&](const char* name, const char* text, bool SharedSettings::*field) {
        auto* box = NewControl<QCheckBox>(this, name, QString::fromLatin1(text));
        fields_.flag(box, field);
        layout->addWidget(box);
        return box;
    };
    choice("CloseFilesCheckBox", "Close any currently open matrix, graph or result files",
           &SharedSettings::closeFiles);
    choice("ClearHistoriesCheckBox", "Clear file name histories", &SharedSettings::clearHistories);
    choice("RestoreAnalysisDefaultsCheckBox", "Restore analysis defaults",
           &SharedSettings::restoreAnalysisDefaults);
    choice("RestoreGraphsDefaultsCheckBox", "Restore graphs defaults",
           &SharedSettings::restoreGraphsDefaults);
    saveImported_ = choice("SaveImportedCheckBox", "Save imported files", &SharedSettings::saveImported);
    // Comes after the last choice call, so that every box is registered by the time the settings
    // are loaded.
    fields_.load(choices_);

    auto* pages = NewControl<QTabWidget>(this, "NewProjectPageControl");
    for (int k = 0; k < 5; ++k)
        lists_[k] = makeList(this, kListNames[k]);
    std::array<QPushButton*, 6> clearButtons{};
    for (int slot = 0; slot < 6; ++slot) {
        QLineEdit* edit = new QLineEdit(this);
        edit->setObjectName(QStringLiteral("SlotEdit%1").arg(slot));
        // The name can't be typed, only put in by PutFile, which keeps it in step with the full
        // path stored for the slot.
        edit->setReadOnly(true);
        edit->setAcceptDrops(true);
        edit->installEventFilter(this);
        // eventFilter knows a slot entry by this property and reads the slot number from it.
        edit->setProperty("slot", slot);
        slotEdits_[slot] = edit;
        QPushButton* clear = new QPushButton(QStringLiteral("Clear"), this);
        clear->setObjectName(QStringLiteral("ClearButton%1").arg(slot));
        clear->setAutoDefault(false);
        // Needed because an entry that starts empty sends no textChanged to disable its button.
        clear->setEnabled(false);
        // A slot entry can be cleared while it names a file.
        connect(edit, &QLineEdit::textChanged, clear,
                [clear](const QString& text) { clear->setEnabled(!text.isEmpty()); });
        connect(clear, &QPushButton::clicked, this, [this, slot] { ClearButtonClick(slot); });
        clearButtons[slot] = clear;
    }
    // Builds one tab: a heading, the lists side by side, a hint, then a row for each slot from
    // first to last. Grid rows count from the first slot, so on the graph tab slot 3 is in row 0
    // and slot 4 in row 1. The slot entries and Clear buttons must already exist.
    auto page = [&](const QString& top, const QString& hint, std::initializer_list<QWidget*> lists, int first,
                    int last) {
        auto* w = new QWidget(pages);
        auto* l = new QVBoxLayout(w);
        l->addWidget(new QLabel(top, w));
        auto* row = new QHBoxLayout;
        for (QWidget* list : lists)
            row->addWidget(list);
        l->addLayout(row, 1);
        l->addWidget(new QLabel(hint, w));
        auto* grid = new QGridLayout;
        for (int slot = first; slot <= last; ++slot) {
            grid->addWidget(new QLabel(QString::fromLatin1(kSlotLabels[slot]), w), slot - first, 0);
            grid->addWidget(slotEdits_[slot], slot - first, 1);
            grid->addWidget(clearButtons[slot], slot - first, 2);
        }
        l->addLayout(grid);
        return w;
    };
    pages->addTab(page(QStringLiteral("Files To Import Or Open (not required to create a new project)"),
                       QStringLiteral("Drag filename to Main, Second, or Traits below"),
                       {titled(QStringLiteral("Qel Files (*.qel)"), lists_[0], this),
                        titled(QStringLiteral("Excel Files (*.wk1)"), lists_[1], this),
                        titled(QStringLiteral("Excel Files (*.xls/*.xlsx)"), lists_[2], this)},
                       0, 2),
                  QStringLiteral("Matrix Files"));
    pages->addTab(page(QStringLiteral("Files To Open (not required to create a new project)"),
                       QStringLiteral("Drag filename to Row or Column below"),
                       {titled(QStringLiteral("Graph Files (*.gph)"), lists_[3], this)}, 3, 4),
                  QStringLiteral("Graph Files"));
    pages->addTab(page(QStringLiteral("File To Open (not required to create a new project)"),
                       QStringLiteral("Drag filename to Results below"),
                       {titled(QStringLiteral("Result Files (*.txt)"), lists_[4], this)}, 5, 5),
                  QStringLiteral("Result File"));
    layout->addWidget(pages, 1);

    static constexpr help::Topic helpTopic = help::NewProject;
    const graphs::OkCancelHelpRow buttons = graphs::makeOkCancelHelpRow(*this, helpTopic);
    QPushButton* save = buttons.ok;
    save->setObjectName(QStringLiteral("SaveButton"));
    save->setText(QStringLiteral("Save Project File"));
    layout->addLayout(buttons.layout);

    for (QListWidget* list : lists_) {
        connect(list, &QListWidget::itemActivated, this, [this, list] { ListEntryChosen(list); });
        list->installEventFilter(this);
    }
    connect(browse, &QPushButton::clicked, this, &TNewProjectForm::FileFolderButtonClick);
    // A name of blanks counts as none, the same test that done makes.
    connect(projectName_, &QLineEdit::textChanged, this,
            [this, save] { save->setEnabled(!projectName_->text().trimmed().isEmpty()); });
    // The name starts empty and no textChanged has been sent yet, so the button is disabled by
    // hand.
    save->setEnabled(false);
    UpdateFiles();
    UpdateSaveImported();
}

QString TNewProjectForm::UserDataFolder() const {
    return userDataFolder_->text();
}

QString TNewProjectForm::folder() const {
    return withSlash(userDataFolder_->text());
}

// Slots 0 to 2 give tab 0, slots 3 and 4 tab 1, and slot 5 tab 2; the result indexes pageTarget_.
int TNewProjectForm::pageOf(int slot) const {
    return slot <= 2 ? 0 : slot <= 4 ? 1 : 2;
}

// Refills the lists from the current folder and leaves the slots alone, so files already chosen
// stay chosen.
void TNewProjectForm::UpdateFiles() {
    for (QListWidget* list : lists_)
        list->clear();
    // A QDir on an empty path would stand for the current directory and list its files.
    if (folder().isEmpty())
        return;
    // Sorted by name, so each list comes out in name order too. A folder that does not exist
    // yields no entries.
    const QFileInfoList files = QDir(folder()).entryInfoList(QDir::Files, QDir::Name);
    for (const QFileInfo& info : files) {
        // "Trial.QEL" goes into list 0 and "book.xlsx" into list 2, while "notes.doc" gives -1 and
        // is not shown.
        const int list = listOf(info.suffix().toLower());
        if (list >= 0)
            lists_[list]->addItem(info.fileName());
    }
}

// The box is of use only when a matrix slot names something other than a .qel file. With "a.qel"
// in Main and "b.xlsx" in Second it is enabled; clearing Second disables it again. A disabled box
// keeps its tick.
void TNewProjectForm::UpdateSaveImported() {
    bool imported = false;
    for (int slot = 0; slot <= 2; ++slot)
        imported =
            imported || (!slotEdits_[slot]->text().isEmpty() &&
                         QFileInfo(slotEdits_[slot]->text()).suffix().toLower() != QLatin1String("qel"));
    saveImported_->setEnabled(imported);
}

void TNewProjectForm::FileFolderButtonClick() {
    const QString chosen =
        platform::ui().folderName(QStringLiteral("Select Folder"), userDataFolder_->text());
    if (chosen.isEmpty())
        return;
    userDataFolder_->setText(withSlash(chosen));
    UpdateFiles();
}

// Returns false and leaves the slot as it was for a slot outside 0 to 5, an empty name or a
// workbook in slots 3 to 5. Both the drop and the list activation rely on these tests.
bool TNewProjectForm::PutFile(int slot, const QString& fileName) {
    if (slot < 0 || slot >= 6 || fileName.isEmpty())
        return false;
    // Only the matrix slots import: a workbook has no place in a graph or
    // result slot.
    if (slot > 2 && isImportedKind(fileName))
        return false;
    // The full path is fixed now, with the folder of this moment. After browsing to another folder
    // the slot still points to the old file, so one project can take files from several folders.
    slotPaths_[slot] = folder() + fileName;
    slotEdits_[slot]->setText(fileName);
    slotEdits_[slot]->setToolTip(slotPaths_[slot]);
    // Must follow setText, because it judges the slots by the text of their entries.
    UpdateSaveImported();
    return true;
}

// Clearing the text also disables the slot's Clear button through textChanged. The stored path has
// to go with it, or the slot would look empty and still name a file.
void TNewProjectForm::ClearButtonClick(int slot) {
    slotEdits_[slot]->clear();
    slotEdits_[slot]->setToolTip(QString());
    slotPaths_[slot].clear();
    UpdateSaveImported();
}

// The entry goes to the slot last focused or clicked on the same tab. After a click on the Traits
// entry, pageTarget_[0] is 2, so activating a matrix file fills Traits.
void TNewProjectForm::ListEntryChosen(QListWidget* list) {
    if (!list || !list->currentItem())
        return;
    const int pageIndex = list == lists_[3] ? 1 : list == lists_[4] ? 2 : 0;
    PutFile(pageTarget_[pageIndex], list->currentItem()->text());
}

bool TNewProjectForm::eventFilter(QObject* watched, QEvent* event) {
    auto* edit = qobject_cast<QLineEdit*>(watched);
    // Other watched objects lack the property or are no line edits, and go on to the base class.
    if (edit && edit->property("slot").isValid()) {
        const int slot = edit->property("slot").toInt();
        switch (event->type()) {
        case QEvent::FocusIn:
        case QEvent::MouseButtonPress:
            // Only noted here; the event goes on, so the entry still takes the focus or the click
            // as usual.
            pageTarget_[pageOf(slot)] = slot;
            break;
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            // Both drag events derive from QDropEvent, so one cast serves the two cases.
            auto* drag = static_cast<QDropEvent*>(event);
            // The source is null for a drag from another program, so such a drag is refused. While
            // the mouse moves only the presence of a list entry is tested; the kind of file is
            // judged at the drop.
            auto* list = qobject_cast<QListWidget*>(drag->source());
            if (list && list->currentItem()) {
                drag->acceptProposedAction();
                return true;
            }
            drag->ignore();
            return true;
        }
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            auto* list = qobject_cast<QListWidget*>(drop->source());
            // PutFile does the work inside the condition and runs only once a current item is
            // certain. If it refuses, as for a workbook on the Row slot, the drop is ignored and
            // the slot keeps its file.
            if (list && list->currentItem() && PutFile(slot, list->currentItem()->text()))
                drop->acceptProposedAction();
            else
                drop->ignore();
            // Handled either way, so the line edit does not go on to treat the drop as text.
            return true;
        }
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// The name " Trial " with the user data folder "D:/Data/" gives "D:/Data/Trial.7prj". Both folders
// have been through withSlash, so the name can be appended directly.
QString TNewProjectForm::ProjectFile() const {
    const QString where = inUserDataFolder_->isChecked() ? folder() : projectsFolder_;
    return where + projectName_->text().trimmed() + QStringLiteral(".7prj");
}

// Acceptance needs a name and, if the project file exists, a Yes to overwriting it. Otherwise
// QDialog::done is not reached and the dialog stays open.
void TNewProjectForm::done(int result) {
    if (result == QDialog::Accepted) {
        if (projectName_->text().trimmed().isEmpty())
            return;
        const QString file = ProjectFile();
        if (QFileInfo(file).exists() &&
            platform::ui().messageBox(MsgKind::Confirmation,
                                      QStringLiteral("Overwrite existing project?\r\r") + file, QString(),
                                      platform::Yes | platform::No) != platform::Yes) {
            projectName_->setFocus();
            return;
        }
        // The settings are written only past all the checks, so a cancelled dialog leaves them
        // unchanged. The values 0 and 1 must match the constructor, which checks the projects
        // folder for 1 and the user data folder for anything else.
        choices_.projectFolderOption = inUserDataFolder_->isChecked() ? 0 : 1;
        fields_.store(choices_);
    }
    QDialog::done(result);
}
