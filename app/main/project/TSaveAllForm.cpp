#include "main/project/TSaveAllForm.h"
#include "base/StdText.h"

#include "base/DialogButtons.h"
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

QString q(const std::string& t) {
    return QString::fromStdString(t);
}

using stdtext::withSlash;

bool fileExists(const std::string& path) {
    return QFileInfo(q(path)).isFile();
}

void colourText(QCheckBox* box) {
    box->setStyleSheet(box->isChecked() ? QStringLiteral("color: green") : QStringLiteral("color: red"));
}

constexpr int kHistoryLength = 10;

} // namespace

TSaveAllForm::Choices& TSaveAllForm::KeptChoices() {
    static Choices choices;
    return choices;
}

TSaveAllForm::TSaveAllForm(app::SaveAllTable& table, std::vector<std::string>& history,
                           const std::string& userDataFolder, const std::string& projectsFolder,
                           int& projectFolderOption, QWidget* parent)
    : QDialog(parent), table_(table), history_(history), projectsFolder_(projectsFolder),
      projectFolderOption_(projectFolderOption) {
    setWindowTitle(QStringLiteral("Save All As"));
    auto* layout = new QVBoxLayout(this);

    auto* folderGroup = new QGroupBox(QStringLiteral("Select Save Folder"), this);
    auto* folderRow = new QHBoxLayout(folderGroup);
    SaveFolderComboBox = new QComboBox(folderGroup);
    SaveFolderComboBox->setEditable(false);
    FolderBrowseButton = new QPushButton(QStringLiteral("Browse"), folderGroup);
    FolderBrowseButton->setAutoDefault(false);
    folderRow->addWidget(SaveFolderComboBox, 1);
    folderRow->addWidget(FolderBrowseButton);
    layout->addWidget(folderGroup);

    auto* baseGroup = new QGroupBox(QStringLiteral("Enter Base Name"), this);
    auto* baseRow = new QHBoxLayout(baseGroup);
    BaseNameEdit = new QLineEdit(baseGroup);
    baseRow->addWidget(BaseNameEdit);
    layout->addWidget(baseGroup);

    SaveAllStringGrid = new QTableWidget(app::SaveAllTable::RowCount, 2, this);
    SaveAllStringGrid->setHorizontalHeaderLabels(
        {QStringLiteral("Current Name"), QStringLiteral("Save Name")});
    QStringList heads;
    for (int row = 0; row < app::SaveAllTable::RowCount; ++row)
        heads << QString::fromLatin1(app::SaveAllTable::rowHead(row));
    SaveAllStringGrid->setVerticalHeaderLabels(heads);
    SaveAllStringGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    SaveAllStringGrid->setSelectionMode(QAbstractItemView::NoSelection);
    SaveAllStringGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    SaveAllStringGrid->setFont(QFont(QStringLiteral("Arial"), 10));
    for (int row = 0; row < app::SaveAllTable::RowCount; ++row)
        for (int col = 0; col < 2; ++col)
            SaveAllStringGrid->setItem(row, col, new QTableWidgetItem);
    layout->addWidget(SaveAllStringGrid, 1);

    ModifiedLabel = new QLabel(this);
    layout->addWidget(ModifiedLabel);

    const Choices& kept = KeptChoices();
    SaveModifiedOnlyCheckBox = new QCheckBox(QStringLiteral("Save only files not previously saved"), this);
    SaveModifiedOnlyCheckBox->setChecked(kept.onlyUnsaved);
    OverWriteExistingCheckBox = new QCheckBox(QStringLiteral("Overwrite existing files"), this);
    OverWriteExistingCheckBox->setChecked(kept.overwrite);
    SaveAsProjectCheckBox = new QCheckBox(QStringLiteral("Save as new project"), this);
    SaveAsProjectCheckBox->setChecked(kept.saveAsProject);
    for (QCheckBox* box : {SaveModifiedOnlyCheckBox, OverWriteExistingCheckBox, SaveAsProjectCheckBox})
        layout->addWidget(box);

    ProjectGroupBox = new QGroupBox(QStringLiteral("Project Name"), this);
    auto* projectLayout = new QVBoxLayout(ProjectGroupBox);
    ProjectNameEdit = new QLineEdit(ProjectGroupBox);
    projectLayout->addWidget(ProjectNameEdit);
    auto* folderChoice = new QGroupBox(QStringLiteral("Project Folder"), ProjectGroupBox);
    auto* choiceLayout = new QVBoxLayout(folderChoice);
    SaveFolderRadio = new QRadioButton(QStringLiteral("Save Folder"), folderChoice);
    ProjectsFolderRadio =
        new QRadioButton(QStringLiteral("My Documents\\Tavrel\\Project folder"), folderChoice);
    choiceLayout->addWidget(SaveFolderRadio);
    choiceLayout->addWidget(ProjectsFolderRadio);
    (projectFolderOption_ == 1 ? ProjectsFolderRadio : SaveFolderRadio)->setChecked(true);
    projectLayout->addWidget(folderChoice);
    layout->addWidget(ProjectGroupBox);

    SaveLabel = new QLabel(this);
    layout->addWidget(SaveLabel);

    // The row reads its help topic when Help is clicked, so it must outlive the window.
    static constexpr help::Topic helpTopic = help::SaveAll;
    const graphs::OkCancelHelpRow buttons = graphs::makeOkCancelHelpRow(*this, helpTopic);
    SaveButton = buttons.ok;
    SaveButton->setText(QStringLiteral("Save All"));
    layout->addLayout(buttons.layout);

    // The user data folder heads the folder history and is chosen first.
    const std::string top = withSlash(q(userDataFolder)).toStdString();
    UpdatePath(q(top));

    colourText(OverWriteExistingCheckBox);
    colourText(SaveAsProjectCheckBox);
    ProjectGroupBox->setEnabled(SaveAsProjectCheckBox->isChecked());
    ModifiedLabel->setText(q(app::CountText(table_.markedCount(), "file", " not saved")));

    connect(FolderBrowseButton, &QPushButton::clicked, this, &TSaveAllForm::FolderBrowseButtonClick);
    connect(SaveFolderComboBox, &QComboBox::currentTextChanged, this, [this](const QString& folder) {
        if (updating_)
            return;
        saveFolder_ = withSlash(folder);
        UpdateStringGrid();
    });
    connect(BaseNameEdit, &QLineEdit::textEdited, this, &TSaveAllForm::BaseNameEditKeyUp);
    for (QCheckBox* box : {SaveModifiedOnlyCheckBox, OverWriteExistingCheckBox, SaveAsProjectCheckBox})
        connect(box, &QCheckBox::toggled, this, &TSaveAllForm::CheckBoxClick);
    connect(SaveFolderRadio, &QRadioButton::toggled, this, [this] {
        projectFolderOption_ = SaveFolderRadio->isChecked() ? 0 : 1;
        UpdateProjectColor();
        UpdateHints();
    });
    connect(ProjectNameEdit, &QLineEdit::textEdited, this, [this] {
        UpdateProjectColor();
        UpdateHints();
    });
    connect(SaveAllStringGrid, &QTableWidget::cellClicked, this, &TSaveAllForm::SaveAllStringGridMouseUp);
    UpdateStringGrid();
}

