/*
 * Keeps a command table and the Qt actions that stand for its entries in step. Items come in one
 * by one through add, in bulk through buildMenuBar, or from the window through bind, and all are
 * filed by command name in actions_. A triggered action goes through connectRun's lambda to run,
 * which calls the table and gives the not-available answer when there is nothing to run. refresh
 * goes the other way and carries the table's enabled states and ticks to the filed actions.
 */
#include "base/CommandActions.h"

#include "platform/Ui.h"

#include <QAction>
#include <QActionGroup>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

namespace app = tavrel::app;

namespace {

QString qs(const std::string& s) {
    return QString::fromStdString(s);
}

} // namespace

CommandActions::CommandActions(Unruled unruled) : unruled_(unruled) {}

QString CommandActions::notAvailableText() {
    return QStringLiteral("This command is not available in this version.");
}

QAction* CommandActions::newItem(QWidget* container, const app::Command& c) {
    QAction* a = nullptr;
    if (auto* menu = qobject_cast<QMenu*>(container))
        a = menu->addAction(qs(c.text));
    else if (auto* bar = qobject_cast<QMenuBar*>(container))
        a = bar->addAction(qs(c.text));
    else {
        // A container that is neither a menu nor a menu bar gets a plain action, with the
        // container as its parent.
        a = new QAction(qs(c.text), container);
        container->addAction(a);
    }
    a->setObjectName(qs(c.name));
    // Shortcuts are read in Qt's portable form, such as "Ctrl+S", so the table's text does not
    // depend on the desktop's language.
    if (!c.shortcut.empty())
        a->setShortcut(QKeySequence(qs(c.shortcut), QKeySequence::PortableText));
    a->setCheckable(c.checkable || c.kind == app::CommandKind::Radio);
    if (c.kind == app::CommandKind::Radio) {
        // One radio group per menu.
        QActionGroup*& group = radioGroups_[container];
        if (!group)
            group = new QActionGroup(container);
        // A QActionGroup is exclusive by default, so ticking one radio item unticks the others of
        // the same container.
        group->addAction(a);
    }
    // One command can have several actions, for example a menu item and a bound button. The list
    // holds QPointers, which turn null when Qt deletes an action along with its menu.
    actions_[c.name].emplace_back(a);
    return a;
}

void CommandActions::connectRun(QAction* action, const app::Command& c, bool fromMenu, QObject* context) {
    // The lambda keeps `this` and a reference to the command, so both must outlive the connection,
    // which ends with `context` or the action. The step before a menu run is skipped for bound
    // actions and for commands without a handler.
    QObject::connect(action, &QAction::triggered, context, [this, &c, fromMenu] {
        if (fromMenu && c.beforeMenuRun && c.handler)
            c.beforeMenuRun();
        run(c);
    });
}

app::Command& CommandActions::add(QWidget* container, app::Command command, QObject* context) {
    app::Command& c = table_.add(std::move(command));
    // An entry without a caption or container, or one that is no command, is only stored in the
    // table and gets no action here.
    if (container && !c.text.empty() && c.isCommand())
        connectRun(newItem(container, c), c, true, context);
    return c;
}

QMenu* CommandActions::addSubmenu(QMenu* parent, app::Command command) {
    command.kind = app::CommandKind::Submenu;
    const app::Command& c = table_.add(std::move(command));
    QMenu* menu = parent->addMenu(qs(c.text));
    menu->setObjectName(qs(c.name));
    menu->menuAction()->setObjectName(qs(c.name));
    actions_[c.name].emplace_back(menu->menuAction());
    return menu;
}

QAction* CommandActions::bind(QAction* action, std::string_view name, QObject* context) {
    const app::Command* c = table_.find(name);
    if (!c || !action)
        return nullptr;
    actions_[c->name].emplace_back(action);
    connectRun(action, *c, false, context);
    return action;
}

void CommandActions::setCheckable(app::Command& command, std::function<bool()> checked) {
    command.checkable = true;
    command.checked = std::move(checked);
    // A command without actions is no error: newItem reads the flag set above when it makes an
    // item later.
    const auto it = actions_.find(command.name);
    if (it != actions_.end())
        for (const QPointer<QAction>& a : it->second)
            if (a)
                a->setCheckable(true);
}

