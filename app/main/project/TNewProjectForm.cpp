#include "main/project/TNewProjectForm.h"
#include "base/StdText.h"

#include "base/DialogButtons.h"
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

constexpr const char* kSlotLabels[6] = {"Main:", "Second:", "Traits:", "Row:", "Column:", "Result:"};

using stdtext::withSlash;

bool isImportedKind(const QString& name) {
    const QString ext = QFileInfo(name).suffix().toLower();
    return ext == QLatin1String("xls") || ext == QLatin1String("xlsx") || ext == QLatin1String("wk1");
}

QListWidget* makeList(QWidget* parent) {
    auto* list = new QListWidget(parent);
    list->setDragEnabled(true);
    list->setDragDropMode(QAbstractItemView::DragOnly);
    return list;
}

QWidget* titled(const QString& title, QListWidget* list, QWidget* parent) {
    auto* box = new QGroupBox(title, parent);
    auto* l = new QVBoxLayout(box);
    l->addWidget(list);
    return box;
}

} // namespace

TNewProjectForm::TNewProjectForm(tavrel::app::SharedSettings& choices, const QString& userDataFolder,
                                 const QString& projectsFolder, QWidget* parent)
    : QDialog(parent), choices_(choices), projectsFolder_(withSlash(projectsFolder)) {
    setWindowTitle(QStringLiteral("New Project"));
    auto* layout = new QVBoxLayout(this);

    auto* folderGroup = new QGroupBox(QStringLiteral("User Data Folder (Excel or Qel files)"), this);
    auto* folderRow = new QHBoxLayout(folderGroup);
    UserDataFolderEdit = new QLineEdit(withSlash(userDataFolder), folderGroup);
    UserDataFolderEdit->setReadOnly(true);
    FileFolderButton = new QPushButton(QStringLiteral("Browse"), folderGroup);
    FileFolderButton->setAutoDefault(false);
    folderRow->addWidget(UserDataFolderEdit, 1);
    folderRow->addWidget(FileFolderButton);
    layout->addWidget(folderGroup);

    auto* where = new QGroupBox(QStringLiteral("Project Folder"), this);
    auto* whereLayout = new QVBoxLayout(where);
    UserDataFolderRadio = new QRadioButton(QStringLiteral("User Data Folder"), where);
    ProjectsFolderRadio = new QRadioButton(QStringLiteral("My Documents\\Tavrel\\Projects folder"), where);
    whereLayout->addWidget(UserDataFolderRadio);
    whereLayout->addWidget(ProjectsFolderRadio);
    (choices_.projectFolderOption == 1 ? ProjectsFolderRadio : UserDataFolderRadio)->setChecked(true);
    layout->addWidget(where);

    auto* nameGroup = new QGroupBox(QStringLiteral("Project Name"), this);
    auto* nameRow = new QHBoxLayout(nameGroup);
    ProjectFileNameEdit = new QLineEdit(nameGroup);
    nameRow->addWidget(ProjectFileNameEdit);
    layout->addWidget(nameGroup);

    CloseFilesCheckBox =
        new QCheckBox(QStringLiteral("Close any currently open matrix, graph or result files"), this);
    ClearHistoriesCheckBox = new QCheckBox(QStringLiteral("Clear file name histories"), this);
    RestoreAnalysisDefaultsCheckBox = new QCheckBox(QStringLiteral("Restore analysis defaults"), this);
    RestoreGraphsDefaultsCheckBox = new QCheckBox(QStringLiteral("Restore graphs defaults"), this);
    SaveImportedCheckBox = new QCheckBox(QStringLiteral("Save imported files"), this);
    CloseFilesCheckBox->setChecked(choices_.closeFiles);
    ClearHistoriesCheckBox->setChecked(choices_.clearHistories);
    RestoreAnalysisDefaultsCheckBox->setChecked(choices_.restoreAnalysisDefaults);
    RestoreGraphsDefaultsCheckBox->setChecked(choices_.restoreGraphsDefaults);
    SaveImportedCheckBox->setChecked(choices_.saveImported);
    for (QCheckBox* box : {CloseFilesCheckBox, ClearHistoriesCheckBox, RestoreAnalysisDefaultsCheckBox,
                           RestoreGraphsDefaultsCheckBox, SaveImportedCheckBox})
        layout->addWidget(box);

    NewProjectPageControl = new QTabWidget(this);
    QelListBox = makeList(this);
    Wk1ListBox = makeList(this);
    ExcelListBox = makeList(this);
    GraphListBox = makeList(this);
    ResultListBox = makeList(this);
    for (int slot = 0; slot < 6; ++slot) {
        SlotEdits[slot] = new QLineEdit(this);
        SlotEdits[slot]->setReadOnly(true);
        SlotEdits[slot]->setAcceptDrops(true);
        SlotEdits[slot]->installEventFilter(this);
        SlotEdits[slot]->setProperty("slot", slot);
        ClearButtons[slot] = new QPushButton(QStringLiteral("Clear"), this);
        ClearButtons[slot]->setAutoDefault(false);
        ClearButtons[slot]->setEnabled(false);
        connect(ClearButtons[slot], &QPushButton::clicked, this, [this, slot] { ClearButtonClick(slot); });
    }
    auto page = [this](const QString& top, const QString& hint, std::initializer_list<QWidget*> lists,
                       int first, int last) {
        auto* w = new QWidget(NewProjectPageControl);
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
            grid->addWidget(SlotEdits[slot], slot - first, 1);
            grid->addWidget(ClearButtons[slot], slot - first, 2);
        }
        l->addLayout(grid);
        return w;
    };
    NewProjectPageControl->addTab(
        page(QStringLiteral("Files To Import Or Open (not required to create a new project)"),
             QStringLiteral("Drag filename to Main, Second, or Traits below"),
             {titled(QStringLiteral("Qel Files (*.qel)"), QelListBox, this),
              titled(QStringLiteral("Excel Files (*.wk1)"), Wk1ListBox, this),
              titled(QStringLiteral("Excel Files (*.xls/*.xlsx)"), ExcelListBox, this)},
             0, 2),
        QStringLiteral("Matrix Files"));
    NewProjectPageControl->addTab(page(QStringLiteral("Files To Open (not required to create a new project)"),
                                       QStringLiteral("Drag filename to Row or Column below"),
                                       {titled(QStringLiteral("Graph Files (*.gph)"), GraphListBox, this)}, 3,
                                       4),
                                  QStringLiteral("Graph Files"));
    NewProjectPageControl->addTab(page(QStringLiteral("File To Open (not required to create a new project)"),
                                       QStringLiteral("Drag filename to Results below"),
                                       {titled(QStringLiteral("Result Files (*.txt)"), ResultListBox, this)},
                                       5, 5),
                                  QStringLiteral("Result File"));
    layout->addWidget(NewProjectPageControl, 1);

    static constexpr help::Topic helpTopic = help::NewProject;
    const graphs::OkCancelHelpRow buttons = graphs::makeOkCancelHelpRow(*this, helpTopic);
    SaveButton = buttons.ok;
    SaveButton->setText(QStringLiteral("Save Project File"));
    layout->addLayout(buttons.layout);

    for (QListWidget* list : {QelListBox, Wk1ListBox, ExcelListBox, GraphListBox, ResultListBox}) {
        connect(list, &QListWidget::itemActivated, this, [this, list] { ListEntryChosen(list); });
        list->installEventFilter(this);
    }
    connect(FileFolderButton, &QPushButton::clicked, this, &TNewProjectForm::FileFolderButtonClick);
    connect(ProjectFileNameEdit, &QLineEdit::textChanged, this,
            [this] { SaveButton->setEnabled(!ProjectFileNameEdit->text().trimmed().isEmpty()); });
    SaveButton->setEnabled(false);
    UpdateFiles();
    UpdateSaveImported();
}