void TSaveAllForm::UpdatePath(const QString& folder) {
    const std::string path = withSlash(folder).toStdString();
    if (!path.empty()) {
        history_.erase(std::remove(history_.begin(), history_.end(), path), history_.end());
        history_.insert(history_.begin(), path);
        if (history_.size() > kHistoryLength)
            history_.resize(kHistoryLength);
    }
    updating_ = true;
    SaveFolderComboBox->clear();
    for (const std::string& entry : history_)
        SaveFolderComboBox->addItem(q(entry));
    SaveFolderComboBox->setCurrentIndex(path.empty() ? -1 : 0);
    updating_ = false;
    saveFolder_ = q(path);
}

void TSaveAllForm::FolderBrowseButtonClick() {
    const QString chosen = platform::ui().folderName(QStringLiteral("Select Folder"), saveFolder_);
    if (chosen.isEmpty())
        return;
    UpdatePath(chosen);
    UpdateStringGrid();
}

void TSaveAllForm::BaseNameEditKeyUp() {
    QString text = BaseNameEdit->text();
    qsizetype lead = 0;
    while (lead < text.size() && text.at(lead).isSpace())
        ++lead;
    if (lead > 0)
        BaseNameEdit->setText(text.mid(lead));
    UpdateStringGrid();
}

void TSaveAllForm::UpdateStringGrid() {
    const std::string base = BaseNameEdit->text().toStdString();
    table_.onlyUnsaved = SaveModifiedOnlyCheckBox->isChecked();
    table_.overwrite = OverWriteExistingCheckBox->isChecked();
    table_.makeSaveNames(saveFolder_.toStdString(), base, fileExists);
    const QString trimmed = BaseNameEdit->text().trimmed();
    ProjectNameEdit->setText(trimmed.isEmpty() ? QString() : trimmed + QStringLiteral(".7prj"));
    paintGrid();
    UpdateSaveCount();
    UpdateProjectColor();
    UpdateHints();
}

