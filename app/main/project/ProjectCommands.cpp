// The main window's project commands: open, save, save as and reopen a
// project file, which brings back the analysis options, the six slots'
// files, the folder settings and the graph preferences.
#include "options/core/OptionValues.h"
#include "options/core/OptionsFileReader.h"
#include "options/core/OptionsFileWriter.h"
#include "main/project/ProjectCommands.h"
#include "main/project/SettingsGlobals.h"
#include "main/runner/TAnalysisRunner.h"
#include "base/FileChecks.h"
#include "base/Locale.h"
#include "base/RecentMenus.h"
#include "matrix/SlotGuards.h"
#include "base/core/FileUtils.h"
#include "main/core/ImportedSourceFiles.h"
#include "main/core/ProjectFile.h"
#include "main/hosts/SlotGuard.h"
#include "base/core/RecentFileList.h"
#include "graphs/common/core/GraphPreferenceSections.h"
#include "matrix/core/TChildParams.h"
#include "options/core/SettingsFile.h"
#include "platform/Ui.h"
#include "session/core/Session.h"
#include "base/StdText.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <array>
#include <string>
#include <vector>

namespace app = tavrel::app;
using platform::MsgKind;

namespace {

using stdtext::q;
using stdtext::s;

const QString kProjectFilter = QStringLiteral("Tavrel v.7 project (*.7prj)");
const QString kOlderFilter = QStringLiteral("Tavrel v.6 project (*.prj)");
const QString kAllProjectsFilter = QStringLiteral("All Tavrel projects (*.prj *.7prj)");

// The graphs of the windows that show a run's file, by index (0 dendrogram,
// 1 two-way dendrogram, 2 species-area curves, 3 NMS scree plot), one a line.
QString graphNames(const std::vector<int>& graphs) {
    static const char* const names[4] = {"Cluster Dendrogram", "Two-way Cluster Dendrogram",
                                         "Species-Area Curves", "NMS Scree Plot"};
    QStringList lines;
    for (int g : graphs)
        lines << QLatin1String(names[g]);
    return lines.join(QLatin1Char('\r'));
}

} // namespace

bool ProjectCommands::slotsAgreeToClose() {
    for (int slot = 0; slot < app::SlotCount; ++slot) {
        if (slot <= app::TraitsSlot && !slotGuard_.EditedOK(slot))
            return false;
        if (!slotGuard_.ModifiedOK(slot))
            return false;
    }
    return true;
}

QString ProjectCommands::PickProjectFile(const QString& title) {
    const std::string first =
        settings_.projectHistory.empty() ? std::string() : settings_.projectHistory.front();
    const bool older = app::ProjectFile::isOlderProject(first);
    QString folder = first.empty() ? QString() : q(app::ExtractFilePath(first));
    if (folder.isEmpty())
        folder = q(runner_.session().folders().lastFolder);
    QString selected = older ? kOlderFilter : kProjectFilter;
    return platform::ui().openFileName(title, folder + q(app::ExtractFileName(first)),
                                       kProjectFilter + QStringLiteral(";;") + kOlderFilter +
                                           QStringLiteral(";;") + kAllProjectsFilter,
                                       &selected);
}

void ProjectCommands::OpenProjectClick() {
    const QString chosen = PickProjectFile(QStringLiteral("Open Project"));
    if (!chosen.isEmpty())
        OpenAProject(chosen);
}