CommandActions::Built CommandActions::buildMenuBar(QMenuBar& bar, QObject* context) {
    Built built;
    // A single pass is enough because each menu is entered in built.menus before the entries that
    // name it as parent come up. An entry whose parent was not built is passed over, and so are
    // its own children in turn.
    for (const auto& entry : table_.entries()) {
        const app::Command& e = *entry;
        const QString name = qs(e.name);
        QMenu* parent = nullptr;
        if (!e.parent.empty()) {
            const auto it = built.menus.find(qs(e.parent));
            if (it == built.menus.end())
                continue; // the table lists a parent before its entries
            parent = it->second;
        }
        switch (e.kind) {
        case app::CommandKind::Menu:
        case app::CommandKind::Submenu: {
            QMenu* menu = parent ? parent->addMenu(qs(e.text)) : bar.addMenu(qs(e.text));
            menu->setObjectName(name);
            menu->menuAction()->setObjectName(name);
            if (e.helpTopic)
                menu->setProperty("helpTopic", *e.helpTopic);
            built.menus[name] = menu;
            built.actions[name] = menu->menuAction();
            // Filing the menu's own action under the entry's name lets refresh enable or disable a
            // whole menu like an item.
            actions_[e.name].emplace_back(menu->menuAction());
            break;
        }
        case app::CommandKind::Separator:
            if (parent)
                parent->addSeparator();
            break;
        case app::CommandKind::Item:
        case app::CommandKind::Radio:
            // Items without a parent menu get no action here; they stay in the table and can still
            // be run by name.
            if (parent) {
                QAction* a = newItem(parent, e);
                connectRun(a, e, true, context);
                built.actions[name] = a;
            }
            break;
        }
    }
    return built;
}

QAction* CommandActions::action(std::string_view name) const {
    const auto it = actions_.find(name);
    if (it == actions_.end())
        return nullptr;
    for (const QPointer<QAction>& a : it->second)
        if (a)
            return a.data();
    return nullptr;
}

void CommandActions::run(const app::Command& command) const {
    if (app::CommandTable::run(command) != app::CommandRun::NotAvailable)
        return;
    if (notAvailable_)
        notAvailable_();
    else
        platform::ui().messageBox(platform::MsgKind::Information, notAvailableText());
}

app::CommandRun CommandActions::trigger(std::string_view name) const {
    const app::Command* c = table_.find(name);
    if (!c)
        return app::CommandRun::Unknown;
    // Takes the same preparatory step as a menu click, so a run by name behaves like one from the
    // menu.
    if (c->beforeMenuRun && c->handler)
        c->beforeMenuRun();
    run(*c);
    // run returns nothing, so the result is told from the handler: without one the user has
    // already had the not-available answer.
    return c->handler ? app::CommandRun::Ran : app::CommandRun::NotAvailable;
}

void CommandActions::refresh(const QMenu* menu) const {
    const std::map<std::string, bool> states = table_.enabledStates();
    for (const auto& [name, actions] : actions_) {
        const app::Command* c = table_.find(name);
        if (!c)
            continue;
        const auto state = states.find(name);
        // A command missing from the states has no rule. Its actions are then enabled under
        // Unruled::Enabled, and under LeftToWindow keep the state the window gave them.
        const bool ruled = state != states.end();
        const std::optional<bool> checked = app::CommandTable::isChecked(*c);
        for (const QPointer<QAction>& a : actions) {
            // With a menu given, only actions listed directly in it are updated; those in its
            // submenus are not.
            if (!a || (menu && !menu->actions().contains(a.data())))
                continue;
            if (ruled)
                a->setEnabled(state->second);
            else if (unruled_ == Unruled::Enabled)
                a->setEnabled(true);
            // Without a tick state the action's tick is left alone. setChecked does not emit
            // triggered, so refreshing never runs a command.
            if (checked)
                a->setChecked(*checked);
        }
    }
}
