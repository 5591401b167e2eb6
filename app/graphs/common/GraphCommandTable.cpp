/*
 * Keeps the commands of a window in one list and ties each menu action to its entry. A click on
 * the menu item goes through run, which calls the handler or shows the not-available box. refresh
 * copies the rules of the entries onto their actions, and the two lookups walk the list in the
 * order of adding, so the first match wins.
 */
#include "graphs/common/GraphCommandTable.h"

#include "platform/Ui.h"

#include <QAction>
#include <QMenu>

namespace graphs {

QString GraphCommandTable::notAvailableText() {
    return QStringLiteral("This command is not available in this version.");
}

GraphCommand& GraphCommandTable::add(QMenu* menu, GraphCommand command, QObject* context) {
    // Each entry has its own heap block, so the reference returned here and the one captured by
    // the menu action stay valid when the vector grows.
    commands_.push_back(std::make_unique<GraphCommand>(std::move(command)));
    GraphCommand& c = *commands_.back();
    if (menu && !c.caption.isEmpty()) {
        c.action = menu->addAction(c.caption);
        c.action->setObjectName(c.name);
        if (!c.shortcut.isEmpty())
            c.action->setShortcut(c.shortcut);
        c.action->setCheckable(c.checkable);
        QObject::connect(c.action, &QAction::triggered, context, [this, &c] {
            if (c.pressButton && c.handler)
                c.pressButton();
            run(c);
        });
    }
    return c;
}

GraphCommand* GraphCommandTable::find(const QString& name) const {
    for (const auto& c : commands_)
        if (c->name == name)
            return c.get();
    return nullptr;
}

GraphCommand* GraphCommandTable::forToolItem(int item) const {
    // 0 marks a command without a button, so searching for it would find the first such command.
    if (item <= 0)
        return nullptr;
    for (const auto& c : commands_)
        if (c->toolItem == item)
            return c.get();
    return nullptr;
}

void GraphCommandTable::run(GraphCommand& command) const {
    if (command.handler)
        command.handler();
    else
        platform::ui().messageBox(platform::MsgKind::Information, notAvailableText());
}

void GraphCommandTable::refresh(const QMenu* menu) const {
    for (const auto& c : commands_) {
        if (!c->action || (menu && !menu->actions().contains(c->action)))
            continue;
        c->action->setEnabled(ruleAllows(*c));
        if (c->checkable)
            c->action->setChecked(c->checked && c->checked());
    }
}

} // namespace graphs