void ProjectCommands::OpenAProject(const QString& file) {
    // The windows' answers take effect only when the project opens.
    SlotQuestionRound round(slotGuard_);
    if (!slotsAgreeToClose())
        return;
    app::ProjectFile project;
    if (!project.load(s(file))) {
        platform::ui().messageBox(MsgKind::Error, QStringLiteral("Could not open ") + file);
        return;
    }
    // A file that names no slot files is no project: opening it would only
    // empty every slot and show it as a project.
    if (!project.isProject()) {
        platform::ui().messageBox(MsgKind::Error,
                                  file + QStringLiteral("\ris not a project file. It was not opened."));
        return;
    }
    if (!host_.CkProjectModified())
        return;
    round.GoThrough();
    host_.CloseAllFiles();

    const QString folder = QFileInfo(file).absolutePath();
    // Files and folders the project names by relative paths lie beside the
    // project: they are made full paths here, the current folder is left
    // as it is.
    const QDir projectFolder(folder);
    const auto beside = [&projectFolder](const std::string& f) {
        return f.empty() || QDir::isAbsolutePath(q(f)) ? f : s(projectFolder.absoluteFilePath(q(f)));
    };
    app::readProjectSettings(
        project.sections(), shared_, runner_.session().slotRecords(),
        runner_.session().folders().documentsFolder,
        [&beside](const std::string& f) { return QFileInfo(q(beside(f))).isDir(); },
        [&beside](const std::string& f) { return QFileInfo(q(beside(f))).isFile(); });
    for (std::string* named :
         {&shared_.defaultPath, &shared_.userDataFolder, &shared_.batchSetFile, &shared_.graphWindowFiles[0],
          &shared_.graphWindowFiles[1], &shared_.graphWindowFiles[2], &shared_.graphWindowFiles[3]})
        *named = beside(*named);
    // A project that names no folders (an exported copy), or folders this
    // computer lacks, works in its own folder: the open dialogs start there.
    const auto namedFolder = [&project](const char* key) {
        return project.sections().readString("Folders", key, "");
    };
    if (namedFolder("Default Path").empty() || !QFileInfo(q(shared_.defaultPath)).isDir())
        shared_.defaultPath = s(folder);
    if (namedFolder("User Data Folder").empty() || !QFileInfo(q(shared_.userDataFolder)).isDir())
        shared_.userDataFolder = s(folder);
    // A graph kept in the work folder that a later run has rewritten shows
    // another data set: it is not shown as this project's.
    const std::vector<int> replaced =
        app::dropReplacedGraphFiles(project.sections(), shared_, runner_.session().folders().workFolder);
    graphs::readAllGraphSections(runner_.session().graph(), project.sections());
    app::readOptionsText(runner_.session().options(), project.bytes(),
                         app::OptionsReadContext{app::LocaleDecimalSeparator(), false});
    // Where the project was when it was saved: its files are looked for at
    // the same places relative to it when the project has moved.
    const std::string savedFolder = runner_.session().options().Project.empty()
                                        ? std::string()
                                        : app::ExtractFilePath(runner_.session().options().Project);
    runner_.session().folders().lastFolder = shared_.defaultPath;
    runner_.session().folders().userDataFolder = shared_.userDataFolder;
    SettingsGlobals::publish(runner_.session(), settings_, shared_);

    // A project written on another system names its files by bare or
    // relative paths: they are found beside the project. A project moved
    // with its files (the folder renamed, or copied to another place) finds
    // them where they lie now; the files found nowhere are named in one
    // message once the others are open.
    QStringList missing;
    for (app::TChildParams& slot : runner_.session().slotRecords()) {
        slot.path = app::ProjectFile::resolveSlotPath(slot.path, s(folder));
        if (slot.path.empty() || QFileInfo(q(slot.path)).isFile())
            continue;
        const std::string found = app::ProjectFile::relocatedSlotPath(
            slot.path, savedFolder, s(folder), [](const std::string& f) { return QFileInfo(q(f)).isFile(); });
        if (found.empty())
            missing << q(slot.path);
        else
            slot.path = found;
    }
    // The windows open where they were when the project was saved.
    QScreen* screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    app::readProjectPlaces(project.sections(), runner_.session().slotRecords(), runner_.session().places(),
                           {area.width(), area.height()});

    // An older project names its worksheets by WK1 files: opening the slot
    // imports them, and the project stays modified until it is saved as a
    // project of this version.
    const bool older = app::ProjectFile::isOlderProject(s(file));
    std::array<std::string, 2> worksheets;
    for (int slot = app::MainSlot; older && slot <= app::SecondSlot; ++slot) {
        const std::string& path = runner_.session().slotTable().record(slot).path;
        if (QFileInfo(q(path)).suffix().compare(QStringLiteral("wk1"), Qt::CaseInsensitive) == 0)
            worksheets[slot] = path;
    }
    host_.LoadIniFiles();
    bool imported = false;
    for (int slot = app::MainSlot; slot <= app::SecondSlot; ++slot) {
        if (worksheets[slot].empty())
            continue;
        imported = true;
        if (runner_.session().slotTable().record(slot).window)
            app::ImportedSourceFiles()[slot] = worksheets[slot];
    }
    app::AddToRecentList(runner_.session().folders(), app::RecentProject, settings_.projectHistory, file);
    settings_.project = app::ProjectFile::isDefaultProject(s(file)) ? std::string() : s(file);
    host_.ProjectHasImportsFlag() = imported;
    // Files taken from a new place, or not found, or that would not open:
    // the project file no longer says what is open, and saving it would.
    host_.ProjectModifiedFlag() = imported || openFilesDiffer(project, s(folder));
    host_.UpdateReopenMenu();
    host_.SetCaption();
    host_.UpdateMenus();
    if (!missing.isEmpty())
        platform::ui().messageBox(MsgKind::Warning,
                                  QStringLiteral("These files of ") + file +
                                      QStringLiteral(" were not found and are not open:\r\r") +
                                      missing.join(QLatin1Char('\r')));
    if (!replaced.empty()) {
        platform::ui().messageBox(
            MsgKind::Information,
            QStringLiteral("These graphs of ") + file +
                QStringLiteral(" were rewritten by later analyses after the project was saved and are not "
                               "shown with the project; run the analysis again to draw them:\r\r") +
                graphNames(replaced));
    }
}

