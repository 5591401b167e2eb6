/*
 * Opens the program's folders and booklet through the desktop and lets the user choose the user
 * data folder. Paths are read afresh at each click, so a newly set folder is the one the next view
 * command opens.
 */
#include "main/commands/ToolsCommands.h"
#include "base/StdText.h"

#include "base/core/FileUtils.h"
#include "base/core/MakerWebSite.h"
#include "platform/HelpViewer.h"
#include "platform/Ui.h"

#include <QFileInfo>
#include <QUrl>

namespace app = tavrel::app;

using stdtext::withSlash;

void ToolsCommands::ViewUsersBookletClick() {
    // Opening the local booklet fails when no program reads PDF files; the
    // booklet's web page serves then.
    const QString booklet = program_.programFolder() + QLatin1String(app::BookletFile);
    // The desktop is asked only if the file exists; a missing booklet and a failed opening both
    // fall through to the web page.
    if (QFileInfo(booklet).isFile() && platform::ui().openDesktop(QUrl::fromLocalFile(booklet)))
        return;
    platform::openWebAddress(QUrl(QLatin1String(app::MakerWebSite) + QLatin1String(app::BookletPage)));
}

void ToolsCommands::ViewFolder(const QString& folder) {
    // An empty path is tested by itself because the message needs a subject then; a path that
    // names a file rather than a folder is refused too.
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        platform::ui().messageBox(platform::MsgKind::Information,
                                  (folder.isEmpty() ? QStringLiteral("The folder") : folder) +
                                      QStringLiteral(" does not exist."));
        return;
    }
    if (!platform::ui().openDesktop(QUrl::fromLocalFile(folder)))
        platform::ui().messageBox(platform::MsgKind::Error, QStringLiteral("Could not open ") + folder);
}

void ToolsCommands::ViewWorkFolderClick() {
    ViewFolder(QString::fromStdString(folders_.workFolder));
}
void ToolsCommands::ViewDefaultFolderClick() {
    ViewFolder(QString::fromStdString(folders_.lastFolder));
}
void ToolsCommands::ViewUserDataFolderClick() {
    ViewFolder(QString::fromStdString(folders_.userDataFolder));
}
void ToolsCommands::ViewProgramFolderClick() {
    ViewFolder(program_.programFolder());
}

void ToolsCommands::SetUserDataFolderClick() {
    const QString folder = platform::ui().folderName(QStringLiteral("Select Folder"),
                                                     QString::fromStdString(folders_.userDataFolder));
    // An empty answer leaves both folders as they were.
    if (folder.isEmpty())
        return;
    // Stored as UTF-8, which is what fromStdString expects when the view commands read it back.
    folders_.userDataFolder = withSlash(folder).toStdString();
    folders_.lastFolder = folders_.userDataFolder;
}
