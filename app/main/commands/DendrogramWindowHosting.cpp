/*
 * Picks the open dialog's starting point from a file history and returns the choice as an absolute
 * path.
 */
#include "main/commands/DendrogramWindowHosting.h"

#include "base/core/FileUtils.h"
#include "platform/Ui.h"

#include <QDir>
#include <QFileInfo>

QString ChooseFileFromHistory(const tavrel::app::AppFolders& folders, const std::vector<std::string>& history,
                              const QString& caption, const QString& filter) {
    namespace app = tavrel::app;
    const QString folder = QString::fromLocal8Bit(app::FolderOfFirstEntry(folders, history));
    const QString name = QString::fromLocal8Bit(app::FileNameOfFirstEntry(history));
    // Folder /data and name a.den start the dialog at /data/a.den; with an empty folder the bare
    // name is passed.
    const QString path =
        platform::ui().openFileName(caption, folder.isEmpty() ? name : QDir(folder).filePath(name), filter);
    return path.isEmpty() ? path : QFileInfo(path).absoluteFilePath();
}
