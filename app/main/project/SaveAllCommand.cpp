// The main window's save-all command: the files of all six slots saved
// under one base name in one folder, each slot then bound to its new file,
// and optionally a new project naming them.
#include "main/project/ProjectCommands.h"
#include "base/ModalDialogs.h"
#include "main/project/TSaveAllForm.h"
#include "main/project/TTextForm.h"
#include "base/FileChecks.h"
#include "base/RecentMenus.h"
#include "base/core/FileUtils.h"
#include "main/core/ImportedSourceFiles.h"
#include "main/core/SlotFileKind.h"
#include "main/core/SaveAllTable.h"
#include "main/hosts/SlotGuard.h"
#include "matrix/TMatrixForm.h"
#include "matrix/core/TChildParams.h"
#include "platform/Ui.h"
#include "tavrel/WorkFiles.h"
#include "session/core/Session.h"
#include "base/StdText.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QTextDocument>

namespace app = tavrel::app;
namespace wf = tavrel::workfiles;

namespace {

using stdtext::q;

constexpr const char* kWorkNames[app::SlotCount] = {wf::WorkMatrix,   wf::WorkMatrix2,  wf::WorkMatrix3,
                                                    wf::GraphRowFile, wf::GraphColFile, wf::ResultFile};

// A work file is known by its whole path: a user's own WORK.QEL in another
// folder was saved in its own right.
bool isWorkFile(tavrel::app::Session& session, const std::string& path, int slot) {
    if (path.empty())
        return false;
    const QString work =
        q(app::IncludeTrailingSeparator(session.folders().workFolder)) + QLatin1String(kWorkNames[slot]);
    return QFileInfo(q(path)).absoluteFilePath() == QFileInfo(work).absoluteFilePath();
}

} // namespace

void ProjectCommands::SaveAllClick() {
    {
        SlotQuestionRound round(slotGuard_);
        for (int slot = app::MainSlot; slot <= app::TraitsSlot; ++slot)
            if (!slotGuard_.EditedOK(slot))
                return;
        round.GoThrough();
    }

    app::SaveAllTable table;
    for (int slot = 0; slot < app::SlotCount; ++slot) {
        const app::TChildParams& r = runner_.session().slotTable().record(slot);
        app::SaveAllRow& row = table.rows[slot];
        if (!r.window)
            continue;
        if (slot <= app::TraitsSlot) {
            if (r.fileName.empty())
                continue;
            row.current = r.path;
            row.marked =
                !app::ImportedSourceFiles()[slot].empty() || isWorkFile(runner_.session(), r.path, slot);
            continue;
        }
        // A text window shows its file; the result window may show the
        // run's RESULT.TXT while the slot still names no file of its own.
        auto* text = dynamic_cast<TTextForm*>(r.window);
        if (!text)
            continue;
        row.current = text->filePath(slot == app::ColumnSlot ? 1 : 0).toStdString();
        if (row.current.empty())
            continue;
        row.marked = isWorkFile(runner_.session(), row.current, slot) ||
                     (slot == app::ResultSlot && text->TextChanged(0));
    }

    TSaveAllForm form(table, shared_.histories["Save All History"],
                      runner_.session().folders().userDataFolder,
                      runner_.session().folders().documentsFolder + "Projects/", shared_.projectFolderOption,
                      host_.MainWindow());
    const int result = ModalDialogs::Exec(form);
    if (result != QDialog::Accepted)
        return;

    QApplication::setOverrideCursor(Qt::WaitCursor);
    bool allSaved = true;
    // What a save that stops part way tells: each file saved (its window
    // now shows it) and each one not saved.
    QStringList saved, notSaved;
    const auto line = [this](int slot, const QString& target) {
        const app::TChildParams& r = runner_.session().slotTable().record(slot);
        return q(app::SlotFileKind(slot, r.name)) + QStringLiteral(": ") +
               QFileInfo(target).absoluteFilePath();
    };
    for (int slot = 0; slot < app::SlotCount; ++slot) {
        if (table.color(slot) != app::SaveAllColor::Green)
            continue;
        app::TChildParams& r = runner_.session().slotTable().record(slot);
        const QString target = q(table.rows[slot].saveName);
        if (!allSaved) {
            notSaved << line(slot, target);
            continue;
        }
        auto* text = dynamic_cast<TTextForm*>(r.window);
        // An edited result is saved as the window shows it, not as its file
        // last held it.
        const bool editedResult =
            slot == app::ResultSlot && text && text->TextChanged(0) && !text->Truncated(0);
        const bool copied = editedResult ? app::WriteTextReplacing(target, text->half(0)->toPlainText())
                                         : runner_.CopyFile(q(table.rows[slot].current), target);
        if (!copied) {
            // The rows before stay saved and bound; no project names a
            // half-saved set.
            allSaved = false;
            notSaved << line(slot, target);
            continue;
        }
        saved << line(slot, target) + QStringLiteral(" (was ") +
                     QFileInfo(q(table.rows[slot].current)).fileName() + QStringLiteral(")");
        r.path = QFileInfo(target).absoluteFilePath().toStdString();
        r.fileName = app::ExtractFileName(r.path);
        if (slot <= app::TraitsSlot)
            app::ImportedSourceFiles()[slot].clear();
        app::AddToRecentList(runner_.session().folders(), slot, r.history, q(r.path));
        r.modified = false;
        if (auto* m = dynamic_cast<app::TMatrixForm*>(r.window)) {
            m->SetFilePath(q(r.path));
            m->SetCaption();
        } else if (text) {
            app::TChildParams* remembered = runner_.session().currentSlot();
            runner_.session().currentSlot() = &r;
            text->PositionWindow();
            runner_.session().currentSlot() = remembered;
            if (editedResult)
                text->half(0)->document()->setModified(false);
            if (slot == app::ResultSlot)
                r.editing = false;
            text->SetCaption();
        }
    }
    QApplication::restoreOverrideCursor();

    const QString project = form.ProjectPath();
    if (!allSaved) {
        if (!project.isEmpty())
            notSaved << QStringLiteral("Project: ") + project;
        platform::ui().messageBox(
            platform::MsgKind::Warning,
            QStringLiteral("Save All stopped part way.\r\r") +
                (saved.isEmpty() ? QStringLiteral("No file was saved.")
                                 : QStringLiteral("Saved; each window now shows its saved file:\r") +
                                       saved.join(QLatin1Char('\r'))) +
                QStringLiteral("\r\rNot saved:\r") + notSaved.join(QLatin1Char('\r')));
    }
    if (allSaved && !project.isEmpty()) {
        QDir().mkpath(QFileInfo(project).absolutePath());
        settings_.project = project.toStdString();
        SaveTheProject();
    }
    runner_.session().folders().userDataFolder = form.SaveFolder().toStdString();
    runner_.session().folders().lastFolder = form.SaveFolder().toStdString();
    host_.UpdateReopenMenu();
    host_.UpdateMenus();
    host_.UpdatePanels();
    host_.SetCaption();
}
