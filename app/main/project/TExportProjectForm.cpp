#include "main/project/TExportProjectForm.h"
#include "base/StdText.h"

#include "base/DialogButtons.h"
#include "platform/Ui.h"
#include "help/core/HelpTopics.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace app = tavrel::app;
using platform::MsgKind;

using stdtext::withSlash;

QString& TExportProjectForm::LastExportFolder() {
    static QString folder;
    return folder;
}

TExportProjectForm::TExportProjectForm(app::ProjectExport& plan, const QString& sourceProject,
                                       const QString& userDataFolder, std::function<QString()> browseSource,
                                       QWidget* parent)
    : QDialog(parent), plan_(plan), userDataFolder_(userDataFolder), browseSource_(std::move(browseSource)) {
    setWindowTitle(QStringLiteral("Export Project"));
    auto* layout = new QVBoxLayout(this);

    auto* sourceGroup = new QGroupBox(QStringLiteral("Source Project"), this);
    auto* sourceRow = new QHBoxLayout(sourceGroup);
    SourceProjectEdit = new QLineEdit(sourceProject, sourceGroup);
    SourceProjectEdit->setReadOnly(true);
    ProjectFolderBrowseButton = new QPushButton(QStringLiteral("Browse"), sourceGroup);
    ProjectFolderBrowseButton->setAutoDefault(false);
    sourceRow->addWidget(SourceProjectEdit, 1);
    sourceRow->addWidget(ProjectFolderBrowseButton);
    layout->addWidget(sourceGroup);

    auto* destinationGroup = new QGroupBox(QStringLiteral("Destination Folder"), this);
    auto* destinationRow = new QHBoxLayout(destinationGroup);
    DestinationFolderEdit = new QLineEdit(LastExportFolder(), destinationGroup);
    DestinationFolderEdit->setReadOnly(true);
    DestinationButton = new QPushButton(QStringLiteral("Browse"), destinationGroup);
    DestinationButton->setAutoDefault(false);
    destinationRow->addWidget(DestinationFolderEdit, 1);
    destinationRow->addWidget(DestinationButton);
    layout->addWidget(destinationGroup);

    ExportStringGrid = new QTableWidget(app::ProjectExport::SlotTotal, 1, this);
    ExportStringGrid->setHorizontalHeaderLabels({QStringLiteral("Destination Files")});
    QStringList heads;
    for (int k = 0; k < app::ProjectExport::SlotTotal; ++k) {
        heads << QString::fromLatin1(app::ProjectExport::rowHead(k));
        ExportStringGrid->setItem(k, 0, new QTableWidgetItem);
    }
    ExportStringGrid->setVerticalHeaderLabels(heads);
    ExportStringGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ExportStringGrid->setSelectionMode(QAbstractItemView::NoSelection);
    ExportStringGrid->horizontalHeader()->setStretchLastSection(true);
    ExportStringGrid->setFont(QFont(QStringLiteral("Arial"), 10));
    layout->addWidget(ExportStringGrid, 1);

    OverWriteExistingCheckBox = new QCheckBox(QStringLiteral("Overwrite existing files"), this);
    layout->addWidget(OverWriteExistingCheckBox);
    SaveLabel = new QLabel(this);
    layout->addWidget(SaveLabel);
    layout->addWidget(
        new QLabel(QStringLiteral("Note: All of the above files have to be in the same folder"), this));

    static constexpr help::Topic helpTopic = help::ExportProject;
    const graphs::OkCancelHelpRow buttons = graphs::makeOkCancelHelpRow(*this, helpTopic);
    ExportButton = buttons.ok;
    ExportButton->setText(QStringLiteral("Export"));
    layout->addLayout(buttons.layout);

    connect(ProjectFolderBrowseButton, &QPushButton::clicked, this,
            &TExportProjectForm::ProjectFolderBrowseButtonClick);
    connect(DestinationButton, &QPushButton::clicked, this, &TExportProjectForm::DestinationButtonClick);
    connect(OverWriteExistingCheckBox, &QCheckBox::toggled, this,
            &TExportProjectForm::OverWriteExistingCheckBoxClick);
    OverWriteExistingCheckBoxClick();
}

