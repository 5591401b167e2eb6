// The main window's project export: the source project's data files copied
// into another folder beside a copy of the project that names them, and a
// list of the copied files. The open slots are not touched.
#include "main/project/TExportProjectForm.h"
#include "base/FileChecks.h"
#include "base/ModalDialogs.h"
#include "main/project/ProjectCommands.h"
#include "base/RecentMenus.h"
#include "base/core/FileUtils.h"
#include "main/core/ProjectExport.h"
#include "main/hosts/SlotGuard.h"
#include "platform/Ui.h"
#include "session/core/Session.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>

namespace app = tavrel::app;
using platform::MsgKind;

void ProjectCommands::ExportProjectClick() {
    app::ProjectExport plan;
    TExportProjectForm form(
        plan, QString::fromStdString(settings_.project),
        QString::fromStdString(runner_.session().folders().userDataFolder),
        [this]() {
            const QString chosen = PickProjectFile(QStringLiteral("Export Project"));
            if (!chosen.isEmpty()) {
                app::AddToRecentList(runner_.session().folders(), app::RecentProject,
                                     settings_.projectHistory, chosen);
                host_.UpdateReopenMenu();
            }
            return chosen;
        },
        host_.MainWindow());
    form.UpdateFiles();
    const int result = ModalDialogs::Exec(form);
    if (result != QDialog::Accepted)
        return;
    const QString destination = TExportProjectForm::LastExportFolder();
    if (!QDir().mkpath(destination)) {
        platform::ui().messageBox(MsgKind::Error, QStringLiteral("Could not create ") + destination);
        return;
    }
    // The export copies files and closes nothing: the windows' answers
    // count for it alone and never take effect (a Discard lets no window's
    // work go), and a No at the project's question exports the project as
    // last saved while its changes stay, so that every later command asks
    // about both again.
    //
    // Only the open project's own work can go into the copy: another
    // project is exported as saved, and nothing open is asked about.
    const auto sameFile = [](const QString& a, const QString& b) {
        const QString ca = QFileInfo(a).canonicalFilePath(), cb = QFileInfo(b).canonicalFilePath();
        return !ca.isEmpty() && ca == cb;
    };
    if (sameFile(QString::fromStdString(plan.sourcePath()), QString::fromStdString(settings_.project))) {
        SlotQuestionRound round(slotGuard_);
        const auto cancelled = [] {
            platform::ui().messageBox(MsgKind::Information,
                                      QStringLiteral("Export Project cancelled: nothing was exported."));
        };
        if (!slotsAgreeToClose())
            return cancelled();
        const platform::MsgButton projectAnswer = host_.AskProjectModified();
        if (projectAnswer == platform::Cancel)
            return cancelled();
        host_.KeepProjectChanges(projectAnswer);
    }

    QApplication::setOverrideCursor(Qt::WaitCursor);
    const app::ProjectExport::Outcome outcome = plan.run(
        form.overwrite(), [this](const std::string& from, const std::string& to, const std::string& writeTo) {
            return runner_.CopyFile(QString::fromStdString(from), QString::fromStdString(to),
                                    QString::fromStdString(writeTo));
        });
    QApplication::restoreOverrideCursor();
    if (outcome.failedSlot >= 0)
        return; // the copy routine said why; no project names a half-copied set
    const QString project = QString::fromStdString(plan.exportedProjectPath());
    if (!outcome.projectWritten) {
        platform::ui().messageBox(MsgKind::Error, app::CouldNotSaveText(project, outcome.reason));
        return;
    }
    QString text;
    if (outcome.listWritten)
        text += QString::fromStdString(plan.listFilePath()) + QLatin1Char('\r');
    text += project + QLatin1Char('\r');
    for (const std::string& copied : outcome.copied)
        text += QString::fromStdString(copied) + QLatin1Char('\r');
    text += QStringLiteral(
        "\rFiles successfully exported.\r\rIf copying to another computer, all files have to be in "
        "the same folder.");
    platform::ui().messageBox(MsgKind::Information, text);
}