bool ProjectCommands::openFilesDiffer(const app::ProjectFile& project, const std::string& projectFolder) {
    const std::array<std::string, app::SlotCount> recorded = project.slotFiles(projectFolder);
    const auto clean = [](const std::string& p) { return p.empty() ? QString() : QDir::cleanPath(q(p)); };
    for (int k = 0; k < app::SlotCount; ++k) {
        const app::TChildParams& r = runner_.session().slotTable().record(k);
        // What a save would record: a slot without a window or a file of
        // its own names no file.
        const std::string open = r.window && !r.fileName.empty() ? r.path : std::string();
        if (clean(open) != clean(recorded[k]))
            return true;
    }
    return false;
}

bool ProjectCommands::OpenFilesDifferFromProject() {
    if (settings_.project.empty())
        return false;
    app::ProjectFile project;
    if (!project.load(settings_.project) || !project.isProject())
        return false;
    return openFilesDiffer(project, app::ExtractFilePath(settings_.project));
}

bool ProjectCommands::SaveTheProject(const std::array<bool, app::SlotCount>& leftOut) {
    if (settings_.project.empty())
        return false;
    host_.CollectSettings();
    // The options part names the project it belongs to: opened from another
    // folder later, the project finds its files relative to this one.
    runner_.session().options().Project = settings_.project;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    std::string reason;
    const bool ok = app::ProjectFile::write(
        settings_.project, app::formatOptionsFile(runner_.session().options(), app::LocaleDecimalSeparator()),
        [this, &leftOut](app::IniFile& ini) {
            // A closed slot keeps only its folder for the next open dialog;
            // the project names no file for it, nor for one that closes
            // once the project is written.
            std::array<std::string, app::SlotCount> kept;
            for (int k = 0; k < app::SlotCount; ++k) {
                app::TChildParams& r = runner_.session().slotTable().record(k);
                kept[k] = r.path;
                if (!r.window || r.fileName.empty() || leftOut[static_cast<std::size_t>(k)])
                    r.path.clear();
            }
            app::writeProjectSettings(ini, shared_, runner_.session().slotRecords());
            app::writeGraphFileStamps(ini, shared_, runner_.session().folders().workFolder);
            for (int k = 0; k < app::SlotCount; ++k)
                runner_.session().slotTable().record(k).path = kept[k];
            graphs::writeAllGraphSections(runner_.session().graph(), ini);
            app::writeProjectPlaces(ini, runner_.session().slotRecords(), runner_.session().places());
        },
        &reason);
    QApplication::restoreOverrideCursor();
    if (!ok) {
        platform::ui().messageBox(MsgKind::Error, app::CouldNotSaveText(q(settings_.project), reason));
        host_.UpdateMenus();
        return false;
    }
    host_.ProjectHasImportsFlag() = false;
    // A graph the project names by its file in the work folder goes with
    // the next run of its analysis: said now, while it can still be saved.
    const std::vector<int> byReference =
        app::graphFilesInWorkFolder(shared_, runner_.session().folders().workFolder);
    if (!byReference.empty())
        platform::ui().messageBox(
            MsgKind::Information,
            QStringLiteral("The project ") + q(settings_.project) +
                QStringLiteral(" names these graphs by their files in the work folder, which the next run "
                               "of the same analysis rewrites; the project shows them only until then:\r\r") +
                graphNames(byReference) +
                QStringLiteral("\r\rTo keep a graph with the project, save its file with File > Save Data "
                               "For Graph As in the graph's window, then save the project again."));
    app::AddToRecentList(runner_.session().folders(), app::RecentProject, settings_.projectHistory,
                         q(settings_.project));
    host_.UpdateReopenMenu();
    host_.ProjectModifiedFlag() = false;
    host_.SetCaption();
    host_.UpdateMenus();
    return true;
}

