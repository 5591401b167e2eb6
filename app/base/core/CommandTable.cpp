/*
 * Keeps the entries in the order added and finds them by name, tool item or parent menu. `add`
 * fills the owning vector and the name index together; the index holds plain pointers, which stay
 * good because each Command has its own heap allocation. Enabling is worked out for one entry by
 * recursion through its submenus, or for the whole table in one backward pass.
 */
#include "base/core/CommandTable.h"

#include <utility>

namespace tavrel::app {

Command& CommandTable::add(Command command) {
    entries_.push_back(std::make_unique<Command>(std::move(command)));
    Command& c = *entries_.back();
    // `emplace` leaves a key that is already there alone, which is what lets the first entry keep
    // its name.
    if (c.kind != CommandKind::Separator && !c.name.empty())
        byName_.emplace(c.name, &c);
    return c;
}

Command* CommandTable::find(std::string_view name) {
    const auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

const Command* CommandTable::find(std::string_view name) const {
    const auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

Command* CommandTable::forToolItem(int item) {
    return const_cast<Command*>(std::as_const(*this).forToolItem(item));
}

const Command* CommandTable::forToolItem(int item) const {
    // 0 marks an entry without a button, so searching for it would return the first such entry.
    if (item <= 0)
        return nullptr;
    for (const auto& c : entries_)
        if (c->toolItem == item)
            return c.get();
    return nullptr;
}

std::vector<std::string> CommandTable::commandNames() const {
    std::vector<std::string> names;
    for (const auto& c : entries_)
        if (c->isCommand())
            names.push_back(c->name);
    return names;
}

CommandRun CommandTable::run(std::string_view name) const {
    const Command* c = find(name);
    return c ? run(*c) : CommandRun::Unknown;
}

CommandRun CommandTable::run(const Command& command) {
    if (!command.handler)
        return CommandRun::NotAvailable;
    command.handler();
    return CommandRun::Ran;
}

// Calls back into `isEnabled`, so a submenu is judged by its own entries in turn. The parent names
// must form no circle, or the recursion would not end.
bool CommandTable::anyEntryEnabled(const std::string& menu) const {
    for (const auto& c : entries_)
        if (c->kind != CommandKind::Separator && c->parent == menu && isEnabled(*c))
            return true;
    return false;
}

bool CommandTable::isEnabled(const Command& command) const {
    if (command.enabled)
        return command.enabled();
    if (command.enabledByItems)
        return anyEntryEnabled(command.name);
    return true;
}

std::optional<bool> CommandTable::isChecked(const Command& command) {
    if (command.checked)
        return command.checked();
    return std::nullopt;
}

std::map<std::string, bool> CommandTable::enabledStates() const {
    std::map<std::string, bool> e;
    // From the last entry back, so that a menu enabled by its entries finds
    // them, submenus included, already decided; an entry without a rule
    // counts as enabled there.
    std::map<std::string, bool> anyEntry;
    // This relies on menus being added before their entries: a menu added after them would be
    // reached first, find nothing in `anyEntry` and count as disabled.
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
        const Command& c = **it;
        if (c.kind == CommandKind::Separator)
            continue;
        bool on = true;
        if (c.enabled)
            on = e[c.name] = c.enabled();
        else if (c.enabledByItems)
            on = e[c.name] = anyEntry[c.name];
        if (on)
            anyEntry[c.parent] = true;
    }
    return e;
}

} // namespace tavrel::app
