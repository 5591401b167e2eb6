// The add-in modules of the Tools menu: adding and removing them, and
// running one on the open matrices (handed over as comma-separated work
// files) through the analysis runner.
#pragma once

class TMainForm;

class AddInCommands {
  public:
    explicit AddInCommands(TMainForm& form) : form_(form) {}

    void AddModuleClick();
    void RemoveModuleClick();
    // Runs the add-in of list entry `tag`.
    void AddInClick(int tag);
    // Rebuilds the add-in entries of the Tools menu from the list.
    void BuildMenu();

  private:
    TMainForm& form_;
};
