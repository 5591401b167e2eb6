// Puts the main window together: its command objects, the slot windows'
// area, the Reopen menus, the slot file, project and start-up commands, the
// menus, the status bar and the interfaces it serves to the matrix windows.
// The parts are made in the order they depend on each other.
#pragma once

class TMainForm;

class MainWindowBuilder {
  public:
    static void Build(TMainForm& form);

  private:
    static void buildCommands(TMainForm& form);
    static void buildMenus(TMainForm& form);
};
