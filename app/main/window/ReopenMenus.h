// The Reopen menus of the File menu and of the graph commands: rebuilt from
// the slots' and the program's lists of recent files, their hints (where a
// file lies, when only names are shown), and removing an entry from a list
// through its context menu.
#pragma once

#include <functional>
#include <span>

class QMenu;

namespace tavrel::app {
struct ProgramSettings;
struct SharedSettings;
struct SlotTable;
} // namespace tavrel::app

class ReopenMenus {
  public:
    // `menus` are the window's Reopen menus by position; `updateMenus`
    // refreshes the window's menus after an entry was removed.
    ReopenMenus(tavrel::app::ProgramSettings& settings, tavrel::app::SharedSettings& shared,
                tavrel::app::SlotTable& table, std::span<QMenu* const, 13> menus,
                std::function<void()> updateMenus)
        : settings_(settings), shared_(shared), table_(table), reopenMenus_(menus),
          updateMenus_(std::move(updateMenus)) {}

    void UpdateReopenMenu();
    // Asks, then removes entry `index` of the list of the Reopen menu at
    // `position`.
    void RemoveFromHistory(int position, int index);
    // A right click on an entry of any of the menus offers its removal.
    void OfferRemoval();

  private:
    void applyReopenHints();

    tavrel::app::ProgramSettings& settings_;
    tavrel::app::SharedSettings& shared_;
    tavrel::app::SlotTable& table_;
    std::span<QMenu* const, 13> reopenMenus_;
    std::function<void()> updateMenus_;
};
