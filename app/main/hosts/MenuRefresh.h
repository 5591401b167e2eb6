// What a command needs after it changed what the menus show: the enabling
// pass, the slot panels, the project's modified mark and the Reopen lists.
#pragma once

class MenuRefresh {
  public:
    virtual ~MenuRefresh() = default;

    virtual void UpdateMenus() = 0;
    virtual void UpdatePanels() = 0;
    virtual void UpdateProjectModified() = 0;
    virtual void UpdateReopenMenu() = 0;
};
