/*
 * Lets the user pick a source project and a destination folder, has a plan work out the copies,
 * and shows them in a grid before the dialog is accepted. A change of source, destination or
 * overwrite box ends in UpdateFiles, which refills the grid and hands on to UpdateCopyCount for
 * the count and the Export button. Browsed and typed destinations both go through
 * LastExportFolder, so the entry and that static stay in step. done makes the last checks and can
 * keep the dialog open. Nothing is copied here: the caller finds the outcome in the plan it passed
 * in.
 */
#include "main/project/TExportProjectForm.h"
#include "base/StdText.h"

#include "base/DialogButtons.h"
#include "base/DialogControls.h"
#include "platform/Ui.h"
#include "help/core/HelpTopics.h"

#include <QCheckBox>
#include <QDir>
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

// One string for all forms of the run, handed out by reference so that it can be written. It is
// set as soon as a folder is browsed or typed, so it keeps the choice even when the dialog is then
// cancelled.
QString& TExportProjectForm::LastExportFolder() {
    static QString folder;
    return folder;
}

// The plan is held by reference and must outlive the form. The destination entry starts from
// LastExportFolder, so a second export in the same run offers the earlier folder.
TExportProjectForm::TExportProjectForm(app::ProjectExport& plan, const QString& sourceProject,
                                       const QString& userDataFolder, std::function<QString()> browseSource,
                                       QWidget* parent)
    : QDialog(parent), plan_(plan), userDataFolder_(userDataFolder), browseSource_(std::move(browseSource)) {
    setWindowTitle(QStringLiteral("Export Project"));
    auto* layout = new QVBoxLayout(this);

    auto* sourceGroup = new QGroupBox(QStringLiteral("Source Project"), this);
    auto* sourceRow = new QHBoxLayout(sourceGroup);
    source_ = NewControl<QLineEdit>(sourceGroup, "SourceProjectEdit", sourceProject);
    source_->setReadOnly(true);
    auto* sourceBrowse =
        NewControl<QPushButton>(sourceGroup, "ProjectFolderBrowseButton", QStringLiteral("Browse"));
    // Without this, Enter in an entry could press Browse instead of Export.
    sourceBrowse->setAutoDefault(false);
    sourceRow->addWidget(source_, 1);
    sourceRow->addWidget(sourceBrowse);
    layout->addWidget(sourceGroup);

    auto* destinationGroup = new QGroupBox(QStringLiteral("Destination Folder"), this);
    auto* destinationRow = new QHBoxLayout(destinationGroup);
    destination_ = NewControl<QLineEdit>(destinationGroup, "DestinationFolderEdit", LastExportFolder());
    auto* destinationBrowse =
        NewControl<QPushButton>(destinationGroup, "DestinationButton", QStringLiteral("Browse"));
    destinationBrowse->setAutoDefault(false);
    destinationRow->addWidget(destination_, 1);
    destinationRow->addWidget(destinationBrowse);
    layout->addWidget(destinationGroup);

    files_ = NewControl<QTableWidget>(this, "ExportStringGrid", app::ProjectExport::SlotTotal, 1);
    files_->setHorizontalHeaderLabels({QStringLiteral("Destination Files")});
    QStringList heads;
    // Each row gets its item now, because UpdateFiles writes through item(k, 0) without testing
    // for null.
    for (int k = 0; k < app::ProjectExport::SlotTotal; ++k) {
        heads << QString::fromLatin1(app::ProjectExport::rowHead(k));
        files_->setItem(k, 0, new QTableWidgetItem);
    }
    files_->setVerticalHeaderLabels(heads);
    files_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    files_->setSelectionMode(QAbstractItemView::NoSelection);
    files_->horizontalHeader()->setStretchLastSection(true);
    files_->setFont(QFont(QStringLiteral("Arial"), 10));
    layout->addWidget(files_, 1);

    overwrite_ =
        NewControl<QCheckBox>(this, "OverWriteExistingCheckBox", QStringLiteral("Overwrite existing files"));
    layout->addWidget(overwrite_);
    copyCount_ = NewControl<QLabel>(this, "SaveLabel");
    layout->addWidget(copyCount_);
    layout->addWidget(
        new QLabel(QStringLiteral("Note: All of the above files have to be in the same folder"), this));

    static constexpr help::Topic helpTopic = help::ExportProject;
    const graphs::OkCancelHelpRow buttons = graphs::makeOkCancelHelpRow(*this, helpTopic);
    export_ = buttons.ok;
    export_->setObjectName(QStringLiteral("ExportButton"));
    export_->setText(QStringLiteral("Export"));
    layout->addLayout(buttons.layout);

    connect(sourceBrowse, &QPushButton::clicked, this, &TExportProjectForm::ProjectFolderBrowseButtonClick);
    connect(destinationBrowse, &QPushButton::clicked, this, &TExportProjectForm::DestinationButtonClick);
    // Reported on Enter and when the entry loses the focus, not at each key, so half-typed paths
    // are not planned.
    connect(destination_, &QLineEdit::editingFinished, this, [this] { takeTypedDestination(); });
    connect(overwrite_, &QCheckBox::toggled, this, &TExportProjectForm::OverWriteExistingCheckBoxClick);
    // Called once by hand to colour the box and do the first UpdateFiles. It must come last, since
    // it uses the grid, the box, the label and the Export button; an unreadable source is already
    // reported here.
    OverWriteExistingCheckBoxClick();
}

bool TExportProjectForm::overwrite() const {
    return overwrite_->isChecked();
}