QString TNewProjectForm::folder() const {
    return withSlash(UserDataFolderEdit->text());
}

int TNewProjectForm::pageOf(int slot) const {
    return slot <= 2 ? 0 : slot <= 4 ? 1 : 2;
}

void TNewProjectForm::UpdateFiles() {
    for (QListWidget* list : {QelListBox, Wk1ListBox, ExcelListBox, GraphListBox, ResultListBox})
        list->clear();
    if (folder().isEmpty())
        return;
    const QFileInfoList files = QDir(folder()).entryInfoList(QDir::Files, QDir::Name);
    for (const QFileInfo& info : files) {
        const QString ext = info.suffix().toLower();
        QListWidget* list = ext == QLatin1String("xls") || ext == QLatin1String("xlsx") ? ExcelListBox
                            : ext == QLatin1String("wk1")                               ? Wk1ListBox
                            : ext == QLatin1String("qel")                               ? QelListBox
                            : ext == QLatin1String("gph")                               ? GraphListBox
                            : ext == QLatin1String("txt")                               ? ResultListBox
                                                                                        : nullptr;
        if (list)
            list->addItem(info.fileName());
    }
}

void TNewProjectForm::UpdateSaveImported() {
    bool imported = false;
    for (int slot = 0; slot <= 2; ++slot)
        imported =
            imported || (!SlotEdits[slot]->text().isEmpty() &&
                         QFileInfo(SlotEdits[slot]->text()).suffix().toLower() != QLatin1String("qel"));
    SaveImportedCheckBox->setEnabled(imported);
}

