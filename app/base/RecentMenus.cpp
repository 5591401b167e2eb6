/*
 * Puts file paths into recent lists and rebuilds the menus made from them. Adding a path makes it
 * canonical, applies the limit from ReopenOptions and, for a kind with a menu, rebuilds that menu,
 * with ReopenHost supplying the submenu and opening the file picked. The add-in entries of the
 * Tools menu are rebuilt from AddInModuleList.
 */
#include "base/RecentMenus.h"
#include "base/ReopenMenuHost.h"

#include "base/core/FileUtils.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>

#include <algorithm>

namespace tavrel::app {
namespace {

std::string native(const QString& path) {
    return path.toStdString();
}

// canonicalFilePath follows links but is empty for a file that does not exist; the absolute path
// stands in then.
QString canonical(const QString& path) {
    if (path.isEmpty())
        return path;
    const QString c = QFileInfo(path).canonicalFilePath();
    return c.isEmpty() ? QFileInfo(path).absoluteFilePath() : c;
}

} // namespace

ReopenSettings& ReopenOptions() {
    static ReopenSettings settings;
    return settings;
}

ReopenMenuHost*& ReopenHost() {
    static ReopenMenuHost* host = nullptr;
    return host;
}

void AddToRecentList(AppFolders& folders, int kind, RecentList& list, const QString& path) {
    tavrel::app::AddToRecentList(folders, kind, list, native(canonical(path)),
                                 static_cast<std::size_t>(std::max(ReopenOptions().maxFiles, 0)));
    if (kind != RecentNoMenu)
        BuildReopenMenu(kind, list);
}

void AddToHistoryList(RecentList& list, const QString& path) {
    tavrel::app::AddToHistoryList(list, native(canonical(path)),
                                  static_cast<std::size_t>(std::max(ReopenOptions().maxFiles, 0)));
}

void BuildReopenMenu(int kind, RecentList& list) {
    // The max() comes before the cast because a maxFiles of -1 would turn into a huge std::size_t;
    // it becomes 0 instead. The list is trimmed even when no menu is found.
    TrimRecentListForMenu(list, static_cast<std::size_t>(std::max(ReopenOptions().maxFiles, 0)));
    QMenu* menu = ReopenHost() ? ReopenHost()->reopenMenu(kind) : nullptr;
    if (!menu)
        return;
    menu->clear();
    for (std::size_t n = 0; n < list.size(); ++n) {
        const QString full = QString::fromStdString(list[n]);
        const QString shown = ReopenOptions().showPaths ? full : QFileInfo(full).fileName();
        QAction* a = menu->addAction(QStringLiteral("&") + QChar::fromLatin1(RecentMenuKey(n)) +
                                     QLatin1Char(' ') + shown);
        a->setObjectName(QStringLiteral("Reopen") + QString::number(n));
        a->setStatusTip(full);
        a->setToolTip(full);
        a->setData(kind);
        // The host is asked for again at the click, since the one that built the menu may be gone.
        QObject::connect(a, &QAction::triggered, menu, [kind, full] {
            if (ReopenHost())
                ReopenHost()->reopenFile(kind, full);
        });
    }
    menu->setEnabled(!list.empty());
}

RecentList& AddInModuleList() {
    static RecentList list;
    return list;
}

void BuildAddInMenu(QMenu* toolsMenu, const std::function<void(int)>& onClick) {
    if (!toolsMenu)
        return;
    const QList<QAction*> actions = toolsMenu->actions();
    bool after = false;
    // Whatever follows RemoveModule is taken for the last build's entries, so nothing lasting may
    // be placed after it. The walk uses a copy of the action list, as removeAction changes the
    // menu's own.
    for (QAction* a : actions) {
        if (after) {
            toolsMenu->removeAction(a);
            // Actions the menu does not own are taken out but left to their owner.
            if (a->parent() == toolsMenu)
                delete a;
        } else if (a->objectName() == QLatin1String("RemoveModule")) {
            after = true;
        }
    }
    RecentList& list = AddInModuleList();
    // Missing files leave the shared list itself, and the tags below number what remains: with b
    // gone from a, b, c, the tag of c is 1. A later change to the list needs a rebuild, or the
    // tags point elsewhere.
    list.erase(
        std::remove_if(list.begin(), list.end(), [](const std::string& p) { return !RecentFileExists(p); }),
        list.end());
    if (list.empty())
        return;
    QAction* sep = toolsMenu->addSeparator();
    sep->setObjectName(QStringLiteral("AddIn"));
    for (std::size_t n = 0; n < list.size(); ++n) {
        const QString title = QString::fromStdString(FileTitle(list[n]));
        QAction* a = toolsMenu->addAction(QStringLiteral("&") + QChar::fromLatin1(RecentMenuKey(n)) +
                                          QLatin1Char(' ') + title);
        a->setObjectName(QStringLiteral("AddIn") + QString::number(n));
        a->setData(static_cast<int>(n));
        const int tag = static_cast<int>(n);
        QObject::connect(a, &QAction::triggered, toolsMenu, [onClick, tag] {
            if (onClick)
                onClick(tag);
        });
    }
}

} // namespace tavrel::app
