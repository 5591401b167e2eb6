/*
 * Makes the command object on demand and keeps it told which Delete Rows submenu opened last.
 */
#include "main/commands/ModifyMenus.h"

#include "main/commands/ModifyCommands.h"

#include <QMenu>

ModifyMenus::ModifyMenus(TAnalysisRunner& runner, SlotGuard& slotGuard, AnalysisCommandsHost& host)
    : runner_(runner), slotGuard_(slotGuard), host_(host) {}

// Defined here, where ModifyCommands is a complete type, as the unique_ptr must be able to delete
// it.
ModifyMenus::~ModifyMenus() = default;

ModifyCommands& ModifyMenus::commands() {
    if (!commands_)
        commands_ = std::make_unique<ModifyCommands>(runner_, slotGuard_, host_);
    return *commands_;
}

void ModifyMenus::connectDeleteRowsMenus(const std::map<QString, QMenu*>& menus) {
    // The order is the target numbering: opening DeleteRowsTraits, index 2, stores 2.
    const char* const deleteKeys[4] = {"Main", "Second", "Traits", "MainSecond"};
    for (int k = 0; k < 4; ++k) {
        const auto menu = menus.find(QStringLiteral("DeleteRows") + QLatin1String(deleteKeys[k]));
        if (menu != menus.end())
            QObject::connect(menu->second, &QMenu::aboutToShow, menu->second,
                             [this, k] { commands().DeleteRowsTarget() = k; });
    }
}
