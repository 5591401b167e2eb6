// The menus of the 2D ordination graph window: every command of the
// window's command table with its caption, shortcut, enabling rule and
// tool-bar item, and the captions that follow the graph when a menu opens.
#pragma once

#include "base/core/CommandTable.h"

class QMenu;

namespace graphs {

class TGraphMainForm;
struct OrdinationWidgets;

class OrdinationMenus {
  public:
    // Builds the menus into `ui`'s menu bar.
    OrdinationMenus(TGraphMainForm& form, OrdinationWidgets& ui) : form_(form), ui_(ui) {}
    // Builds the menu bar and fills the window's command table.
    void build();

  private:
    // Adds a command; one of a checkable tool-bar button toggles the button.
    void addCommand(QMenu* menu, tavrel::app::Command command);
    TGraphMainForm& form_;
    OrdinationWidgets& ui_;
};

} // namespace graphs
