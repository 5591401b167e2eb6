// A window's command table bound to Qt actions: the one way a window turns
// its commands into menu items (or binds actions of its own, such as tool
// bar buttons, to them), runs them when triggered, answers "This command is
// not available in this version." for a command without a handler, and sets
// the enabling and ticks of the items from the table's rules.
#pragma once

#include "base/core/CommandTable.h"

#include <QPointer>
#include <QString>

#include <functional>
#include <map>
#include <string_view>
#include <vector>

class QAction;
class QActionGroup;
class QMenu;
class QMenuBar;
class QObject;
class QWidget;

class CommandActions {
  public:
    // What the enabling pass does with an item whose command has no rule:
    // enable it, or leave it as the window set it.
    enum class Unruled { Enabled, LeftToWindow };

    explicit CommandActions(Unruled unruled = Unruled::Enabled);
    CommandActions(const CommandActions&) = delete;
    CommandActions& operator=(const CommandActions&) = delete;

    // "This command is not available in this version."
    static QString notAvailableText();

    tavrel::app::CommandTable& table() { return table_; }
    const tavrel::app::CommandTable& table() const { return table_; }
    // The answer of a command without a handler (default: the message
    // above in an information box).
    void setNotAvailable(std::function<void()> answer) { notAvailable_ = std::move(answer); }

    // Adds a command to the table and, when `container` (a menu or a menu
    // bar) is given and the command has a caption, its item there. The item
    // lives with `context`'s connections.
    tavrel::app::Command& add(QWidget* container, tavrel::app::Command command, QObject* context);
    // Adds a submenu entry (kind Submenu) to the table and the submenu to
    // `parent`; the enabling pass enables its item by the entry's rule.
    QMenu* addSubmenu(QMenu* parent, tavrel::app::Command command);
    // Makes `action` (one of the window's own) another way to run the
    // command `name`: triggering it runs the command, and the enabling pass
    // enables and ticks it with the command. Null when no command has the
    // name.
    QAction* bind(QAction* action, std::string_view name, QObject* context);

    // Makes a command checkable after it was added, ticked by `checked`;
    // its items become checkable too.
    void setCheckable(tavrel::app::Command& command, std::function<bool()> checked);
    // The command that the tool-bar item `item` runs, or null.
    tavrel::app::Command* forToolItem(int item) { return table_.forToolItem(item); }

    // Builds every entry of the table that names its menu (menus,
    // submenus, bars, items, radio items) into `bar`, in table order.
    struct Built {
        std::map<QString, QAction*> actions; // commands, and each menu's own action
        std::map<QString, QMenu*> menus;
    };
    Built buildMenuBar(QMenuBar& bar, QObject* context);

    // The menu item of `name` (a command's first action or a menu's own
    // action), or null.
    QAction* action(std::string_view name) const;
    QAction* action(const char* name) const { return action(std::string_view(name)); }
    QAction* action(const std::string& name) const { return action(std::string_view(name)); }
    QAction* action(const QString& name) const { return action(name.toStdString()); }
    tavrel::app::Command* find(const QString& name) { return table_.find(name.toStdString()); }
    const tavrel::app::Command* find(const QString& name) const { return table_.find(name.toStdString()); }

    // Runs the command: its handler, or the not-available answer.
    void run(const tavrel::app::Command& command) const;
    // Runs the command `name` as its menu item would; Unknown when there is
    // none (nothing runs then).
    tavrel::app::CommandRun trigger(std::string_view name) const;
    // A tool-bar button works only when its command has a handler.
    bool buttonEnabled(const tavrel::app::Command& command) const {
        return command.handler && table_.isEnabled(command);
    }
    // Sets the enabling and ticks of the bound actions (of the items of one
    // menu, or all) from the table.
    void refresh(const QMenu* menu = nullptr) const;

  private:
    QAction* newItem(QWidget* container, const tavrel::app::Command& command);
    void connectRun(QAction* action, const tavrel::app::Command& command, bool fromMenu, QObject* context);

    tavrel::app::CommandTable table_;
    Unruled unruled_;
    std::function<void()> notAvailable_;
    std::map<std::string, std::vector<QPointer<QAction>>, std::less<>> actions_;
    std::map<const QObject*, QActionGroup*> radioGroups_; // by menu
};