void TNewProjectForm::FileFolderButtonClick() {
    const QString chosen =
        platform::ui().folderName(QStringLiteral("Select Folder"), UserDataFolderEdit->text());
    if (chosen.isEmpty())
        return;
    UserDataFolderEdit->setText(withSlash(chosen));
    UpdateFiles();
}

bool TNewProjectForm::PutFile(int slot, const QString& fileName) {
    if (slot < 0 || slot >= 6 || fileName.isEmpty())
        return false;
    // Only the matrix slots import: a workbook has no place in a graph or
    // result slot.
    if (slot > 2 && isImportedKind(fileName))
        return false;
    SlotEdits[slot]->setText(fileName);
    SlotPaths[slot] = folder() + fileName;
    SlotEdits[slot]->setToolTip(SlotPaths[slot]);
    ClearButtons[slot]->setEnabled(true);
    UpdateSaveImported();
    return true;
}

void TNewProjectForm::ClearButtonClick(int slot) {
    SlotEdits[slot]->clear();
    SlotEdits[slot]->setToolTip(QString());
    SlotPaths[slot].clear();
    ClearButtons[slot]->setEnabled(false);
    UpdateSaveImported();
}

void TNewProjectForm::ListEntryChosen(QListWidget* list) {
    if (!list || !list->currentItem())
        return;
    const int pageIndex = list == GraphListBox ? 1 : list == ResultListBox ? 2 : 0;
    PutFile(pageTarget_[pageIndex], list->currentItem()->text());
}

bool TNewProjectForm::eventFilter(QObject* watched, QEvent* event) {
    auto* edit = qobject_cast<QLineEdit*>(watched);
    if (edit && edit->property("slot").isValid()) {
        const int slot = edit->property("slot").toInt();
        switch (event->type()) {
        case QEvent::FocusIn:
        case QEvent::MouseButtonPress:
            pageTarget_[pageOf(slot)] = slot;
            break;
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto* drag = static_cast<QDropEvent*>(event);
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
            if (list && list->currentItem() && PutFile(slot, list->currentItem()->text()))
                drop->acceptProposedAction();
            else
                drop->ignore();
            return true;
        }
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

QString TNewProjectForm::ProjectFile() const {
    const QString where = UserDataFolderRadio->isChecked() ? folder() : projectsFolder_;
    return where + ProjectFileNameEdit->text().trimmed() + QStringLiteral(".7prj");
}

void TNewProjectForm::done(int result) {
    if (result == QDialog::Accepted) {
        if (ProjectFileNameEdit->text().trimmed().isEmpty())
            return;
        const QString file = ProjectFile();
        if (QFileInfo(file).exists() &&
            platform::ui().messageBox(MsgKind::Confirmation,
                                      QStringLiteral("Overwrite existing project?\r\r") + file, QString(),
                                      platform::Yes | platform::No) != platform::Yes) {
            ProjectFileNameEdit->setFocus();
            return;
        }
        choices_.projectFolderOption = UserDataFolderRadio->isChecked() ? 0 : 1;
        choices_.closeFiles = CloseFilesCheckBox->isChecked();
        choices_.clearHistories = ClearHistoriesCheckBox->isChecked();
        choices_.restoreAnalysisDefaults = RestoreAnalysisDefaultsCheckBox->isChecked();
        choices_.restoreGraphsDefaults = RestoreGraphsDefaultsCheckBox->isChecked();
        choices_.saveImported = SaveImportedCheckBox->isChecked();
    }
    QDialog::done(result);
}
