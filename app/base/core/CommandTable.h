// The commands of one window as one table: for each command its name, the
// menu that holds it, its caption and shortcut, its tool-bar item, the rule
// that enables it, the rule that ticks it and the handler that runs it.
// Menus, tool bars and the enabling pass are built from the table; the
// window-free part lives here so that a table can be walked, enabled and
// run by name without a window. CommandActions binds a table to Qt actions.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavrel::app {

enum class CommandKind {
    Menu,      // a menu of the menu bar
    Submenu,   // a submenu of `parent`
    Item,      // a command
    Radio,     // a command in its menu's one radio group
    Separator, // a bar
};

struct Command {
    // The name of the menu that holds the entry: a menu or submenu of the
    // same table. Empty for a menu of the menu bar, and for a command whose
    // item the window places itself (or that has none).
    std::string parent;
    std::string name;     // the action's object name (empty for a bar)
    std::string text;     // the caption, with its '&' accelerator; empty: no menu item
    std::string shortcut; // key sequence in portable text ("F7", "Ctrl+C"); empty for none
    CommandKind kind = CommandKind::Item;
    std::optional<int> helpTopic; // the help topic of a menu of the menu bar
    int toolItem = 0;             // the tool-bar button that runs it; 0 none
    bool checkable = false;       // radio items are checkable too
    // Enabled when the rule holds. Without a rule, a menu marked
    // `enabledByItems` is enabled when any of its entries is, and anything
    // else is always enabled.
    std::function<bool()> enabled;
    bool enabledByItems = false;
    std::function<bool()> checked; // empty: the window keeps the tick
    std::function<void()> handler; // empty: not available in this version
    // What running the command from its menu item does first (a tool-bar
    // button that the click on it has pressed already, for instance).
    std::function<void()> beforeMenuRun;

    bool isCommand() const { return kind == CommandKind::Item || kind == CommandKind::Radio; }
};

// What asking the table to run a command by name came to.
enum class CommandRun {
    Ran,          // its handler ran
    NotAvailable, // the command is known but has no handler in this version
    Unknown,      // no command of that name
};

class CommandTable {
  public:
    CommandTable() = default;
    CommandTable(const CommandTable&) = delete;
    CommandTable& operator=(const CommandTable&) = delete;
    CommandTable(CommandTable&&) = default;
    CommandTable& operator=(CommandTable&&) = default;

    // Adds an entry at the end; the reference stays valid while the table
    // lives. A name already in the table is a fault of the caller: the
    // first entry keeps the name for `find`.
    Command& add(Command command);
    // The entry of `name` (bars have none), or null.
    Command* find(std::string_view name);
    const Command* find(std::string_view name) const;
    // The command that the tool-bar item `item` runs, or null.
    Command* forToolItem(int item);
    const Command* forToolItem(int item) const;

    // Every entry, in the order added (menus before their entries).
    const std::vector<std::unique_ptr<Command>>& entries() const { return entries_; }
    // The names of the commands (items and radio items), in order.
    std::vector<std::string> commandNames() const;

    // Runs the command `name`, when known and built.
    CommandRun run(std::string_view name) const;
    static CommandRun run(const Command& command);

    // The command's own rule (no rule: enabled).
    static bool ruleAllows(const Command& command) { return !command.enabled || command.enabled(); }
    // Enabled by its rule, or, for a menu that follows its entries, when
    // any of them is.
    bool isEnabled(const Command& command) const;
    // The tick the enabling pass gives the command: its tick rule's; none
    // (the item keeps its tick) without one.
    static std::optional<bool> isChecked(const Command& command);
    // Enabled state of every entry with a rule or that follows its
    // entries, by name; an entry not listed is always enabled.
    std::map<std::string, bool> enabledStates() const;

  private:
    bool anyEntryEnabled(const std::string& menu) const;

    std::vector<std::unique_ptr<Command>> entries_;
    std::map<std::string, Command*, std::less<>> byName_;
};

} // namespace tavrel::app
