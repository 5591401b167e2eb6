/*
 * Answers where documents, user data and temporary files go, through a set of functions that
 * callers reach by reference and may replace. The defaults ask Qt at each call and end their paths
 * in a slash. User data and temporary files give an empty string when Qt has no folder for them,
 * while documents fall back to the home folder.
 */
#include "platform/SpecialFolders.h"

#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <memory>

namespace platform {
namespace {

QString withSlash(QString path) {
    if (!path.isEmpty() && !path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return path;
}

QString realDocuments() {
    QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (docs.isEmpty())
        docs = QDir::homePath();
    return withSlash(docs) + QStringLiteral("Tavrel/");
}

QString realUserData() {
    return withSlash(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
}

// QTemporaryDir makes the folder with mode 0700 under a unique name and
// removes it with its contents when the program ends.
QString realTemporary() {
    // Kept between calls, so later callers get the same folder. One that could not be made is
    // tried again at the next call.
    static std::unique_ptr<QTemporaryDir> dir;
    if (!dir || !dir->isValid())
        dir = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/tavrel-XXXXXX"));
    return dir->isValid() ? withSlash(dir->path()) : QString();
}

SpecialFolders realFolders() {
    return SpecialFolders{realDocuments, realUserData, realTemporary};
}

} // namespace

SpecialFolders& specialFolders() {
    static SpecialFolders folders = realFolders();
    return folders;
}

void resetSpecialFolders() {
    specialFolders() = realFolders();
}

} // namespace platform