// The cells are blanked first, so they stay blank when an entry is empty or the plan refuses the
// folder.
void TExportProjectForm::UpdateFiles() {
    for (int k = 0; k < app::ProjectExport::SlotTotal; ++k)
        files_->item(k, 0)->setText(QString());
    const QString source = source_->text();
    const QString destination = destination_->text();
    if (!source.isEmpty() && !destination.isEmpty()) {
        // The source is read only when its name differs from the one last tried. The name is noted
        // before the attempt, so a project that fails to open is reported once and not again at
        // each change of folder or overwrite box.
        if (source != lastRead_) {
            lastRead_ = source;
            if (!plan_.readSource(source.toStdString()))
                platform::ui().messageBox(MsgKind::Error, QStringLiteral("Could not open ") + source);
        }
        // The plan asks about existing files through this callback, which leaves the file system
        // test to the form. A false result is shown as source and destination being the same
        // folder.
        const bool planned =
            plan_.planDestinations(withSlash(destination).toStdString(), [](const std::string& p) {
                return QFileInfo(QString::fromStdString(p)).exists();
            });
        if (!planned) {
            platform::ui().messageBox(MsgKind::Error, QStringLiteral("Can not export to same folder."));
        } else {
            for (int k = 0; k < app::ProjectExport::SlotTotal; ++k) {
                QTableWidgetItem* item = files_->item(k, 0);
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

// Gives "1 data file to copy" for 1 and "3 data files to copy" for 3. At 0 the Export button is
// disabled. The count depends on the overwrite box, so it must be taken again whenever that
// changes.
void TExportProjectForm::UpdateCopyCount() {
    const int n = plan_.copyCount(overwrite());
    copyCount_->setText(QString::number(n) +
                        (n == 1 ? QStringLiteral(" data file") : QStringLiteral(" data files")) +
                        QStringLiteral(" to copy"));
    export_->setEnabled(n > 0);
}

// An unset callback counts as a cancel. Choosing the same project again replans the destinations
// but does not read the file again, because its name still equals lastRead_.
void TExportProjectForm::ProjectFolderBrowseButtonClick() {
    const QString chosen = browseSource_ ? browseSource_() : QString();
    if (chosen.isEmpty())
        return;
    source_->setText(chosen);
    UpdateFiles();
}

// Browsing starts from the current destination, or from the user data folder when there is none.
// The static and the entry get the same text, so a later takeTypedDestination finds nothing new to
// take.
void TExportProjectForm::DestinationButtonClick() {
    const QString start = destination_->text().isEmpty() ? userDataFolder_ : destination_->text();
    const QString chosen = platform::ui().folderName(QStringLiteral("Select Folder"), start);
    if (chosen.isEmpty())
        return;
    LastExportFolder() = withSlash(chosen);
    destination_->setText(LastExportFolder());
    UpdateFiles();
}

// Text that already matches LastExportFolder, as it stands or after withSlash, returns true
// without replanning. An emptied entry is taken too: it clears the stored folder and the grid.
bool TExportProjectForm::takeTypedDestination() {
    QString typed = destination_->text().trimmed();
    if (typed == LastExportFolder() || (!typed.isEmpty() && withSlash(typed) == LastExportFolder()))
        return true;
    // The refusal's message takes the focus from the entry, which reports
    // the same text again: it is answered once.
    if (takingTyped_)
        return false;
    if (!typed.isEmpty()) {
        // A name without a folder goes where Browse would have started.
        if (QFileInfo(typed).isRelative())
            typed = QDir(userDataFolder_).filePath(typed);
        // Resolves ".." and doubled separators, so that "D:/Data/../Out" is stored as "D:/Out".
        typed = QDir::cleanPath(typed);
        // A folder that is not there yet is made by the export.
        if (QFileInfo(typed).exists() && !QFileInfo(typed).isDir()) {
            takingTyped_ = true;
            platform::ui().messageBox(
                MsgKind::Error,
                typed + QStringLiteral(" is a file, not a folder.\r\rThe files are exported into a "
                                       "folder: type or browse for one."));
            takingTyped_ = false;
            // The earlier folder comes back, so the entry and LastExportFolder agree again after
            // the refusal.
            destination_->setText(LastExportFolder());
            return false;
        }
        typed = withSlash(typed);
    }
    LastExportFolder() = typed;
    destination_->setText(typed);
    UpdateFiles();
    return true;
}

void TExportProjectForm::OverWriteExistingCheckBoxClick() {
    overwrite_->setStyleSheet(overwrite() ? QStringLiteral("color: green") : QStringLiteral("color: red"));
    UpdateFiles();
}

// Only acceptance is checked; a cancel goes straight to the base class. Each early return skips
// QDialog::done and so leaves the dialog open.
void TExportProjectForm::done(int result) {
    if (result == QDialog::Accepted) {
        // A folder typed and not yet taken (Export pressed with the focus
        // still in its entry) is taken now.
        if (!takeTypedDestination())
            return;
        if (source_->text().isEmpty()) {
            platform::ui().messageBox(MsgKind::Error, QStringLiteral("Please enter Source Project"));
            source_->setFocus();
            return;
        }
        if (destination_->text().isEmpty()) {
            platform::ui().messageBox(MsgKind::Error, QStringLiteral("Please enter Destination Folder"));
            return;
        }
        const QString project = QString::fromStdString(plan_.exportedProjectPath());
        if (project.isEmpty() || plan_.copyCount(overwrite()) == 0)
            return;
        // This question about the project file comes whatever the overwrite box says. Any answer
        // but Yes keeps the dialog open, so another folder can be chosen.
        if (QFileInfo(project).exists() &&
            platform::ui().messageBox(MsgKind::Confirmation,
                                      QStringLiteral("Overwrite existing project?\r\r") + project, QString(),
                                      platform::Yes | platform::No) != platform::Yes)
            return;
    }
    QDialog::done(result);
}