void TSaveAllForm::paintGrid() {
    for (int row = 0; row < app::SaveAllTable::RowCount; ++row) {
        const app::SaveAllRow& r = table_.rows[row];
        QTableWidgetItem* current = SaveAllStringGrid->item(row, 0);
        current->setText(QFileInfo(q(r.current)).fileName());
        current->setToolTip(q(r.current));
        current->setForeground(r.marked ? Qt::blue : Qt::black);
        QTableWidgetItem* save = SaveAllStringGrid->item(row, 1);
        const app::SaveAllColor colour = table_.color(row);
        // A name that will not be saved at all is not shown.
        save->setText(colour == app::SaveAllColor::None ? QString() : QFileInfo(q(r.saveName)).fileName());
        save->setToolTip(colour == app::SaveAllColor::None ? QString() : q(r.saveName));
        save->setForeground(colour == app::SaveAllColor::Red ? Qt::red : Qt::darkGreen);
    }
}

void TSaveAllForm::UpdateSaveCount() {
    const int n = table_.saveCount();
    SaveLabel->setText(q(app::CountText(n, "file", " to save")));
    SaveButton->setEnabled(n > 0);
}

QString TSaveAllForm::projectFolder() const {
    return SaveFolderRadio->isChecked() ? saveFolder_ : withSlash(q(projectsFolder_));
}

bool TSaveAllForm::projectNameRefused() const {
    return QFileInfo(projectFolder() + ProjectNameEdit->text().trimmed()).isFile() &&
           !OverWriteExistingCheckBox->isChecked();
}

void TSaveAllForm::UpdateProjectColor() {
    ProjectNameEdit->setStyleSheet(projectNameRefused() ? QStringLiteral("color: red")
                                                        : QStringLiteral("color: green"));
}

void TSaveAllForm::UpdateHints() {
    BaseNameEdit->setToolTip(saveFolder_ + BaseNameEdit->text());
    ProjectNameEdit->setToolTip(projectFolder() + ProjectNameEdit->text());
}

void TSaveAllForm::CheckBoxClick() {
    colourText(OverWriteExistingCheckBox);
    colourText(SaveAsProjectCheckBox);
    ProjectGroupBox->setEnabled(SaveAsProjectCheckBox->isChecked());
    UpdateStringGrid();
}

void TSaveAllForm::SaveAllStringGridMouseUp(int row, int column) {
    if (column != 1 || row < 0 || row >= app::SaveAllTable::RowCount ||
        SaveAllStringGrid->item(row, 1)->text().isEmpty())
        return;
    QString name = SaveAllStringGrid->item(row, 1)->text();
    if (!platform::ui().inputBox(QString::fromLatin1(app::SaveAllTable::rowHead(row)),
                                 QStringLiteral("Edit Filename"), name))
        return;
    // Only a file name: the folder stays the save folder.
    name = QFileInfo(name.trimmed()).fileName();
    if (name.isEmpty())
        return;
    table_.renameRow(row, name.toStdString(), fileExists);
    paintGrid();
    UpdateSaveCount();
}

QString TSaveAllForm::ProjectPath() const {
    if (!SaveAsProjectCheckBox->isChecked() || ProjectNameEdit->text().trimmed().isEmpty() ||
        projectNameRefused())
        return QString();
    return projectFolder() + ProjectNameEdit->text().trimmed();
}

void TSaveAllForm::done(int result) {
    if (result == QDialog::Accepted) {
        for (int row = 0; row < app::SaveAllTable::RowCount; ++row) {
            if (table_.color(row) != app::SaveAllColor::Green)
                continue;
            const app::SaveAllRow& r = table_.rows[row];
            const QString target = q(r.saveName);
            const int reserved = app::CheckReservedFileName(target);
            if (reserved == 6)
                return;
            if (reserved == 2) {
                QDialog::done(QDialog::Rejected);
                return;
            }
            if (target.toUpper() == q(r.current).toUpper()) {
                platform::ui().messageBox(platform::MsgKind::Error,
                                          QStringLiteral("Can not save file to itself: ") +
                                              QFileInfo(target).fileName());
                return;
            }
            if (r.exists && app::CheckFileWritable(target))
                return;
        }
        Choices& kept = KeptChoices();
        kept.onlyUnsaved = SaveModifiedOnlyCheckBox->isChecked();
        kept.overwrite = OverWriteExistingCheckBox->isChecked();
        kept.saveAsProject = SaveAsProjectCheckBox->isChecked();
        projectFolderOption_ = SaveFolderRadio->isChecked() ? 0 : 1;
    }
    QDialog::done(result);
}
