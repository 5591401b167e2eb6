/*
 * Turns the flat menu table into Qt menus in a single pass. Each entry finds its parent by name
 * among the menus already built, creates its menu, separator or action there, and is filed in the
 * result under its own name. Actions are connected to the entry's command or to the fallback
 * answer.
 */
#include "main/MainMenuBuilder.h"

#include "main/core/MainMenuTable.h"

#include <QAction>
#include <QActionGroup>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

namespace app = tavrel::app;

MainMenuBuilder::Result MainMenuBuilder::Build(QMenuBar& bar, app::MainMenuCommands& commands,
                                               const std::function<void()>& notAvailable) {
    Result result;
    // Holds one group per parent menu, keyed by the parent's object name; it is needed only while
    // building, as the groups are children of their menus.
    std::map<QString, QActionGroup*> radioGroups;
    for (const app::MainMenuEntry& e : app::MainMenuTable()) {
        const QString name = QString::fromStdString(e.name);
        const QString text = QString::fromStdString(e.text);
        QMenu* parent = nullptr;
        if (!e.parent.empty()) {
            // Only menus built earlier in the pass can be found, so an entry listed before its
            // parent is dropped, and so is everything beneath it.
            const auto it = result.menus.find(QString::fromStdString(e.parent));
            if (it == result.menus.end())
                continue; // the table lists a parent before its entries
            parent = it->second;
        }
        switch (e.kind) {
        case app::MenuEntryKind::Menu:
        case app::MenuEntryKind::Submenu: {
            // An entry without a parent becomes a top-level menu on the bar.
            QMenu* menu = parent ? parent->addMenu(text) : bar.addMenu(text);
            menu->setObjectName(name);
            menu->menuAction()->setObjectName(name);
            if (e.helpTopic)
                menu->setProperty("helpTopic", static_cast<int>(*e.helpTopic));
            result.menus[name] = menu;
            // The menu's own action is filed too, so a caller can reach a whole menu by the same
            // name as a command.
            result.actions[name] = menu->menuAction();
            break;
        }
        case app::MenuEntryKind::Separator:
            if (parent)
                parent->addSeparator();
            break;
        case app::MenuEntryKind::Item:
        case app::MenuEntryKind::Radio: {
            // Commands need a menu to sit in; one without a parent is not created and does not
            // appear in the result.
            if (!parent)
                break;
            QAction* action = parent->addAction(text);
            action->setObjectName(name);
            if (!e.shortcut.empty())
                action->setShortcut(
                    QKeySequence(QString::fromStdString(e.shortcut), QKeySequence::PortableText));
            if (e.kind == app::MenuEntryKind::Radio) {
                // The reference lets the first radio entry of a menu create the group for the
                // later ones. Three radio entries under one parent share one group, and
                // QActionGroup is exclusive by default, so checking one unchecks the others.
                QActionGroup*& group = radioGroups[parent->objectName()];
                if (!group)
                    group = new QActionGroup(parent);
                action->setCheckable(true);
                group->addAction(action);
            }
            // The command function is copied into the connection, but the commands object is
            // captured by reference and has to outlive the actions.
            if (e.run)
                QObject::connect(action, &QAction::triggered, action,
                                 [&commands, run = e.run] { run(commands); });
            else
                QObject::connect(action, &QAction::triggered, action, [notAvailable] { notAvailable(); });
            result.actions[name] = action;
            break;
        }
        }
    }
    return result;
}
