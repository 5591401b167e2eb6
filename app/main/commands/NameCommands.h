// The Tools menu's name checks (duplicate names of one or both matrices,
// unmatched names of the matrices that belong together) and the Modify
// Data menu's recoding of categorical values.
#pragma once

#include "main/hosts/WorkHost.h"
#include "main/hosts/MenuRefresh.h"
#include "main/hosts/WindowHost.h"
#include "main/hosts/HostSet.h"

class NameCommands {
  public:
    explicit NameCommands(HostSet<WorkHost, MenuRefresh, WindowHost, tavrel::app::Session> hosts)
        : work_(hosts.get<WorkHost>()), menus_(hosts.get<MenuRefresh>()), windows_(hosts.get<WindowHost>()),
          session_(hosts.get<tavrel::app::Session>()) {}

    // `matrix`: 0 Main, 1 Second, 2 Traits, 3 Main and Second; `tag`:
    // 0 rows, 1 columns, 2 rows and columns.
    void FindDuplicateNamesClick(int matrix, int tag);
    // One search of a slot's row names (`rows`) or column names; false when
    // the user ended the sequence (or cancelled the gauge).
    bool FindNames(int slot, bool rows, bool last);

    // 1 Main's and Second's rows, 2 Main's columns and Traits' rows.
    void FindUnmatched(int kind);

    // Modify Data > Recode Categorical Variables for a slot.
    void RecodeCVarsClick(int slot);

  private:
    WorkHost& work_;
    MenuRefresh& menus_;
    WindowHost& windows_;
    tavrel::app::Session& session_;
};
