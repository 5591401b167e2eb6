// The commands of one graph window: for each menu item and toolbar button
// its caption, shortcut, toolbar item, enabling rule, tick rule and handler.
// Menus are built from the table, and the enabling pass runs over it each
// time a menu opens or the window's state changes. A command whose handler
// is not part of this version answers "This command is not available in
// this version." from its menu item, and its toolbar button stays disabled.
#pragma once

#include <QKeySequence>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QAction;
class QMenu;
class QObject;

namespace graphs {

struct GraphCommand {
    QString name;    // the menu item's object name
    QString caption; // empty: a toolbar button without a menu item
    QKeySequence shortcut;
    int toolItem = 0; // the toolbar button that runs it; 0 none
    bool checkable = false;
    std::function<bool()> enabled; // empty: always enabled
    std::function<bool()> checked; // empty: never ticked
    std::function<void()> handler; // empty: not available in this version
    // What the menu item does to the command's toolbar button before the
    // handler runs (a click on the button has done it already).
    std::function<void()> pressButton;
    QAction* action = nullptr;
};

class GraphCommandTable {
  public:
    static QString notAvailableText();

    // Adds a command, with its menu item when `menu` is given.
    GraphCommand& add(QMenu* menu, GraphCommand command, QObject* context);
    GraphCommand* find(const QString& name) const;
    GraphCommand* forToolItem(int item) const;
    const std::vector<std::unique_ptr<GraphCommand>>& commands() const { return commands_; }

    // Runs the handler, or tells the user the command is not available.
    void run(GraphCommand& command) const;
    bool ruleAllows(const GraphCommand& command) const { return !command.enabled || command.enabled(); }
    // A toolbar button works only when its command has a handler.
    bool buttonEnabled(const GraphCommand& command) const { return command.handler && ruleAllows(command); }
    // Sets the enabling and ticks of the menu items (of one menu, or all).
    void refresh(const QMenu* menu = nullptr) const;

  private:
    std::vector<std::unique_ptr<GraphCommand>> commands_;
};

} // namespace graphs