bool TExportProjectForm::overwrite() const {
    return OverWriteExistingCheckBox->isChecked();
}

void TExportProjectForm::UpdateFiles() {
    for (int k = 0; k < app::ProjectExport::SlotTotal; ++k)
        ExportStringGrid->item(k, 0)->setText(QString());
    const QString source = SourceProjectEdit->text();
    const QString destination = DestinationFolderEdit->text();
    if (!source.isEmpty() && !destination.isEmpty()) {
        if (source != lastRead_) {
            lastRead_ = source;
            if (!plan_.readSource(source.toStdString()))
                platform::ui().messageBox(MsgKind::Error, QStringLiteral("Could not open ") + source);
        }
        const bool planned =
            plan_.planDestinations(withSlash(destination).toStdString(), [](const std::string& p) {
                return QFileInfo(QString::fromStdString(p)).exists();
            });
        if (!planned) {
            platform::ui().messageBox(MsgKind::Error, QStringLiteral("Can not export to same folder."));
        } else {
            for (int k = 0; k < app::ProjectExport::SlotTotal; ++k) {
                QTableWidgetItem* item = ExportStringGrid->item(k, 0);
                const app::ExportMark mark = plan_.mark(k, overwrite());
                item->setText(QString::fromStdString(plan_.entries()[k].destination));
                item->setForeground(mark == app::ExportMark::Red ? Qt::red : Qt::darkGreen);
            }
        }
    } else {
        plan_.planDestinations(std::string(), nullptr);
    }
    UpdateCopyCount();
}

void TExportProjectForm::UpdateCopyCount() {
    const int n = plan_.copyCount(overwrite());
    SaveLabel->setText(QString::number(n) +
                       (n == 1 ? QStringLiteral(" data file") : QStringLiteral(" data files")) +
                       QStringLiteral(" to copy"));
    ExportButton->setEnabled(n > 0);
}

void TExportProjectForm::ProjectFolderBrowseButtonClick() {
    const QString chosen = browseSource_ ? browseSource_() : QString();
    if (chosen.isEmpty())
        return;
    SourceProjectEdit->setText(chosen);
    UpdateFiles();
}

void TExportProjectForm::DestinationButtonClick() {
    const QString start =
        DestinationFolderEdit->text().isEmpty() ? userDataFolder_ : DestinationFolderEdit->text();
    const QString chosen = platform::ui().folderName(QStringLiteral("Select Folder"), start);
    if (chosen.isEmpty())
        return;
    LastExportFolder() = withSlash(chosen);
    DestinationFolderEdit->setText(LastExportFolder());
    UpdateFiles();
}

void TExportProjectForm::OverWriteExistingCheckBoxClick() {
    OverWriteExistingCheckBox->setStyleSheet(overwrite() ? QStringLiteral("color: green")
                                                         : QStringLiteral("color: red"));
    UpdateFiles();
}

void TExportProjectForm::done(int result) {
    if (result == QDialog::Accepted) {
        if (SourceProjectEdit->text().isEmpty()) {
            platform::ui().messageBox(MsgKind::Error, QStringLiteral("Please enter Source Project"));
            SourceProjectEdit->setFocus();
            return;
        }
        if (DestinationFolderEdit->text().isEmpty()) {
            platform::ui().messageBox(MsgKind::Error, QStringLiteral("Please enter Destination Folder"));
            return;
        }
        const QString project = QString::fromStdString(plan_.exportedProjectPath());
        if (project.isEmpty() || plan_.copyCount(overwrite()) == 0)
            return;
        if (QFileInfo(project).exists() &&
            platform::ui().messageBox(MsgKind::Confirmation,
                                      QStringLiteral("Overwrite existing project?\r\r") + project, QString(),
                                      platform::Yes | platform::No) != platform::Yes)
            return;
    }
    QDialog::done(result);
}