void ProjectCommands::CloseAllClick() {
    if (!settings_.project.empty()) {
        if (host_.ProjectModifiedFlag() &&
            platform::ui().messageBox(MsgKind::Confirmation,
                                      QStringLiteral("Do you want to save the project before closing files?"),
                                      QString(), platform::Yes | platform::No) == platform::Yes)
            SaveAProject();
        if (platform::ui().messageBox(MsgKind::Confirmation,
                                      QStringLiteral("Do you also want to close the project?"), QString(),
                                      platform::Yes | platform::No) == platform::Yes) {
            settings_.project.clear();
            host_.ProjectModifiedFlag() = false;
        }
        host_.SetCaption();
    }
    host_.CloseAllFiles();
}

bool ProjectCommands::SaveAProject() {
    // Each window with unsaved or edited work is asked about once, and
    // every one is asked before any answer takes effect: Cancel ends the
    // save with nothing written and every window as it was. A slot that
    // then holds no file (its work discarded, or never named) cannot be
    // named in the project: it is closed, so that the project and the
    // windows agree. The answers take effect only once the project is
    // written: a save that fails leaves every window as it was.
    SlotQuestionRound round(slotGuard_);
    for (int slot = 0; slot < app::SlotCount; ++slot) {
        if (!runner_.session().slotTable().record(slot).window)
            continue;
        if ((slot <= app::TraitsSlot && !slotGuard_.EditedOK(slot)) || !slotGuard_.ModifiedOK(slot))
            return false;
    }
    // A discarded result window keeps the results file it names; any other
    // discarded window lets its file go.
    std::array<bool, app::SlotCount> closing{};
    for (int slot = 0; slot < app::SlotCount; ++slot) {
        const app::TChildParams& r = runner_.session().slotTable().record(slot);
        const bool letGo = slot != app::ResultSlot && slotGuard_.DiscardNoted(slot);
        closing[static_cast<std::size_t>(slot)] = r.window && (letGo || r.fileName.empty() || r.path.empty());
    }
    if (!SaveTheProject(closing))
        return false;
    round.GoThrough();
    for (int slot = 0; slot < app::SlotCount; ++slot) {
        const app::TChildParams& r = runner_.session().slotTable().record(slot);
        if (closing[static_cast<std::size_t>(slot)] && r.window)
            host_.CloseAClick(slot);
    }
    // The project named the open windows' files as they were written; the
    // windows closed here are no change to it.
    host_.ProjectModifiedFlag() = false;
    host_.SetCaption();
    return true;
}

bool ProjectCommands::SaveProjectClick() {
    if (app::ProjectFile::isOlderProject(settings_.project))
        return SaveProjectAsClick();
    return SaveAProject();
}

bool ProjectCommands::SaveProjectAsClick() {
    QString proposed;
    if (!settings_.project.empty())
        proposed = host_.ProjectHasImportsFlag() ? q(app::FileTitle(settings_.project))
                                                 : q(app::ExtractFileName(settings_.project));
    QString folder;
    if (!settings_.project.empty())
        folder = q(app::ExtractFilePath(settings_.project));
    else if (!settings_.projectHistory.empty())
        folder = q(app::ExtractFilePath(settings_.projectHistory.front()));
    if (folder.isEmpty())
        folder = q(runner_.session().folders().userDataFolder);
    if (folder.isEmpty())
        folder = q(runner_.session().folders().documentsFolder) + QStringLiteral("Projects/");
    QString chosen =
        platform::ui().saveFileName(QStringLiteral("Save Project As"), folder + proposed, kProjectFilter);
    if (chosen.isEmpty())
        return false;
    if (QFileInfo(chosen).suffix().isEmpty())
        chosen += QStringLiteral(".7prj");
    // A save given up on the way leaves the project that was open.
    const std::string previous = settings_.project;
    settings_.project = s(chosen);
    if (SaveAProject())
        return true;
    settings_.project = previous;
    host_.SetCaption();
    return false;
}

void ProjectCommands::DeleteFileClick() {
    QString chosen;
    for (;;) {
        // A work file or a file open in a slot is not deleted under the
        // program's feet: the user may pick another one.
        chosen = app::AskUnreservedFileName([&] {
            return platform::ui().openFileName(QStringLiteral("Delete File"),
                                               q(app::GetDefaultFolder(runner_.session().folders())),
                                               QStringLiteral("All files (*)"));
        });
        if (chosen.isEmpty())
            return;
        const int inUse = app::IsFileInUse(runner_.session().slotTable(), chosen);
        if (inUse == 6)
            continue;
        if (inUse == 2)
            return;
        break;
    }
    if (platform::ui().messageBox(MsgKind::Confirmation, QStringLiteral("Delete file\r\r") + chosen,
                                  QString(), platform::Yes | platform::Cancel) != platform::Yes)
        return;
    if (!QFile::remove(chosen))
        platform::ui().messageBox(MsgKind::Error, QStringLiteral("Could not delete ") + chosen);
}
