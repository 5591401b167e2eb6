// The Reopen menus and the add-in entries of the Tools menu, built from the
// recent-file lists.
#pragma once

#include "base/core/RecentFileList.h"

#include <QString>
#include <functional>

class QMenu;

namespace tavrel::app {

// The settings that shape the Reopen menus ("ReopenMaxFiles",
// "ReopenFilePaths").
struct ReopenSettings {
    int maxFiles = 8;
    bool showPaths = true;
};
ReopenSettings& ReopenOptions();

// The path is stored canonical; a list with a menu (kind other than -1)
// sets the last folder of `folders` and rebuilds its Reopen menu.
void AddToRecentList(AppFolders& folders, int kind, RecentList& list, const QString& path);
// The same for a list without a menu.
void AddToHistoryList(RecentList& list, const QString& path);
void BuildReopenMenu(int kind, RecentList& list);

// The add-in entries after "RemoveModule" in the Tools menu.
RecentList& AddInModuleList();
void BuildAddInMenu(QMenu* toolsMenu, const std::function<void(int)>& onClick);

} // namespace tavrel::app
